#pragma once

#include <wx/dialog.h>

class wxButton;

// Asks, after a firmware upload to the Orbel display, how its configuration goes on. Modal;
// ShowModal answers 1 an earlier configuration, 2 a default firmware configuration, 3 no
// upload, or wxID_CANCEL when the window is closed without a choice.
class OrbelCfgUploadHelperDlg : public wxDialog
{
public:
    enum Answer
    {
        ANSWER_EARLIER_CONFIG = 1,
        ANSWER_DEFAULT_CONFIG = 2,
        ANSWER_SKIP = 3
    };

    explicit OrbelCfgUploadHelperDlg(wxWindow* parent);

    // The button of the answer (1 to 3), null for others.
    wxButton* getButton(int answer) const;

private:
    void OnButton(wxCommandEvent& event);

    wxButton* m_buttons[3] = {nullptr, nullptr, nullptr};
};
