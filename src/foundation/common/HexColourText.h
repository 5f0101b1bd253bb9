#pragma once

#include <wx/string.h>

#include <cstdint>

// Colours written in a description as "0x" and at least six hexadecimal digits (0xRRGGBB).
class HexColourText
{
public:
    // True and the low 24 bits (red, green, blue from high to low) for a complete "0x"/"0X"
    // number longer than seven characters; anything else leaves rgb as it was.
    static bool parse(const wxString& text, uint32_t& rgb);

private:
    HexColourText() = delete;
};
