#pragma once

#include <wx/dialog.h>
#include <wx/string.h>

class wxButton;
class wxTextCtrl;

// Proposes the configuration file to upload after a firmware upload: a read-only field with
// the path and "Browse" to choose another. Modal; after wxID_OK getPath is the chosen path,
// which may be empty.
class CfgUploadDlg : public wxDialog
{
public:
    static const int ID_BROWSE;

    CfgUploadDlg(wxWindow* parent, const wxString& proposedPath);

    wxString getPath() const;
    wxTextCtrl* getPathField() const { return m_pathCtrl; }
    wxButton* getBrowseButton() const { return m_browse; }
    // Where Browse starts: the field's folder, or QUOR_Files when it has none.
    wxString browseFolder() const;

private:
    void OnBrowse(wxCommandEvent& event);

    wxTextCtrl* m_pathCtrl = nullptr;
    wxButton* m_browse = nullptr;
};
