#pragma once

#include <map>
#include <vector>

class wxBitmapLayer;
class wxDC;

// The bitmaps an owner-drawn icon paints, one per layer id, stacked in ascending id order.
// Only pointers are kept: the layers stay with their owners.
class LayerHandler
{
public:
    LayerHandler() = default;
    ~LayerHandler() = default;

    LayerHandler(const LayerHandler&) = delete;
    LayerHandler& operator=(const LayerHandler&) = delete;

    // Replaces the layer stored under the same id; a null layer is refused.
    bool setLayer(wxBitmapLayer* layer);
    wxBitmapLayer* getLayer(int id) const;
    void draw(wxDC& dc) const;

private:
    std::map<int, wxBitmapLayer*> m_layers;
    std::vector<wxBitmapLayer*> m_order;
};
