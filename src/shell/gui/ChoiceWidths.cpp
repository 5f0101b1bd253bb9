/*
 * Watches for top-level windows being shown and measures their choices again at that moment. The
 * search goes down the child windows but stops at nested top-level ones, which get their own show
 * event. If a choice grew, the window is enlarged to its sizer's minimum and laid out.
 */
#include "shell/gui/ChoiceWidths.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/event.h>
#include <wx/sizer.h>
#include <wx/toplevel.h>

namespace
{
// Whether a choice under the window came out wider than it was.
bool widened(wxWindow* w)
{
    bool grew = false;
    for (wxWindow* child : w->GetChildren())
    {
        if (child->IsTopLevel())
            continue;
        if (dynamic_cast<wxChoice*>(child) != nullptr || dynamic_cast<wxComboBox*>(child) != nullptr)
        {
            const int before = child->GetBestSize().x;
            child->InvalidateBestSize();
            grew = grew || child->GetBestSize().x > before;
        }
        // The recursive call stands first so that it runs even after growth was found; with the
        // operands swapped, short-circuiting would leave the deeper choices with their old best
        // size.
        grew = widened(child) || grew;
    }
    return grew;
}
} // namespace

void ChoiceWidths::install()
{
    static bool installed = false;
    if (installed || wxTheApp == nullptr)
        return;
    installed = true;
    wxTheApp->Bind(wxEVT_SHOW, &ChoiceWidths::onShow);
}

bool ChoiceWidths::remeasure(wxWindow* top)
{
    if (top == nullptr || !widened(top))
        return false;
    if (wxSizer* sizer = top->GetSizer())
    {
        // Only wider: a size the tuner or the window chose stays where it has the room.
        const wxSize need = top->ClientToWindowSize(sizer->GetMinSize());
        const wxSize size = top->GetSize();
        if (need.x > size.x || need.y > size.y)
            top->SetSize(std::max(need.x, size.x), std::max(need.y, size.y));
    }
    top->Layout();
    return true;
}

void ChoiceWidths::onShow(wxShowEvent& event)
{
    // Skipped at once, so that other handlers of the show event still run.
    event.Skip();
    auto* top = wxDynamicCast(event.GetEventObject(), wxTopLevelWindow);
    if (event.IsShown() && top != nullptr && !top->IsBeingDeleted())
        remeasure(top);
}
