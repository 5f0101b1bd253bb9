#pragma once

#include <wx/bitmap.h>
#include <wx/string.h>
#include <wx/wizard.h>

class GeneralEvent;
class QuorDeviceController;
class wxWindow;

// Replaces the connected ECU's boot loader: tells its kind, checks that the firmware can
// take part, obtains an image for the ECU's session and writes it. While the wizard is open
// only its pages talk to the ECU.
class BootLoaderUpgradeWizard : public wxWizard
{
public:
    enum
    {
        PAGE_COUNT = 4
    };

    // For the run-time class information only: builds no window.
    BootLoaderUpgradeWizard();
    BootLoaderUpgradeWizard(wxWindow* parent, QuorDeviceController* deviceController);

    // The welcome page for an index past the last page.
    wxWizardPage* getPage(unsigned index) const;

    void OnGeneralEvent(GeneralEvent& event);
    void OnWizardFinished(wxWizardEvent& event);
    void OnWizardHelp(wxWizardEvent& event);

    // Set by the upload page once every page of the image is written.
    void setRestartDevice(bool restart) { m_restartDevice = restart; }
    bool isRestartDevice() const { return m_restartDevice; }
    const wxString& getBootloaderFile() const { return m_bootloaderFile; }

    static wxString bannerPath();
    static wxString titleFontPath();
    // The banner with the title drawn upwards along it, white with a dark red copy one pixel
    // right and down; the banner unchanged when it holds no pixels.
    static wxBitmap drawBannerTitle(const wxBitmap& banner);

private:
    void OnClose(wxCloseEvent& event);

    QuorDeviceController* m_deviceController;
    // The fifth slot stays empty.
    wxWizardPage* m_pages[PAGE_COUNT + 1];
    wxString m_bootloaderFile;
    bool m_restartDevice;

    wxDECLARE_DYNAMIC_CLASS(BootLoaderUpgradeWizard);
};
