#include "tools/firmware/FUWSelectFirmwarePage.h"

#include "foundation/common/Logger.h"
#include "ecu/device/QuorDeviceController.h"
#include "tools/firmware/FirmwareAndPatchSelectorPanel.h"

#include <wx/sizer.h>

FUWSelectFirmwarePage::FUWSelectFirmwarePage(wxWizard* parent, QuorDeviceController* deviceController,
                                             const FirmwaresAndPatchesDescs* descs, wxVariantHash* selection)
    : wxWizardPageSimple(parent), m_deviceController(deviceController), m_descs(descs), m_selection(selection),
      m_panel(nullptr)
{
    Bind(wxEVT_WIZARD_CANCEL, &FUWSelectFirmwarePage::OnWizardCancel, this);
    Bind(wxEVT_WIZARD_PAGE_SHOWN, &FUWSelectFirmwarePage::OnPageShown, this);
    Bind(wxEVT_WIZARD_PAGE_CHANGING, &FUWSelectFirmwarePage::OnPageChanging, this);
}

void FUWSelectFirmwarePage::OnWizardCancel(wxWizardEvent&)
{
    if (m_deviceController)
        m_deviceController->restartDetection();
}

void FUWSelectFirmwarePage::OnPageShown(wxWizardEvent&)
{
    if (wxWindow* back = GetParent() ? GetParent()->FindWindow(wxID_BACKWARD) : nullptr)
        back->Disable();
    // The user cannot come back to this page, so the panel is made once.
    if (m_panel)
        return;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_panel = new FirmwareAndPatchSelectorPanel(this, wxID_ANY, m_descs);
    // Growing both ways; wx refuses a centring next to that.
    sizer->Add(m_panel, 1, wxEXPAND, 0);
    SetSizer(sizer, true);
    Layout();
}

void FUWSelectFirmwarePage::OnPageChanging(wxWizardEvent&)
{
    if (!m_panel || !m_selection)
        return;
    m_panel->getSelection(*m_selection);
    Logger::logMessage(0, "void FUWSelectFirmwarePage::OnPageChanging(wxWizardEvent&) in line:%d version: %s",
                       __LINE__, (*m_selection)["version"].GetString());
}
