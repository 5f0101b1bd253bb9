/*
 * Warns that a configuration cannot be saved and returns the id of the button that was pressed.
 * The online flag drives both the set of buttons and the catalogue message, so text and choices
 * stay in step. The message is fetched with the firmware version as a variable, reduced from HTML
 * to plain text and shown beside a warning icon; a press goes through the event table to OnButton,
 * which ends the modal loop.
 */
#include "tools/configtransfer/SaveConfigErrorDialog.h"

#include "foundation/common/HtmlText.h"
#include "foundation/common/QuorMessageHashHelper.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>

// The download entries are present even when the dialog is offline; without those buttons they
// simply have nothing to handle.
wxBEGIN_EVENT_TABLE(SaveConfigErrorDialog, wxDialog)
    EVT_BUTTON(SaveConfigErrorDialog::ID_WEB_TOOL, SaveConfigErrorDialog::OnButton)
    EVT_BUTTON(SaveConfigErrorDialog::ID_DOWNLOAD, SaveConfigErrorDialog::OnButton)
    EVT_BUTTON(SaveConfigErrorDialog::ID_DOWNLOAD_TO, SaveConfigErrorDialog::OnButton)
    EVT_BUTTON(SaveConfigErrorDialog::ID_CANCEL, SaveConfigErrorDialog::OnButton)
wxEND_EVENT_TABLE()

SaveConfigErrorDialog::SaveConfigErrorDialog(wxWindow* parent, wxWindowID id, const wxString& /*title*/,
                                             const wxString& firmwareVersion, bool online, const wxPoint& position,
                                             const wxSize& size, long style, const wxString& name)
    : wxDialog(parent, id, "Save Config Warning", position, size, style, name)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, ID_WEB_TOOL, "Firmware web tool"), 0, wxALL, 5);
    // Online the row holds ids 0, 1, 2 and 3; offline only 0 and 3, as there is no device to
    // download from.
    if (online)
    {
        buttons->Add(new wxButton(this, ID_DOWNLOAD, "Config Download"), 0, wxALL, 5);
        buttons->Add(new wxButton(this, ID_DOWNLOAD_TO, "Config Download To ..."), 0, wxALL, 5);
    }
    buttons->AddStretchSpacer(1);
    // This button has the dialog's own id 3, not wxID_CANCEL, so a press returns 3.
    buttons->Add(new wxButton(this, ID_CANCEL, "Cancel"), 0, wxALL, 5);

    wxStringToStringHashMap variables;
    // The key must match the variable name that the catalogue texts use.
    variables["firmware_version"] = firmwareVersion;
    const QuorMessage message = online ? QuorMessageHashHelper::GetQuorMsg("online_save_config_str", &variables)
                                       : QuorMessageHashHelper::GetQuorMsg("offline_save_config_str", &variables);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmap(wxART_WARNING, wxART_MESSAGE_BOX)), 0,
             wxALL | wxALIGN_CENTER_VERTICAL, 5);
    row->Add(new wxStaticText(this, wxID_ANY, plainText(message.getContent())), 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    top->Add(row, 0, 0, 0);
    top->Add(new wxStaticLine(this, wxID_ANY), 0, wxEXPAND | wxALL, 5);
    top->Add(buttons, 0, wxEXPAND, 0);
    // Measured last, since the best size depends on the message and on how many buttons were
    // added.
    SetInitialSize(GetBestSize());
    // The close box and Escape end it as Cancel does.
    SetEscapeId(wxID_CANCEL);
}

wxString SaveConfigErrorDialog::plainText(const wxString& html)
{
    return HtmlText::toPlain(html);
}

void SaveConfigErrorDialog::OnButton(wxCommandEvent& event)
{
    EndModal(event.GetId());
}
