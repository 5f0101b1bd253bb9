/*
 * Draws the rectangle through the context, then edges in two shades derived from the brush colour.
 * A null or invalid context gives false with nothing drawn.
 */
#include "toolkit/bitmapcanvas/RaisedBorderDrawer.h"

#include "toolkit/drawing/wxAgg2.h"
#include "toolkit/drawing/wxAggBrush.h"
#include "toolkit/drawing/wxAggPen.h"

bool RaisedBorderDrawer::draw(wxAgg2* context, const wxRealRect& rect)
{
    if (!context || !context->isValid())
        return false;
    const wxColour fill = context->getBrush()->getColour();
    context->getPen()->setStyle(wxAggPen::STYLE_SOLID);
    context->drawRect(rect.x, rect.y, rect.width, rect.height);
    drawEdges(*context, rect, lightEdge(fill), darkEdge(fill));
    return true;
}
