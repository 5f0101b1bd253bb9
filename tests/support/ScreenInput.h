#pragma once

#include "support/EventPump.h"

#include <wx/combobox.h>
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

// A read-only combo box set as a user sets it: opened by a click and moved to the entry with
// the arrow keys, then Return. Without a selection the list opens on its first entry.
inline void choose(wxComboBox* choice, const wxString& value)
{
    const int selected = choice->GetSelection();
    const int to = choice->FindString(value);
    if (to == wxNOT_FOUND || selected == to)
        return;
    const int from = selected == wxNOT_FOUND ? 0 : selected;
    const wxRect rect = choice->GetScreenRect();
    // GTK's read-only list takes no keyboard focus from the click: the keys reach it as
    // after the user tabbed to it, also when another control had the focus.
    choice->SetFocus();
    wxUIActionSimulator input;
    input.MouseMove(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
    EventPump::forMs(100);
    input.MouseClick();
    EventPump::forMs(400);
    for (int i = from; i != to; i += to > from ? 1 : -1)
    {
        input.Char(to > from ? WXK_DOWN : WXK_UP);
        EventPump::forMs(100);
    }
    input.Char(WXK_RETURN);
    EventPump::forMs(300);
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
