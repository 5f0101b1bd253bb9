/*
 * Converts colours between wxColour's byte channels and AGG's fractional components, and fills
 * gradient tables. Going back to bytes, a component is cut for wxColour but rounded for AGG: 0.5
 * becomes 127 in one and 128 in the other.
 */
#include "toolkit/drawing/AggColour.h"

agg::rgba colourToRgba(const wxColour& colour)
{
    if (!colour.IsOk())
        return agg::rgba(0, 0, 0, 1);
    return agg::rgba(colour.Red() / 255.0, colour.Green() / 255.0, colour.Blue() / 255.0,
                     colour.Alpha() / 255.0);
}

namespace
{
unsigned char truncatedByte(double component)
{
    // The mask wraps instead of clamping: 1.5 gives 382, kept as 126.
    return static_cast<unsigned char>(static_cast<long long>(component * 255.0) & 0xFF);
}

agg::int8u roundedByte(double component)
{
    return static_cast<agg::int8u>(static_cast<int>(component * 255.0 + 0.5));
}
}

wxColour rgbaToColour(const agg::rgba& colour)
{
    return wxColour(truncatedByte(colour.r), truncatedByte(colour.g), truncatedByte(colour.b),
                    truncatedByte(colour.a));
}

agg::rgba8 rgbaToRgba8(const agg::rgba& colour)
{
    return agg::rgba8(roundedByte(colour.r), roundedByte(colour.g), roundedByte(colour.b),
                      roundedByte(colour.a));
}

namespace
{
agg::int8u rampChannel(int from, int to, int i)
{
    // Floored like a shift by 8, also for a falling channel.
    const int step = (to - from) * i;
    // Integer division cuts toward zero, so a negative step is rounded up in size first: from 10
    // to 0 at i = 1 it is -(265 / 256) = -1, giving 9.
    const int floored = step >= 0 ? step / 256 : -((-step + 255) / 256);
    return static_cast<agg::int8u>((from + floored) & 0xFF);
}
}

// The table needs room for 256 entries; entry 0 is exactly c1.
void fillColourRamp(agg::rgba8* table, const agg::rgba8& c1, const agg::rgba8& c2)
{
    for (int i = 0; i < 256; ++i)
        table[i] = agg::rgba8(rampChannel(c1.r, c2.r, i), rampChannel(c1.g, c2.g, i),
                              rampChannel(c1.b, c2.b, i), rampChannel(c1.a, c2.a, i));
}
