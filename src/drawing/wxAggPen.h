#pragma once

#include "drawing/wxAggObject.h"

#include <agg_color_rgba.h>

#include <wx/colour.h>

// Stroke settings of a drawing context. Styles: 0 solid, 1 transparent, 2-6 dashed.
class wxAggPen : public wxAggObject
{
public:
    enum Style
    {
        STYLE_SOLID = 0,
        STYLE_TRANSPARENT = 1,
        STYLE_LAST = 6
    };

    wxAggPen();
    // A width of 0 or less becomes 1; a style outside 0-6 becomes solid.
    wxAggPen(const wxColour& colour, double width, int style);
    wxAggPen(const wxAggPen& other) = default;
    wxAggPen& operator=(const wxAggPen& other) = default;
    ~wxAggPen() override = default;

    void copy(const wxAggPen& other)
    {
        *this = other;
        m_ok = true;
    }

    bool isOk() const { return m_ok; }
    wxColour getColour() const;
    const agg::rgba& getColourRgba() const { return m_colour; }
    // 0 butt, 1 square, 2 round.
    int getLineCap() const { return m_lineCap; }
    int getStyle() const { return m_style; }
    double getWidth() const { return m_width; }

    void setColour(const wxColour& colour);
    void setColour(const agg::rgba& colour) { m_colour = colour; }

private:
    bool m_ok = true;
    agg::rgba m_colour;
    int m_lineCap = 0;
    int m_style = STYLE_SOLID;
    double m_width = 1.0;

    wxDECLARE_DYNAMIC_CLASS(wxAggPen);
};
