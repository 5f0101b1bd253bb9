#include "foundation/platform/CoveredPaints.h"

#include <gtk/gtk.h>
#include <wx/region.h>
#include <wx/window.h>

#include <algorithm>
#include <vector>

namespace
{
std::vector<wxWindow*>& opaqueWindows()
{
    static std::vector<wxWindow*> windows;
    return windows;
}

// Where `inner`'s client area lies in `outer`'s, from the toolkit's own windows: asking the
// display for screen positions would cost two round trips a paint.
bool clientOffset(wxWindow* inner, wxWindow* outer, int& x, int& y)
{
    GdkWindow* from = inner->GTKGetDrawingWindow();
    GdkWindow* to = outer->GTKGetDrawingWindow();
    if (from == nullptr || to == nullptr)
        return false;
    double dx = 0.0;
    double dy = 0.0;
    while (from != to)
    {
        // A top-level window on the way: `inner` is not within `outer`.
        if (gdk_window_get_window_type(from) != GDK_WINDOW_CHILD)
            return false;
        GdkWindow* parent = gdk_window_get_effective_parent(from);
        if (parent == nullptr)
            return false;
        gdk_window_coords_to_parent(from, dx, dy, &dx, &dy);
        from = parent;
    }
    x = static_cast<int>(dx);
    y = static_cast<int>(dy);
    return true;
}
} // namespace

void CoveredPaints::markOpaque(wxWindow* window)
{
    std::vector<wxWindow*>& windows = opaqueWindows();
    if (window == nullptr || std::find(windows.begin(), windows.end(), window) != windows.end())
        return;
    windows.push_back(window);
    window->Bind(wxEVT_DESTROY, [window](wxWindowDestroyEvent& event) {
        event.Skip();
        if (event.GetEventObject() != window)
            return;
        std::vector<wxWindow*>& marked = opaqueWindows();
        marked.erase(std::remove(marked.begin(), marked.end(), window), marked.end());
    });
}

bool CoveredPaints::covered(wxWindow* window, const wxRegion& update)
{
    if (window == nullptr || update.IsEmpty())
        return false;
    wxRegion left(update);
    for (wxWindow* opaque : opaqueWindows())
    {
        if (opaque == window || !window->IsDescendant(opaque) || !opaque->IsShownOnScreen())
            continue;
        int x = 0;
        int y = 0;
        if (!clientOffset(opaque, window, x, y))
            continue;
        const wxSize size = opaque->GetClientSize();
        left.Subtract(wxRect(x, y, size.GetWidth(), size.GetHeight()));
        if (left.IsEmpty())
            return true;
    }
    return false;
}

void CoveredPaints::passOverCovered(wxEvtHandler* handler, wxWindow* window)
{
    if (handler == nullptr || window == nullptr)
        return;
    handler->Bind(wxEVT_PAINT, [window](wxPaintEvent& event) {
        if (event.GetEventObject() != window || !covered(window, window->GetUpdateRegion()))
            event.Skip();
    });
}
