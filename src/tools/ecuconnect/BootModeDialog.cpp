/*
 * Reports that a device is in boot mode and asks whether to stay there or leave. The constructor
 * keeps its own FirmwareInfo and builds the device and stay-reason lines from it, under the
 * catalogue's message. The two button ids double as modal results: the event table sends both to
 * OnButton, which ends the modal loop with the id it receives.
 */
#include "tools/ecuconnect/BootModeDialog.h"

#include "foundation/common/HtmlText.h"
#include "foundation/common/QuorMessageHashHelper.h"
#include "ecu/eculink/ECUInfo.h"
#include "shell/gui/BoldText.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>

// A further button needs an entry here as well, or pressing it would not end the dialog.
wxBEGIN_EVENT_TABLE(BootModeDialog, wxDialog)
    EVT_BUTTON(BootModeDialog::ID_STAY, BootModeDialog::OnButton)
    EVT_BUTTON(BootModeDialog::ID_LEAVE, BootModeDialog::OnButton)
wxEND_EVENT_TABLE()

BootModeDialog::BootModeDialog(const FirmwareInfo& firmwareInfo, wxWindow* parent, wxWindowID id,
                               const wxPoint& position, const wxSize& size, long style, const wxString& name)
    : wxDialog(parent, id, "Boot Mode Detected", position, size, style, name), m_firmwareInfo(firmwareInfo)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, ID_STAY, "Stay"), 0, wxALL, 5);
    buttons->Add(new wxButton(this, ID_LEAVE, "Leave"), 0, wxALL, 5);

    auto* content = new wxBoxSizer(wxVERTICAL);
    const wxBitmap warning = wxArtProvider::GetBitmap(wxART_WARNING, wxART_MESSAGE_BOX);
    content->Add(new wxStaticBitmap(this, wxID_ANY, warning), 0, wxALIGN_CENTER | wxALL, 5);
    const QuorMessage message = QuorMessageHashHelper::GetQuorMsg("boot_mode_detected");
    // The catalogue's text is small HTML; a label would show its tags.
    content->Add(BoldText::create(this, HtmlText::toPlain(message.getContent()), 12), 1, wxALIGN_CENTER | wxALL, 5);
    // The stored values are codes; ECUInfo turns them into readable text for this line and the
    // next.
    content->Add(BoldText::create(this, "Device: " + ECUInfo::deviceTypeToString(m_firmwareInfo.getDevice()), 8), 1);
    content->Add(
        BoldText::create(this, "Stay reason: " + ECUInfo::bootloaderTypeToString(m_firmwareInfo.getBootloaderVersion()), 8),
        1);

    sizer->Add(content, 0);
    sizer->Add(new wxStaticLine(this, wxID_ANY), 0, wxEXPAND | wxALL, 5);
    sizer->Add(buttons, 0, wxEXPAND);
    // Sized after all sizers are in place, because the message length decides how much room is
    // needed.
    SetInitialSize(wxDefaultSize);
}

BootModeDialog::~BootModeDialog() = default;

void BootModeDialog::OnButton(wxCommandEvent& event)
{
    // Stay ends with 0 and Leave with 1, so a caller must not read 0 as a dialog that was closed.
    EndModal(event.GetId());
}
