/*
 * Shows a stack of layers as an owner-drawn control: setBitmap picks the picture and fits the
 * control to it, and OnPaint has the layer handler draw. Its own picture is loaded in setBitmap,
 * not in the constructor, so a derived class's initBitmap has to lead there before the icon has
 * one.
 */
#include "shell/toolbars/QuorToolIconBase.h"

#include "toolkit/drawing/DrawHelper.h"
#include "toolkit/drawing/wxBitmapLayer.h"
#include "shell/toolbars/LayerHandler.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/menu.h>

wxBEGIN_EVENT_TABLE(QuorToolIconBase, wxControl)
    EVT_PAINT(QuorToolIconBase::OnPaint)
wxEND_EVENT_TABLE()

QuorToolIconBase::QuorToolIconBase(wxWindow* parent, wxWindowID id, const wxString& bitmapDir, wxPoint position,
                                   const wxString& bitmapFile, wxSize size, long style)
{
    // The buffered paint covers the whole client area.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, position, size, style, wxDefaultValidator, "QuorToolIconBase");
    Show(false);
    m_bitmap = new wxBitmapLayer(static_cast<int8_t>(0));
    m_layerHandler = new LayerHandler();
    m_bitmapDir = bitmapDir;
    m_bitmapFile = bitmapFile;
}

QuorToolIconBase::~QuorToolIconBase()
{
    // The handler was given m_bitmap in setBitmap, so it goes before that layer does.
    delete m_layerHandler;
    delete m_bitmap;
}

void QuorToolIconBase::setBitmap(wxBitmapLayer* layer)
{
    if (layer && layer->IsOk())
    {
        m_layerHandler->setLayer(layer);
    }
    else
    {
        // The directory and file are joined as they stand, so m_bitmapDir must end with its
        // separator. With neither file present the method returns early, and both the layer shown
        // and the control's size stay as they were.
        wxString path = m_bitmapDir + m_bitmapFile;
        if (!wxFileExists(path))
        {
            path = m_bitmapDir + "default.png";
            if (!wxFileExists(path))
                return;
        }
        wxLogNull quiet;
        m_bitmap->LoadFile(path, wxBITMAP_TYPE_PNG);
        m_layerHandler->setLayer(m_bitmap);
    }
    if (wxBitmapLayer* shown = m_layerHandler->getLayer(0))
    {
        const int width = shown->IsOk() ? shown->GetWidth() : 0;
        const int height = shown->IsOk() ? shown->GetHeight() : 0;
        // The default coordinates keep the position, and only the size follows the picture. A
        // layer without an image shrinks the control to 0 by 0.
        SetSize(wxDefaultCoord, wxDefaultCoord, width, height, 0);
    }
}

wxRegion QuorToolIconBase::getRegion() const
{
    const wxSize size = GetSize();
    return wxRegion(0, 0, size.GetWidth(), size.GetHeight());
}

void QuorToolIconBase::drawLabel(wxMemoryDC& dc, wxBitmapLayer* layer, wxPoint offset)
{
    if (!layer || !layer->IsOk())
        return;
    const wxSize extent = DrawHelper::getPixelTextExtent(layer->m_name);
    // Half the spare width on each side: a layer 32 wide with text 20 wide and an offset of 2
    // starts at 6 + 2 = 8. Text wider than the layer starts left of its edge.
    const int x = (layer->GetWidth() - extent.GetWidth()) / 2 + offset.x;
    const int y = (layer->GetHeight() - extent.GetHeight()) / 2 + offset.y;
    dc.SelectObject(*layer);
    DrawHelper::drawPixelText(dc, layer->m_name, wxPoint(x, y), wxColour(0, 0, 0, 255), false);
    // Releases the layer's bitmap so that it can be drawn or selected elsewhere; the caller gets
    // the DC back with nothing selected.
    dc.SelectObject(wxNullBitmap);
}

void QuorToolIconBase::OnPaint(wxPaintEvent&)
{
    wxBufferedPaintDC dc(this);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    m_layerHandler->draw(dc);
}

void QuorToolIconBase::popUp(wxMenu* menu)
{
    PopupMenu(menu, wxDefaultPosition);
}
