#pragma once

#include "foundation/common/DoubleHash.h"

#include <wx/string.h>

#include <cstdint>

// A reader's hold on one name's entry in a value map, for values read on every frame: the
// name is looked up again only when the map is another one, has gained or lost a key since,
// or the name asked for is another one. One thread at a time.
class DoubleHashSlot
{
public:
    // The name's entry, or null while the map has none.
    double* find(DoubleHash& map, const wxString& name)
    {
        if (&map == m_map && map.stamp() == m_stamp && holds(name))
            return m_entry;
        return lookUp(map, name);
    }
    // Drops the hold; the next find looks the name up.
    void forget();

    // For names compared on every frame: they are short, so an inline loop beats the library
    // comparison.
    static bool sameName(const wxString& a, const wxString& b)
    {
        const size_t length = a.length();
        if (length != b.length())
            return false;
        const wxStringCharType* left = a.wx_str();
        const wxStringCharType* right = b.wx_str();
        for (size_t i = 0; i < length; ++i)
        {
            if (left[i] != right[i])
                return false;
        }
        return true;
    }

private:
    bool holds(const wxString& name) const { return sameName(name, m_name); }
    double* lookUp(DoubleHash& map, const wxString& name);

    const DoubleHash* m_map = nullptr;
    uint64_t m_stamp = 0;
    wxString m_name;
    double* m_entry = nullptr;
};
