/*
 * Fills a rectangle with the context's current brush and lays a dark and a light edge over it,
 * both derived from the fill colour; a missing or invalid context gives false.
 */
#include "toolkit/bitmapcanvas/SunkenBorderDrawer.h"

#include "toolkit/drawing/wxAgg2.h"
#include "toolkit/drawing/wxAggBrush.h"
#include "toolkit/drawing/wxAggPen.h"

bool SunkenBorderDrawer::draw(wxAgg2* context, const wxRealRect& rect)
{
    if (!context || !context->isValid())
        return false;
    const wxColour fill = context->getBrush()->getColour();
    wxAggPen* pen = context->getPen();
    pen->setStyle(wxAggPen::STYLE_TRANSPARENT);
    context->drawRect(rect.x, rect.y, rect.width, rect.height);
    // The style the pen had before the call is not restored.
    pen->setStyle(wxAggPen::STYLE_SOLID);
    drawEdges(*context, rect, darkEdge(fill), lightEdge(fill));
    return true;
}
