#include "gui/FileOpenDlg.h"

#include <wx/button.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

FileOpenDlg::FileOpenDlg(wxWindow* parent, const wxString& title, const wxString& folder, int kinds)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxSize(520, 400),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_folder(folder), m_kinds(kinds)
{
    // The folder always ends in one separator, so a name can be appended directly.
    if (!m_folder.empty() && !wxFileName::IsPathSeparator(m_folder.Last()))
        m_folder += wxFileName::GetPathSeparator();

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, "Look in: " + m_folder), 0, wxALL, 8);
    m_list = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(480, 260), 0, nullptr, wxLB_SINGLE | wxLB_SORT);
    sizer->Add(m_list, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_OK, "&Open"), 0, wxALL, 4);
    buttons->Add(new wxButton(this, wxID_YES, "Open to separate frame"), 0, wxALL, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALL, 4);
    sizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 4);
    SetSizer(sizer);
    // wxID_YES ends the dialog by itself only in message boxes.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_YES); }, wxID_YES);
    m_list->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { EndModal(wxID_OK); });

    fillList();
    SetDropTarget(new FileDropTarget<FileOpenDlg>(this));
}

bool FileOpenDlg::isOfKinds(const wxString& name, int kinds)
{
    const wxString extension = wxFileName(name).GetExt().Lower();
    return ((kinds & KIND_LOGS) && extension == "quorlog") || ((kinds & KIND_CONFIGS) && extension == "quorcfg") ||
           ((kinds & KIND_TRIGGER_LOGS) && extension == "triggerlog");
}

void FileOpenDlg::fillList()
{
    m_list->Clear();
    if (m_folder.empty() || !wxDir::Exists(m_folder))
        return;
    wxDir dir(m_folder);
    if (!dir.IsOpened())
        return;
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES); more; more = dir.GetNext(&name))
        if (isOfKinds(name, m_kinds))
            m_list->Append(name);
}

wxString FileOpenDlg::getSelectedPath(bool withFolder) const
{
    const int chosen = m_list->GetSelection();
    if (chosen == wxNOT_FOUND)
        return wxString();
    const wxString name = m_list->GetString(static_cast<unsigned>(chosen));
    return withFolder ? m_folder + name : name;
}

wxArrayString FileOpenDlg::getFileNames() const
{
    return m_list->GetStrings();
}

bool FileOpenDlg::selectFile(const wxString& name)
{
    const int index = m_list->FindString(name, true);
    if (index == wxNOT_FOUND)
        return false;
    m_list->SetSelection(index);
    return true;
}

bool FileOpenDlg::OnDropFiles(const wxArrayString& /*filenames*/)
{
    m_ownDrag = false;
    return true;
}
