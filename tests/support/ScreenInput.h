#pragma once

#include "support/EventPump.h"

#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/window.h>

#include <string>

// Clicks and keys through the X server, as a user gives them: a greyed, hidden or covered
// control does not get them. Usable from inside a dialog's modal loop.
namespace ScreenInput
{
// Clicks the middle of the window once it is on the screen; false when it never was.
inline bool clickOn(wxWindow* window)
{
    if (window == nullptr || !EventPump::until([window] { return window->IsShownOnScreen(); }, 5000))
        return false;
    // A page just shown lays itself out before it takes clicks where it is drawn.
    EventPump::forMs(100);
    const wxRect rect = window->GetScreenRect();
    wxUIActionSimulator mouse;
    mouse.MouseMove(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
    EventPump::forMs(50);
    mouse.MouseClick();
    EventPump::forMs(150);
    return true;
}

// Clicks into the field and types the text over what it holds; false when the field took no
// focus.
inline bool typeInto(wxTextCtrl* field, const std::string& text)
{
    if (!clickOn(field) || !EventPump::until([field] { return field->HasFocus(); }, 2000))
        return false;
    field->SelectAll();
    wxUIActionSimulator keys;
    keys.Text(text.c_str());
    EventPump::forMs(150);
    return true;
}
}
