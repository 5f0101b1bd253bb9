#pragma once

#include "foundation/common/wxVariantHash.h"
#include "foundation/web/FirmwaresAndPatchesDescs.h"

#include <wx/bitmap.h>
#include <wx/string.h>
#include <wx/wizard.h>

class QuorDeviceController;
class wxWindow;

// Replaces the connected ECU's firmware with one the update server prepares for it. The pages
// share the wizard's records through pointers; while the wizard is open only the pages talk
// to the ECU.
class FirmwareUpgradeWizard : public wxWizard
{
public:
    enum
    {
        PAGE_COUNT = 5
    };

    // For the run-time class information only: builds no window.
    FirmwareUpgradeWizard();
    FirmwareUpgradeWizard(wxWindow* parent, QuorDeviceController* deviceController);
    ~FirmwareUpgradeWizard() override;

    // The welcome page for an index past the last page.
    wxWizardPage* getPage(unsigned index) const;

    void OnWizardFinished(wxWizardEvent& event);

    // Set by the upload page once the image is written and verified.
    void setFirmwareUploaded(bool uploaded) { m_firmwareUploaded = uploaded; }
    bool isFirmwareUploaded() const { return m_firmwareUploaded; }
    // The uploaded firmware is checked and the upload's client has let go of the link: the
    // ECU leaves its boot loader now, while the last page waits for Finish.
    void restartDeviceAfterUpload();
    bool isDeviceRestarted() const { return m_deviceRestarted; }
    const FirmwaresAndPatchesDescs& getDescs() const { return m_descs; }
    const wxVariantHash& getSelection() const { return m_selection; }

    static wxString bannerPath();
    static wxString titleFontPath();
    // The banner with the title drawn upwards along it; the banner unchanged when it holds
    // no pixels.
    static wxBitmap drawBannerTitle(const wxBitmap& banner);

private:
    void OnClose(wxCloseEvent& event);

    QuorDeviceController* m_deviceController;
    wxWizardPage* m_pages[PAGE_COUNT];
    wxString m_firmwareFile;
    FirmwaresAndPatchesDescs m_descs;
    wxVariantHash m_selection;
    bool m_firmwareUploaded;
    bool m_holdsDeviceTable;
    bool m_deviceRestarted = false;

    wxDECLARE_DYNAMIC_CLASS(FirmwareUpgradeWizard);
};
