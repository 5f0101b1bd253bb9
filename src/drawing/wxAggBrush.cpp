#include "drawing/wxAggBrush.h"

#include "drawing/AggColour.h"

wxIMPLEMENT_DYNAMIC_CLASS(wxAggBrush, wxObject);

namespace
{
int checkedStyle(int style)
{
    return (style >= wxAggBrush::STYLE_SOLID && style <= wxAggBrush::STYLE_LAST) ? style : wxAggBrush::STYLE_SOLID;
}
}

wxAggBrush::wxAggBrush() : m_colour(1, 1, 1, 1)
{
}

wxAggBrush::wxAggBrush(const wxColour& colour, int style)
    : m_colour(colourToRgba(colour)), m_style(checkedStyle(style))
{
}

wxColour wxAggBrush::getColour() const
{
    return rgbaToColour(m_colour);
}

void wxAggBrush::setColour(const wxColour& colour)
{
    m_colour = colourToRgba(colour);
}

void wxAggBrush::setStyle(int style)
{
    m_style = checkedStyle(style);
}
