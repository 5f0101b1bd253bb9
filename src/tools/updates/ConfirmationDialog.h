#pragma once

#include <wx/dialog.h>
#include <wx/event.h>
#include <wx/string.h>

class wxCheckBox;

// A modal question: a message, an optional check box (flag bit 2) and the standard buttons the
// caller chooses. The modal show returns the id of the button; F1 and Help show the help topic.
class ConfirmationDialog : public wxDialog
{
public:
    ConfirmationDialog(wxWindow* parent, const wxString& message, const wxString& caption,
                       const wxPoint& pos, const wxSize& size, long buttonFlags, int flags,
                       const wxString& checkBoxLabel);

    void setHelpTopic(const wxString& topic);
    // Whether there is a check box; its state goes into value (false without one).
    bool getCheckBoxValue(bool& value) const;

    void OnButton(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);

private:
    int m_flags;
    long m_buttonFlags;
    wxCheckBox* m_checkBox = nullptr;
    wxString m_helpTopic;

    wxDECLARE_EVENT_TABLE();
};
