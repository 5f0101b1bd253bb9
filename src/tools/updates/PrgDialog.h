#pragma once

#include <wx/dialog.h>

class ProgressBar;
class wxStaticText;

// The "Downloading files" dialog of the support-file updater: a message line, the bar of the
// file in transfer and the bar of the whole batch, both in percent, and two buttons. "Stop"
// ends the modal display with the return code -1; "Continue in the background" only hides it,
// and the downloads go on. The return code is 0 until Stop is pressed.
class PrgDialog : public wxDialog
{
public:
    PrgDialog(wxWindow* parent, const wxString& title);

    void setMessage(const wxString& text);
    // A negative value leaves its bar as it is; a bar ignores values outside 0 to 100.
    void setProgress(double filePercent, double totalPercent);

    void OnStop(wxCommandEvent& event);
    void OnContinue(wxCommandEvent& event);

    wxStaticText* getMessage() const { return m_message; }
    ProgressBar* getFileBar() const { return m_fileBar; }
    ProgressBar* getTotalBar() const { return m_totalBar; }

private:
    ProgressBar* makeBar();
    // Hides the dialog, also when it is not shown modally.
    void leave(int code);

    wxStaticText* m_message;
    ProgressBar* m_fileBar;
    ProgressBar* m_totalBar;
};
