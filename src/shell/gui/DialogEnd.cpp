/*
 * Ends a dialog by the route its modal state calls for.
 */
#include "shell/gui/DialogEnd.h"

#include <wx/dialog.h>

void DialogEnd::endOrHide(wxDialog& dialog, int code)
{
    if (dialog.IsModal())
    {
        dialog.EndModal(code);
        return;
    }
    dialog.SetReturnCode(code);
    dialog.Hide();
}
