#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>

// Walks the blocks of a GIF before the toolkit's decoder sees it. That decoder allocates
// every frame at the size its header claims, all frames at once, so a tile of a few dozen
// bytes can take hundreds of megabytes; a tile is 256 pixels square. A GIF passes when its
// blocks are whole up to the trailer and its screen and frames stay inside the bounds.
class GifTileCheck
{
public:
    static constexpr unsigned kMaxSide = 2048;
    // Of all frames together: 64 tiles of 256 x 256.
    static constexpr size_t kMaxPixels = size_t{kMaxSide} * kMaxSide;

    // False with the reason when the bytes are no whole GIF within the bounds.
    static bool passes(const uint8_t* data, size_t size, wxString& why);

private:
    GifTileCheck() = delete;
};
