#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>

// Reads the frame header of a JPEG before the toolkit's decoder sees it. That decoder
// allocates the whole picture at the size the frame header declares, so a tile of a few
// hundred bytes that declares 60000 x 60000 pixels asks for gigabytes. A JPEG passes when its
// segments are whole up to a frame header that declares at most kMaxSide pixels a side.
class JpegTileCheck
{
public:
    static constexpr unsigned kMaxSide = 2048;

    // Whether the bytes start as a JPEG does.
    static bool hasSignature(const uint8_t* data, size_t size);
    // False with the reason when the bytes are no JPEG within the bound.
    static bool passes(const uint8_t* data, size_t size, wxString& why);

private:
    JpegTileCheck() = delete;
};
