/*
 * Builds fill brushes from colours, wx brushes or bitmaps and keeps their style within the known
 * range. Colours are held as AGG reals and converted when a wxColour comes in or goes out.
 * Assigning a wx brush replaces colour, style, stipple and angle, but leaves the second colour to
 * the caller.
 */
#include "toolkit/drawing/wxAggBrush.h"

#include "toolkit/drawing/AggColour.h"

wxIMPLEMENT_DYNAMIC_CLASS(wxAggBrush, wxObject);

namespace
{
int checkedBrushStyle(int style)
{
    // For example, 8 stays a gradient, while -1 and 10 both become 0, solid.
    return (style >= wxAggBrush::STYLE_SOLID && style <= wxAggBrush::STYLE_LAST) ? style : wxAggBrush::STYLE_SOLID;
}

int styleOf(wxBrushStyle style)
{
    switch (style)
    {
    case wxBRUSHSTYLE_TRANSPARENT:
        return wxAggBrush::STYLE_TRANSPARENT;
    case wxBRUSHSTYLE_BDIAGONAL_HATCH:
        return wxAggBrush::STYLE_BDIAGONAL_HATCH;
    case wxBRUSHSTYLE_CROSSDIAG_HATCH:
        return wxAggBrush::STYLE_CROSSDIAG_HATCH;
    case wxBRUSHSTYLE_FDIAGONAL_HATCH:
        return wxAggBrush::STYLE_FDIAGONAL_HATCH;
    case wxBRUSHSTYLE_CROSS_HATCH:
        return wxAggBrush::STYLE_CROSS_HATCH;
    case wxBRUSHSTYLE_HORIZONTAL_HATCH:
        return wxAggBrush::STYLE_HORIZONTAL_HATCH;
    case wxBRUSHSTYLE_VERTICAL_HATCH:
        return wxAggBrush::STYLE_VERTICAL_HATCH;
    // Plain solid lands here, and so do the wx stipple styles.
    default:
        return wxAggBrush::STYLE_SOLID;
    }
}

// Built from reals, not from a wxColour, so that they need nothing of the toolkit at start-up.
wxAggBrush sharedBrush(const agg::rgba& colour, int style)
{
    wxAggBrush brush;
    brush.setColour(colour);
    brush.setColour2(colour);
    brush.setStyle(style);
    return brush;
}
}

const wxAggBrush wxAggWhiteBrush = sharedBrush(agg::rgba(1, 1, 1, 1), wxAggBrush::STYLE_SOLID);
const wxAggBrush wxAggTransparentBrush = sharedBrush(agg::rgba(0, 0, 0, 0), wxAggBrush::STYLE_TRANSPARENT);

wxAggBrush::wxAggBrush() : m_colour(1, 1, 1, 1), m_colour2(1, 1, 1, 1)
{
}

// The second colour copies the first, which relies on m_colour being declared before m_colour2.
wxAggBrush::wxAggBrush(const wxColour& colour, int style)
    : m_colour(colourToRgba(colour)), m_colour2(m_colour), m_style(checkedBrushStyle(style))
{
}

wxAggBrush::wxAggBrush(const wxBrush& brush) : m_colour(1, 1, 1, 1), m_colour2(1, 1, 1, 1)
{
    *this = brush;
    // The assignment leaves the second colour at white, so without this a later switch to the
    // gradient style would run towards white.
    m_colour2 = m_colour;
}

wxAggBrush::wxAggBrush(const wxBitmap& stipple)
    : m_colour(0, 0, 0, 0), m_colour2(0, 0, 0, 0), m_style(STYLE_STIPPLE), m_stipple(stipple)
{
}

wxAggBrush& wxAggBrush::operator=(const wxBrush& brush)
{
    if (!brush.IsOk())
    {
        // An invalid wx brush resets the same four fields as a valid one, so no stipple or angle
        // survives from earlier use.
        m_colour = colourToRgba(wxNullColour);
        m_style = STYLE_SOLID;
        m_stipple = wxNullBitmap;
        m_gradientAngle = 0.0;
        return *this;
    }
    m_colour = colourToRgba(brush.GetColour());
    m_style = styleOf(brush.GetStyle());
    // A stippled wx brush keeps its bitmap but still fills solid until style 9 is asked for.
    if (brush.GetStyle() == wxBRUSHSTYLE_STIPPLE && brush.GetStipple())
        m_stipple = *brush.GetStipple();
    else
        m_stipple = wxNullBitmap;
    // A wx brush carries no gradient angle, so one set earlier must not leak into a later
    // gradient.
    m_gradientAngle = 0.0;
    return *this;
}

wxColour wxAggBrush::getColour() const
{
    return rgbaToColour(m_colour);
}

void wxAggBrush::setColour(const wxColour& colour)
{
    m_colour = colourToRgba(colour);
}

void wxAggBrush::setColour2(const wxColour& colour)
{
    m_colour2 = colourToRgba(colour);
}

void wxAggBrush::setStyle(int style)
{
    m_style = checkedBrushStyle(style);
    // Tests the style as passed in: 12 is stored as solid and also drops the bitmap, while 1 keeps
    // it for a later return to 9.
    if (style != STYLE_TRANSPARENT && style != STYLE_STIPPLE)
        m_stipple = wxNullBitmap;
}
