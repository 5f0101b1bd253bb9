#include "foundation/maps/BmpTileCheck.h"

namespace
{
uint32_t word32(const uint8_t* at)
{
    return at[0] | (at[1] << 8u) | (at[2] << 16u) | (uint32_t{at[3]} << 24u);
}

unsigned word16(const uint8_t* at)
{
    return at[0] | (at[1] << 8u);
}
}

bool BmpTileCheck::passes(const uint8_t* data, size_t size, wxString& why)
{
    // File header of 14 bytes, then the bitmap header's size and the fields that follow it.
    if (size < 2 || data[0] != 'B' || data[1] != 'M')
    {
        why = "it is no BMP";
        return false;
    }
    if (size < 26)
    {
        why = "its header is cut off";
        return false;
    }
    int64_t width = 0;
    int64_t height = 0;
    // The old OS/2 header of 12 bytes has 16-bit sides, the others 32-bit ones.
    if (word32(data + 14) == 12)
    {
        width = word16(data + 18);
        height = word16(data + 20);
    }
    else
    {
        width = static_cast<int32_t>(word32(data + 18));
        // A negative height is a picture stored top row first.
        height = static_cast<int32_t>(word32(data + 22));
        if (height < 0)
            height = -height;
    }
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
    {
        why = wxString::Format("it claims %lld x %lld pixels, more than %u x %u or none", static_cast<long long>(width),
                               static_cast<long long>(height), kMaxSide, kMaxSide);
        return false;
    }
    return true;
}
