#pragma once

#include <wx/string.h>

// Where a widget that lets the user pick its symbol reports the choice, with its gauge id.
class SymbolNameSaverBase
{
public:
    virtual ~SymbolNameSaverBase() = default;
    virtual void saveSymbolName(int gaugeId, const wxString& symbolName) = 0;
};
