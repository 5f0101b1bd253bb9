#pragma once

#include <wx/dialog.h>

#include <vector>

class wxBoxSizer;
class wxButton;

// Asks what to do with a configuration file while a device is connected. Each button's id is
// its answer, which ShowModal returns; closing the window answers wxID_CANCEL. The caption is
// always "Open QuorCfg".
class OpenQuorCfgDialog : public wxDialog
{
public:
    enum Answer
    {
        ANSWER_UPLOAD = 0,
        ANSWER_UPLOAD_ADVANCED = 1,
        ANSWER_VERIFY = 2,
        ANSWER_GO_OFFLINE = 3,
        ANSWER_CANCEL = 4
    };
    // Mask bits: 1 the upload, 2 the advanced upload and the verify, 4 going offline,
    // 8 cancel.
    enum Choice
    {
        CHOICE_UPLOAD = 1,
        CHOICE_ADVANCED_AND_VERIFY = 2,
        CHOICE_GO_OFFLINE = 4,
        CHOICE_CANCEL = 8
    };

    OpenQuorCfgDialog(wxWindow* parent, wxWindowID id, const wxString& title, int choiceMask,
                      const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                      long style = wxDEFAULT_DIALOG_STYLE, const wxString& name = "dialogBox");

    // The buttons shown, in order.
    const std::vector<wxButton*>& getChoiceButtons() const { return m_buttons; }
    // The answer a button of this dialog gives, -1 for any other window.
    int answerOf(const wxWindow* button) const;

private:
    void addChoice(int answer, const wxString& label);
    void OnButton(wxCommandEvent& event);

    wxBoxSizer* m_row = nullptr;
    std::vector<wxButton*> m_buttons;
    std::vector<int> m_answers;
};
