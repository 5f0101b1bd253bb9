#pragma once

#include <wx/dialog.h>
#include <wx/dynarray.h>
#include <wx/string.h>

#include <map>

class wxComboBox;
class wxFlexGridSizer;
class wxSizer;

// Lists the header values of a table axis and inserts one new row at a chosen index, its value
// made from its neighbours. The rows are inserted into a copy; OK writes the copy back into the
// caller's array, Cancel leaves that array as it was.
class ArrayEditorDialog : public wxDialog
{
public:
    // The array must outlive the dialog.
    ArrayEditorDialog(wxArrayInt* values, wxWindow* parent, wxWindowID id);

    // The standard OK handling calls it: the edited copy becomes the caller's array.
    bool TransferDataFromWindow() override;

    void OnComboBoxSelected(wxCommandEvent& event);

    static constexpr int kRowIndexComboId = 1000;

    // The values as they stand in the dialog, inserts included.
    const wxArrayInt& getEditedValues() const { return m_values; }
    wxComboBox* getRowIndexCombo() const { return m_rowIndexCombo; }
    wxFlexGridSizer* getGroup(const wxString& title) const;

private:
    void addGroup(const wxString& title);
    void createHeaderRows();
    void createInsertControls();
    void createButtons();

    wxArrayInt* m_target;
    wxArrayInt m_values;
    std::map<wxString, wxFlexGridSizer*> m_groups;
    wxFlexGridSizer* m_currentGroup = nullptr;
    int m_groupCount = 0;
    wxComboBox* m_rowIndexCombo = nullptr;
    const wxString m_headerGroupTitle = "Current RPM/MAT headers";
    wxSizer* m_mainSizer = nullptr;

    wxDECLARE_EVENT_TABLE();
};
