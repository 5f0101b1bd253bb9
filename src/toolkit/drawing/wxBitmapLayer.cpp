/*
 * Constructors that either leave the bitmap without pixels or load it from a file; the layer
 * number is stored as given, with no range check.
 */
#include "toolkit/drawing/wxBitmapLayer.h"

wxBitmapLayer::wxBitmapLayer(int8_t layer) : m_layer(layer)
{
}

wxBitmapLayer::wxBitmapLayer(const wxString& name, int8_t layer) : m_layer(layer), m_name(name)
{
}

wxBitmapLayer::wxBitmapLayer(int8_t layer, const wxString& file, wxBitmapType type)
    : wxBitmap(file, type), m_layer(layer)
{
}

wxBitmapLayer::wxBitmapLayer(int8_t layer, const wxString& file, const wxString& name, wxBitmapType type)
    : wxBitmap(file, type), m_layer(layer), m_name(name)
{
}
