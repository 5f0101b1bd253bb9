/*
 * Asks a question with the caller's choice of standard buttons and ends the modal display with the
 * id of the one pressed. One handler serves all the buttons, and a help topic, once set, turns
 * Help and F1 into requests that leave the question open.
 */
#include "tools/updates/ConfirmationDialog.h"

#include "shell/gui/HelpHelper.h"

#include <wx/checkbox.h>
#include <wx/defs.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

wxBEGIN_EVENT_TABLE(ConfirmationDialog, wxDialog)
    EVT_BUTTON(wxID_OK, ConfirmationDialog::OnButton)
    EVT_BUTTON(wxID_CANCEL, ConfirmationDialog::OnButton)
    EVT_BUTTON(wxID_YES, ConfirmationDialog::OnButton)
    EVT_BUTTON(wxID_NO, ConfirmationDialog::OnButton)
    EVT_BUTTON(wxID_HELP, ConfirmationDialog::OnButton)
    EVT_CHAR_HOOK(ConfirmationDialog::OnCharHook)
wxEND_EVENT_TABLE()

ConfirmationDialog::ConfirmationDialog(wxWindow* parent, const wxString& message, const wxString& caption,
                                       const wxPoint& pos, const wxSize& size, long buttonFlags, int flags,
                                       const wxString& checkBoxLabel)
    : wxDialog(parent, wxID_ANY, caption, pos, size, wxDEFAULT_DIALOG_STYLE), m_flags(flags),
      m_buttonFlags(buttonFlags)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, message), 0, wxEXPAND | wxALL, 10);
    // Only bit 2 counts here: flags of 3 give a check box, flags of 1 give none and leave
    // m_checkBox null.
    if (m_flags & 2)
    {
        m_checkBox = new wxCheckBox(this, wxID_ANY, checkBoxLabel);
        sizer->Add(m_checkBox, 0, wxEXPAND | wxALL, 10);
    }
    if (wxSizer* buttons = CreateStdDialogButtonSizer(m_buttonFlags))
        sizer->Add(buttons, 0, wxEXPAND | wxALL, 10);
    SetSizer(sizer);
    sizer->Fit(this);
    sizer->SetSizeHints(this);
}

void ConfirmationDialog::setHelpTopic(const wxString& topic)
{
    m_helpTopic = topic;
}

bool ConfirmationDialog::getCheckBoxValue(bool& value) const
{
    // The output is written in either case, so a caller's earlier value never survives the call.
    value = m_checkBox && m_checkBox->GetValue();
    return m_checkBox != nullptr;
}

void ConfirmationDialog::OnButton(wxCommandEvent& event)
{
    // Help is a question about the question: show the topic and keep asking.
    if (event.GetId() == wxID_HELP && !m_helpTopic.empty())
    {
        HelpHelper::displayHelp(m_helpTopic);
        return;
    }
    // Help also ends here when no topic is set, and the caller then receives wxID_HELP.
    EndModal(event.GetId());
}

void ConfirmationDialog::OnCharHook(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_F1 && !m_helpTopic.empty())
    {
        HelpHelper::displayHelp(m_helpTopic);
        return;
    }
    // Other keys must go on to the toolkit, or Escape and Enter would stop working in the dialog.
    event.Skip();
}
