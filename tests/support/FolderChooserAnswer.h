#pragma once

#include "support/EventPump.h"

#include <wx/dirdlg.h>

// Answers a folder chooser as a user does: the folder accepted, or Cancel when none is given.
inline int answerFolderChooser(wxDirDialog* chooser, const wxString& folder)
{
    if (folder.empty())
        return wxID_CANCEL;
    // What the native chooser does when the user accepts the folder shown.
    chooser->SetPath(folder);
    EventPump::forMs(50);
    chooser->GTKOnAccept();
    return wxID_OK;
}
