// Any text as a colour of the description: only "0x"/"0X" and hexadecimal digits, longer than
// seven characters, are taken, and what is taken fits 24 bits; a refused text changes nothing.
#include "foundation/common/HexColourText.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initQuietFuzzEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const wxString text = wxString::FromUTF8(reinterpret_cast<const char*>(data), size);
    uint32_t rgb = 0xFF000000u;
    const bool taken = HexColourText::parse(text, rgb);
    if (!taken)
    {
        fuzzCheck(rgb == 0xFF000000u);
        return 0;
    }
    fuzzCheck(rgb <= 0xFFFFFFu && text.length() > 7);
    fuzzCheck(text.StartsWith("0x") || text.StartsWith("0X"));
    for (size_t i = 2; i < text.length(); ++i)
        fuzzCheck(wxIsxdigit(text[i]));
    // The low six digits are the colour.
    unsigned long low = 0;
    fuzzCheck(text.Right(6).ToULong(&low, 16) && low == rgb);
    return 0;
}
