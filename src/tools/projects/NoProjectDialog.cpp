/*
 * Shows a modal warning above three buttons and hands the user's choice back as the modal result.
 * The three buttons share one handler that ends the dialog with the button's own id. Escape takes
 * its own path through a key hook and ends with wxID_CANCEL, which is a different value from the
 * Cancel button's 2.
 */
#include "tools/projects/NoProjectDialog.h"

#include "foundation/common/DirHelper.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/filefn.h>
#include <wx/icon.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include <algorithm>
#include <utility>

wxBEGIN_EVENT_TABLE(NoProjectDialog, wxDialog)
    EVT_BUTTON(NoProjectDialog::ID_OPEN, NoProjectDialog::OnButton)
    EVT_BUTTON(NoProjectDialog::ID_RECENT, NoProjectDialog::OnButton)
    EVT_BUTTON(NoProjectDialog::ID_CANCEL_BUTTON, NoProjectDialog::OnButton)
wxEND_EVENT_TABLE()

NoProjectDialog::NoProjectDialog(wxWindow* parent, wxWindowID id, const wxString& /*title*/, const wxPoint& position,
                                 const wxSize& size, long style, const wxString& name)
    : wxDialog(parent, id, "No project selected!", position, size, style, name)
{
    // The icon is optional: without the file the dialog keeps the toolkit's default one.
    const wxString iconPath = DirHelper::getDir(DirHelper::DIR_ICONS, true) + "quorLogoIcon2.png";
    if (wxFileExists(iconPath))
    {
        wxIcon icon;
        icon.CopyFromBitmap(wxBitmap(iconPath, wxBITMAP_TYPE_PNG));
        SetIcon(icon);
    }
    auto* box = new wxBoxSizer(wxVERTICAL);
    SetSizer(box);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    for (const auto& [id, label] : {std::pair<int, const char*>{ID_OPEN, "Open project..."},
                                    {ID_RECENT, "Select recent project..."},
                                    {ID_CANCEL_BUTTON, "Cancel"}})
    {
        // The spacer pushes Cancel to the right edge, which works because the row is later added
        // with wxEXPAND.
        if (id == ID_CANCEL_BUTTON)
            buttons->AddStretchSpacer(1);
        auto* button = new wxButton(this, id, label);
        // However the theme sizes buttons, each keeps the room its label needs.
        const wxSize text = button->GetTextExtent(label);
        // A label 100 pixels wide gets at least 124, or the theme's best width if that is larger.
        button->SetMinSize(wxSize(std::max(button->GetBestSize().GetWidth(), text.GetWidth() + 24),
                                  std::max(button->GetBestSize().GetHeight(), text.GetHeight() + 10)));
        buttons->Add(button, 0, wxALL, 5);
    }

    auto* message = new wxBoxSizer(wxHORIZONTAL);
    message->Add(new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmap(wxART_WARNING, wxART_MESSAGE_BOX)), 0,
                 wxALL, 5);
    message->AddStretchSpacer(1);
    message->Add(new wxStaticText(this, wxID_ANY, "No project selected!"), 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    box->Add(message, 0);
    box->Add(new wxStaticLine(this), 0, wxEXPAND | wxALL, 5);
    box->Add(buttons, 0, wxEXPAND);
    // This replaces the size passed to the constructor, and the next line makes it the smallest
    // the window can take.
    SetSize(GetBestSize());
    SetMinSize(GetSize());
    // No button carries wxID_CANCEL, so the toolkit would let Escape pass.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        // EndModal is valid only while the dialog runs modally, so otherwise Escape is passed on
        // like other keys.
        if (event.GetKeyCode() == WXK_ESCAPE && IsModal())
            EndModal(wxID_CANCEL);
        else
            event.Skip();
    });
}

void NoProjectDialog::OnButton(wxCommandEvent& event)
{
    // The first button yields 0, so a caller must compare ids and not test the result as true or
    // false.
    EndModal(event.GetId());
}
