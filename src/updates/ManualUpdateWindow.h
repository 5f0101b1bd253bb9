#pragma once

#include <wx/dialog.h>

class wxStaticText;

// What an update of the support files that the user asked for came to, in a window of its own
// that stays until it is closed: the check in progress, then its outcome. The notices that tell
// an automatic check's outcome slide away after a few seconds, with no title and nothing to
// close them by.
class ManualUpdateWindow : public wxDialog
{
public:
    static const char* const kTitle;

    explicit ManualUpdateWindow(wxWindow* parent);

    // The latest state of the update, in place of the one before.
    void say(const wxString& message);
    const wxString& getMessage() const;

private:
    void OnClose(wxCloseEvent& event);

    wxStaticText* m_message = nullptr;
    // As told, before it was wrapped to the window's width.
    wxString m_text;
};
