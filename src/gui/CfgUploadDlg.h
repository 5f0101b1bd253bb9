#pragma once

#include <wx/dialog.h>
#include <wx/string.h>

class wxButton;
class wxTextCtrl;

// Proposes the configuration file to upload after a firmware upload: a text field with the
// path and "Browse" to choose another. Modal; after wxID_OK getPath is the chosen path.
class CfgUploadDlg : public wxDialog
{
public:
    CfgUploadDlg(wxWindow* parent, const wxString& proposedPath);

    wxString getPath() const;
    wxTextCtrl* getPathField() const { return m_path; }
    wxButton* getBrowseButton() const { return m_browse; }

private:
    void onBrowse(wxCommandEvent& event);

    wxTextCtrl* m_path = nullptr;
    wxButton* m_browse = nullptr;
};
