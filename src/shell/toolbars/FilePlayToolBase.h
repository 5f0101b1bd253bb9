#pragma once

#include "shell/toolbars/FilePlayCommanderLink.h"
#include "shell/toolbars/QuorToolBarToolBase.h"

#include <wx/string.h>

class FilePlayCommanderIF;

// What the replay tools share: the hold on the log player's commander, taken from the tool
// bar's hand-over, and their set-up. Right clicks and pointer entries do nothing on them.
class FilePlayToolBase : public QuorToolBarToolBase
{
public:
    void OnToolR(wxCommandEvent&) override {}
    void OnToolEnter(wxCommandEvent&) override {}

    // Null before one arrived, or once it has gone.
    FilePlayCommanderIF* getCommander() const;

protected:
    // key: the tool's name at the commander; readyState: the picture shown once a commander
    // is taken, or -1 to keep the one shown.
    FilePlayToolBase(int toolId, const wxString& key, int readyState);

    // The pictures, the help texts and the need of the commander's hand-over.
    void initPlayTool(int activeState, int inactiveState, const wxString& shortHelp, const wxString& longHelp);
    // What SendObject does: true for another code; false, logged after `where`, when the
    // object is no commander.
    bool takeCommander(int code, wxObject* object, const wxString& where);

private:
    FilePlayCommanderLink m_commander;
    wxString m_key;
    int m_readyState;
};
