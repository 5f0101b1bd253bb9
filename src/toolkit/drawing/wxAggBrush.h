#pragma once

#include "toolkit/drawing/wxAggObject.h"

#include <agg_color_rgba.h>

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/colour.h>

// Fill settings of a drawing context. Styles: 0 solid, 1 transparent, 2-7 hatches,
// 8 linear gradient from the colour to the second colour, 9 stipple bitmap.
class wxAggBrush : public wxAggObject
{
public:
    enum Style
    {
        STYLE_SOLID = 0,
        STYLE_TRANSPARENT = 1,
        STYLE_BDIAGONAL_HATCH = 2,
        STYLE_CROSSDIAG_HATCH = 3,
        STYLE_FDIAGONAL_HATCH = 4,
        STYLE_CROSS_HATCH = 5,
        STYLE_HORIZONTAL_HATCH = 6,
        STYLE_VERTICAL_HATCH = 7,
        STYLE_GRADIENT = 8,
        STYLE_STIPPLE = 9,
        STYLE_LAST = 9
    };

    wxAggBrush();
    // A style outside 0-9 becomes solid.
    wxAggBrush(const wxColour& colour, int style);
    explicit wxAggBrush(const wxBrush& brush);
    // Tiles the bitmap (style 9) over transparent black.
    explicit wxAggBrush(const wxBitmap& stipple);
    wxAggBrush(const wxAggBrush& other) = default;
    wxAggBrush& operator=(const wxAggBrush& other) = default;
    // Takes the wx brush's colour, style and stipple; the second colour stays.
    wxAggBrush& operator=(const wxBrush& brush);
    ~wxAggBrush() override = default;

    void copy(const wxAggBrush& other) { *this = other; }

    bool isOk() const { return m_ok; }
    wxColour getColour() const;
    const agg::rgba& getColourRgba() const { return m_colour; }
    const agg::rgba& getColour2Rgba() const { return m_colour2; }
    int getStyle() const { return m_style; }
    double getGradientAngle() const { return m_gradientAngle; }
    const wxBitmap& getStipple() const { return m_stipple; }

    void setColour(const wxColour& colour);
    void setColour(const agg::rgba& colour) { m_colour = colour; }
    void setColour2(const wxColour& colour);
    void setColour2(const agg::rgba& colour) { m_colour2 = colour; }
    // Degrees: 0 runs left to right, 90 top to bottom.
    void setGradientAngle(const double& angle) { m_gradientAngle = angle; }
    void setStipple(const wxBitmap& stipple) { m_stipple = stipple; }
    // A style outside 0-9 becomes solid; any value but 1 and 9 drops the stipple.
    void setStyle(int style);

private:
    bool m_ok = true;
    agg::rgba m_colour{1, 1, 1, 1};
    agg::rgba m_colour2{1, 1, 1, 1};
    int m_style = STYLE_TRANSPARENT;
    double m_gradientAngle = 0.0;
    wxBitmap m_stipple;

    wxDECLARE_DYNAMIC_CLASS(wxAggBrush);
};

// Both colours opaque white, solid.
extern const wxAggBrush wxAggWhiteBrush;
// Both colours transparent black, transparent: the brush a new drawing context starts with.
extern const wxAggBrush wxAggTransparentBrush;
