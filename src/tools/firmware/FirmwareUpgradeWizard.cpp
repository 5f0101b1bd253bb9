#include "tools/firmware/FirmwareUpgradeWizard.h"

#include "foundation/common/DirHelper.h"
#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/FwDeviceTable.h"
#include "ecu/device/QuorDeviceController.h"
#include "foundation/events/FirmwareUploadedEvent.h"
#include "tools/firmware/FUWDownloadFirmwareListPage.h"
#include "tools/firmware/FUWDownloadFirmwarePage.h"
#include "tools/firmware/FUWSelectFirmwarePage.h"
#include "tools/firmware/FUWUploadFirmwarePage.h"
#include "tools/firmware/FUWWelcomePage.h"
#include "shell/gui/WizardHelper.h"

#include <wx/button.h>
#include <wx/image.h>
#include <wx/sizer.h>


wxIMPLEMENT_DYNAMIC_CLASS(FirmwareUpgradeWizard, wxWizard);

FirmwareUpgradeWizard::FirmwareUpgradeWizard()
    : m_deviceController(nullptr), m_pages{}, m_firmwareUploaded(false), m_holdsDeviceTable(false)
{
}

FirmwareUpgradeWizard::FirmwareUpgradeWizard(wxWindow* parent, QuorDeviceController* deviceController)
    : m_deviceController(deviceController), m_pages{}, m_firmwareUploaded(false), m_holdsDeviceTable(false)
{
    if (m_deviceController)
    {
        const FirmwareInfo info = *m_deviceController->getFirmwareInfo();
        initFwDeviceTable(static_cast<int>(info.getBootFileType()));
        // Other firmware windows may share the table; it stays filled while the wizard lives.
        FwDeviceTable::hold();
        m_holdsDeviceTable = true;
    }

    const wxBitmap banner = WizardHelper::loadPng(bannerPath());
    Create(parent, wxID_ANY, "Firmware Upgrade Wizard", drawBannerTitle(banner), wxDefaultPosition, wxCAPTION);

    auto* welcome = new FUWWelcomePage(this, m_deviceController);
    auto* list = new FUWDownloadFirmwareListPage(this, m_deviceController, &m_descs);
    auto* select = new FUWSelectFirmwarePage(this, m_deviceController, &m_descs, &m_selection);
    auto* download = new FUWDownloadFirmwarePage(this, m_deviceController, &m_firmwareFile, &m_selection);
    auto* upload = new FUWUploadFirmwarePage(this, m_deviceController, &m_firmwareFile);
    m_pages[0] = welcome;
    m_pages[1] = list;
    m_pages[2] = select;
    m_pages[3] = download;
    m_pages[4] = upload;
    welcome->Chain(list).Chain(select).Chain(download).Chain(upload);
    GetPageAreaSizer()->Add(welcome, 0, 0, 0);

    Bind(wxEVT_WIZARD_FINISHED, &FirmwareUpgradeWizard::OnWizardFinished, this);
    Bind(wxEVT_CLOSE_WINDOW, &FirmwareUpgradeWizard::OnClose, this);

    if (m_deviceController)
        m_deviceController->stopDevice(true);
}

FirmwareUpgradeWizard::~FirmwareUpgradeWizard()
{
    if (m_holdsDeviceTable)
        FwDeviceTable::release();
}

wxWizardPage* FirmwareUpgradeWizard::getPage(unsigned index) const
{
    return index < PAGE_COUNT ? m_pages[index] : m_pages[0];
}

wxString FirmwareUpgradeWizard::bannerPath()
{
    return DirHelper::getDir(DirHelper::DIR_ICONS, true) + "quortune-banner-dlg.png";
}

wxString FirmwareUpgradeWizard::titleFontPath()
{
    return WizardHelper::bannerTitleFontPath();
}

wxBitmap FirmwareUpgradeWizard::drawBannerTitle(const wxBitmap& banner)
{
    return WizardHelper::drawBannerTitle(banner, "Firmware\nUpgrade",
                                         {{wxPoint(72, 240), wxColour(192, 0, 0, 255)}});
}

void FirmwareUpgradeWizard::OnWizardFinished(wxWizardEvent&)
{
    if (!m_deviceController)
        return;
    if (!m_firmwareUploaded)
    {
        // Without a verified image the ECU waits in its boot loader and the link is stopped:
        // looking for it again gives the user the device back as after a cancel.
        m_deviceController->restartDetection();
        return;
    }
    if (wxWindow* parent = GetParent())
    {
        FirmwareUploadedEvent uploaded(0);
        parent->GetEventHandler()->AddPendingEvent(uploaded);
    }
    restartDeviceAfterUpload();
}

void FirmwareUpgradeWizard::restartDeviceAfterUpload()
{
    if (!m_deviceController || m_deviceRestarted)
        return;
    m_deviceRestarted = true;
    m_deviceController->startDevice(QuorDeviceController::FLAG_LEAVE_BOOT_MODE |
                                    QuorDeviceController::FLAG_NOT_RECONNECTED);
}

void FirmwareUpgradeWizard::OnClose(wxCloseEvent& event)
{
    WizardHelper::closeAsCancel(*this, event);
}
