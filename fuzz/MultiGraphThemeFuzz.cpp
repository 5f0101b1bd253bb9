// A theme value from arbitrary bytes: the key up to the first line feed, the text after it.
// Whatever is stored must write back as text that reads back to the same text, a key that
// names a colour must hold a colour, and nothing may crash.
#include "toolkit/gaugestores/MultiGraphTheme.h"

#include "FuzzSupport.h"

#include <wx/gdicmn.h>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initFuzzEnvironment();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\n');
    const wxString key = wxString::FromUTF8(input.substr(0, split).c_str());
    const wxString text = split == std::string::npos ? wxString() : wxString::FromUTF8(input.substr(split + 1).c_str());

    MultiGraphTheme theme;
    theme.setValueFromString(key, text);
    fuzzCheck(theme.values.count(key) == 1);
    fuzzCheck(!key.Contains("color") || theme.values[key].GetType() == "wxColour");
    const wxString written = theme.getValueString(key);
    theme.setValueFromString(key, written);
    fuzzCheck(theme.getValueString(key) == written);
    theme.getLong(key, 0);
    theme.getDouble(key, 0);
    theme.getString(key, wxString());
    theme.getColour(key, wxNullColour);
    fuzzCheck(!theme.modified);
    return 0;
}
