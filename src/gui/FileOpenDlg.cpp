#include "gui/FileOpenDlg.h"

FileOpenDlg::FileOpenDlg(wxWindow* parent, wxWindowID id, const wxString& title)
    : wxDialog(parent, id, title)
{
    SetDropTarget(new FileDropTarget<FileOpenDlg>(this));
}

bool FileOpenDlg::OnDropFiles(const wxArrayString& /*filenames*/)
{
    m_ownDrag = false;
    return true;
}
