/*
 * Draws the selection frame on an off-screen canvas of the widget's size, handles after the veil
 * so that they lie on top.
 */
#include "viewers/widgets/SelectableWidgetRendererAgg.h"

#include "toolkit/drawing/wxAgg2.h"
#include "toolkit/drawing/wxAggBrush.h"
#include "toolkit/drawing/wxAggPen.h"

#include <wx/bitmap.h>

wxBitmap* SelectableWidgetRendererAgg::createShape(const wxRect& rect)
{
    const double w = rect.width;
    const double h = rect.height;
    if (rect.width <= 0 || rect.height <= 0)
        return nullptr;
    // Starts fully transparent, so that only the veil and the handles add colour.
    wxAgg2 agg(rect.width, rect.height, wxColour(0, 0, 0, 0));
    if (!agg.isValid())
        return nullptr;
    if (wxAggBrush* brush = agg.getBrush())
        brush->setStyle(wxAggBrush::STYLE_SOLID);
    if (wxAggPen* pen = agg.getPen())
        pen->setStyle(wxAggPen::STYLE_TRANSPARENT);
    agg.setBrushColour(m_fillColour);
    agg.drawRect(0, 0, w, h);
    const double s = m_handleSize;
    agg.setBrushColour(m_handleColour);
    agg.drawRect(0, 0, s, s);
    // At width 100 and handle size 5 the right-hand handles start at x = 95.
    agg.drawRect(w - s, 0, s, s);
    agg.drawRect(w - s, h - s, s, s);
    agg.drawRect(0, h - s, s, s);
    return agg.getBitmap(wxDefaultRect);
}
