#pragma once

#include <wx/arrstr.h>
#include <wx/hashmap.h>
#include <wx/string.h>

// A text map that also remembers the order in which its keys were first stored.
class OrderedStringHash
{
public:
    OrderedStringHash() = default;
    virtual ~OrderedStringHash() = default;

    // A key stored again keeps its first place.
    void set(const wxString& key, const wxString& value);
    void clear();

    // Every key of m_map, once, in the order of first storing.
    wxArrayString m_keys;
    wxStringToStringHashMap m_map;
};
