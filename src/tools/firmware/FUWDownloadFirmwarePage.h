#pragma once

#include "tools/firmware/FUWDownloadPageBase.h"

#include <wx/bitmap.h>
#include <wx/string.h>
#include <wx/wizard.h>

#include "foundation/common/wxVariantHash.h"

class bcProgressBar;
class CommunicationControllerClient;
class DeviceModeSelectorHelper;
class ExchangeHandOver;
class FirmwareWebUpdater;
class GeneralEvent;
class QuorDeviceController;
class wxButton;
class wxPanel;
class wxStaticBitmap;
class wxStaticText;

// The firmware upgrade wizard's fourth page: takes the ECU into its boot loader, asks it for
// its session, has the update server prepare a package for that session and the user's
// choice, unpacks it into the webcache and checks that the ECU and the image still name the
// same session.
class FUWDownloadFirmwarePage : public FUWDownloadPageBase
{
public:
    static const int ID_MODE_RESULT;
    static const int ID_SESSION_RESULT;
    static const int ID_VERIFY_RESULT;
    static const int ID_DOWNLOAD_RESULT;

    FUWDownloadFirmwarePage(wxWizard* parent, QuorDeviceController* deviceController, wxString* firmwareFile,
                            wxVariantHash* selection);
    ~FUWDownloadFirmwarePage() override;

    void OnBootModeResult(GeneralEvent& event);
    void OnGenerateSessionFirst(GeneralEvent& event);
    void OnVerifySession(GeneralEvent& event);
    void OnFirmwareDownloaded(GeneralEvent& event);
    void OnPageShown(wxWizardEvent& event);
    void OnPageChanging(wxWizardEvent& event);
    void OnWizardCancel(wxWizardEvent& event);
    void OnOpenButton(wxCommandEvent& event);
    // What Open does with the chosen package.
    void openPackage(const wxString& path);

    // The link for a download in the browser: the firmware request with its parameters.
    wxString getManualLink() const override;
    const wxString& getSession() const { return m_session; }
    bool isVerified() const { return m_verified; }

    wxStaticText* getSessionText() const { return m_sessionText; }
    wxStaticText* getDownloadText() const { return m_downloadText; }
    wxStaticText* getVerifyText() const { return m_verifyText; }
    wxStaticBitmap* getSessionIcon() const { return m_sessionIcon; }
    wxStaticBitmap* getDownloadIcon() const { return m_downloadIcon; }
    wxStaticBitmap* getVerifyIcon() const { return m_verifyIcon; }

private:
    void onSessionGenerated(GeneralEvent& event);
    void onSessionGenerationFailed();
    void showCommError();
    void onVerifySucceeded();
    void onVerifyFailed();
    void onDownloadSucceeded(const wxString& path);
    void onDownloadFailed(int code);
    void unpackFirmwarePackage(const wxString& path);
    void selectBootMode();
    void startSessionRequest(int eventId);
    void startSteps();
    void setWeight(wxStaticText* text, wxFontWeight weight);

    QuorDeviceController* m_deviceController;
    ExchangeHandOver* m_handOver;
    DeviceModeSelectorHelper* m_modeSelector;
    FirmwareWebUpdater* m_webUpdater;
    wxString* m_firmwareFile;
    wxVariantHash* m_selection;
    wxString m_session;
    bool m_verified;
    // The last client this page installed, to take back when the page goes first.
    CommunicationControllerClient* m_installedClient;
    wxStaticText* m_sessionText;
    wxStaticText* m_downloadText;
    wxStaticText* m_verifyText;
    wxStaticBitmap* m_sessionIcon;
    wxStaticBitmap* m_downloadIcon;
    wxStaticBitmap* m_verifyIcon;
};
