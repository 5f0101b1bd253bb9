/*
 * Takes a row out of a grid-bag sizer and shifts the lower rows up by one. Positions and extents
 * are read from the sizer items, so no layout is needed first. Removal after a click goes the same
 * way but puts off destroying the windows.
 */
#include "toolkit/bitmapcanvas/wxGridBagSizerHelper.h"

#include <wx/gbsizer.h>
#include <wx/weakref.h>
#include <wx/window.h>

namespace
{
// The extent of the items themselves: the counts of the last layout are stale, or zero,
// while a form is being edited before it is laid out again.
wxGBSpan occupiedCells(wxGridBagSizer* sizer)
{
    int rows = 0;
    int columns = 0;
    for (wxSizerItem* sizerItem : sizer->GetChildren())
    {
        auto* item = static_cast<wxGBSizerItem*>(sizerItem);
        // Position plus span is the first free row: an item at row 2 spanning 2 rows gives 4.
        rows = wxMax(rows, item->GetPos().GetRow() + item->GetSpan().GetRowspan());
        columns = wxMax(columns, item->GetPos().GetCol() + item->GetSpan().GetColspan());
    }
    // An empty sizer still yields 1 by 1, because a span must not be zero.
    return wxGBSpan(wxMax(rows, 1), wxMax(columns, 1));
}
}

bool wxGridBagSizerHelper::RemoveRow(wxGridBagSizer* sizer, int row, bool deleteWindows)
{
    // Measured before anything is detached, since the removed row may hold the rightmost item.
    const int columns = occupiedCells(sizer).GetColspan();
    for (int column = 0; column < columns; ++column)
    {
        wxGBSizerItem* item = sizer->FindItemAtPosition(wxGBPosition(row, column));
        if (!item || !item->IsWindow())
            continue;
        wxWindow* window = item->GetWindow();
        // Detach comes first, so that the sizer keeps no item for a window about to be destroyed.
        sizer->Detach(window);
        if (deleteWindows)
            window->Destroy();
    }

    const int rows = occupiedCells(sizer).GetRowspan();
    // Goes from top to bottom because SetPos refuses an occupied cell: after removing row 1, row 2
    // moves to 1 and so makes room for row 3.
    for (int r = row + 1; r < rows; ++r)
        for (int column = 0; column < columns; ++column)
            if (wxGBSizerItem* item = sizer->FindItemAtPosition(wxGBPosition(r, column)))
                item->SetPos(wxGBPosition(r - 1, column));
    return true;
}

bool wxGridBagSizerHelper::RemoveRowOfWindow(wxGridBagSizer* sizer, wxWindow* window,
                                             bool deleteWindows)
{
    wxGBSizerItem* item = sizer->FindItem(window);
    if (!item)
        return false;
    return RemoveRow(sizer, item->GetPos().GetRow(), deleteWindows);
}

void wxGridBagSizerHelper::RemoveRowAfterClick(wxGridBagSizer* sizer, wxWindow* owner, wxWindow* rowWindow,
                                               const std::vector<wxWindow*>& windows)
{
    // Weak references turn null when their window is destroyed, so the loops below can test each
    // one.
    std::vector<wxWeakRef<wxWindow>> doomed;
    for (wxWindow* window : windows)
        if (window != nullptr)
            doomed.emplace_back(window);
    // Passing false only detaches; the windows to hide and destroy are those in the list.
    if (rowWindow != nullptr)
        RemoveRowOfWindow(sizer, rowWindow, false);
    for (wxWindow* window : doomed)
        if (window)
            window->Hide();
    // The lambda holds its own copy of the references, as the local vector is gone when it runs.
    // Each is tested just before use, since destroying one window also destroys its children.
    owner->CallAfter([doomed] {
        for (wxWindow* window : doomed)
            if (window)
                window->Destroy();
    });
}
