#include "foundation/platform/ScrollBarInPlace.h"

#include <gtk/gtk.h>
#include <wx/scrolbar.h>

namespace
{
bool hasSteppers(GtkWidget* widget)
{
    gboolean backward = FALSE;
    gboolean forward = FALSE;
    gboolean secondaryBackward = FALSE;
    gboolean secondaryForward = FALSE;
    gtk_widget_style_get(widget, "has-backward-stepper", &backward, "has-forward-stepper", &forward,
                         "has-secondary-backward-stepper", &secondaryBackward, "has-secondary-forward-stepper",
                         &secondaryForward, nullptr);
    return backward || forward || secondaryBackward || secondaryForward;
}
} // namespace

void ScrollBarInPlace::set(wxScrollBar* bar, int position, int thumbSize, int range, int pageSize)
{
    GtkWidget* widget = bar->GetHandle();
    if (widget == nullptr || !GTK_IS_RANGE(widget) || hasSteppers(widget))
    {
        bar->SetScrollbar(position, thumbSize, range, pageSize, true);
        return;
    }
    // The range widget hears of the adjustment's changes through handlers that carry it as
    // their data; those are what queue the resize.
    GtkAdjustment* adjustment = gtk_range_get_adjustment(GTK_RANGE(widget));
    const auto matching = static_cast<GSignalMatchType>(G_SIGNAL_MATCH_DATA);
    g_signal_handlers_block_matched(adjustment, matching, 0, 0, nullptr, nullptr, widget);
    bar->SetScrollbar(position, thumbSize, range, pageSize, true);
    g_signal_handlers_unblock_matched(adjustment, matching, 0, 0, nullptr, nullptr, widget);
    // Its allocation places the slider from the adjustment's values; the toolkit draws it again.
    gtk_widget_queue_allocate(widget);
}
