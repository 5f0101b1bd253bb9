#pragma once

#include "foundation/geometry/wxRealRect.h"

#include <wx/string.h>

// A text a chart put into its canvas and where: kept per picture, so that what a chart
// wrote can be checked without reading glyphs back from pixels.
struct StatChartText
{
    double x = 0.0;
    double y = 0.0;
    wxString text;
    double angle = 0.0;
    // The pixels the glyphs covered.
    wxRealRect box{0, 0, 0, 0};
};
