#include "tools/firmware/FUWDownloadFirmwarePage.h"

#include "toolkit/bitmapcanvas/bcProgressBar.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "ecu/device/DeviceModeSelectorHelper.h"
#include "ecu/device/ExchangeHandOver.h"
#include "ecu/device/QuorDeviceController.h"
#include "ecu/eculink/ECUInfo.h"
#include "foundation/events/GeneralEvent.h"
#include "tools/firmware/ManualLinkPanel.h"
#include "ecu/flashclients/FirmwareUpgradeClient.h"
#include "shell/gui/WizardHelper.h"
#include "foundation/platform/AddressText.h"
#include "foundation/web/FirmwarePackageUnpacker.h"
#include "foundation/web/FirmwareWebUpdater.h"
#include "foundation/web/WebUpdateRequest.h"

#include <wx/button.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

const int FUWDownloadFirmwarePage::ID_MODE_RESULT = wxNewId();
const int FUWDownloadFirmwarePage::ID_SESSION_RESULT = wxNewId();
const int FUWDownloadFirmwarePage::ID_VERIFY_RESULT = wxNewId();
const int FUWDownloadFirmwarePage::ID_DOWNLOAD_RESULT = wxNewId();

namespace
{
wxString sessionOfEvent(GeneralEvent& event)
{
    wxVariantHash& values = event.getValues();
    const auto found = values.find("session");
    return found == values.end() ? wxString() : found->second.GetString();
}
}

FUWDownloadFirmwarePage::FUWDownloadFirmwarePage(wxWizard* parent, QuorDeviceController* deviceController,
                                                 wxString* firmwareFile, wxVariantHash* selection)
    : FUWDownloadPageBase(parent),
      m_deviceController(deviceController),
      m_handOver(new ExchangeHandOver(deviceController)),
      m_modeSelector(new DeviceModeSelectorHelper(this, ID_MODE_RESULT, deviceController)),
      m_webUpdater(new FirmwareWebUpdater(this, DirHelper::getDir(DirHelper::DIR_WEBCACHE, true))),
      m_firmwareFile(firmwareFile),
      m_selection(selection),
      m_verified(false),
      m_installedClient(nullptr)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_titleText = WizardHelper::addPageTitle(this, sizer, "Downloading progress");

    auto* steps = new wxFlexGridSizer(4, 2, 10, 10);
    m_sessionIcon = new wxStaticBitmap(this, wxID_ANY, m_okBitmap);
    m_sessionText = new wxStaticText(this, wxID_ANY, "Generating session key");
    m_downloadIcon = new wxStaticBitmap(this, wxID_ANY, m_okBitmap);
    m_downloadText = new wxStaticText(this, wxID_ANY, "Downloading firmware");
    m_verifyIcon = new wxStaticBitmap(this, wxID_ANY, m_okBitmap);
    m_verifyText = new wxStaticText(this, wxID_ANY, "Verifying session key");
    for (wxWindow* hidden : {static_cast<wxWindow*>(m_sessionIcon), static_cast<wxWindow*>(m_downloadIcon),
                             static_cast<wxWindow*>(m_verifyIcon), static_cast<wxWindow*>(m_downloadText),
                             static_cast<wxWindow*>(m_verifyText)})
        hidden->Hide();
    steps->Add(m_sessionIcon, 0, wxALIGN_CENTER);
    steps->Add(m_sessionText, 0, wxALIGN_CENTER_VERTICAL);
    steps->Add(m_downloadIcon, 0, wxALIGN_CENTER);
    steps->Add(m_downloadText, 0, wxALIGN_CENTER_VERTICAL);
    steps->Add(m_verifyIcon, 0, wxALIGN_CENTER);
    steps->Add(m_verifyText, 0, wxALIGN_CENTER_VERTICAL);
    steps->AddStretchSpacer(1);

    m_linkPanel = new ManualLinkPanel(this, ID_COPY_BUTTON, ID_OPEN_BUTTON, 3, 0);
    steps->Add(m_linkPanel, 1, wxEXPAND | wxALL, 5);
    sizer->Add(steps, 0, wxEXPAND, 0);
    sizer->Add(10, 10, 0, 0);

    WizardHelper::addProgressFoot(this, sizer, m_progressBar, m_hintText);

    Bind(wxEVT_GENERAL, &FUWDownloadFirmwarePage::OnBootModeResult, this, ID_MODE_RESULT);
    Bind(wxEVT_GENERAL, &FUWDownloadFirmwarePage::OnGenerateSessionFirst, this, ID_SESSION_RESULT);
    Bind(wxEVT_GENERAL, &FUWDownloadFirmwarePage::OnVerifySession, this, ID_VERIFY_RESULT);
    Bind(wxEVT_GENERAL, &FUWDownloadFirmwarePage::OnFirmwareDownloaded, this, ID_DOWNLOAD_RESULT);
    Bind(wxEVT_WIZARD_PAGE_SHOWN, &FUWDownloadFirmwarePage::OnPageShown, this);
    Bind(wxEVT_WIZARD_PAGE_CHANGING, &FUWDownloadFirmwarePage::OnPageChanging, this);
    Bind(wxEVT_WIZARD_CANCEL, &FUWDownloadFirmwarePage::OnWizardCancel, this);
    Bind(wxEVT_BUTTON, &FUWDownloadFirmwarePage::OnOpenButton, this, ID_OPEN_BUTTON);
    Bind(wxEVT_BUTTON, &FUWDownloadFirmwarePage::OnCopyButton, this, ID_COPY_BUTTON);
}

FUWDownloadFirmwarePage::~FUWDownloadFirmwarePage()
{
    // Ends a running request and waits for it: nothing may reach a page that is gone.
    delete m_webUpdater;
    // A client of ours still installed reports to this page or its mode selector.
    m_handOver->releaseClient(m_installedClient);
    delete m_handOver;
    delete m_modeSelector;
}

void FUWDownloadFirmwarePage::OnPageShown(wxWizardEvent&)
{
    WizardHelper::enableButton(this, wxID_BACKWARD, false);
    WizardHelper::enableButton(this, wxID_FORWARD, false);
    m_progressBar->startTimer();
    selectBootMode();
    m_verified = false;
}

void FUWDownloadFirmwarePage::OnPageChanging(wxWizardEvent& event)
{
    if (m_verified)
    {
        // The upload page replaces the finished verify client.
        m_installedClient = nullptr;
        event.Skip();
        return;
    }
    event.Veto();
    // Only the way forward restarts; Back is disabled on this page.
    if (!event.GetDirection())
        return;
    startSteps();
}

void FUWDownloadFirmwarePage::startSteps()
{
    m_progressBar->startTimer();
    m_progressBar->Show(true);
    m_sessionText->SetLabel("Generating session key");
    setWeight(m_sessionText, wxFONTWEIGHT_NORMAL);
    for (wxStaticBitmap* icon : {m_sessionIcon, m_downloadIcon, m_verifyIcon})
    {
        icon->SetBitmap(m_okBitmap);
        icon->Hide();
    }
    m_downloadText->SetLabel("Downloading firmware");
    setWeight(m_downloadText, wxFONTWEIGHT_NORMAL);
    m_downloadText->Hide();
    m_verifyText->SetLabel("Verifying session key");
    setWeight(m_verifyText, wxFONTWEIGHT_NORMAL);
    m_verifyText->Hide();
    Layout();
    selectBootMode();
    m_verified = false;
}

void FUWDownloadFirmwarePage::OnWizardCancel(wxWizardEvent&)
{
    m_handOver->cancel();
    // Detection replaces the client: a request still running ends first.
    m_handOver->stopClient(m_installedClient);
    m_installedClient = nullptr;
    if (m_deviceController)
        m_deviceController->restartDetection();
}

void FUWDownloadFirmwarePage::OnBootModeResult(GeneralEvent& event)
{
    if (event.getText() == SessionAnswer::kResultOkText)
        startSessionRequest(ID_SESSION_RESULT);
    else
        showCommError();
}

void FUWDownloadFirmwarePage::selectBootMode()
{
    m_handOver->whenIdle([this] {
        m_modeSelector->selectMode(ECUInfo::Boot);
        if (m_deviceController)
            m_installedClient = m_deviceController->getCommunicationClient();
    });
}

void FUWDownloadFirmwarePage::startSessionRequest(int eventId)
{
    m_handOver->whenIdle([this, eventId] {
        if (!m_deviceController)
            return;
        m_installedClient = new FirmwareUpgradeClient(this, eventId, 1);
        m_deviceController->setCommunicationClient(m_installedClient);
        m_deviceController->startCommunication();
    });
}

void FUWDownloadFirmwarePage::showCommError()
{
    stopProgress();
    m_sessionText->SetLabel("Comm error.");
    setWeight(m_sessionText, wxFONTWEIGHT_BOLD);
    m_sessionIcon->SetBitmap(m_errorBitmap);
    m_sessionIcon->Show();
    if (wxWindow* next = WizardHelper::wizardButton(this, wxID_FORWARD))
    {
        next->SetLabel("Try again");
        next->Enable();
    }
    Layout();
}

void FUWDownloadFirmwarePage::OnGenerateSessionFirst(GeneralEvent& event)
{
    if (event.getText() == SessionAnswer::kResultOkText)
    {
        onSessionGenerated(event);
        return;
    }
    Logger::logMessage(0, "void FUWDownloadFirmwarePage::OnGenerateSessionFirst() in line:%d ", __LINE__);
    onSessionGenerationFailed();
}

void FUWDownloadFirmwarePage::onSessionGenerated(GeneralEvent& event)
{
    m_sessionText->SetLabel("Generating session key succeeded.");
    setWeight(m_sessionText, wxFONTWEIGHT_BOLD);
    m_sessionIcon->Show();
    m_downloadText->Show();
    Layout();
    m_session = sessionOfEvent(event);
    (*m_selection)["sessionstr"] = wxVariant(m_session);
    m_webUpdater->startRequest(*m_selection, ID_DOWNLOAD_RESULT, FirmwareWebUpdater::COMMAND_GETHEX);
}

void FUWDownloadFirmwarePage::onSessionGenerationFailed()
{
    stopProgress();
    m_sessionText->SetLabel("Generating session key failed.");
    setWeight(m_sessionText, wxFONTWEIGHT_BOLD);
    m_sessionIcon->SetBitmap(m_errorBitmap);
    m_sessionIcon->Show();
    Layout();
}

void FUWDownloadFirmwarePage::OnFirmwareDownloaded(GeneralEvent& event)
{
    if (event.getIntValue() == WEB_RESULT_OK)
        onDownloadSucceeded(event.getText());
    else
        onDownloadFailed(event.getIntValue());
}

void FUWDownloadFirmwarePage::onDownloadSucceeded(const wxString& path)
{
    m_downloadText->SetLabel("Downloading firmware succeeded.");
    setWeight(m_downloadText, wxFONTWEIGHT_BOLD);
    m_downloadIcon->Show();
    m_verifyText->Show();
    Layout();
    unpackFirmwarePackage(path);
    startSessionRequest(ID_VERIFY_RESULT);
}

void FUWDownloadFirmwarePage::onDownloadFailed(int code)
{
    stopProgress();
    m_downloadText->SetLabel("Downloading firmware failed.");
    setWeight(m_downloadText, wxFONTWEIGHT_BOLD);
    m_downloadIcon->SetBitmap(m_errorBitmap);
    m_downloadIcon->Show();
    m_linkPanel->showFailure(getResponseText(code), getManualLink());
    Layout();
}

void FUWDownloadFirmwarePage::unpackFirmwarePackage(const wxString& path)
{
    const wxString name = FirmwarePackageUnpacker::folderNameOf(path);
    if (name.empty())
    {
        // No folder of its own: the image path names nothing, so the verify fails.
        Logger::logMessage(0, "void FUWDownloadFirmwarePage::unpackFirmwarePackage() in line:%d refused: %s",
                           __LINE__, path);
        m_firmwareFile->clear();
        return;
    }
    const wxString folder =
        DirHelper::getDir(DirHelper::DIR_WEBCACHE, true) + name + wxFileName::GetPathSeparator();
    {
        wxLogNull quiet;
        wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL);
    }
    *m_firmwareFile = folder + "quor.hex";
    wxString why;
    if (FirmwarePackageUnpacker::unpack(path, folder, FirmwarePackageUnpacker::kMaxTotalBytes, &why) < 0)
    {
        Logger::logMessage(0, "void FUWDownloadFirmwarePage::unpackFirmwarePackage() in line:%d refused: %s: %s",
                           __LINE__, path, why);
        // What an earlier package left there must not pass for this one.
        wxRemoveFile(*m_firmwareFile);
    }
}

void FUWDownloadFirmwarePage::OnVerifySession(GeneralEvent& event)
{
    const bool verified = event.getText() == SessionAnswer::kResultOkText && !m_session.empty() &&
                          sessionOfEvent(event) == m_session &&
                          FirmwarePackageUnpacker::imageCarriesSession(*m_firmwareFile, m_session);
    if (verified)
        onVerifySucceeded();
    else
        onVerifyFailed();
}

void FUWDownloadFirmwarePage::onVerifyFailed()
{
    stopProgress();
    m_verifyText->SetLabel("Verifying session key failed.");
    setWeight(m_verifyText, wxFONTWEIGHT_BOLD);
    m_verifyIcon->SetBitmap(m_errorBitmap);
    m_verifyIcon->Show();
    m_hintText->SetLabel("Click Try again to continue");
    m_hintText->Show();
    if (wxWindow* next = WizardHelper::wizardButton(this, wxID_FORWARD))
    {
        next->SetLabel("Try again");
        next->Enable();
    }
    Layout();
}

void FUWDownloadFirmwarePage::onVerifySucceeded()
{
    stopProgress();
    m_verifyText->SetLabel("Verifying session key succeeded.");
    setWeight(m_verifyText, wxFONTWEIGHT_BOLD);
    m_verifyIcon->Show();
    m_hintText->SetLabel("Click Next to continue");
    m_hintText->Show();
    if (wxWindow* next = WizardHelper::wizardButton(this, wxID_FORWARD))
    {
        next->SetLabel("Next");
        next->Enable();
    }
    Layout();
    m_verified = true;
}

void FUWDownloadFirmwarePage::OnOpenButton(wxCommandEvent&)
{
    const wxString path = WizardHelper::askWebCacheFile(this);
    if (!path.empty())
        openPackage(path);
}

void FUWDownloadFirmwarePage::openPackage(const wxString& path)
{
    m_downloadIcon->SetBitmap(m_okBitmap);
    m_downloadText->SetLabel("Select firmware succeeded.");
    m_downloadText->Show();
    m_verifyText->Show();
    m_linkPanel->Hide();
    Layout();
    unpackFirmwarePackage(path);
    startSessionRequest(ID_VERIFY_RESULT);
}

wxString FUWDownloadFirmwarePage::getManualLink() const
{
    return AddressText::withoutUserInfo(m_webUpdater->getRequestDesc().m_host);
}

void FUWDownloadFirmwarePage::setWeight(wxStaticText* text, wxFontWeight weight)
{
    wxFont font = text->GetFont();
    font.SetWeight(weight);
    text->SetFont(font);
}

