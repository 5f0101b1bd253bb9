#include "drawing/wxAggPen.h"

#include "drawing/AggColour.h"

wxIMPLEMENT_DYNAMIC_CLASS(wxAggPen, wxObject);

wxAggPen::wxAggPen() : m_colour(1, 1, 1, 1)
{
}

wxAggPen::wxAggPen(const wxColour& colour, double width, int style)
    : m_colour(colourToRgba(colour)), m_style((style >= STYLE_SOLID && style <= STYLE_LAST) ? style : STYLE_SOLID),
      m_width(width > 0.0 ? width : 1.0)
{
}

wxColour wxAggPen::getColour() const
{
    return rgbaToColour(m_colour);
}

void wxAggPen::setColour(const wxColour& colour)
{
    m_colour = colourToRgba(colour);
}
