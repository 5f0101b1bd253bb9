/*
 * Lookups in a const DoubleHash go through find, so asking for a missing name leaves the map as it
 * was.
 */
#pragma once

#include "foundation/common/DoubleHash.h"

#include <limits>

inline bool hasEntry(const DoubleHash& map, const wxString& name)
{
    return map.find(name) != map.end();
}

// NaN when the map has no entry.
inline double entryOf(const DoubleHash& map, const wxString& name)
{
    const DoubleHash::const_iterator found = map.find(name);
    return found == map.end() ? std::numeric_limits<double>::quiet_NaN() : found->second;
}
