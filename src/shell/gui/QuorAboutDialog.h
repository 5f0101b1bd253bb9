#pragma once

#include <wx/dialog.h>

// The program's About box. It shows itself modally from its constructor; the caller only
// destroys it afterwards.
class QuorAboutDialog : public wxDialog
{
public:
    QuorAboutDialog();

    // What the box says.
    static wxString makeText();
};
