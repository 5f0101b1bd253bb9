#include "shell/toolbars/HideIcon.h"

#include "foundation/common/Logger.h"
#include "shell/gui/WindowReg.h"

HideIcon::HideIcon(wxWindow* parent, wxWindowID id, const wxString& bitmapDir, wxPoint position)
    : PressIconBase(parent, id, bitmapDir, position, "hide")
{
}

void HideIcon::pressed()
{
    Logger::log(Logger::LEVEL_MESSAGE, "HideIcon::OnLeftDown");
}

void HideIcon::released()
{
    Logger::log(Logger::LEVEL_MESSAGE, "HideIcon::OnLeftUp");
    if (!m_windowReg)
        return;
    m_windowReg->UpdateList();
    m_windowReg->Minimize();
}
