#pragma once

#include <wx/object.h>
#include <wx/string.h>

// One table editor of a firmware description: its name and the configuration (ST) and live
// (RT) symbols of its axes and cells.
class QuorTableDesc : public wxObject
{
public:
    ~QuorTableDesc() override = default;

    wxString xSTSymbol;
    wxString xRTSymbol;
    wxString ySTSymbol;
    wxString yRTSymbol;
    wxString zSTSymbol;
    wxString zRTSymbol;
    wxString title;
    wxString name;

private:
    wxDECLARE_DYNAMIC_CLASS(QuorTableDesc);
};
