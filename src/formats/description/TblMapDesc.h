#pragma once

#include <wx/arrstr.h>
#include <wx/object.h>
#include <wx/string.h>

// One table mapper: the tables it shows over a shared pair of axes.
class TblMapDesc : public wxObject
{
public:
    ~TblMapDesc() override = default;

    wxString name;
    wxString ySymbol;
    wxString yText;
    wxString xSymbol;
    wxString xText;
    wxArrayString tables;

private:
    wxDECLARE_DYNAMIC_CLASS(TblMapDesc);
};
