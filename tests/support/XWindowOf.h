#pragma once

#include <wx/window.h>

#include <dlfcn.h>

// The X window of a top-level window, for a test that finds it on the display; 0 when the
// toolkit has none. Looked up at run time: the tests do not link GTK or GDK themselves.
inline unsigned long xWindowOf(wxWindow* window)
{
    using WidgetWindow = void* (*)(void*);
    using WindowId = unsigned long (*)(void*);
    auto widgetWindow = reinterpret_cast<WidgetWindow>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    auto windowId = reinterpret_cast<WindowId>(dlsym(RTLD_DEFAULT, "gdk_x11_window_get_xid"));
    void* gdkWindow = widgetWindow != nullptr ? widgetWindow(window->GetHandle()) : nullptr;
    return gdkWindow != nullptr && windowId != nullptr ? windowId(gdkWindow) : 0;
}
