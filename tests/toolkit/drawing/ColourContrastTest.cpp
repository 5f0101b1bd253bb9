#include "toolkit/drawing/ColourContrast.h"

#include <gtest/gtest.h>

#include <wx/colour.h>

// Known pairs of the common measure: its two ends, the grey that just misses 4.5 on white,
// and the order of the colours not mattering.
TEST(ColourContrastTest, RatiosOfKnownPairs)
{
    struct Case
    {
        wxColour first, second;
        double ratio;
    };
    const Case cases[] = {
        {*wxBLACK, *wxWHITE, 21.0},
        {*wxWHITE, *wxBLACK, 21.0},
        {wxColour(0x77, 0x77, 0x77), *wxWHITE, 4.48},
        {wxColour(0x76, 0x76, 0x76), *wxWHITE, 4.54},
        {wxColour(255, 0, 0), *wxWHITE, 4.0},
        {wxColour(12, 200, 90), wxColour(12, 200, 90), 1.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.first.GetAsString(wxC2S_HTML_SYNTAX) + " on " + c.second.GetAsString(wxC2S_HTML_SYNTAX));
        EXPECT_NEAR(ColourContrast::ratio(c.first, c.second), c.ratio, 0.01);
    }
    EXPECT_DOUBLE_EQ(ColourContrast::relativeLuminance(*wxBLACK), 0.0);
    EXPECT_DOUBLE_EQ(ColourContrast::relativeLuminance(*wxWHITE), 1.0);
}
