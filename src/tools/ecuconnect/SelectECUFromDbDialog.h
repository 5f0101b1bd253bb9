#pragma once

#include <wx/arrstr.h>
#include <wx/dialog.h>

class wxComboBox;
class wxCommandEvent;

// "Select ECU from database": one ECU entry of the database, chosen from an alphabetical list
// that opens at the most recently used entry.
class SelectECUFromDbDialog : public wxDialog
{
public:
    explicit SelectECUFromDbDialog(wxWindow* parent);
    ~SelectECUFromDbDialog() override;

    wxComboBox* getComboBox() const { return m_comboBox; }
    const wxArrayString& getEntries() const { return m_entries; }

    // The chosen ECU entry text, empty until one is chosen.
    wxString m_selection;

private:
    void OnOk(wxCommandEvent& event);

    wxArrayString m_entries;
    wxComboBox* m_comboBox;

    wxDECLARE_EVENT_TABLE();
};
