#include "gui/ExitIcon.h"

#include "drawing/wxBitmapLayer.h"
#include "gui/LayerHandler.h"

#include <wx/log.h>

wxBEGIN_EVENT_TABLE(ExitIcon, QuorToolIconBase)
    EVT_LEFT_DOWN(ExitIcon::OnLeftDown)
    EVT_LEFT_UP(ExitIcon::OnLeftUp)
wxEND_EVENT_TABLE()

ExitIcon::ExitIcon(wxWindow* parent, wxWindowID id, const wxString& bitmapDir, wxPoint position)
    : QuorToolIconBase(parent, id, bitmapDir, position, "officon.png", wxSize(100, 100), wxNO_BORDER),
      m_parent(parent)
{
    wxLogNull quiet;
    m_normal = new wxBitmapLayer(0, bitmapDir + "officon.png", wxBITMAP_TYPE_PNG);
    m_pressed = new wxBitmapLayer(0, bitmapDir + "officon-down.png", wxBITMAP_TYPE_PNG);
}

ExitIcon::~ExitIcon()
{
    delete m_normal;
    delete m_pressed;
}

void ExitIcon::initBitmap()
{
    setBitmap(m_normal);
}

void ExitIcon::OnLeftDown(wxMouseEvent&)
{
    m_layerHandler->setLayer(m_pressed);
    Refresh(false);
}

void ExitIcon::OnLeftUp(wxMouseEvent&)
{
    m_layerHandler->setLayer(m_normal);
    Refresh(false);
    if (m_parent)
        m_parent->Close(false);
}
