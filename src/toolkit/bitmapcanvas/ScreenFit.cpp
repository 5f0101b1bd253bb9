#include "toolkit/bitmapcanvas/ScreenFit.h"

#include "foundation/platform/FirstShowSize.h"

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/display.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/stattext.h>
#include <wx/sizer.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <algorithm>

wxRect ScreenFit::workArea(const wxWindow* window)
{
    if (wxDisplay::GetCount() == 0)
        return wxRect(wxPoint(0, 0), wxGetDisplaySize());
    const int index = window != nullptr ? wxDisplay::GetFromWindow(window) : wxNOT_FOUND;
    return wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
}

namespace
{
bool holdsScrolledArea(const wxWindow* window)
{
    for (const wxWindow* child : window->GetChildren())
    {
        if (child->IsTopLevel())
            continue;
        if (dynamic_cast<const wxScrollHelperBase*>(child) != nullptr || holdsScrolledArea(child))
            return true;
    }
    return false;
}

// Minimums fixed while a window was built hold what it held then; labels and values set
// since may need more. Raised from the innermost out, so that each sizer sees its children's.
void raiseMinSizes(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren())
    {
        if (child->IsTopLevel() || !child->IsShown())
            continue;
        // A scrolled area shows the rest a scroll away: its own size stays, what it holds may
        // grow, and the scrolled size follows.
        if (dynamic_cast<wxScrollHelperBase*>(child) != nullptr)
        {
            raiseMinSizes(child);
            if (child->GetSizer() != nullptr)
                child->FitInside();
            continue;
        }
        raiseMinSizes(child);
        // Only what shows a text that may have changed is measured anew: a text field the
        // toolkit has sized reports its margins once more at each new measure, and a dialog
        // grew by them every time it was fitted.
        wxSize need;
        if (dynamic_cast<wxStaticText*>(child) != nullptr || dynamic_cast<wxButton*>(child) != nullptr ||
            dynamic_cast<wxCheckBox*>(child) != nullptr || dynamic_cast<wxRadioButton*>(child) != nullptr)
        {
            child->InvalidateBestSize();
            if (!child->GetLabel().empty())
                need = child->GetBestSize();
        }
        // The widest entry's width is known for sure only once the control is on the screen.
        else if (dynamic_cast<wxChoice*>(child) != nullptr || dynamic_cast<wxComboBox*>(child) != nullptr)
        {
            child->InvalidateBestSize();
            need = wxSize(child->GetBestSize().x, 0);
        }
        else if (dynamic_cast<wxBookCtrlBase*>(child) != nullptr)
        {
            child->InvalidateBestSize();
            need = child->GetBestSize();
        }
        else if (child->GetSizer() != nullptr)
        {
            need = child->GetSizer()->GetMinSize() + child->GetSize() - child->GetClientSize();
            // A scrolled area inside asks for all its content's height; it scrolls instead.
            if (holdsScrolledArea(child))
                need.y = 0;
        }
        const wxSize least = child->GetEffectiveMinSize();
        if (need.x > least.x || need.y > least.y)
            child->SetMinSize(wxSize(std::max(need.x, least.x), std::max(need.y, least.y)));
    }
}

// Lays out every part from the window inwards: a part whose size stays as it was would
// otherwise keep the places its content had before the minimums rose.
void layOutAll(wxWindow* window)
{
    // A part the toolkit has given no room yet is laid out when it gets some.
    const wxSize client = window->GetClientSize();
    if (client.x <= 0 || client.y <= 0)
        return;
    // One smaller than its content (a page the toolkit has not sized yet) would squeeze its
    // parts to nothing.
    wxSizer* sizer = window->GetSizer();
    if (sizer != nullptr && client.x >= sizer->GetMinSize().x && client.y >= sizer->GetMinSize().y)
        window->Layout();
    // A frame without a sizer gives its inside to its one part, which may still stand where
    // the toolkit's first layout put it, at the stand-in size of a first show.
    else if (sizer == nullptr && window->IsTopLevel())
        window->Layout();
    for (wxWindow* child : window->GetChildren())
        if (!child->IsTopLevel() && child->IsShown())
            layOutAll(child);
}

// How much of their content the scrolled areas inside leave out of view, the most in each
// direction.
wxSize hiddenScrolledContent(const wxWindow* window)
{
    wxSize hidden;
    for (const wxWindow* child : window->GetChildren())
    {
        if (child->IsTopLevel() || !child->IsShown())
            continue;
        // A list or a table lays out its own parts.
        const bool area = dynamic_cast<const wxScrollHelperBase*>(child) != nullptr &&
                          dynamic_cast<const wxControl*>(child) == nullptr;
        if (area && child->GetSizer() != nullptr)
            hidden.IncTo(child->GetSizer()->GetMinSize() - child->GetClientSize());
        hidden.IncTo(hiddenScrolledContent(child));
    }
    return hidden;
}

// A scrolled area that hides content while the screen has room for it: the window grows, in
// each direction where that brings more into view.
void showScrolledContent(wxTopLevelWindow* window, const wxRect& area)
{
    const wxSize hidden = hiddenScrolledContent(window);
    if (hidden.x <= 0 && hidden.y <= 0)
        return;
    const wxSize size = window->GetSize();
    const wxSize grown(std::min(area.width, size.x + std::max(hidden.x, 0)),
                       std::min(area.height, size.y + std::max(hidden.y, 0)));
    if (grown == size)
        return;
    window->SetSize(grown);
    window->Layout();
    // Where the area did not take the room, the window keeps its size.
    const wxSize after = hiddenScrolledContent(window);
    const wxSize kept(after.x < hidden.x ? grown.x : size.x, after.y < hidden.y ? grown.y : size.y);
    if (kept != grown)
    {
        window->SetSize(kept);
        window->Layout();
    }
}
} // namespace

void ScreenFit::fitContent(wxTopLevelWindow* window)
{
    if (window == nullptr)
        return;
    fitNow(window);
    // The toolkit knows the size of a text for sure only once the window is on the screen. A
    // first show waits for the window manager's answer, on a loaded machine past the next turn
    // of the event loop: fitted again then, the window would keep the sizes it had before. The
    // room the manager's frame takes when it is learned is given back at every window's first
    // show, in one place for all of them (FirstShowSize).
    FirstShowSize::whenOnScreen(window->GetHandle(),
                                [window] { window->CallAfter([window] { fitNow(window); }); });
}

void ScreenFit::fitNow(wxTopLevelWindow* window)
{
    raiseMinSizes(window);
    const wxRect area = workArea(window);
    wxSize need;
    if (wxSizer* sizer = window->GetSizer())
        need = sizer->ComputeFittingWindowSize(window);
    else
    {
        // A frame without a sizer of its own gives its client area to the panel in it.
        wxSize client;
        for (wxWindow* child : window->GetChildren())
        {
            if (!child->IsShown() || child->IsTopLevel())
                continue;
            if (child->GetSizer() != nullptr)
            {
                // A scrolled area's scroll bars show while it is smaller than what it holds, as
                // when the window is not fitted yet: the room they take then is no part of its need.
                const wxSize frame = dynamic_cast<wxScrollHelperBase*>(child) != nullptr
                                         ? child->GetWindowBorderSize()
                                         : child->GetSize() - child->GetClientSize();
                const wxSize inner = child->GetSizer()->GetMinSize() + frame;
                client.IncTo(inner);
            }
            // A notebook asks for its largest page.
            else if (dynamic_cast<wxBookCtrlBase*>(child) != nullptr)
                client.IncTo(child->GetEffectiveMinSize());
        }
        if (client.x > 0 && client.y > 0)
            need = window->ClientToWindowSize(client);
    }
    if (need.x > 0 && need.y > 0)
    {
        need.x = std::min(need.x, area.width);
        need.y = std::min(need.y, area.height);
        const wxSize least = window->GetMinSize();
        window->SetMinSize(wxSize(std::max(need.x, least.x), std::max(need.y, least.y)));
        const wxSize size = window->GetSize();
        if (size.x < need.x || size.y < need.y)
            window->SetSize(std::max(size.x, need.x), std::max(size.y, need.y));
    }
    layOutAll(window);
    showScrolledContent(window, area);
    keepOnScreen(window);
}

void ScreenFit::keepOnScreen(wxTopLevelWindow* window)
{
    if (window == nullptr)
        return;
    const wxRect area = workArea(window);
    wxRect rect = window->GetRect();
    if (rect.width > area.width || rect.height > area.height)
    {
        // A minimum the screen cannot hold would keep the window past its edge.
        const wxSize least = window->GetMinSize();
        window->SetMinSize(wxSize(std::min(least.x, area.width), std::min(least.y, area.height)));
        rect.width = std::min(rect.width, area.width);
        rect.height = std::min(rect.height, area.height);
    }
    rect.x = std::max(area.x, std::min(rect.x, area.GetRight() + 1 - rect.width));
    rect.y = std::max(area.y, std::min(rect.y, area.GetBottom() + 1 - rect.height));
    if (rect != window->GetRect())
        window->SetSize(rect);
}
