#include "platform/FirstShowSize.h"

#include <gtk/gtk.h>

#include <algorithm>

namespace
{
// Runs after the window's own realisation, before anything is shown or laid out.
gboolean onRealize(GSignalInvocationHint*, guint count, const GValue* values, gpointer)
{
    if (count < 1 || !G_VALUE_HOLDS_OBJECT(&values[0]))
        return TRUE;
    auto* widget = static_cast<GtkWidget*>(g_value_get_object(&values[0]));
    if (widget == nullptr || !GTK_IS_WINDOW(widget) || !gtk_widget_is_toplevel(widget) ||
        gtk_window_get_window_type(GTK_WINDOW(widget)) != GTK_WINDOW_TOPLEVEL)
        return TRUE;
    GtkAllocation allocation;
    gtk_widget_get_allocation(widget, &allocation);
    GdkWindow* native = gtk_widget_get_window(widget);
    // Only a window held back that way, realised at the stand-in size it was never laid out
    // at; menus, tips and every window realised at a size of its own keep theirs.
    if (native == nullptr || allocation.x != -1 || allocation.y != -1 || allocation.width != 2 ||
        allocation.height != 1)
        return TRUE;
    int width = 0;
    int height = 0;
    gtk_window_get_size(GTK_WINDOW(widget), &width, &height);
    if (width <= 2 || height <= 1)
        return TRUE;
    // Where it was placed, too: the manager places a window by the size it finds at its show,
    // and one the program placed would be shown at the screen's corner.
    int x = 0;
    int y = 0;
    gtk_window_get_position(GTK_WINDOW(widget), &x, &y);
    gdk_window_move_resize(native, x, y, width, height);
    return TRUE;
}
}

bool FirstShowSize::give(void* nativeWindow)
{
    auto* widget = static_cast<GtkWidget*>(nativeWindow);
    if (widget == nullptr || !GTK_IS_WINDOW(widget) || !gtk_widget_is_toplevel(widget) ||
        gtk_widget_get_realized(widget))
        return false;
    GtkAllocation current;
    gtk_widget_get_allocation(widget, &current);
    // A window laid out before keeps what it has.
    if (current.width > 1 || current.height > 1)
        return false;
    int width = 0;
    int height = 0;
    gtk_window_get_size(GTK_WINDOW(widget), &width, &height);
    // Measured first, as the toolkit wants before any layout; never less than the content needs.
    GtkRequisition least;
    gtk_widget_get_preferred_size(widget, &least, nullptr);
    GtkAllocation allocation{0, 0, std::max(width, least.width), std::max(height, least.height)};
    if (allocation.width <= 1 || allocation.height <= 1)
        return false;
    gtk_widget_size_allocate(widget, &allocation);
    return true;
}

void FirstShowSize::install()
{
    static const bool installed = [] {
        const guint realize = g_signal_lookup("realize", GTK_TYPE_WIDGET);
        return realize != 0 && g_signal_add_emission_hook(realize, 0, onRealize, nullptr, nullptr) != 0;
    }();
    (void)installed;
}
