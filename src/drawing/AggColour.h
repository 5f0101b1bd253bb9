#pragma once

#include <agg_color_rgba.h>

#include <wx/colour.h>

// wxColour channels divided by 255; a colour without data is opaque black.
agg::rgba colourToRgba(const wxColour& colour);
// Each component times 255, cut toward zero, low 8 bits kept.
wxColour rgbaToColour(const agg::rgba& colour);
// What AGG paints with: each component times 255 plus a half, cut.
agg::rgba8 rgbaToRgba8(const agg::rgba& colour);
