#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>

// Reads the size a BMP claims before the toolkit's decoder sees it. That decoder allocates
// the image at the claimed size and, when the allocation fails, asserts instead of failing,
// so a tile server could put up an assertion box with a header of a few dozen bytes.
class BmpTileCheck
{
public:
    static constexpr unsigned kMaxSide = 2048;

    // False with the reason when the bytes are no BMP header or claim a size out of bounds.
    static bool passes(const uint8_t* data, size_t size, wxString& why);

private:
    BmpTileCheck() = delete;
};
