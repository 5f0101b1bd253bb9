/*
 * Holds what the concrete edge drawers share. The draw without a rectangle passes one from the
 * origin over the whole context to the subclass's draw, lightEdge and darkEdge derive the two
 * shades from a fill, and drawEdges strokes the four sides.
 */
#include "toolkit/bitmapcanvas/BorderProviderBase.h"

#include "toolkit/drawing/wxAgg2.h"
#include "toolkit/drawing/wxAggPen.h"
#include "toolkit/drawing/wxHSLColor.h"

bool BorderProviderBase::draw(wxAgg2* context)
{
    if (!context || !context->isValid())
        return false;
    return draw(context, wxRealRect(0.0, 0.0, context->getWidth(), context->getHeight()));
}

wxColour BorderProviderBase::lightEdge(const wxColour& fill)
{
    wxHSLColor hsl(fill);
    return hsl.AddLightness(LIGHT_DELTA).ToColour();
}

wxColour BorderProviderBase::darkEdge(const wxColour& fill)
{
    wxHSLColor hsl(fill);
    return hsl.AddLightness(-DARK_DELTA).ToColour();
}

void BorderProviderBase::drawEdges(wxAgg2& context, const wxRealRect& rect, const wxColour& topLeft,
                                   const wxColour& bottomRight)
{
    const double left = rect.x;
    const double top = rect.y;
    const double right = rect.x + rect.width;
    const double bottom = rect.y + rect.height;
    wxAggPen* pen = context.getPen();
    pen->setColour(topLeft);
    context.drawLine(left, top, right, top);
    context.drawLine(left, top, left, bottom);
    // Drawn second, so this pair covers the corners it shares with the first pair at top right and
    // bottom left. The pen keeps this colour on return.
    pen->setColour(bottomRight);
    context.drawLine(left, bottom, right, bottom);
    context.drawLine(right, top, right, bottom);
}
