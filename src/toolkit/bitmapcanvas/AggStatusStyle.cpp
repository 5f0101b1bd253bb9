/*
 * Sets up the look of a status item; the default constructor gives only the colours and leaves
 * border width and radius to the member initialisers.
 */
#include "toolkit/bitmapcanvas/AggStatusStyle.h"

AggStatusStyle::AggStatusStyle()
    : textColour(0, 0, 0, 255), fillColour(0, 0, 0, 0), borderColour(0, 0, 0, 255)
{
}

AggStatusStyle::AggStatusStyle(const wxColour& text, const wxColour& fill, const wxColour& border,
                               double width, double radius)
    : textColour(text), fillColour(fill), borderColour(border), borderWidth(width), cornerRadius(radius)
{
}
