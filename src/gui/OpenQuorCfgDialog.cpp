/*
 * Builds a modal dialog whose buttons follow a bit mask, so one class serves situations that offer
 * different choices. The constructor calls addChoice for each offered answer; the button made
 * there ends the modal loop with that answer. Buttons and answers sit in two parallel vectors,
 * which answerOf searches to map a button back to its answer.
 */
#include "gui/OpenQuorCfgDialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

OpenQuorCfgDialog::OpenQuorCfgDialog(wxWindow* parent, wxWindowID id, const wxString& title, int choiceMask,
                                     const wxPoint& position, const wxSize& size, long style, const wxString& name)
    : wxDialog(parent, id, title, position, size, style, name)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, "ECU is connected. Please, choose an option."), 0, wxALL, 10);
    // Must precede the addChoice calls, which reach this sizer through GetSizer().
    SetSizer(sizer);
    if (choiceMask & CHOICE_UPLOAD)
        addChoice(ANSWER_UPLOAD, "Config upload");
    // This single bit yields two buttons with separate answers.
    if (choiceMask & CHOICE_ADVANCED_AND_VERIFY)
    {
        addChoice(ANSWER_UPLOAD_ADVANCED, "Config Upload Advanced");
        addChoice(ANSWER_VERIFY, "Config Verify");
    }
    if (choiceMask & CHOICE_GO_OFFLINE)
        addChoice(ANSWER_GO_OFFLINE, "Go offline");
    if (choiceMask & CHOICE_CANCEL)
        addChoice(ANSWER_CANCEL, "Cancel");
    // Comes after the last addChoice so that the minimum size covers every button.
    sizer->SetSizeHints(this);
    CentreOnParent();
}

void OpenQuorCfgDialog::addChoice(int answer, const wxString& label)
{
    auto* button = new wxButton(this, wxID_ANY, label);
    GetSizer()->Add(button, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    // Both vectors grow together, because answerOf relies on equal indexes.
    m_buttons.push_back(button);
    m_answers.push_back(answer);
    button->Bind(wxEVT_BUTTON, [this, answer](wxCommandEvent&) { EndModal(answer); });
}

int OpenQuorCfgDialog::answerOf(const wxWindow* button) const
{
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i] == button)
            return m_answers[i];
    return -1;
}
