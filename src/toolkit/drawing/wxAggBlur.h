#pragma once

#include "toolkit/drawing/wxAggObject.h"

#include <agg_color_rgba.h>

// Drop-shadow settings of a drawing context: the shadow is the shape moved by the offsets,
// painted in the colour and blurred by the radius. A radius of 0 or less paints no shadow.
class wxAggBlur : public wxAggObject
{
public:
    wxAggBlur() = default;
    wxAggBlur(double offsetX, double offsetY, double radius, const agg::rgba& colour)
        : m_offsetX(offsetX), m_offsetY(offsetY), m_radius(radius), m_colour(colour)
    {
    }
    wxAggBlur(const wxAggBlur& other) = default;
    wxAggBlur& operator=(const wxAggBlur& other) = default;
    ~wxAggBlur() override = default;

    double getOffsetX() const { return m_offsetX; }
    double getOffsetY() const { return m_offsetY; }
    double getRadius() const { return m_radius; }
    const agg::rgba& getColour() const { return m_colour; }
    bool isShadow() const { return m_radius > 0.0; }

private:
    double m_offsetX = 0.0;
    double m_offsetY = 0.0;
    double m_radius = 0.0;
    agg::rgba m_colour{0, 0, 0, 0};

    wxDECLARE_DYNAMIC_CLASS(wxAggBlur);
};

// No shadow at all: offsets, radius and colour all 0.
extern const wxAggBlur wxAggNoShadow;
