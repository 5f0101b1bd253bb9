#pragma once

#include "foundation/config/FirmwareConfigItem.h"

#include <wx/dialog.h>

class FirmwareInfo;
class SimpleFwDlg;
class wxStaticText;
class wxTextCtrl;

// Writes a new project file from a name and a firmware chosen with its sensor patches. Ends
// with wxID_OK after "Save project", wxID_APPLY after "Save and Load", wxID_CANCEL
// otherwise; the written file's path is then getSavedPath(). It opens nothing itself.
class ProjectWizard : public wxDialog
{
public:
    enum
    {
        ID_SELECT = 0,
        ID_SAVE = 1,
        ID_CANCEL_BUTTON = 2,
        ID_SAVE_AND_LOAD = 3
    };

    ProjectWizard(const FirmwareInfo& device, wxWindow* parent, wxWindowID id = wxID_ANY,
                  const wxString& title = "New project");

    void selectFirmware();
    // False, told in the user log, when nothing was written.
    bool saveProject();

    const wxString& getSavedPath() const { return m_savedPath; }
    SimpleFwDlg* getFirmwareDialog() const { return m_fwDialog; }
    wxTextCtrl* getNameField() const { return m_nameField; }
    const FirmwareConfigItemList& getSelection() const { return m_selection; }
    // What a project saved now holds, as the window shows it and the saved message repeats.
    wxString describeContents() const;
    wxStaticText* getContentsText() const { return m_contents; }

private:
    void OnButton(wxCommandEvent& event);
    void showContents();

    SimpleFwDlg* m_fwDialog = nullptr;
    wxTextCtrl* m_nameField = nullptr;
    wxStaticText* m_contents = nullptr;
    FirmwareConfigItemList m_selection;
    wxString m_savedPath;

    wxDECLARE_EVENT_TABLE();
};
