/*
 * Sends the parent a close request it can veto, since Close gets false.
 */
#include "shell/toolbars/ExitIcon.h"

ExitIcon::ExitIcon(wxWindow* parent, wxWindowID id, const wxString& bitmapDir, wxPoint position)
    : PressIconBase(parent, id, bitmapDir, position, "officon"), m_parent(parent)
{
}

void ExitIcon::released()
{
    if (m_parent)
        m_parent->Close(false);
}
