/*
 * Provides one shared default style, created on the first call.
 */
#include "toolkit/bitmapcanvas/AggTagStyle.h"

const AggTagStyle& AggTagStyle::defaultStyle()
{
    static const AggTagStyle style(wxColour(0, 0, 0, 255), wxColour(0, 0, 0, 0), wxColour(0, 0, 0, 255), 1, 2);
    return style;
}
