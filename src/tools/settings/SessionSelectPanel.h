#pragma once

#include "foundation/common/Observable.h"

#include <wx/arrstr.h>
#include <wx/panel.h>

class ConfigFile;
class wxComboBox;
class wxCommandEvent;

// Lets the user choose a session by name; choosing one tells every listener the session's
// path ("/sessions/" and the name). Other windows read the current name from the combo box
// named "SELECT_SES_COMBO".
class SessionSelectPanel : public wxPanel, public Observable
{
public:
    SessionSelectPanel(wxWindow* parent, wxWindowID id, const wxString& title);

    void OnSessionSelected(wxCommandEvent& event);
    // The names offered; typing a name sets the text but switches no editor.
    void setSessions(const wxArrayString& names);

    wxComboBox* getCombo() const { return m_sessionCombo; }
    // The sessions stored in the settings file: the groups below "/sessions", but for its
    // "params", where the firmware description's parameters are kept, which is no session.
    static wxArrayString storedSessions(const ConfigFile& file);
    // The id of every session combo box.
    static wxWindowID getComboId();
    // The text of the session combo among the window's descendants; empty without one.
    static wxString findSessionName(wxWindow* window);

private:
    wxComboBox* m_sessionCombo;
};
