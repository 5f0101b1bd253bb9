#include "tools/sdcard/SDCardResultDialog.h"

#include "foundation/common/DirHelper.h"
#include "foundation/platform/BrowserLauncher.h"

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

const int SDCardResultDialog::ID_OPEN_FOLDER = wxNewId();

wxBEGIN_EVENT_TABLE(SDCardResultDialog, wxDialog)
    EVT_BUTTON(wxID_OK, SDCardResultDialog::onButton)
    EVT_BUTTON(SDCardResultDialog::ID_OPEN_FOLDER, SDCardResultDialog::onButton)
wxEND_EVENT_TABLE()

SDCardResultDialog::SDCardResultDialog(wxWindow* parent, const wxString& message, const wxString& folder)
    : wxDialog(parent, wxID_ANY, "Information"), m_folder(folder)
{
    auto* mainSizer = new wxBoxSizer(wxVERTICAL);
    auto* panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxTAB_TRAVERSAL);
    panel->SetBackgroundColour(*wxWHITE);

    auto* panelSizer = new wxBoxSizer(wxVERTICAL);
    panelSizer->Add(10, 10);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    wxBitmap picture;
    const wxString picturePath = DirHelper::getDir(DirHelper::DIR_ICONS, true) + "ul-info-xl.png";
    if (wxFileExists(picturePath))
    {
        wxLogNull quiet;
        picture.LoadFile(picturePath, wxBITMAP_TYPE_PNG);
    }
    row->Add(new wxStaticBitmap(panel, wxID_ANY, picture), 0, wxEXPAND | wxALL, 5);
    row->Add(new wxStaticText(panel, wxID_ANY,
                              message + "\nFiles has been saved to: " + folder + "\nSee the userlog for more details"),
             0, wxEXPAND | wxALL, 5);
    row->Add(10, 10);
    panelSizer->Add(row, 0, wxEXPAND | wxALL, 3);
    panelSizer->Add(10, 10);
    panel->SetSizer(panelSizer);

    mainSizer->Add(panel, 1, wxEXPAND | wxBOTTOM, 8);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, ID_OPEN_FOLDER, "Open containing folder"), 0, wxEXPAND | wxALL, 5);
    buttons->Add(new wxButton(this, wxID_OK, "Close dialog"), 0, wxEXPAND | wxALL, 5);
    mainSizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);

    SetSizer(mainSizer);
    mainSizer->SetSizeHints(this);
    mainSizer->Fit(this);
}

SDCardResultDialog::~SDCardResultDialog() = default;

void SDCardResultDialog::onButton(wxCommandEvent& event)
{
    const int id = event.GetId();
    if (id != wxID_OK && id != ID_OPEN_FOLDER)
        return;
    // The desktop's opener gets the folder as its one argument, never a shell command line.
    if (id == ID_OPEN_FOLDER && !m_folder.empty())
        BrowserLauncher::open(m_folder);
    EndModal(0);
    event.Skip();
}
