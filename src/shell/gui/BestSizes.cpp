#include "shell/gui/BestSizes.h"

#include <algorithm>
#include <map>
#include <vector>

#include <wx/app.h>
#include <wx/control.h>
#include <wx/dataview.h>
#include <wx/event.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/toplevel.h>
#include <wx/treectrl.h>
#include <wx/weakref.h>

namespace
{
// A frame's status and tool bars take the frame's width, whatever their fields would ask.
bool isFrameBar(const wxWindow* w)
{
    return dynamic_cast<const wxStatusBar*>(w) != nullptr || dynamic_cast<const wxToolBar*>(w) != nullptr;
}

// The larger of the two in each direction that has a least size; "any" stays "any", the sizer
// then takes the best size itself.
wxSize atLeast(const wxSize& least, const wxSize& need)
{
    return wxSize(least.x == wxDefaultCoord ? wxDefaultCoord : std::max(least.x, need.x),
                  least.y == wxDefaultCoord ? wxDefaultCoord : std::max(least.y, need.y));
}

int depthOf(const wxWindow* w)
{
    int depth = 0;
    for (; w != nullptr && !w->IsTopLevel(); w = w->GetParent())
        ++depth;
    return depth;
}

// The size the control needs to draw itself whole.
wxSize bestSizeOf(wxWindow* control)
{
    // A text field given a height of its own reports a best height that follows the height it
    // has, larger each time it grows: one of its kind made at no size of its own tells what
    // such a field needs.
    if (auto* text = dynamic_cast<wxTextCtrl*>(control))
    {
        auto* twin = new wxTextCtrl(text->GetParent(), wxID_ANY, text->GetValue(), wxPoint(-1000, -1000),
                                    wxDefaultSize, text->GetWindowStyle());
        twin->SetFont(text->GetFont());
        const wxSize best = twin->GetBestSize();
        twin->Destroy();
        return best;
    }
    // Measured anew: a size worked out before the window had its style may be short.
    control->InvalidateBestSize();
    return control->GetBestSize();
}

// The controls under the window smaller than their best size get it as their least size; the
// windows they lie in, to be laid out anew.
void raiseControls(wxWindow* w, std::vector<wxWindow*>& parents)
{
    // Copied: a text field's measure adds a child for a moment.
    const std::vector<wxWindow*> children(w->GetChildren().begin(), w->GetChildren().end());
    for (wxWindow* child : children)
    {
        if (child->IsTopLevel() || !child->IsShown() || BestSizes::scrollsItsContent(child))
            continue;
        wxSizer* container = child->GetContainingSizer();
        if (dynamic_cast<wxControl*>(child) != nullptr && !isFrameBar(child) && container != nullptr)
        {
            const wxSize best = bestSizeOf(child);
            const wxSize size = child->GetSize();
            if (size.x < best.x || size.y < best.y)
            {
                // The frame of a group is as large as its sizer makes it, which leaves an empty
                // group's title a few pixels short.
                if (auto* group = dynamic_cast<wxStaticBoxSizer*>(container); group != nullptr && group->GetStaticBox() == child)
                    group->SetMinSize(atLeast(group->GetMinSize(), best));
                else
                    child->SetMinSize(atLeast(child->GetMinSize(), best));
                parents.push_back(child->GetParent());
            }
        }
        raiseControls(child, parents);
    }
}
} // namespace

bool BestSizes::scrollsItsContent(const wxWindow* w)
{
    return dynamic_cast<const wxScrollHelperBase*>(w) != nullptr || dynamic_cast<const wxListBox*>(w) != nullptr ||
           dynamic_cast<const wxListCtrl*>(w) != nullptr || dynamic_cast<const wxTreeCtrl*>(w) != nullptr ||
           dynamic_cast<const wxDataViewCtrl*>(w) != nullptr ||
           (dynamic_cast<const wxTextCtrl*>(w) != nullptr && w->HasFlag(wxTE_MULTILINE));
}

void BestSizes::install()
{
    static bool installed = false;
    if (installed || wxTheApp == nullptr)
        return;
    installed = true;
    wxTheApp->Bind(wxEVT_SHOW, &BestSizes::onShow);
}

bool BestSizes::enforce(wxWindow* top)
{
    if (top == nullptr)
        return false;
    std::vector<wxWindow*> parents;
    raiseControls(top, parents);
    if (parents.empty())
        return false;
    // A panel fitted to its content before holds the least size of then: it grows with it. A
    // scrolled area shows more of its content a scroll away and stays as it is.
    std::multimap<int, wxWindow*> toLayOut;
    for (wxWindow* from : parents)
        for (wxWindow* a = from; a != nullptr && a != top && !a->IsTopLevel(); a = a->GetParent())
        {
            bool known = false;
            for (const auto& entry : toLayOut)
                known = known || entry.second == a;
            if (!known)
                toLayOut.emplace(depthOf(a), a);
            if (dynamic_cast<wxScrollHelperBase*>(a) != nullptr)
                break;
            if (wxSizer* sizer = a->GetSizer())
            {
                const wxSize least = a->GetMinSize();
                const wxSize raised = atLeast(least, a->ClientToWindowSize(sizer->GetMinSize()));
                if (raised != least)
                    a->SetMinSize(raised);
            }
        }
    if (wxSizer* sizer = top->GetSizer())
    {
        // Only larger: a size the tuner or the window chose stays where it has the room.
        const wxSize need = top->ClientToWindowSize(sizer->GetMinSize());
        const wxSize size = top->GetSize();
        const wxSize least = top->GetMinSize();
        const wxSize raised = atLeast(least, need);
        if (raised != least)
            top->SetMinSize(raised);
        if (need.x > size.x || need.y > size.y)
            top->SetSize(std::max(need.x, size.x), std::max(need.y, size.y));
    }
    top->Layout();
    // Outer windows first: each lays out its children in the room it has now.
    for (const auto& entry : toLayOut)
        entry.second->Layout();
    return true;
}

void BestSizes::onShow(wxShowEvent& event)
{
    event.Skip();
    auto* top = wxDynamicCast(event.GetEventObject(), wxTopLevelWindow);
    if (!event.IsShown() || top == nullptr || top->IsBeingDeleted())
        return;
    enforce(top);
    // A window may fit itself once it shows, after this: it is looked at again once it did.
    wxWeakRef<wxTopLevelWindow> shown(top);
    wxTheApp->CallAfter([shown] {
        if (shown.get() != nullptr && !shown->IsBeingDeleted() && shown->IsShown())
            enforce(shown.get());
    });
}
