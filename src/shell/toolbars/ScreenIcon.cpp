/*
 * On release pops up the menu set by the owner, or does nothing while none is set.
 */
#include "shell/toolbars/ScreenIcon.h"

#include <wx/menu.h>

ScreenIcon::ScreenIcon(wxWindow* parent, wxWindowID id, const wxString& bitmapDir, wxPoint position)
    : PressIconBase(parent, id, bitmapDir, position, "screen")
{
}

void ScreenIcon::released()
{
    if (m_menu)
        popUp(m_menu);
}
