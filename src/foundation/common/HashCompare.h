#pragma once

#include "foundation/common/HashCompareResult.h"

#include <wx/string.h>

#include <map>

// Compares two string-keyed maps entry by entry of the second: keys the first lacks and
// values that differ are reported (and logged); keys only the first has are not. Under keys
// beginning with "j" values that are close count as equal: texts agreeing in their first two
// characters, numbers whose high bytes (or the numbers, below 256) are at most 2 apart.
class HashCompare
{
public:
    virtual ~HashCompare() = default;

    static HashCompareResult* compare(const std::map<wxString, wxString>& first,
                                      const std::map<wxString, wxString>& second);
    static HashCompareResult* compare(const std::map<wxString, unsigned>& first,
                                      const std::map<wxString, unsigned>& second);
};
