#pragma once

#include <wx/string.h>

// Where a widget that lets the user pick its symbol reports the choice, with its gauge id.
class SymbolNameSaverBase
{
public:
    virtual ~SymbolNameSaverBase() = default;
    // Whether it was stored; callers that cannot act on a failure may ignore it.
    virtual bool SaveSymbol(int gaugeId, const wxString& symbolName) = 0;
};
