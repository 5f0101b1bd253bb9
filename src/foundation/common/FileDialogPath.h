#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

class wxFileDialog;

// What a file dialog was answered with. The dialog's folder joined with its file name is not
// that: a path typed in full (Ctrl+L in the GTK dialog) leaves the folder where the dialog
// started, so the join names a file of that name there instead.
class FileDialogPath
{
public:
    // Shows the dialog; the chosen path, or "" when it was cancelled or answered without a file.
    static wxString ask(wxFileDialog& dialog);
    // The same for a dialog that takes several files; empty when cancelled.
    static wxArrayString askMany(wxFileDialog& dialog);
    // The path of a dialog that has been answered with OK.
    static wxString chosen(const wxFileDialog& dialog);

private:
    FileDialogPath() = delete;
};
