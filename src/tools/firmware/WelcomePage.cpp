#include "tools/firmware/WelcomePage.h"

#include "foundation/common/QuorMessageHashHelper.h"
#include "foundation/config/BootFileType.h"
#include "foundation/config/FirmwareInfo.h"
#include "ecu/device/QuorDeviceController.h"
#include "shell/gui/BoldText.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

WelcomePage::WelcomePage(wxWizard* parent, QuorDeviceController* deviceController)
    : wxWizardPageSimple(parent), m_deviceController(deviceController), m_verdictText(nullptr), m_hintText(nullptr)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(BoldText::create(this, "Welcome to the BootLoader Upgrade Wizard", 14), 0, wxEXPAND | wxALL, 3);
    sizer->Add(5, 5, 0, 0);

    const wxStringToStringHashMap noParameters;
    const QuorMessage intro = QuorMessageHashHelper::GetQuorMsg("bluw_welcome_page", &noParameters);
    // Plain text: line breaks as they are, no markup.
    auto* introText = new wxStaticText(this, wxID_ANY, wxString());
    introText->SetLabelText(intro.getContent());
    sizer->Add(introText, 0, wxEXPAND | wxALL, 3);

    // No identity read since the start leaves the kind unknown, which counts as a net loader.
    const int kind = m_deviceController ? static_cast<int>(m_deviceController->getFirmwareInfo()->getBootFileType())
                                        : static_cast<int>(BOOT_UNKNOWN);
    const bool universal = kind == BOOT_UHEX;
    wxString verdict = "You have net bootloader.\nYou could upgrade bootloader.";
    wxColour colour(255, 128, 0);
    if (universal)
    {
        verdict = "You have universal bootloader.\nYou don't need bootloader upgrade.";
        colour = wxColour(0, 128, 64);
    }
    else if (kind == BOOT_HEX)
    {
        verdict = "You have old bootloader.\nYou need bootloader upgrade.";
        colour = wxColour(192, 0, 0);
    }
    m_verdictText = BoldText::create(this, verdict, 12);
    m_verdictText->SetForegroundColour(colour);
    sizer->Add(m_verdictText, 0, wxEXPAND | wxALL, 3);
    sizer->Add(0, 0, 1, 0);

    wxWindow* back = parent ? parent->FindWindow(wxID_BACKWARD) : nullptr;
    if (universal)
    {
        m_hintText = new wxStaticText(this, wxID_ANY, "Click Finish to exit");
        sizer->Add(m_hintText, 0, wxEXPAND | wxALL, 3);
        if (wxWindow* next = parent ? parent->FindWindow(wxID_FORWARD) : nullptr)
            next->Disable();
        if (back)
            back->Disable();
        if (wxWindow* cancel = parent ? parent->FindWindow(wxID_CANCEL) : nullptr)
            cancel->SetLabel("Finish");
    }
    else if (back)
    {
        back->Disable();
    }
    SetSizer(sizer);
    Layout();

    Bind(wxEVT_WIZARD_CANCEL, &WelcomePage::OnCancel, this);
}

void WelcomePage::OnCancel(wxWizardEvent&)
{
    if (m_deviceController)
        m_deviceController->restartDetection();
}
