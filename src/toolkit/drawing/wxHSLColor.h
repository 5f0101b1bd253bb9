#pragma once

#include <wx/colour.h>
#include <wx/string.h>

#include <cstdint>

// A colour in hue, saturation and lightness, used to derive lighter and darker shades.
// The hue stays in sextants as the conversion yields it (red -1..1, green 1..3, blue 3..5).
class wxHSLColor
{
public:
    wxHSLColor() = default;
    wxHSLColor(double h, double s, double l);
    explicit wxHSLColor(const wxColour& colour);
    virtual ~wxHSLColor() = default;

    void FromRGBA(uint8_t r, uint8_t g, uint8_t b, uint8_t alpha);
    void ToColour(wxColour& colour) const;
    wxColour ToColour() const;
    // Lightness moves by delta and is held within 0..1.
    wxHSLColor& AddLightness(double delta);
    wxString ToString(int precision) const;

    double m_h = 0.0;
    double m_s = 0.0;
    double m_l = 0.0;
    // Opaque until a colour sets it.
    uint8_t m_alpha = 255;
};
