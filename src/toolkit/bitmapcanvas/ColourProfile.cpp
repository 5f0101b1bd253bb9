/*
 * Builds a profile from its five parts and compares two part by part; the doubles must match
 * exactly, so even a rounding difference makes two profiles unequal.
 */
#include "toolkit/bitmapcanvas/ColourProfile.h"

ColourProfile::ColourProfile(const wxColour& colour1, const wxColour& colour2, const wxColour& colour3,
                             double value1, double value2)
    : m_colour1(colour1), m_colour2(colour2), m_colour3(colour3), m_value1(value1), m_value2(value2)
{
}

bool ColourProfile::operator==(const ColourProfile& other) const
{
    // wxColour compares alpha and validity too.
    return m_colour1 == other.m_colour1 && m_colour2 == other.m_colour2 && m_colour3 == other.m_colour3 &&
           m_value1 == other.m_value1 && m_value2 == other.m_value2;
}
