#pragma once

#include <wx/anybutton.h>
#include <wx/control.h>
#include <wx/notebook.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>

#include <string>
#include <vector>

// What a user sees of a window's controls as the X server shows them: every control that shows
// lies inside the window's client area, every text and button is at least as large as its text
// needs, and no control covers another. One line each; empty when all stand whole and apart.
namespace ControlsApart
{
namespace detail
{
inline void shownControls(wxWindow* parent, std::vector<wxControl*>& out)
{
    for (wxWindow* child : parent->GetChildren())
    {
        if (child->IsTopLevel() || !child->IsShownOnScreen())
            continue;
        // A box and a notebook hold other controls; they cover none of them.
        auto* control = dynamic_cast<wxControl*>(child);
        if (control != nullptr && dynamic_cast<wxStaticBox*>(child) == nullptr &&
            dynamic_cast<wxNotebook*>(child) == nullptr)
            out.push_back(control);
        shownControls(child, out);
    }
}

inline std::string named(wxControl* control)
{
    return std::string(wxString(control->GetClassInfo()->GetClassName()).ToStdString()) + " \"" +
           control->GetLabelText().Left(50).ToStdString() + "\"";
}

inline std::string rectText(const wxRect& r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}
}

inline std::string problems(wxTopLevelWindow* window)
{
    std::vector<wxControl*> controls;
    detail::shownControls(window, controls);
    const wxRect client(window->ClientToScreen(wxPoint(0, 0)), window->GetClientSize());
    std::string out;
    for (size_t i = 0; i < controls.size(); ++i)
    {
        wxControl* control = controls[i];
        const wxRect r = control->GetScreenRect();
        if (!client.Contains(r))
            out += detail::named(control) + " at " + detail::rectText(r) + " reaches past the window's " +
                   detail::rectText(client) + "\n";
        const bool text = dynamic_cast<wxStaticText*>(control) != nullptr || dynamic_cast<wxAnyButton*>(control) != nullptr;
        const wxSize best = control->GetBestSize();
        if (text && !control->GetLabelText().empty() && (r.width + 1 < best.x || r.height + 1 < best.y))
            out += detail::named(control) + " is " + detail::rectText(r) + " for its text's " + std::to_string(best.x) +
                   "x" + std::to_string(best.y) + "\n";
        for (size_t j = i + 1; j < controls.size(); ++j)
            if (controls[j]->GetScreenRect().Intersects(r))
                out += detail::named(control) + " at " + detail::rectText(r) + " runs into " +
                       detail::named(controls[j]) + " at " + detail::rectText(controls[j]->GetScreenRect()) + "\n";
    }
    return out;
}
}
