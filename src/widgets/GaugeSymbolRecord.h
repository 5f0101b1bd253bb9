#pragma once

#include <wx/string.h>

// One entry of the descriptor store's symbol table.
struct GaugeSymbolRecord
{
    wxString type;
    wxString name;
    wxString title;
    wxString groupName;
};
