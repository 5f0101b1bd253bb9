/*
 * Holds stroke settings and derives the dash pattern from style and width. The constructors, set
 * and the assignment from a wxPen rebuild the pattern at once, while setStyle and setWidth leave
 * it stale until getDashes rebuilds it. A user pattern is exempt from that rebuild, as nothing but
 * setDashes can supply it.
 */
#include "toolkit/drawing/wxAggPen.h"

#include "toolkit/drawing/AggColour.h"

// wxAggObject declares no run-time class information of its own, so wxObject is named as the base.
wxIMPLEMENT_DYNAMIC_CLASS(wxAggPen, wxObject);

// Built from reals, not from a wxColour, so that it needs nothing of the toolkit at start-up.
const wxAggPen wxAggWhitePen = [] {
    wxAggPen pen;
    pen.setColour(agg::rgba(1, 1, 1, 1));
    return pen;
}();

namespace
{
int checkedPenStyle(int style)
{
    return (style >= wxAggPen::STYLE_SOLID && style <= wxAggPen::STYLE_LAST) ? style : wxAggPen::STYLE_SOLID;
}
}

wxAggPen::wxAggPen() : m_colour(1, 1, 1, 1)
{
    updateDashes();
}

wxAggPen::wxAggPen(const wxColour& colour, double width, int style)
    : m_colour(colourToRgba(colour)), m_style(checkedPenStyle(style)), m_width(width > 0.0 ? width : 1.0)
{
    updateDashes();
}

wxAggPen::wxAggPen(const wxPen& pen)
{
    *this = pen;
}

// From a pen that is not ok the fields keep their initial values and the dashes stay empty, since
// updateDashes is not run here.
wxAggPen::wxAggPen(const wxAggPen& other) : wxAggObject(), m_ok(other.m_ok)
{
    if (!other.m_ok)
        return;
    m_colour = other.m_colour;
    m_lineCap = other.m_lineCap;
    m_style = other.m_style;
    m_width = other.m_width;
    m_dashes = other.m_dashes;
}

wxAggPen& wxAggPen::operator=(const wxAggPen& other)
{
    if (this == &other)
        return *this;
    if (!other.m_ok)
    {
        markNotOk();
        return *this;
    }
    copy(other);
    return *this;
}

// The dashes are copied and not rebuilt, so a user pattern survives. Copying a pen onto itself
// still sets the ok flag.
void wxAggPen::copy(const wxAggPen& other)
{
    if (this == &other)
    {
        m_ok = true;
        return;
    }
    m_ok = true;
    m_colour = other.m_colour;
    m_lineCap = other.m_lineCap;
    m_style = other.m_style;
    m_width = other.m_width;
    m_dashes = other.m_dashes;
}

void wxAggPen::set(const wxColour& colour, double width, int style)
{
    m_colour = colourToRgba(colour);
    m_width = width;
    m_style = checkedPenStyle(style);
    m_lineCap = 0;
    updateDashes();
    m_ok = true;
}

// Neither branch touches the ok flag: an invalid wxPen gives a solid pen of width 0 with round
// ends.
wxAggPen& wxAggPen::operator=(const wxPen& pen)
{
    if (!pen.IsOk())
    {
        m_colour = colourToRgba(wxNullColour);
        m_width = 0.0;
        m_lineCap = 2;
        m_style = STYLE_SOLID;
        updateDashes();
        return *this;
    }
    m_colour = colourToRgba(pen.GetColour());
    m_width = pen.GetWidth();
    switch (pen.GetCap())
    {
    case wxCAP_PROJECTING:
        m_lineCap = 1;
        break;
    case wxCAP_BUTT:
        m_lineCap = 0;
        break;
    default:
        m_lineCap = 2;
        break;
    }
    switch (pen.GetStyle())
    {
    case wxPENSTYLE_DOT:
        m_style = STYLE_DOT;
        break;
    case wxPENSTYLE_LONG_DASH:
        m_style = STYLE_LONG_DASH;
        break;
    case wxPENSTYLE_SHORT_DASH:
        m_style = STYLE_SHORT_DASH;
        break;
    case wxPENSTYLE_DOT_DASH:
        m_style = STYLE_DOT_DASH;
        break;
    case wxPENSTYLE_TRANSPARENT:
        m_style = STYLE_TRANSPARENT;
        break;
    default:
        m_style = STYLE_SOLID;
        break;
    }
    updateDashes();
    return *this;
}

wxColour wxAggPen::getColour() const
{
    return rgbaToColour(m_colour);
}

void wxAggPen::setColour(const wxColour& colour)
{
    m_colour = colourToRgba(colour);
}

void wxAggPen::setStyle(int style)
{
    m_style = checkedPenStyle(style);
}

void wxAggPen::setWidth(double width)
{
    if (width > 0.0)
        m_width = width;
}

void wxAggPen::setDashes(int count, const double* values)
{
    if (count < 0)
        return;
    if (count > 0 && !values)
        return;
    // A count of 2 reads four doubles. A count of 0 empties the pattern, and values may then be
    // null.
    m_dashes.assign(values, values + 2 * count);
}

// The pointer handed out leads into m_dashes, so it holds only until the pattern is next changed
// or rebuilt.
int wxAggPen::getDashes(const double** pattern)
{
    if (m_style != STYLE_USER_DASH)
        updateDashes();
    if (pattern)
        *pattern = m_dashes.empty() ? nullptr : m_dashes.data();
    return static_cast<int>(m_dashes.size() / 2);
}

void wxAggPen::updateDashes()
{
    // Dots scale with the width but count it as at least 1: width 3 gives dash 3 and gap 6, width
    // 0.5 gives 1 and 2.
    const double w = m_width < 1.0 ? 1.0 : m_width;
    switch (m_style)
    {
    case STYLE_SOLID:
        m_dashes = {1.0, 0.0};
        break;
    case STYLE_DOT:
        m_dashes = {w, 2.0 * w};
        break;
    case STYLE_LONG_DASH:
        m_dashes = {19.0, 9.0};
        break;
    case STYLE_SHORT_DASH:
        m_dashes = {9.0, 6.0};
        break;
    case STYLE_DOT_DASH:
        m_dashes = {9.0, 6.0, 3.0, 3.0};
        break;
    // Transparent and user styles end here. A call of set with STYLE_USER_DASH therefore empties
    // the pattern, and setDashes has to follow it.
    default:
        m_dashes.clear();
        break;
    }
}
