#include "tools/firmware/CheckDevicePage.h"

#include "foundation/common/Logger.h"
#include "ecu/device/ExchangeHandOver.h"
#include "ecu/device/QuorDeviceController.h"
#include "ecu/ecuclients/DeviceModeSelector.h"
#include "foundation/events/GeneralEvent.h"
#include "ecu/flashclients/BootLoaderUpgradeClient.h"
#include "shell/gui/WizardHelper.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

const int CheckDevicePage::ID_STATUS_TEXT = wxNewId();
const int CheckDevicePage::ID_CHECK_RESULT = wxNewId();

namespace
{
const int ID_MODE_OUTCOME = wxNewId();
const char* const kModeTimedOut = "RESULT_TIMEOUT";
const char* const kModeReached = "MODE";
}

CheckDevicePage::CheckDevicePage(wxWizard* parent, QuorDeviceController* deviceController)
    : wxWizardPageSimple(parent),
      m_deviceController(deviceController),
      m_retryCount(0),
      m_handOver(new ExchangeHandOver(deviceController)),
      m_installedClient(nullptr)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_statusText = WizardHelper::addStatusTitle(this, sizer, ID_STATUS_TEXT, "Checking Firmware Version...");
    SetSizerAndFit(sizer);

    Bind(wxEVT_GENERAL, &CheckDevicePage::OnCheckDevice, this, ID_CHECK_RESULT);
    Bind(wxEVT_GENERAL, &CheckDevicePage::OnModeOutcome, this, ID_MODE_OUTCOME);
    Bind(wxEVT_WIZARD_PAGE_SHOWN, &CheckDevicePage::OnPageShown, this);
    Bind(wxEVT_WIZARD_CANCEL, &CheckDevicePage::OnCancel, this);
}

CheckDevicePage::~CheckDevicePage()
{
    // A client of ours still installed reports to this page.
    m_handOver->releaseClient(m_installedClient);
    delete m_handOver;
}

void CheckDevicePage::OnPageShown(wxWizardEvent&)
{
    for (int id : {wxID_BACKWARD, wxID_FORWARD, wxID_CANCEL})
        WizardHelper::enableButton(this, id, false);
    m_handOver->whenIdle([this] { startModeSelection(); });
}

void CheckDevicePage::startModeSelection()
{
    if (!m_deviceController)
        return;
    install(new DeviceModeSelector(this, this, m_deviceController->getCommunicationBase(),
                                   *m_deviceController->getBaudrates(),
                                   static_cast<ECUInfo::EcuMode>(m_deviceController->getDeviceMode()), ECUInfo::Man,
                                   nullptr, false));
}

void CheckDevicePage::install(CommunicationControllerClient* client)
{
    m_installedClient = client;
    m_deviceController->setCommunicationClient(client);
    m_deviceController->startCommunication();
}

void CheckDevicePage::OnDeviceModeSelected(ECUInfo::EcuMode mode)
{
    GeneralEvent outcome(ID_MODE_OUTCOME);
    outcome.setText(kModeReached);
    outcome.setIntValue(static_cast<int>(mode));
    AddPendingEvent(outcome);
}

void CheckDevicePage::OnTimeout()
{
    GeneralEvent outcome(ID_MODE_OUTCOME);
    outcome.setText(kModeTimedOut);
    AddPendingEvent(outcome);
}

void CheckDevicePage::OnModeOutcome(GeneralEvent& event)
{
    const bool reached = event.getText() == kModeReached;
    if (reached && event.getIntValue() == ECUInfo::Man)
    {
        // The selector has reported from inside the worker: the check replaces it once the
        // worker has let go of it.
        m_handOver->whenIdle([this] {
            if (m_deviceController)
                install(new BootLoaderUpgradeClient(this, ID_CHECK_RESULT, BootLoaderUpgradeClient::MODE_CHECK, 1));
        });
        return;
    }
    // Time-outs and wrong modes share the count.
    const unsigned taken = m_retryCount++;
    if (taken + 1 < kModeTries)
    {
        m_handOver->whenIdle([this] { startModeSelection(); });
        return;
    }
    if (reached)
        Logger::logMessage(0, "virtual void CheckDevicePage::OnDeviceModeSelected(ECUInfo::EcuMode) in line:%d ",
                           __LINE__);
    else
        Logger::logMessage(0, "virtual void CheckDevicePage::OnTimeout() in line:%d ", __LINE__);
    // Given up: leaving the wizard is the only way on.
    WizardHelper::enableButton(this, wxID_CANCEL, true);
}

void CheckDevicePage::OnCheckDevice(GeneralEvent& event)
{
    const wxString result = event.getText();
    if (result == SessionAnswer::kResultOkText)
    {
        m_statusText->SetForegroundColour(wxColour(0, 128, 64));
        m_statusText->SetLabel("Firmware is capable for bootloader upgrade: OK");
        GetSizer()->Add(0, 0, 1, 0);
        GetSizer()->Add(new wxStaticText(this, wxID_ANY, "Click Next to continue"), 0, wxEXPAND | wxALL, 3);
        Layout();
        WizardHelper::enableButton(this, wxID_FORWARD, true);
        WizardHelper::enableButton(this, wxID_CANCEL, true);
    }
    else if (result == SessionAnswer::kResultErrorText)
    {
        Logger::logMessage(0, "void CheckDevicePage::OnCheckDevice(GeneralEvent&) in line:%d ", __LINE__);
        // Another boot loader answered: this firmware cannot take part either.
        showNotCapable();
    }
    else if (result == SessionAnswer::kResultTimeoutText)
    {
        showNotCapable();
    }
}

void CheckDevicePage::showNotCapable()
{
    m_statusText->SetForegroundColour(wxColour(128, 0, 0));
    m_statusText->SetLabel("Firmware is capable for bootloader upgrade: NO");
    GetSizer()->Add(new wxStaticText(this, wxID_ANY, "You have to download newer firmware via web tool\nand go back again."),
                    0, wxEXPAND | wxALL, 3);
    GetSizer()->Add(0, 0, 1, 0);
    GetSizer()->Add(new wxStaticText(this, wxID_ANY, "Click Finish to exit"), 0, wxEXPAND | wxALL, 3);
    Layout();
    if (wxWindow* cancel = GetParent() ? GetParent()->FindWindow(wxID_CANCEL) : nullptr)
    {
        cancel->SetLabel("Finish");
        cancel->Enable();
    }
}

void CheckDevicePage::OnCancel(wxWizardEvent&)
{
    m_handOver->cancel();
    // Detection replaces the client: a step still running ends first.
    m_handOver->stopClient(m_installedClient);
    m_installedClient = nullptr;
    if (m_deviceController)
        m_deviceController->restartDetection();
}

