#pragma once

#include <wx/object.h>
#include <wx/string.h>

// One table editor of a firmware description, a 2D table or the 3D view of one: its name and
// the configuration (ST) and live (RT) symbols of its axes and cells, and how it edits them.
class QuorTableDesc : public wxObject
{
public:
    QuorTableDesc() = default;
    ~QuorTableDesc() override = default;

    // Name, title and the x, y and z configuration and live symbols but the z live one.
    wxString toString() const;

    wxString xSTSymbol;
    wxString xRTSymbol;
    wxString ySTSymbol;
    wxString yRTSymbol;
    wxString zSTSymbol;
    wxString zRTSymbol;
    wxString title;
    wxString name;
    // The 3D view of a 2D table and the other way round.
    wxString pairName;
    double largeCellStep = 1.0;
    double smallCellStep = 1.0;
    bool is3D = false;
    wxInt32 numberWidth = 3;
    wxInt32 numberPrec = 0;
    bool useTableMapper = false;

private:
    wxDECLARE_DYNAMIC_CLASS(QuorTableDesc);
};
