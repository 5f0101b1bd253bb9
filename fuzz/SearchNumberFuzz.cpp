// The search dialog's reading of its number fields, over any text: the same number as the C
// library's strtoll in base 10 (over the text up to its first non-ASCII character) held to
// the 32-bit range.
#include "tools/filebrowser/FileDialogSearchDialog.h"

#include "FuzzSupport.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initQuietFuzzEnvironment();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const wxString text = wxString::FromUTF8(bytes.c_str());
    // Only the reference needs bytes; a text without a UTF-8 form reads as its ASCII prefix.
    std::string ascii;
    for (wxUniChar c : text)
    {
        if (!c.IsAscii())
            break;
        ascii += static_cast<char>(c.GetValue());
    }
    const long long reference = std::strtoll(ascii.c_str(), nullptr, 10);
    const long long held = std::clamp<long long>(reference, std::numeric_limits<int32_t>::min(),
                                                 std::numeric_limits<int32_t>::max());
    fuzzCheck(FileDialogSearchDialog::readNumber(text) == held);
    return 0;
}
