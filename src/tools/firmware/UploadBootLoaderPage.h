#pragma once

#include "ecu/eculink/TimeoutListener.h"
#include "ecu/flashclients/FirmwareUploaderListener.h"

#include <wx/string.h>
#include <wx/wizard.h>

#include <memory>

class bcProgressBar;
class CommunicationControllerClient;
class ExchangeHandOver;
class FirmwareData;
class FirmwareUploadEvent;
class GeneralEvent;
class QuorDeviceController;
class wxStaticText;

// The boot-loader upgrade wizard's last page: the image read and checked, the zero-page step,
// then the pages of the boot-loader image from the top down. The uploader reports on the exchange driver's worker;
// the page only posts those reports to itself.
class UploadBootLoaderPage : public wxWizardPageSimple, public TimeoutListener, public FirmwareUploaderListener
{
public:
    static const int ID_STATUS_TEXT;
    static const int ID_ZERO_PAGE_RESULT;
    // The boot loader's pages, both inclusive.
    static constexpr int kFirstPage = 504;
    static constexpr int kLastPage = 512;

    enum State
    {
        STATE_BUILT = 0,
        STATE_ZERO_PAGE = 1,
        STATE_UPLOADING = 2,
        STATE_DONE = 3,
        STATE_FAILED = 4
    };

    UploadBootLoaderPage(wxWizard* parent, QuorDeviceController* deviceController, wxString* bootloaderFile);
    ~UploadBootLoaderPage() override;

    void OnPageShown(wxWizardEvent& event);
    void OnUploadZeroPage(GeneralEvent& event);
    void OnFirmwareUploaderEvent(FirmwareUploadEvent& event) override;
    void OnFirmwareUploadEvent(FirmwareUploadEvent& event);
    void OnTimeout() override;
    void OnWizardFinished(wxWizardEvent& event);

    State getState() const { return m_state; }
    const FirmwareData* getFirmwareData() const { return m_firmwareData.get(); }
    wxStaticText* getStatusText() const { return m_statusText; }
    bcProgressBar* getProgressBar() const { return m_progressBar; }

    // The parsed image made ready for the boot loader: from the last page down, only the
    // boot loader's pages, no erase or marker steps.
    static void prepareImage(FirmwareData& image);

private:
    // Parses and prepares the image; false, with the user told why when it is the file or a
    // page beyond the boot loader's reach, when it cannot be written.
    bool loadImage();
    void OnUploadFailed(GeneralEvent& event);
    void showFailed();
    void install(CommunicationControllerClient* client);

    QuorDeviceController* m_deviceController;
    wxString* m_bootloaderFile;
    // Declared before the hand-over and the client so that it outlives the uploader's use.
    std::unique_ptr<FirmwareData> m_firmwareData;
    ExchangeHandOver* m_handOver;
    CommunicationControllerClient* m_installedClient;
    State m_state;
    wxStaticText* m_statusText;
    wxStaticText* m_hintText;
    bcProgressBar* m_progressBar;
};
