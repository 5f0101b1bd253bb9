/*
 * Steps through a GIF block by block without decoding any picture data, reading just the sizes
 * that the headers declare. One offset runs through the whole check: the helpers advance it past
 * colour tables and sub-block runs, and a step that would leave the data ends in a refusal.
 */
#include "foundation/maps/GifTileCheck.h"

#include <cstring>

namespace
{
// Little-endian, as GIF stores its numbers: the bytes 00 01 give 256.
unsigned word(const uint8_t* at)
{
    return at[0] | (at[1] << 8u);
}

// Past a run of data sub-blocks and its terminator; false when it runs off the end.
bool skipSubBlocks(const uint8_t* data, size_t size, size_t& at)
{
    while (at < size)
    {
        const size_t length = data[at++];
        if (length == 0)
            return true;
        // Compared with the bytes left rather than by adding to the offset, so the sum cannot
        // wrap.
        if (length > size - at)
            return false;
        at += length;
    }
    return false;
}

size_t colourTableBytes(uint8_t flags)
{
    // The low three bits give the entry count as a power of two, at three bytes an entry: flags
    // 0x80 mean 6 bytes, 0x87 mean 768.
    return (flags & 0x80) != 0 ? 3u * (2u << (flags & 0x07)) : 0u;
}
}

bool GifTileCheck::passes(const uint8_t* data, size_t size, wxString& why)
{
    if (size < 13 || (std::memcmp(data, "GIF87a", 6) != 0 && std::memcmp(data, "GIF89a", 6) != 0))
    {
        why = "it is no GIF";
        return false;
    }
    const unsigned screenWidth = word(data + 6);
    const unsigned screenHeight = word(data + 8);
    if (screenWidth > kMaxSide || screenHeight > kMaxSide)
    {
        why = wxString::Format("its screen of %u x %u pixels is larger than %u x %u", screenWidth, screenHeight,
                               kMaxSide, kMaxSide);
        return false;
    }
    // This may point past the end; the loop then does not run and the file counts as cut short.
    size_t at = 13 + colourTableBytes(data[10]);
    size_t pixels = 0;
    while (at < size)
    {
        const uint8_t block = data[at++];
        if (block == 0x3B)
            return true;
        if (block == 0x21)
        {
            // The label, then sub-blocks.
            if (at >= size)
                break;
            ++at;
            if (!skipSubBlocks(data, size, at))
                break;
            continue;
        }
        if (block != 0x2C)
        {
            why = wxString::Format("it holds an unknown block 0x%02X", block);
            return false;
        }
        if (size - at < 9)
            break;
        // The first four of the nine bytes are the frame's position, which is not checked.
        const unsigned width = word(data + at + 4);
        const unsigned height = word(data + at + 6);
        const uint8_t flags = data[at + 8];
        at += 9;
        // Summed over the frames: 64 of 256 x 256 reach 4194304 and pass, a 65th is refused.
        pixels += size_t{width} * height;
        if (width > kMaxSide || height > kMaxSide || pixels > kMaxPixels)
        {
            why = wxString::Format("its frames of up to %u x %u pixels are larger than the %zu pixels of a tile's "
                                   "bound", width, height, kMaxPixels);
            return false;
        }
        at += colourTableBytes(flags);
        // The LZW code size, then the image data.
        if (at >= size)
            break;
        ++at;
        if (!skipSubBlocks(data, size, at))
            break;
    }
    why = "it ends before its trailer";
    return false;
}
