#pragma once

#include <wx/string.h>

class SymbolMgrBase
{
public:
    virtual ~SymbolMgrBase() = default;
    virtual bool hasSymbol(const wxString& name) const = 0;
};
