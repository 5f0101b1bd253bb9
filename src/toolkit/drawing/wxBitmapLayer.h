#pragma once

#include <wx/bitmap.h>
#include <wx/string.h>

#include <cstdint>

// A bitmap tagged with the layer the layer handler keys it by, and a name.
class wxBitmapLayer : public wxBitmap
{
public:
    wxBitmapLayer() = default;
    explicit wxBitmapLayer(int8_t layer);
    wxBitmapLayer(const wxString& name, int8_t layer);
    // These two load the bitmap from the file.
    wxBitmapLayer(int8_t layer, const wxString& file, wxBitmapType type);
    wxBitmapLayer(int8_t layer, const wxString& file, const wxString& name, wxBitmapType type);

    int8_t getLayer() const { return m_layer; }
    void setLayer(int8_t layer) { m_layer = layer; }
    void setName(const wxString& name) { m_name = name; }

    int8_t m_layer = 0;
    wxString m_name;
};
