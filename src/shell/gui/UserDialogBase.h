#pragma once

#include <wx/string.h>

class wxMenuBar;

// What the user-dialog manager offers the windows below it: opening the firmware
// description's dialog that a link names.
class UserDialogBase
{
public:
    virtual ~UserDialogBase() = default;

    // The address is the dialog's name, the target the symbols it concerns.
    virtual void openLink(const wxString& address, const wxString& target) = 0;
    // Enables the description's menu items by their conditions; managers without menus
    // have nothing to do.
    virtual void updateMenuItems(wxMenuBar* /*menuBar*/) {}
};
