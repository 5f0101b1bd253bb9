#include "foundation/platform/QuietWindowShow.h"

#include <wx/toplevel.h>

#include <gtk/gtk.h>

namespace
{
gboolean lowerOnceMapped(GtkWidget* widget, GdkEvent* /*event*/, gpointer /*data*/)
{
    g_signal_handlers_disconnect_by_func(widget, reinterpret_cast<gpointer>(lowerOnceMapped), nullptr);
    // A window manager stacks a window it maps on top whether or not it gives it the focus; a
    // request to lower it before the map is overtaken by that.
    if (GdkWindow* window = gtk_widget_get_window(widget))
        gdk_window_lower(window);
    return FALSE;
}
} // namespace

void QuietWindowShow::show(wxTopLevelWindow* window)
{
    if (window == nullptr || window->IsShown())
        return;
    GtkWidget* widget = window->GetHandle();
    if (widget != nullptr && GTK_IS_WINDOW(widget))
        g_signal_connect(widget, "map-event", G_CALLBACK(lowerOnceMapped), nullptr);
    window->ShowWithoutActivating();
}
