#pragma once

#include <wx/object.h>
#include <wx/string.h>

// One row of the output-channel database's symbols table.
class dbsymbol : public wxObject
{
public:
    ~dbsymbol() override = default;

    // The configuration symbol that holds the channel code.
    wxString name;
    // What the user sees.
    wxString fullname;
    // The setting that governs this one (camshaft_out_type for the camshaft channels).
    wxString dualsymbol;
    long order = -1;
};
