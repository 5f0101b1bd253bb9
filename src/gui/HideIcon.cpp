#include "gui/HideIcon.h"

#include "common/Logger.h"
#include "drawing/wxBitmapLayer.h"
#include "gui/LayerHandler.h"
#include "gui/WindowReg.h"

#include <wx/log.h>

wxBEGIN_EVENT_TABLE(HideIcon, QuorToolIconBase)
    EVT_LEFT_DOWN(HideIcon::OnLeftDown)
    EVT_LEFT_UP(HideIcon::OnLeftUp)
wxEND_EVENT_TABLE()

HideIcon::HideIcon(wxWindow* parent, wxWindowID id, const wxString& bitmapDir, wxPoint position)
    : QuorToolIconBase(parent, id, bitmapDir, position, "hide.png", wxSize(100, 100), wxNO_BORDER)
{
    wxLogNull quiet;
    m_normal = new wxBitmapLayer(0, bitmapDir + "hide.png", wxBITMAP_TYPE_PNG);
    m_pressed = new wxBitmapLayer(0, bitmapDir + "hide-down.png", wxBITMAP_TYPE_PNG);
}

HideIcon::~HideIcon()
{
    delete m_normal;
    delete m_pressed;
}

void HideIcon::initBitmap()
{
    setBitmap(m_normal);
}

void HideIcon::OnLeftDown(wxMouseEvent&)
{
    Logger::log(Logger::LEVEL_MESSAGE, "HideIcon::OnLeftDown");
    m_layerHandler->setLayer(m_pressed);
    Refresh(false);
}

void HideIcon::OnLeftUp(wxMouseEvent&)
{
    Logger::log(Logger::LEVEL_MESSAGE, "HideIcon::OnLeftUp");
    m_layerHandler->setLayer(m_normal);
    Refresh(false);
    if (!m_windowReg)
        return;
    m_windowReg->UpdateList();
    m_windowReg->Minimize();
}
