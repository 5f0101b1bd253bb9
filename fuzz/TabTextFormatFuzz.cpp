#include "formats/filereaders/CSVConverter.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initFuzzEnvironment();
    return 0;
}

// Byte 0 picks the column type (even: "int") and bytes 1-8 the value; the rest is the
// description's number format. Whatever the check lets through is printed for real, and
// the field must still be followed by its tab.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 9)
        return 0;
    const bool integer = (data[0] & 1) == 0;
    double value = 0;
    std::memcpy(&value, data + 1, sizeof value);
    const std::string format(reinterpret_cast<const char*>(data + 9), size - 9);

    const wxString formatText = wxString::FromUTF8(format.data(), format.size());
    const std::vector<DatalogEntry> entries{{"v", "V", integer ? "int" : "float", formatText}};
    DoubleHash values;
    values["v"] = value;
    std::string line;
    CSVConverter::toLine(entries, values, line);
    if (line.empty() || line.back() != '\t')
        __builtin_trap();
    // A refused format is written as the plain conversion of its column. The converter
    // checks the format as UTF-8, so the check is asked about that same text; text with code
    // points UTF-8 cannot carry (decoded surrogates) is refused outright.
    bool encodable = true;
    for (const wxUniChar c : formatText)
        encodable = encodable && !(c.GetValue() >= 0xD800 && c.GetValue() <= 0xDFFF) && c.GetValue() <= 0x10FFFF;
    bool safe = false;
    if (encodable)
    {
        const wxScopedCharBuffer utf8 = formatText.utf8_str();
        safe = CSVConverter::isFormatSafe(std::string(utf8.data(), utf8.length()), integer);
    }
    if (!safe)
    {
        const std::vector<DatalogEntry> plain{{"v", "V", integer ? "int" : "float", integer ? "%d" : "%f"}};
        std::string expected;
        CSVConverter::toLine(plain, values, expected);
        if (line != expected)
            __builtin_trap();
    }
    return 0;
}
