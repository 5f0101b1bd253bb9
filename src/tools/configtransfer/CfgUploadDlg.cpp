/*
 * Shows a proposed configuration path and lets the user replace it through a file dialog. The text
 * field is the only store of the path: browsing starts from it and writes back to it, and getPath
 * reads it. The dialog uploads nothing itself; the caller takes the path after OK.
 */
#include "tools/configtransfer/CfgUploadDlg.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/FileDialogPath.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

const int CfgUploadDlg::ID_BROWSE = wxNewId();

CfgUploadDlg::CfgUploadDlg(wxWindow* parent, const wxString& proposedPath)
    : wxDialog(parent, wxID_ANY, "Select config file to upload", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY,
                                "Select a config file to upload. Press now OK to upload the latest config file\nto "
                                "the ECU or you can browse for another file and then press OK\nYou can skip this "
                                "step by pressing Cancel"),
               0, wxEXPAND | wxALL, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // Read-only, so the path can come only from the proposal or the file dialog, not from typing.
    m_pathCtrl = new wxTextCtrl(this, wxID_ANY, proposedPath, wxDefaultPosition, wxSize(380, -1), wxTE_READONLY);
    m_browse = new wxButton(this, ID_BROWSE, "Browse");
    row->Add(m_pathCtrl, 0, wxEXPAND | wxALL, 3);
    row->Add(m_browse, 0, wxALL, 3);
    sizer->Add(row, 0, wxEXPAND | wxALL, 5);
    sizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 1, wxEXPAND | wxALL, 5);
    SetSizer(sizer);
    sizer->Fit(this);
    sizer->SetSizeHints(this);
    m_pathCtrl->SetInsertionPoint(1);
    // Bound to the Browse id alone, which leaves OK and Cancel to the dialog's standard handling.
    Bind(wxEVT_BUTTON, &CfgUploadDlg::OnBrowse, this, ID_BROWSE);
}

wxString CfgUploadDlg::getPath() const
{
    return m_pathCtrl->GetValue();
}

wxString CfgUploadDlg::browseFolder() const
{
    const wxString value = m_pathCtrl->GetValue();
    // The volume keeps the drive letter on Windows. A bare name such as "base.quorcfg" has no
    // folder, so it falls back to the ECU directory just as an empty field does.
    wxString folder = value.empty() ? wxString() : wxFileName(value).GetPath(wxPATH_GET_VOLUME);
    if (folder.empty())
        folder = DirHelper::getDir(DirHelper::DIR_ECU, true);
    return folder;
}

void CfgUploadDlg::OnBrowse(wxCommandEvent&)
{
    const wxString value = m_pathCtrl->GetValue();
    wxFileDialog dialog(this, "Choose quorcfg file", browseFolder(), value,
                        "QUOR Config files (*.quorcfg)|*.quorcfg|MSQ files (*.msq)|*.msq",
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    // An empty answer leaves the earlier path in the field.
    const wxString path = FileDialogPath::ask(dialog);
    if (!path.empty())
        m_pathCtrl->SetValue(path);
    // Scrolls back so that the beginning of a long path is visible.
    m_pathCtrl->ShowPosition(0);
}
