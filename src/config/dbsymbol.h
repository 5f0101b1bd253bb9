#pragma once

#include <wx/string.h>

// One row of the output-channel database's symbols table.
class dbsymbol
{
public:
    // The configuration symbol that holds the channel code.
    wxString name;
    // What the user sees.
    wxString fullname;
    wxString dualsymbol;
    long order = -1;
};
