#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>

// Walks the chunks of a PNG before the toolkit's decoder sees it. That decoder does not stop
// at the end of the bytes: a chunk after the pixels that claims a length of a gigabyte is
// read, zero by zero, into a buffer of that size, so a tile of a few hundred bytes takes
// seconds and gigabytes. Nor does it weigh the size the header declares before it allocates
// the pixels. A PNG passes when its header chunk comes first and declares at most kMaxSide
// pixels a side, and every chunk up to the end chunk lies inside the bytes.
class PngTileCheck
{
public:
    static constexpr unsigned kMaxSide = 2048;

    // Whether the bytes start as a PNG does.
    static bool hasSignature(const uint8_t* data, size_t size);
    // False with the reason when the bytes are no PNG whose chunks are whole.
    static bool passes(const uint8_t* data, size_t size, wxString& why);

private:
    PngTileCheck() = delete;
};
