#pragma once

#include "ecu/ecuclients/DeviceModeSelectorListener.h"
#include "ecu/eculink/TimeoutListener.h"

#include <wx/wizard.h>

class CommunicationControllerClient;
class ExchangeHandOver;
class GeneralEvent;
class QuorDeviceController;
class wxStaticText;

// The boot-loader upgrade wizard's second page: takes the ECU into Man mode and asks its
// boot loader whether the firmware can take part in the upgrade. The mode selector reports
// on the exchange driver's worker; the page only posts those reports to itself.
class CheckDevicePage : public wxWizardPageSimple, public DeviceModeSelectorListener, public TimeoutListener
{
public:
    static const int ID_STATUS_TEXT;
    static const int ID_CHECK_RESULT;
    // Tries of the mode selection in all: the first and three more.
    static constexpr unsigned kModeTries = 4;

    CheckDevicePage(wxWizard* parent, QuorDeviceController* deviceController);
    ~CheckDevicePage() override;

    void startModeSelection();
    void OnDeviceModeSelected(ECUInfo::EcuMode mode) override;
    void OnTimeout() override;
    void OnCheckDevice(GeneralEvent& event);
    void OnPageShown(wxWizardEvent& event);
    void OnCancel(wxWizardEvent& event);

    unsigned getRetryCount() const { return m_retryCount; }
    wxStaticText* getStatusText() const { return m_statusText; }

private:
    // The selector's outcome, handled on the GUI thread.
    void OnModeOutcome(GeneralEvent& event);
    void showNotCapable();
    void install(CommunicationControllerClient* client);

    QuorDeviceController* m_deviceController;
    unsigned m_retryCount;
    ExchangeHandOver* m_handOver;
    // The last client this page installed, to take back when the page goes first.
    CommunicationControllerClient* m_installedClient;
    wxStaticText* m_statusText;
};
