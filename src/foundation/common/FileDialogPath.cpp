#include "foundation/common/FileDialogPath.h"

#include <wx/filedlg.h>

wxString FileDialogPath::ask(wxFileDialog& dialog)
{
    return dialog.ShowModal() == wxID_OK ? chosen(dialog) : wxString();
}

wxArrayString FileDialogPath::askMany(wxFileDialog& dialog)
{
    wxArrayString paths;
    if (dialog.ShowModal() == wxID_OK)
        dialog.GetPaths(paths);
    return paths;
}

wxString FileDialogPath::chosen(const wxFileDialog& dialog)
{
    return dialog.GetPath();
}
