#pragma once

#include <agg_color_rgba.h>

#include <wx/colour.h>

// wxColour channels divided by 255; a colour without data is opaque black.
agg::rgba colourToRgba(const wxColour& colour);
// Each component times 255, cut toward zero, low 8 bits kept.
wxColour rgbaToColour(const agg::rgba& colour);
// What AGG paints with: each component times 255 plus a half, cut.
agg::rgba8 rgbaToRgba8(const agg::rgba& colour);
// The 256-entry ramp from c1 towards c2: entry i is c1 + ((c2 - c1) * i >> 8) per channel, so
// entry 255 stops one step short of c2. AGG's own gradient rounds and would not stop there.
void fillColourRamp(agg::rgba8* table, const agg::rgba8& c1, const agg::rgba8& c2);
