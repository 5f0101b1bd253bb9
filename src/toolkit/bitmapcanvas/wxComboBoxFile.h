#pragma once

#include <wx/combobox.h>

// A combo box for a path: while the user types, its list offers the directories of the path
// typed so far.
class wxComboBoxFile : public wxComboBox
{
public:
    wxComboBoxFile(wxWindow* parent, wxWindowID id, const wxString& value = wxEmptyString,
                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                   long style = 0, const wxValidator& validator = wxDefaultValidator,
                   const wxString& name = wxComboBoxNameStr);

    void OnText(wxCommandEvent& event);

private:
    // Refilling the list and putting the text back raise text events of their own on GTK.
    bool m_refilling = false;
};
