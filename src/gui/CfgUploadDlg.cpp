#include "gui/CfgUploadDlg.h"

#include "common/FileDialogPath.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

CfgUploadDlg::CfgUploadDlg(wxWindow* parent, const wxString& proposedPath)
    : wxDialog(parent, wxID_ANY, "Config upload", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, "Config file to upload:"), 0, wxLEFT | wxRIGHT | wxTOP, 10);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_path = new wxTextCtrl(this, wxID_ANY, proposedPath, wxDefaultPosition, wxSize(420, -1));
    m_browse = new wxButton(this, wxID_ANY, "Browse");
    m_browse->Bind(wxEVT_BUTTON, &CfgUploadDlg::onBrowse, this);
    row->Add(m_path, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    row->Add(m_browse, 0, wxALIGN_CENTER_VERTICAL);
    sizer->Add(row, 0, wxALL | wxEXPAND, 10);
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 10);
    SetSizerAndFit(sizer);
    CentreOnParent();
}

wxString CfgUploadDlg::getPath() const
{
    return m_path->GetValue();
}

void CfgUploadDlg::onBrowse(wxCommandEvent&)
{
    const wxFileName current(m_path->GetValue());
    wxFileDialog dialog(this, "Select config file to upload", current.GetPath(), current.GetFullName(),
                        "QuorCfg files (*.quorcfg)|*.quorcfg|All files (*.*)|*.*", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    const wxString path = FileDialogPath::ask(dialog);
    if (!path.empty())
        m_path->SetValue(path);
}
