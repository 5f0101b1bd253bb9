// Any text through the placeholder collection and substitution with any values: the count is
// never below the names collected, collecting twice gives the same names, no name holds a
// closing brace, and a single name with a value leaves no placeholder of it behind.
#include "viewers/grids/SymbolPlaceholderText.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initQuietFuzzEnvironment();
    return 0;
}

// The input: the text (UTF-8), a zero byte, then a decimals byte and eight bytes per value,
// given to the collected names in their order.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const uint8_t* end = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    const size_t textSize = end ? static_cast<size_t>(end - data) : size;
    const wxString text = wxString::FromUTF8(reinterpret_cast<const char*>(data), textSize);

    PlaceholderNameSet names;
    const int count = SymbolPlaceholderText::collectSymbolPlaceholders(text, names);
    fuzzCheck(count >= static_cast<int>(names.size()));
    PlaceholderNameSet again;
    fuzzCheck(SymbolPlaceholderText::collectSymbolPlaceholders(text, again) == count && again.size() == names.size());
    for (PlaceholderNameSet::const_iterator it = names.begin(); it != names.end(); ++it)
        fuzzCheck(again.count(*it) == 1 && it->find('}') == wxString::npos);

    size_t at = end ? textSize + 1 : size;
    int digits = 1;
    if (at < size)
        digits = static_cast<int8_t>(data[at++]) % 12;
    DoubleHash values;
    for (PlaceholderNameSet::const_iterator it = names.begin(); it != names.end() && at + 8 <= size; ++it, at += 8)
    {
        double value = 0;
        std::memcpy(&value, data + at, sizeof value);
        values[*it] = value;
    }
    wxString filled = text;
    SymbolPlaceholderText::substituteSymbolValues(values, names, filled, digits);
    for (DoubleHash::const_iterator it = values.begin(); it != values.end(); ++it)
    {
        double found = 0;
        fuzzCheck(SymbolPlaceholderText::findSymbolValue(values, it->first, found));
        const wxString shown = SymbolPlaceholderText::formatValue(it->second, digits);
        fuzzCheck(!shown.empty() && shown.find('$') == wxString::npos);
        // With one name nothing else can take its placeholders away first. ("$x{rpm}" names
        // rpm but holds no "${rpm}" to replace.)
        if (names.size() == 1 && text.Contains("${" + it->first + "}"))
            fuzzCheck(filled.Contains(shown) && !filled.Contains("${" + it->first + "}"));
    }
    if (values.empty())
        fuzzCheck(filled == text);
    return 0;
}
