// Any text as a size string: the byte count is never negative or NaN, a text without a digit
// gives 0, and what follows the number and its unit changes nothing.
#include "foundation/common/Utils.h"

#include "FuzzSupport.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initFuzzEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const wxString text = wxString::FromUTF8(reinterpret_cast<const char*>(data), size);
    const double bytes = parseSizeString(text);
    fuzzCheck(!std::isnan(bytes) && bytes >= 0);
    bool digit = false;
    for (const wxUniChar c : text)
        digit = digit || (c >= '0' && c <= '9');
    if (!digit)
        fuzzCheck(bytes == 0);
    const double plain = parseSizeString(text + "\x01");
    fuzzCheck(plain == bytes);
    return 0;
}
