/*
 * Builds a modal question whose buttons are picked by a bit mask. The constructor turns the mask
 * bits into addChoice calls, which give a button its answer as window id and record both in two
 * parallel vectors. A press reaches OnButton, which ends the modal loop with that id, while
 * answerOf searches the same vectors for a caller that holds a button.
 */
#include "tools/configtransfer/OpenQuorCfgDialog.h"

#include "shell/gui/BoldText.h"
#include "shell/gui/DialogEnd.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>

OpenQuorCfgDialog::OpenQuorCfgDialog(wxWindow* parent, wxWindowID id, const wxString& /*title*/, int choiceMask,
                                     const wxPoint& position, const wxSize& size, long style, const wxString& name)
    : wxDialog(parent, id, "Open QuorCfg", position, size, style, name)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    // The row must exist before the first addChoice, which adds to it; it joins the main sizer
    // only at the end, below the header and the line.
    m_row = new wxBoxSizer(wxHORIZONTAL);
    // The bits are tested one by one, so they combine: a mask of 13 (1 + 4 + 8) gives upload,
    // offline and cancel, and m_answers becomes 0, 3, 4.
    if (choiceMask & CHOICE_UPLOAD)
        addChoice(ANSWER_UPLOAD, "Config upload");
    if (choiceMask & CHOICE_ADVANCED_AND_VERIFY)
    {
        addChoice(ANSWER_UPLOAD_ADVANCED, "Config Upload Advanced");
        addChoice(ANSWER_VERIFY, "Config Verify");
    }
    if (choiceMask & CHOICE_GO_OFFLINE)
        addChoice(ANSWER_GO_OFFLINE, "Go offline");
    if (choiceMask & CHOICE_CANCEL)
    {
        // Cancel at the right end of the row.
        m_row->AddStretchSpacer(1);
        addChoice(ANSWER_CANCEL, "Cancel");
    }

    auto* header = new wxBoxSizer(wxHORIZONTAL);
    header->Add(new wxStaticBitmap(this, wxID_ANY,
                                   wxArtProvider::GetIcon(wxART_WARNING, wxART_MESSAGE_BOX, wxDefaultSize)),
                0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    header->Add(BoldText::create(this, "ECU is connected. Please, choose an option.", 12), 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    sizer->Add(header, 0, 0, 0);
    sizer->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
               wxEXPAND | wxALL, 5);
    sizer->Add(m_row, 0, wxEXPAND, 0);
    // Comes after the sizers are filled, because the size is worked out from their contents.
    SetInitialSize(wxDefaultSize);
    // One binding covers ids 0 to 4, so a new answer must lie within that range to be heard.
    Bind(wxEVT_BUTTON, &OpenQuorCfgDialog::OnButton, this, ANSWER_UPLOAD, ANSWER_CANCEL);
    // Only the title bar closes a dialog without buttons; that is no answer of the table.
    SetEscapeId(wxID_NONE);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { DialogEnd::endOrHide(*this, wxID_CANCEL); });
}

void OpenQuorCfgDialog::addChoice(int answer, const wxString& label)
{
    // The button's id is its answer.
    auto* button = new wxButton(this, answer, label);
    m_row->Add(button, 0, wxALL, 5);
    // Both vectors grow together, so an index means the same button in each; answerOf relies on
    // this.
    m_buttons.push_back(button);
    m_answers.push_back(answer);
}

void OpenQuorCfgDialog::OnButton(wxCommandEvent& event)
{
    EndModal(event.GetId());
}

int OpenQuorCfgDialog::answerOf(const wxWindow* button) const
{
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i] == button)
            return m_answers[i];
    return -1;
}
