#pragma once

#include <wx/control.h>
#include <wx/region.h>

class LayerHandler;
class wxBitmapLayer;
class wxMemoryDC;
class wxMenu;

// Base of the owner-drawn tool icons: paints the layers of its layer handler over black and
// takes the size of layer 0. Created hidden; the owner shows it and calls initBitmap.
class QuorToolIconBase : public wxControl
{
public:
    QuorToolIconBase(wxWindow* parent, wxWindowID id, const wxString& bitmapDir, wxPoint position,
                     const wxString& bitmapFile, wxSize size, long style);
    ~QuorToolIconBase() override;

    // Shows the layer, or the icon's own file ("default.png" when that is missing) when the
    // layer holds no image; the control then takes the size of layer 0.
    void setBitmap(wxBitmapLayer* layer);
    virtual void initBitmap() = 0;
    // The icon's rectangle in its own coordinates.
    wxRegion getRegion() const;
    // Writes the layer's name centred into its bitmap, moved by the offset.
    void drawLabel(wxMemoryDC& dc, wxBitmapLayer* layer, wxPoint offset);

    LayerHandler* getLayerHandler() const { return m_layerHandler; }
    const wxString& getBitmapDir() const { return m_bitmapDir; }

protected:
    void OnPaint(wxPaintEvent& event);
    // Pops the menu up at the mouse; the menu's command comes back as a menu event.
    virtual void popUp(wxMenu* menu);

    LayerHandler* m_layerHandler = nullptr;
    wxString m_bitmapFile;
    wxString m_bitmapDir;
    wxBitmapLayer* m_bitmap = nullptr;

private:
    wxDECLARE_EVENT_TABLE();
};
