#pragma once

#include <wx/arrstr.h>

// What a comparison of two maps found; made by HashCompare, owned by the caller.
struct HashCompareResult
{
    // Entries of the second map.
    unsigned count = 0;
    // Keys of the second map that the first one lacks.
    wxArrayString notFound;
    // Keys whose values differ.
    wxArrayString different;
};
