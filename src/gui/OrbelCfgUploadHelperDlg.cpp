/*
 * Offers three choices side by side after a firmware upload and ends its modal loop with 1, 2 or 3
 * for the button pressed. The constructor ties each button to its number, and getButton turns such
 * a number back into the button.
 */
#include "gui/OrbelCfgUploadHelperDlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

OrbelCfgUploadHelperDlg::OrbelCfgUploadHelperDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Config upload", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, "The firmware has been uploaded. Please, choose an option."), 0,
               wxALL, 10);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    const char* const labels[3] = {"Upload an\nearlier config", "Upload a default\nfirmware config",
                                   "Skip config upload"};
    for (int i = 0; i < 3; ++i)
    {
        m_buttons[i] = new wxButton(this, wxID_ANY, labels[i]);
        // Index 0 answers 1 and index 2 answers 3. The handler captures this copy because i
        // changes with each pass.
        const int answer = i + 1;
        m_buttons[i]->Bind(wxEVT_BUTTON, [this, answer](wxCommandEvent&) { EndModal(answer); });
        row->Add(m_buttons[i], 1, wxALL | wxEXPAND, 5);
    }
    sizer->Add(row, 0, wxALL | wxEXPAND, 5);
    SetSizerAndFit(sizer);
    // Closing the window is no choice.
    SetEscapeId(wxID_CANCEL);
    CentreOnParent();
}

wxButton* OrbelCfgUploadHelperDlg::getButton(int answer) const
{
    // Answer 3 reads index 2, while 0 or 4 gives null instead of reading outside the array.
    return answer >= 1 && answer <= 3 ? m_buttons[answer - 1] : nullptr;
}
