#include "shell/toolbars/LayerHandler.h"

#include "toolkit/drawing/wxBitmapLayer.h"

#include <wx/dc.h>

bool LayerHandler::setLayer(wxBitmapLayer* layer)
{
    if (!layer)
        return false;
    m_layers[layer->getLayer()] = layer;
    m_order.clear();
    for (const auto& entry : m_layers)
        m_order.push_back(entry.second);
    return true;
}

wxBitmapLayer* LayerHandler::getLayer(int id) const
{
    const auto found = m_layers.find(id);
    return found != m_layers.end() ? found->second : nullptr;
}

void LayerHandler::draw(wxDC& dc) const
{
    for (wxBitmapLayer* layer : m_order)
        if (layer->IsOk())
            dc.DrawBitmap(*layer, 0, 0, true);
}
