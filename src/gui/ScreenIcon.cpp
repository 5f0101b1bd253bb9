/*
 * Shows an icon that changes to a pressed picture on left button down and back on release, then
 * pops up the owner's menu if one is set. The two picture layers belong to the icon, which deletes
 * them in its destructor.
 */
#include "gui/ScreenIcon.h"

#include "drawing/wxBitmapLayer.h"
#include "gui/LayerHandler.h"

#include <wx/log.h>
#include <wx/menu.h>

wxBEGIN_EVENT_TABLE(ScreenIcon, QuorToolIconBase)
    EVT_LEFT_DOWN(ScreenIcon::OnLeftDown)
    EVT_LEFT_UP(ScreenIcon::OnLeftUp)
wxEND_EVENT_TABLE()

ScreenIcon::ScreenIcon(wxWindow* parent, wxWindowID id, const wxString& bitmapDir, wxPoint position)
    : QuorToolIconBase(parent, id, bitmapDir, position, "screen.png", wxSize(100, 100), wxNO_BORDER),
      m_parent(parent)
{
    // Silences wx log messages until the constructor ends, so a picture that fails to load raises
    // no message.
    wxLogNull quiet;
    m_normal = new wxBitmapLayer(0, bitmapDir + "screen.png", wxBITMAP_TYPE_PNG);
    m_pressed = new wxBitmapLayer(0, bitmapDir + "screen-down.png", wxBITMAP_TYPE_PNG);
}

ScreenIcon::~ScreenIcon()
{
    delete m_normal;
    delete m_pressed;
}

void ScreenIcon::initBitmap()
{
    setBitmap(m_normal);
}

void ScreenIcon::OnLeftDown(wxMouseEvent&)
{
    m_layerHandler->setLayer(m_pressed);
    Refresh(false);
}

void ScreenIcon::OnLeftUp(wxMouseEvent&)
{
    // Set before popUp so that the icon has left its pressed state when the menu opens.
    m_layerHandler->setLayer(m_normal);
    Refresh(false);
    if (m_menu)
        popUp(m_menu);
}
