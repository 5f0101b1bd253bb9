/*
 * Computes a contrast ratio from two colours by weighting their linearised channels into
 * luminances; alpha plays no part.
 */
#include "toolkit/drawing/ColourContrast.h"

#include <wx/colour.h>

#include <algorithm>
#include <cmath>

namespace
{
double channelLuminance(unsigned char value)
{
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
} // namespace

double ColourContrast::relativeLuminance(const wxColour& colour)
{
    return 0.2126 * channelLuminance(colour.Red()) + 0.7152 * channelLuminance(colour.Green()) +
           0.0722 * channelLuminance(colour.Blue());
}

double ColourContrast::ratio(double firstLuminance, double secondLuminance)
{
    // Ordering by size makes the arguments interchangeable, and 0.05 keeps the divisor above zero:
    // white and black give 1.05 / 0.05 = 21.
    return (std::max(firstLuminance, secondLuminance) + 0.05) / (std::min(firstLuminance, secondLuminance) + 0.05);
}

double ColourContrast::ratio(const wxColour& first, const wxColour& second)
{
    return ratio(relativeLuminance(first), relativeLuminance(second));
}
