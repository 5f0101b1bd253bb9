#pragma once

#include <wx/arrstr.h>
#include <wx/dynarray.h>

class wxArrayHelper
{
public:
    virtual ~wxArrayHelper() = default;

    // For each string to remove, in order, removes its first equal (case-sensitive) entry.
    static void RemoveStrings(wxArrayString& strings, const wxArrayString& toRemove);
    // Exchanges two values; false, with the array unchanged, when the indexes are equal.
    static bool SwapItems(wxArrayInt& values, size_t first, size_t second);
};
