/*
 * Shows a warning text on a white panel above three buttons and returns the choice as the modal
 * result. The buttons carry their array index as id; OnButton adds one to reach the answer, and
 * getButton subtracts one to get back to the array. Closing the window takes a separate path that
 * ends with wxID_CANCEL, so it cannot be mistaken for one of the three answers.
 */
#include "tools/configtransfer/OrbelCfgUploadHelperDlg.h"

#include "foundation/common/DirHelper.h"
#include "shell/gui/DialogEnd.h"

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

OrbelCfgUploadHelperDlg::OrbelCfgUploadHelperDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Warning", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE)
{
    auto* panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    panel->SetBackgroundColour(wxColour(255, 255, 255));
    panel->ClearBackground();
    const wxBitmap warning(DirHelper::getDir(DirHelper::DIR_ICONS, true) + "ul-warning-xl.png", wxBITMAP_TYPE_PNG);
    auto* picture = new wxStaticBitmap(panel, wxID_ANY, warning);
    // The first literal is wrapped in a wxString so that the + signs join strings; two bare
    // literals cannot be added.
    auto* text = new wxStaticText(
        panel, wxID_ANY,
        wxString("Config has not been saved before firmware upload,\nbecause files are missing from the appropriate "
                 "directory.\n") +
            "You can download them via the Firmware Webtool\n\nYou can now continue to upload an earlier config "
            "(NOT RECOMMENDED!) or " +
            "you can upload the default firmware config. The default firmware configs can be found in the "
            "'defaultfirmwareconfigs'" +
            " directory of the QuorTune installation.\n\n" + "Please choose!");
    // Wraps at 300 pixels before the grid is fitted, so the panel is measured with the final line
    // breaks.
    text->Wrap(300);
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    grid->Add(picture, 0, wxALL, 15);
    grid->Add(text, 0, wxALL, 5);
    panel->SetSizer(grid);
    grid->Fit(panel);
    // Makes the fitted size the panel's minimum, which the outer sizer then respects when it lays
    // out the dialog.
    grid->SetSizeHints(panel);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    const char* const labels[3] = {"Upload an\nearlier config", "Upload a default\nfirmware config",
                                   "Skip config upload"};
    for (int i = 0; i < 3; ++i)
    {
        // The ids are 0 to 2; the answers 1 to 3.
        m_buttons[i] = new wxButton(this, i, labels[i], wxDefaultPosition, wxSize(120, 40), 0);
        row->Add(m_buttons[i], 0, wxALL, 3);
    }
    // The buttons are children of the dialog, and the range 0 to 2 matches the ids given in the
    // loop.
    Bind(wxEVT_BUTTON, &OrbelCfgUploadHelperDlg::OnButton, this, 0, 2);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(panel, 0, wxEXPAND | wxALL, 2);
    sizer->Add(row, 0, wxEXPAND | wxALL, 3);
    SetSizer(sizer);
    sizer->Fit(this);
    sizer->SetSizeHints(this);
    // The close box and Escape are no choice.
    SetEscapeId(wxID_NONE);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { DialogEnd::endOrHide(*this, wxID_CANCEL); });
}

void OrbelCfgUploadHelperDlg::OnButton(wxCommandEvent& event)
{
    // Id 1, the middle button, ends the dialog with 2, which is ANSWER_DEFAULT_CONFIG.
    const int id = event.GetId();
    if (id >= 0 && id <= 2)
        EndModal(id + 1);
}

wxButton* OrbelCfgUploadHelperDlg::getButton(int answer) const
{
    // The range test comes before the index is formed: answer 3 reads m_buttons[2], while 0 or 4
    // gives null.
    return answer >= 1 && answer <= 3 ? m_buttons[answer - 1] : nullptr;
}
