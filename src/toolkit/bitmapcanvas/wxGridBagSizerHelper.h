#pragma once

#include <vector>

class wxGridBagSizer;
class wxWindow;

// Drops one row of a grid-bag form and moves the rows below it up, so the form stays
// contiguous. The caller lays the window out again afterwards.
class wxGridBagSizerHelper
{
public:
    // Detaches the row's windows (deleting them when asked) and closes the gap; always true.
    // Sizer and spacer items of the row stay where they are.
    static bool RemoveRow(wxGridBagSizer* sizer, int row, bool deleteWindows);
    // The row at which the window's item starts; false when the window is not in the sizer.
    static bool RemoveRowOfWindow(wxGridBagSizer* sizer, wxWindow* window, bool deleteWindows);
    // Drops the row that holds rowWindow (none when it is null) and hides the windows at once;
    // they are destroyed through owner once the click that asked for it is over, since the
    // clicked button may be among them. Null windows and windows gone by then are passed over.
    static void RemoveRowAfterClick(wxGridBagSizer* sizer, wxWindow* owner, wxWindow* rowWindow,
                                    const std::vector<wxWindow*>& windows);

private:
    wxGridBagSizerHelper() = delete;
};
