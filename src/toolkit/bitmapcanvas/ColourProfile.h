#pragma once

#include <wx/colour.h>

// Three colours and two numbers kept under one profile name by the colour-profile tables;
// what each one means is the table's business.
class ColourProfile
{
public:
    ColourProfile() = default;
    ColourProfile(const wxColour& colour1, const wxColour& colour2, const wxColour& colour3, double value1,
                  double value2);

    bool operator==(const ColourProfile& other) const;
    bool operator!=(const ColourProfile& other) const { return !(*this == other); }

    wxColour m_colour1;
    wxColour m_colour2;
    wxColour m_colour3;
    double m_value1 = 0.0;
    double m_value2 = 0.0;
};
