#pragma once

#include "drawing/wxAggObject.h"

#include <agg_color_rgba.h>

#include <wx/colour.h>

// Fill settings of a drawing context. Styles: 0 solid, 1 transparent, 2-7 hatches,
// 8 linear gradient, 9 stipple.
class wxAggBrush : public wxAggObject
{
public:
    enum Style
    {
        STYLE_SOLID = 0,
        STYLE_TRANSPARENT = 1,
        STYLE_LAST = 9
    };

    wxAggBrush();
    // A style outside 0-9 becomes solid.
    wxAggBrush(const wxColour& colour, int style);
    wxAggBrush(const wxAggBrush& other) = default;
    wxAggBrush& operator=(const wxAggBrush& other) = default;
    ~wxAggBrush() override = default;

    void copy(const wxAggBrush& other) { *this = other; }

    bool isOk() const { return m_ok; }
    wxColour getColour() const;
    const agg::rgba& getColourRgba() const { return m_colour; }
    int getStyle() const { return m_style; }

    void setColour(const wxColour& colour);
    void setColour(const agg::rgba& colour) { m_colour = colour; }
    // A style outside 0-9 becomes solid.
    void setStyle(int style);

private:
    bool m_ok = true;
    agg::rgba m_colour;
    int m_style = STYLE_TRANSPARENT;

    wxDECLARE_DYNAMIC_CLASS(wxAggBrush);
};
