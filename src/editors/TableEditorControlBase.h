#pragma once

#include "editors/FocusParentSinkerClientIF.h"
#include "editors/TableEditorIF.h"

#include <wx/control.h>

// The window base of the table editor controls, which the table editor window holds whichever
// control it shows.
class TableEditorControlBase : public wxControl, public TableEditorIF, public FocusParentSinkerClientIF
{
public:
    TableEditorControlBase(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);

protected:
    // For dynamic creation: no window yet.
    TableEditorControlBase() = default;
};
