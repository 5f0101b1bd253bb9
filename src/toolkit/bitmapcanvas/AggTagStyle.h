#pragma once

#include <wx/colour.h>

// The colour scheme of a tag: text, fill and border colours, border width, corner radius.
class AggTagStyle
{
public:
    AggTagStyle(const wxColour& text, const wxColour& fill, const wxColour& border, double borderWidth,
                double cornerRadius)
        : m_textColour(text), m_fillColour(fill), m_borderColour(border), m_borderWidth(borderWidth),
          m_cornerRadius(cornerRadius)
    {
    }

    // The look of any style name a tag does not know.
    static const AggTagStyle& defaultStyle();

    wxColour m_textColour;
    wxColour m_fillColour;
    wxColour m_borderColour;
    double m_borderWidth;
    double m_cornerRadius;
};
