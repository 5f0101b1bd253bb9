#pragma once

#include <wx/dialog.h>
#include <wx/string.h>

class GaugeDescManager;
class wxComboBox;
class wxTextCtrl;

// Asks the name of a descriptor copy and, for a descriptor without a type, its type.
class NameDialog : public wxDialog
{
public:
    // The store lists the types; without one no type is asked.
    NameDialog(wxWindow* parent, const wxString& name, bool askType, GaugeDescManager* store);

    wxString getName() const;
    // Empty when no type was asked or none was offered.
    wxString getType() const;

    wxTextCtrl* m_nameText = nullptr;
    wxComboBox* m_typeBox = nullptr;
};
