#pragma once

#include <wx/anybutton.h>
#include <wx/control.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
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
// The controls that show whole in the view: inside a scrolled window, a control scrolled out
// of its view in part is one the user scrolls to, not one cut or covered.
inline void shownControls(wxWindow* parent, const wxRect& view, std::vector<wxControl*>& out)
{
    for (wxWindow* child : parent->GetChildren())
    {
        if (child->IsTopLevel() || !child->IsShownOnScreen())
            continue;
        const wxRect r = child->GetScreenRect();
        // A box and a notebook hold other controls; they cover none of them.
        auto* control = dynamic_cast<wxControl*>(child);
        if (control != nullptr && dynamic_cast<wxStaticBox*>(child) == nullptr &&
            dynamic_cast<wxNotebook*>(child) == nullptr && view.Contains(r))
            out.push_back(control);
        wxRect inner = view;
        // Only one with more to show than its view: in another, a cut control is cut for good.
        const wxSize client = child->GetClientSize();
        const wxSize all = child->GetVirtualSize();
        if (dynamic_cast<wxScrollHelper*>(child) != nullptr && (all.x > client.x || all.y > client.y))
            inner.Intersect(wxRect(child->ClientToScreen(wxPoint(0, 0)), child->GetClientSize()));
        shownControls(child, inner, out);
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
    // A frame's status bar and tool bar stand beside its client area, inside the window.
    wxRect client(window->ClientToScreen(wxPoint(0, 0)), window->GetClientSize());
    if (auto* frame = dynamic_cast<wxFrame*>(window))
    {
        if (frame->GetStatusBar() != nullptr && frame->GetStatusBar()->IsShown())
            client.Union(frame->GetStatusBar()->GetScreenRect());
        if (frame->GetToolBar() != nullptr && frame->GetToolBar()->IsShown())
            client.Union(frame->GetToolBar()->GetScreenRect());
    }
    std::vector<wxControl*> controls;
    // Whatever lies off the screen counts: only a scrolled window's own view is cut out.
    detail::shownControls(window, wxRect(-100000, -100000, 200000, 200000), controls);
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
