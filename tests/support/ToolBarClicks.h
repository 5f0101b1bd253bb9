#pragma once

#include "support/MenuClicks.h"

#include <wx/toolbar.h>

// A tool of a tool bar clicked through the X server where GTK shows it, as a user clicks it.
namespace ToolBarClicks
{
// False when the bar does not hold the tool or it never came on the screen.
inline bool click(wxToolBar* bar, int toolId)
{
    if (bar == nullptr)
        return false;
    const int position = bar->GetToolPos(toolId);
    auto nthItem = MenuClicks::detail::gtk<void* (*)(void*, int)>("gtk_toolbar_get_nth_item");
    if (position == wxNOT_FOUND || nthItem == nullptr || bar->GTKGetToolbar() == nullptr)
        return false;
    // wx puts one GTK item on the bar for each of its tools, in the same order.
    void* item = nthItem(bar->GTKGetToolbar(), position);
    return item != nullptr && MenuClicks::detail::pointAt(item, true);
}
}
