#include "shell/toolbars/PressIconBase.h"

#include "toolkit/drawing/wxBitmapLayer.h"
#include "shell/toolbars/LayerHandler.h"

#include <wx/log.h>

wxBEGIN_EVENT_TABLE(PressIconBase, QuorToolIconBase)
    EVT_LEFT_DOWN(PressIconBase::OnLeftDown)
    EVT_LEFT_UP(PressIconBase::OnLeftUp)
wxEND_EVENT_TABLE()

PressIconBase::PressIconBase(wxWindow* parent, wxWindowID id, const wxString& bitmapDir, wxPoint position,
                             const wxString& name)
    : QuorToolIconBase(parent, id, bitmapDir, position, name + ".png", wxSize(100, 100), wxNO_BORDER)
{
    // A missing picture falls back to the default one; no message box about it.
    wxLogNull quiet;
    m_normal = new wxBitmapLayer(0, bitmapDir + name + ".png", wxBITMAP_TYPE_PNG);
    m_pressed = new wxBitmapLayer(0, bitmapDir + name + "-down.png", wxBITMAP_TYPE_PNG);
}

PressIconBase::~PressIconBase()
{
    delete m_normal;
    delete m_pressed;
}

void PressIconBase::initBitmap()
{
    setBitmap(m_normal);
}

void PressIconBase::OnLeftDown(wxMouseEvent&)
{
    pressed();
    m_layerHandler->setLayer(m_pressed);
    Refresh(false);
}

void PressIconBase::OnLeftUp(wxMouseEvent&)
{
    m_layerHandler->setLayer(m_normal);
    Refresh(false);
    released();
}
