#include "tools/firmware/BootLoaderUpgradeWizard.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "ecu/device/QuorDeviceController.h"
#include "foundation/events/GeneralEvent.h"
#include "tools/firmware/CheckDevicePage.h"
#include "tools/firmware/SessionPage.h"
#include "tools/firmware/UploadBootLoaderPage.h"
#include "tools/firmware/WelcomePage.h"
#include "shell/gui/HelpHelper.h"
#include "shell/gui/WizardHelper.h"

#include <wx/button.h>
#include <wx/image.h>
#include <wx/sizer.h>


wxIMPLEMENT_DYNAMIC_CLASS(BootLoaderUpgradeWizard, wxWizard);

BootLoaderUpgradeWizard::BootLoaderUpgradeWizard() : m_deviceController(nullptr), m_pages{}, m_restartDevice(false) {}

BootLoaderUpgradeWizard::BootLoaderUpgradeWizard(wxWindow* parent, QuorDeviceController* deviceController)
    : m_deviceController(deviceController), m_pages{}, m_restartDevice(false)
{
    const wxBitmap banner = WizardHelper::loadPng(bannerPath());
    SetExtraStyle(GetExtraStyle() | wxWIZARD_EX_HELPBUTTON);
    Create(parent, wxID_ANY, "BootLoader Upgrade Wizard", drawBannerTitle(banner), wxDefaultPosition, wxCAPTION);

    auto* welcome = new WelcomePage(this, m_deviceController);
    auto* check = new CheckDevicePage(this, m_deviceController);
    auto* session = new SessionPage(this, m_deviceController, &m_bootloaderFile);
    auto* upload = new UploadBootLoaderPage(this, m_deviceController, &m_bootloaderFile);
    m_pages[0] = welcome;
    m_pages[1] = check;
    m_pages[2] = session;
    m_pages[3] = upload;
    welcome->Chain(check).Chain(session).Chain(upload);
    GetPageAreaSizer()->Add(welcome, 0, 0, 0);

    Bind(wxEVT_WIZARD_FINISHED, &BootLoaderUpgradeWizard::OnWizardFinished, this);
    Bind(wxEVT_WIZARD_HELP, &BootLoaderUpgradeWizard::OnWizardHelp, this);
    Bind(wxEVT_GENERAL, &BootLoaderUpgradeWizard::OnGeneralEvent, this);
    Bind(wxEVT_CLOSE_WINDOW, &BootLoaderUpgradeWizard::OnClose, this);

    // The welcome page has read the identity of the last connection by now.
    if (m_deviceController)
        m_deviceController->stopDevice(true);
}

wxWizardPage* BootLoaderUpgradeWizard::getPage(unsigned index) const
{
    return index < PAGE_COUNT ? m_pages[index] : m_pages[0];
}

wxString BootLoaderUpgradeWizard::bannerPath()
{
    return DirHelper::getDir(DirHelper::DIR_ICONS, true) + "quortune-banner-dlg2.png";
}

wxString BootLoaderUpgradeWizard::titleFontPath()
{
    return WizardHelper::bannerTitleFontPath();
}

wxBitmap BootLoaderUpgradeWizard::drawBannerTitle(const wxBitmap& banner)
{
    // A white shadow under the red title.
    return WizardHelper::drawBannerTitle(banner, "BootLoader\nUpgrade",
                                         {{wxPoint(72, 240), wxColour(255, 255, 255, 255)},
                                          {wxPoint(73, 241), wxColour(190, 0, 0, 255)}});
}

void BootLoaderUpgradeWizard::OnGeneralEvent(GeneralEvent&)
{
    Logger::logMessage(0, "void BootLoaderUpgradeWizard::OnGeneralEvent(GeneralEvent&) in line:%d ", __LINE__);
}

void BootLoaderUpgradeWizard::OnWizardFinished(wxWizardEvent&)
{
    if (m_restartDevice && m_deviceController)
        m_deviceController->startDevice(QuorDeviceController::FLAG_LEAVE_BOOT_MODE |
                                        QuorDeviceController::FLAG_NOT_RECONNECTED);
}

void BootLoaderUpgradeWizard::OnWizardHelp(wxWizardEvent&)
{
    HelpHelper::displayHelp("Bootloader Upgrade");
}

void BootLoaderUpgradeWizard::OnClose(wxCloseEvent& event)
{
    WizardHelper::closeAsCancel(*this, event);
}
