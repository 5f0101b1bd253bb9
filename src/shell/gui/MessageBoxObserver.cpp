/*
 * Logs the text before showing it, so the entry exists while the box still waits.
 */
#include "shell/gui/MessageBoxObserver.h"

#include "foundation/common/Logger.h"

#include <wx/msgdlg.h>

void MessageBoxObserver::notify(const wxString& text)
{
    Logger::logMessage(0, "MessageBoxObserver::notify: " + text);
    wxMessageBox(text, wxMessageBoxCaptionStr, wxOK | wxCENTRE, nullptr);
}
