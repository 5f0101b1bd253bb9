#include "bitmapcanvas/ScreenFit.h"

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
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
    // A scrolled area shows the rest a scroll away; what it holds keeps its own sizes.
    if (dynamic_cast<wxScrollHelperBase*>(window) != nullptr)
        return;
    for (wxWindow* child : window->GetChildren())
    {
        if (child->IsTopLevel() || !child->IsShown() || dynamic_cast<wxScrollHelperBase*>(child) != nullptr)
            continue;
        raiseMinSizes(child);
        child->InvalidateBestSize();
        wxSize need;
        if (dynamic_cast<wxStaticText*>(child) != nullptr || dynamic_cast<wxButton*>(child) != nullptr ||
            dynamic_cast<wxCheckBox*>(child) != nullptr || dynamic_cast<wxRadioButton*>(child) != nullptr)
        {
            if (!child->GetLabel().empty())
                need = child->GetBestSize();
        }
        else if (dynamic_cast<wxBookCtrlBase*>(child) != nullptr)
            need = child->GetBestSize();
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
} // namespace

void ScreenFit::fitContent(wxTopLevelWindow* window)
{
    if (window == nullptr)
        return;
    fitNow(window);
    // The toolkit knows the size of a text for sure only once the window is on the screen.
    window->CallAfter([window] { fitNow(window); });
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
            if (child->IsShown() && !child->IsTopLevel() && child->GetSizer() != nullptr)
            {
                const wxSize inner = child->GetSizer()->GetMinSize() + child->GetSize() - child->GetClientSize();
                client.IncTo(inner);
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
    window->Layout();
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
