#pragma once

#include "ecu/eculink/TimeoutListener.h"
#include "ecu/flashclients/FirmwareUploaderListener.h"
#include "ecu/flashclients/FirmwareVerifierListener.h"

#include <wx/bitmap.h>
#include <wx/string.h>
#include <wx/wizard.h>

#include <memory>

class bcProgressBar;
class CommunicationControllerClient;
class CommunicationEvent;
class ExchangeHandOver;
class FirmwareData;
class FirmwareUploadEvent;
class FirmwareVerifyEvent;
class QuorDeviceController;
class wxStaticBitmap;
class wxStaticText;

// The firmware upgrade wizard's last page: writes the downloaded image into the ECU through
// its boot loader, has the boot loader compare it page by page and shows the outcome. The
// clients report on the exchange driver's worker; the page only posts those reports to
// itself and does its work on the GUI thread.
class FUWUploadFirmwarePage : public wxWizardPageSimple,
                              public TimeoutListener,
                              public FirmwareUploaderListener,
                              public FirmwareVerifierListener
{
public:
    enum State
    {
        STATE_BUILT = 0,
        STATE_UPLOADING = 1,
        STATE_VERIFYING = 2,
        STATE_SUCCEEDED = 3,
        STATE_FAILED = 4
    };

    FUWUploadFirmwarePage(wxWizard* parent, QuorDeviceController* deviceController, wxString* firmwareFile);
    ~FUWUploadFirmwarePage() override;

    void OnTimeout() override;
    void OnFirmwareUploaderEvent(FirmwareUploadEvent& event) override;
    void OnFirmwareVerifyEvent(FirmwareVerifyEvent& event) override;

    void uploadFirmware();
    void verifyFirmware();

    void OnFirmwareUploadEvent(FirmwareUploadEvent& event);
    void OnFirmwareVerifyEvt(FirmwareVerifyEvent& event);
    void OnCommunicationEvent(CommunicationEvent& event);
    void OnPageShown(wxWizardEvent& event);
    void OnWizardCancel(wxWizardEvent& event);
    void OnPageChanging(wxWizardEvent& event);

    State getState() const { return m_state; }
    const FirmwareData* getFirmwareData() const { return m_firmwareData.get(); }
    wxStaticText* getStatusText() const { return m_statusText; }
    wxStaticText* getPageIndexText() const { return m_pageIndexText; }
    wxStaticText* getHintText() const { return m_hintText; }
    wxStaticBitmap* getStatusIcon() const { return m_statusIcon; }
    bcProgressBar* getProgressBar() const { return m_progressBar; }

private:
    void showSucceeded();
    void showFailed();
    void install(CommunicationControllerClient* client);
    // Port failures reach the device controller, not the page; while a client of ours runs
    // they end the upload here as well.
    void OnPortFailure(CommunicationEvent& event);
    void watchPort(bool watch);
    // Forgets the installed client (stopping its exchange first when asked and it still runs),
    // so that nothing of this page touches it once someone else may have replaced it.
    void letGoOfClient(bool stopIt);

    QuorDeviceController* m_deviceController;
    wxString* m_firmwareFile;
    std::unique_ptr<FirmwareData> m_firmwareData;
    ExchangeHandOver* m_handOver;
    CommunicationControllerClient* m_installedClient;
    State m_state;
    bool m_watchingPort;
    bool m_portFailed;
    wxStaticText* m_statusText;
    wxStaticText* m_pageIndexText;
    wxStaticText* m_hintText;
    wxStaticBitmap* m_statusIcon;
    bcProgressBar* m_progressBar;
    wxBitmap m_okBitmap;
    wxBitmap m_errorBitmap;
};
