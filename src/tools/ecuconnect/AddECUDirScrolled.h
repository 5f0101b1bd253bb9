#pragma once

#include <wx/arrstr.h>
#include <wx/scrolwin.h>

#include <unordered_map>
#include <vector>

class wxCheckBox;
class wxCommandEvent;

// The rows of the "add directories" dialog: one check box per ECU directory directly below
// the working-directory root, checked when the database knows the directory under its name.
class AddECUDirScrolled : public wxScrolledWindow
{
public:
    struct Outcome
    {
        int added = 0;
        int removed = 0;
    };

    explicit AddECUDirScrolled(wxWindow* parent);
    ~AddECUDirScrolled() override;

    // Splits an ECU directory name "<name>-<serial>" (serial: an optional letter and digits);
    // false when the whole name does not have that form.
    static bool splitDirName(const wxString& dirName, wxString& name, wxString& serial);

    void createRows();
    void OnCheckBox(wxCommandEvent& event);
    // Registers the checked rows the database lacks and forgets the unchecked registered
    // ones, then reports the counts to the user.
    Outcome applyAndSave();

    const wxArrayString& getNames() const { return m_names; }
    const std::vector<wxCheckBox*>& getCheckBoxes() const { return m_checkBoxes; }
    // Whether the row shows the warning that its serial is registered under another name.
    bool hasWarning(size_t row) const { return row < m_warnings.size() && m_warnings[row]; }

private:
    // The registered name of the serial, "" also when the database cannot be read.
    static wxString registeredName(const wxString& serial);

    wxArrayString m_names;
    std::vector<wxCheckBox*> m_checkBoxes;
    std::unordered_map<int, int> m_rowOfId;
    std::vector<bool> m_warnings;
};
