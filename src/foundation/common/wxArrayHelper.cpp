/*
 * Removes strings from, and swaps values within, wxWidgets arrays in place.
 */
#include "foundation/common/wxArrayHelper.h"

#include <algorithm>

void wxArrayHelper::RemoveStrings(wxArrayString& strings, const wxArrayString& toRemove)
{
    for (const wxString& s : toRemove)
    {
        // A string listed twice in toRemove takes out two equal entries.
        const int index = strings.Index(s, true);
        if (index != wxNOT_FOUND)
            strings.RemoveAt(static_cast<size_t>(index));
    }
}

bool wxArrayHelper::SwapItems(wxArrayInt& values, size_t first, size_t second)
{
    if (first == second)
        return false;
    const size_t lo = std::min(first, second);
    const size_t hi = std::max(first, second);
    const int loValue = values[lo];
    const int hiValue = values[hi];
    // The higher index goes first so the lower stays valid; inserting runs the other way round.
    values.RemoveAt(hi);
    values.RemoveAt(lo);
    values.Insert(hiValue, lo);
    values.Insert(loValue, hi);
    return true;
}
