#pragma once

#include <wx/stattext.h>
#include <wx/toplevel.h>

#include <string>

// What keeps a label from showing whole to the user, empty when nothing does: not on the
// screen, smaller than its (wrapped) text needs, or reaching past its window's client area.
inline std::string textNotShownWhole(wxStaticText* text)
{
    if (text == nullptr)
        return "no text";
    if (!text->IsShownOnScreen())
        return "not on the screen";
    wxWindow* top = wxGetTopLevelParent(text);
    const wxRect r(top->ScreenToClient(text->GetScreenPosition()), text->GetSize());
    const wxSize best = text->GetBestSize();
    const wxSize client = top->GetClientSize();
    std::string out;
    if (r.width < best.x || r.height < best.y)
        out += "cut: " + std::to_string(r.width) + "x" + std::to_string(r.height) + " for " +
               std::to_string(best.x) + "x" + std::to_string(best.y) + "; ";
    if (!wxRect(client).Contains(r))
        out += "past the window: " + std::to_string(r.x) + "," + std::to_string(r.y) + " " +
               std::to_string(r.width) + "x" + std::to_string(r.height) + " in " + std::to_string(client.x) +
               "x" + std::to_string(client.y);
    return out;
}
