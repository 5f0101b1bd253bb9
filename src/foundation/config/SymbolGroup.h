#pragma once

#include <wx/string.h>

// A data group of a description (the GPS data section, say) that channels refer to.
class SymbolGroup
{
public:
    explicit SymbolGroup(const wxString& name) : m_name(name) {}

    wxString m_name;
    int m_value = 0;
};
