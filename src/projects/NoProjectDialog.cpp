/*
 * Warns in a small modal dialog that no project is selected and reports which way out the user
 * took. The constructor stacks a message row, a separator line and a button row in one vertical
 * sizer. The event table sends the three buttons to the same handler, which ends the modal loop
 * with the id of the pressed button, so the caller tells the choices apart by comparing the result
 * of ShowModal with the ID_ constants.
 */
#include "projects/NoProjectDialog.h"

#include "common/DirHelper.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/filefn.h>
#include <wx/icon.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>

wxBEGIN_EVENT_TABLE(NoProjectDialog, wxDialog)
    EVT_BUTTON(NoProjectDialog::ID_OPEN, NoProjectDialog::OnButton)
    EVT_BUTTON(NoProjectDialog::ID_RECENT, NoProjectDialog::OnButton)
    EVT_BUTTON(NoProjectDialog::ID_CANCEL_BUTTON, NoProjectDialog::OnButton)
wxEND_EVENT_TABLE()

NoProjectDialog::NoProjectDialog(wxWindow* parent, wxWindowID id, const wxString& /*title*/, const wxPoint& position,
                                 const wxSize& size, long style, const wxString& name)
    : wxDialog(parent, id, "No project selected!", position, size, style, name)
{
    const wxString iconPath = DirHelper::getDir(DirHelper::DIR_ICONS, true) + "quorLogoIcon2.png";
    // When the icon file does not exist the step is skipped and the dialog opens without an icon
    // of its own.
    if (wxFileExists(iconPath))
    {
        wxIcon icon;
        icon.CopyFromBitmap(wxBitmap(iconPath, wxBITMAP_TYPE_PNG));
        SetIcon(icon);
    }
    auto* box = new wxBoxSizer(wxVERTICAL);
    SetSizer(box);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, ID_OPEN, "Open project..."), 0, wxALL, 5);
    buttons->Add(new wxButton(this, ID_RECENT, "Select recent project..."), 0, wxALL, 5);
    buttons->AddStretchSpacer(1);
    buttons->Add(new wxButton(this, ID_CANCEL_BUTTON, "Cancel"), 0, wxALL, 5);

    auto* message = new wxBoxSizer(wxHORIZONTAL);
    message->Add(new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmap(wxART_WARNING, wxART_MESSAGE_BOX)), 0,
                 wxALL, 5);
    message->AddStretchSpacer(1);
    message->Add(new wxStaticText(this, wxID_ANY, "No project selected!"), 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    box->Add(message, 0);
    box->Add(new wxStaticLine(this), 0, wxEXPAND | wxALL, 5);
    box->Add(buttons, 0, wxEXPAND);
    // Has to follow the filling of the sizers, because the best size is computed from their
    // content. It replaces the size given to the constructor.
    SetSize(GetBestSize());
}

void NoProjectDialog::OnButton(wxCommandEvent& event)
{
    EndModal(event.GetId());
}
