#pragma once

class wxEvtHandler;
class wxRegion;
class wxWindow;

// Under GTK 3 every window above a changed one paints again the area that changed, even where
// a window that paints each of its own pixels lies over all of it: the main window and its
// book drew their sashes, borders and backgrounds again for every new gauge picture, for
// nothing that shows. A window marked opaque paints its whole client area, opaque, whenever
// any of it is painted (it is painted after the windows above it); a paint of a window above
// it that falls wholly under shown opaque windows can be passed over.
class CoveredPaints
{
public:
    // Marked until it is destroyed.
    static void markOpaque(wxWindow* window);
    // Whether all of `update`, in `window`'s client coordinates, lies under opaque windows
    // within `window` that are shown on the screen.
    static bool covered(wxWindow* window, const wxRegion& update);
    // The paint events of `window` that reach `handler` (its own, or one pushed on it, such as
    // the frame manager that draws it) go no further when they are covered.
    static void passOverCovered(wxEvtHandler* handler, wxWindow* window);
};
