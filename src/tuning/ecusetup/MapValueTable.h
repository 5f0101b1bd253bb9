#pragma once

#include <wx/string.h>

#include <map>

// How the trigger test window turns a line's typed value into the value it calculates with,
// keyed by the line's label: the name shown beside the line and the factors A, B and C.
class MapValueTable
{
public:
    std::map<wxString, wxString> names;
    std::map<wxString, double> a;
    std::map<wxString, double> b;
    std::map<wxString, double> c;
};
