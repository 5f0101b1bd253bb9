/*
 * Lists the files of one folder and gives back the picked one as a full path. ShowModal clears the
 * last path and refills the list; OK and activating a row then both go through takeSelection,
 * which sets m_path before the dialog ends. List row n stands for m_names[n], so the names are
 * sorted before the rows are made, and sorting the list control alone would pick wrong files.
 */
#include "shell/toolbars/FileDialog.h"

#include "foundation/common/DirHelper.h"

#include <wx/button.h>
#include <wx/datetime.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/sizer.h>

FileDialog::FileDialog(wxWindow* parent, int columns, wxWindowID id, const wxString& title, const wxPoint& position,
                       const wxSize& size, long style)
    : wxDialog(parent, id, title, position, size, style), m_columns(columns)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_list = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_SINGLE_SEL);
    // Columns are numbered as they are added: with flags 6 the size is column 0 and the date
    // column 1. The rows in fill must count the same way.
    int column = 0;
    if (m_columns & COLUMN_NAME)
        m_list->InsertColumn(column++, "Name");
    if (m_columns & COLUMN_SIZE)
        m_list->InsertColumn(column++, "Size", wxLIST_FORMAT_RIGHT);
    if (m_columns & COLUMN_DATE)
        m_list->InsertColumn(column++, "Date");
    // A list without any column would list nothing the user could pick.
    if (column == 0)
        m_list->InsertColumn(column++, "Name");
    sizer->Add(m_list, 1, wxEXPAND | wxALL, 4);
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 4);
    SetSizer(sizer);
    // OnOk does not skip the event, so wxDialog's own OK handling cannot close the dialog while
    // nothing is selected.
    Bind(wxEVT_BUTTON, &FileDialog::OnOk, this, wxID_OK);
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, &FileDialog::OnActivated, this);
}

void FileDialog::fill()
{
    m_folder = m_startDir.empty() ? DirHelper::getDir(DirHelper::DIR_PROGRAM, true) : m_startDir;
    // The folder must end in a separator, because names are appended to it directly, here and in
    // takeSelection.
    if (!m_folder.empty() && !wxFileName::IsPathSeparator(m_folder.Last()))
        m_folder += wxFileName::GetPathSeparator();
    m_names.clear();
    m_list->DeleteAllItems();
    // Lasts to the end of the function, so a file that vanishes before its size or date is read
    // logs nothing.
    wxLogNull quiet;
    // Without wxDIR_DIRS the search does not enter subfolders, and without wxDIR_HIDDEN hidden
    // files are left out.
    if (wxDir::Exists(m_folder))
        wxDir::GetAllFiles(m_folder, &m_names, wxEmptyString, wxDIR_FILES);
    // GetAllFiles gives full paths; the list needs the bare names.
    for (wxString& name : m_names)
        name = wxFileName(name).GetFullName();
    m_names.Sort();
    for (size_t row = 0; row < m_names.size(); ++row)
    {
        const wxFileName file(m_folder + m_names[row]);
        // With flags 5 the name keeps column 0 and the date goes to column 1. With flags 6 the
        // counter stays 0, so the size replaces the name that InsertItem put there.
        int column = 0;
        m_list->InsertItem(static_cast<long>(row), m_names[row]);
        // The name stays in the first column unless size or date take it.
        if ((m_columns & COLUMN_NAME) || (m_columns & (COLUMN_SIZE | COLUMN_DATE)) == 0)
            ++column;
        if (m_columns & COLUMN_SIZE)
            m_list->SetItem(static_cast<long>(row), column++, file.GetHumanReadableSize());
        if (m_columns & COLUMN_DATE)
            m_list->SetItem(static_cast<long>(row), column++,
                            file.GetModificationTime().Format("%Y-%m-%d %H:%M:%S"));
    }
}

int FileDialog::ShowModal()
{
    m_path.clear();
    fill();
    return wxDialog::ShowModal();
}

wxArrayString FileDialog::getFileNames() const
{
    return m_names;
}

bool FileDialog::selectFile(const wxString& name)
{
    // The index is also the list row. The comparison is case-sensitive, so the name must be
    // spelled as listed.
    const int row = m_names.Index(name);
    if (row == wxNOT_FOUND)
        return false;
    m_list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                         wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    return true;
}

bool FileDialog::takeSelection()
{
    const long row = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    // GetNextItem gives -1 when no row is selected; m_path is then left as it was.
    if (row < 0 || row >= static_cast<long>(m_names.size()))
        return false;
    m_path = m_folder + m_names[row];
    return true;
}

void FileDialog::OnOk(wxCommandEvent&)
{
    // OK without a chosen file is not an answer.
    if (takeSelection())
        EndModal(wxID_OK);
}

void FileDialog::OnActivated(wxListEvent&)
{
    if (takeSelection())
        EndModal(wxID_OK);
}
