#pragma once

#include <wx/string.h>

// One column of the data log, in the order of the Datalog line's fields.
struct DatalogEntry
{
    wxString name;
    wxString label;
    wxString type;
    wxString format;
};
