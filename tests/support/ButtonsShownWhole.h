#pragma once

#include <wx/button.h>
#include <wx/window.h>

#include <string>

// The buttons of a window that do not show whole: a part outside the window's client area, or
// narrower or lower than they need, GTK then squeezing their content. One line each; empty
// when every shown button shows whole.
inline std::string buttonsNotShownWhole(wxWindow* window)
{
    std::string out;
    const wxSize client = window->GetClientSize();
    const auto visit = [&](wxWindow* parent, const auto& self) -> void {
        for (wxWindow* child : parent->GetChildren())
        {
            if (!child->IsShown() || child->IsTopLevel())
                continue;
            if (auto* button = dynamic_cast<wxButton*>(child))
            {
                const wxRect r(window->ScreenToClient(button->GetScreenPosition()), button->GetSize());
                const wxSize best = button->GetBestSize();
                if (!wxRect(client).Contains(r) || r.width < best.x || r.height < best.y)
                    out += "'" + button->GetLabel().ToStdString() + "' at " + std::to_string(r.x) + "," +
                           std::to_string(r.y) + " " + std::to_string(r.width) + "x" + std::to_string(r.height) +
                           " (needs " + std::to_string(best.x) + "x" + std::to_string(best.y) + ") in " +
                           std::to_string(client.x) + "x" + std::to_string(client.y) + "\n";
            }
            self(child, self);
        }
    };
    visit(window, visit);
    return out;
}
