#pragma once

#include <wx/event.h>
#include <wx/menu.h>
#include <wx/window.h>

// A radio item of the profiles submenu by its label; 0 when there is none.
inline int profileItemId(wxMenu* menu, const wxString& label)
{
    for (wxMenuItem* item : menu->GetMenuItems())
        if (item->GetSubMenu() != nullptr && item->GetItemLabelText() == "Profiles...")
            for (wxMenuItem* entry : item->GetSubMenu()->GetMenuItems())
                if (entry->IsRadio() && entry->GetItemLabelText() == label)
                    return entry->GetId();
    return 0;
}

// Picks a menu item as a click on it does.
inline void menuCommand(wxWindow* window, int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
}
