#include "tools/firmware/FUWWelcomePage.h"

#include "foundation/common/QuorMessageHashHelper.h"
#include "ecu/device/QuorDeviceController.h"
#include "shell/gui/WizardHelper.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

FUWWelcomePage::FUWWelcomePage(wxWizard* parent, QuorDeviceController* deviceController)
    : wxWizardPageSimple(parent), m_deviceController(deviceController)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_titleText = WizardHelper::addStatusTitle(this, sizer, wxID_ANY, "Welcome to the Firmware Upgrade Wizard");

    const wxStringToStringHashMap noParameters;
    const QuorMessage intro = QuorMessageHashHelper::GetQuorMsg("fuw_welcome_page", &noParameters);
    // Shown as plain text: line breaks as they are, no markup.
    m_bodyText = new wxStaticText(this, wxID_ANY, wxString());
    m_bodyText->SetLabelText(intro.getContent());
    sizer->Add(m_bodyText, 0, wxEXPAND | wxALL, 3);
    sizer->AddStretchSpacer(1);
    m_hintText = new wxStaticText(this, wxID_ANY, "Click Next to continue...");
    sizer->Add(m_hintText, 0, wxEXPAND | wxALL, 3);
    SetSizer(sizer);
    Layout();

    Bind(wxEVT_WIZARD_CANCEL, &FUWWelcomePage::OnWizardCancel, this);
}

void FUWWelcomePage::OnWizardCancel(wxWizardEvent&)
{
    if (m_deviceController)
        m_deviceController->restartDetection();
}
