#include "tools/firmware/FUWUploadFirmwarePage.h"

#include "toolkit/bitmapcanvas/bcProgressBar.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/config/FirmwareInfo.h"
#include "ecu/device/ExchangeHandOver.h"
#include "ecu/device/QuorDeviceController.h"
#include "ecu/eculink/CommunicationEvent.h"
#include "foundation/events/FirmwareUploadEvent.h"
#include "foundation/events/FirmwareVerifyEvent.h"
#include "formats/filereaders/FirmwareData.h"
#include "formats/filereaders/IHexParser.h"
#include "tools/firmware/FirmwareDirector.h"
#include "tools/firmware/FirmwareUpgradeWizard.h"
#include "ecu/flashclients/FirmwareUploader.h"
#include "ecu/flashclients/FirmwareVerifier.h"
#include "shell/gui/WizardHelper.h"

#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

FUWUploadFirmwarePage::FUWUploadFirmwarePage(wxWizard* parent, QuorDeviceController* deviceController,
                                             wxString* firmwareFile)
    : wxWizardPageSimple(parent),
      m_deviceController(deviceController),
      m_firmwareFile(firmwareFile),
      m_handOver(new ExchangeHandOver(deviceController)),
      m_installedClient(nullptr),
      m_state(STATE_BUILT),
      m_watchingPort(false),
      m_portFailed(false),
      m_okBitmap(WizardHelper::loadPageIcon("ul-ok-m.png")),
      m_errorBitmap(WizardHelper::loadPageIcon("ul-error-m.png"))
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    WizardHelper::addPageTitle(this, sizer, "Uploading progress");

    auto* grid = new wxFlexGridSizer(2, 3, 3);
    m_statusIcon = new wxStaticBitmap(this, wxID_ANY, m_okBitmap);
    m_statusIcon->Hide();
    m_statusText = new wxStaticText(this, wxID_ANY, "Uploading firmware");
    m_pageIndexText = new wxStaticText(this, wxID_ANY, wxString());
    grid->Add(m_statusIcon, 0, wxALIGN_CENTER);
    grid->Add(m_statusText, 0, wxALIGN_CENTER_VERTICAL);
    grid->AddStretchSpacer(1);
    grid->Add(m_pageIndexText, 1, wxEXPAND);
    grid->AddGrowableCol(1, 1);
    sizer->Add(grid, 0, wxEXPAND, 0);
    sizer->Add(10, 10, 0, 0);

    WizardHelper::addProgressFoot(this, sizer, m_progressBar, m_hintText);

    Bind(wxEVT_FIRMWARE_UPLOAD, &FUWUploadFirmwarePage::OnFirmwareUploadEvent, this);
    Bind(wxEVT_FIRMWARE_VERIFY, &FUWUploadFirmwarePage::OnFirmwareVerifyEvt, this);
    Bind(wxEVT_COMMUNICATION, &FUWUploadFirmwarePage::OnCommunicationEvent, this);
    Bind(wxEVT_WIZARD_PAGE_SHOWN, &FUWUploadFirmwarePage::OnPageShown, this);
    Bind(wxEVT_WIZARD_CANCEL, &FUWUploadFirmwarePage::OnWizardCancel, this);
    Bind(wxEVT_WIZARD_PAGE_CHANGING, &FUWUploadFirmwarePage::OnPageChanging, this);
}

FUWUploadFirmwarePage::~FUWUploadFirmwarePage()
{
    watchPort(false);
    // The clients refer to the image and report to this page: a client of ours still
    // installed goes first.
    m_handOver->releaseClient(m_installedClient);
    delete m_handOver;
}

void FUWUploadFirmwarePage::OnPageShown(wxWizardEvent&)
{
    for (int id : {wxID_BACKWARD, wxID_FORWARD, wxID_CANCEL})
        WizardHelper::enableButton(this, id, false);
    m_progressBar->startTimer();
    uploadFirmware();
}

void FUWUploadFirmwarePage::OnWizardCancel(wxWizardEvent&)
{
    m_handOver->cancel();
    watchPort(false);
    // An ECU already given back after its upload keeps its link.
    auto* wizard = dynamic_cast<FirmwareUpgradeWizard*>(GetParent());
    if (wizard && wizard->isDeviceRestarted())
        return;
    letGoOfClient(true);
    if (m_deviceController)
        m_deviceController->restartDetection();
}

void FUWUploadFirmwarePage::OnPageChanging(wxWizardEvent& event)
{
    // Finish: whoever takes the link next replaces the client, which has ended by now.
    event.Skip();
    if (m_state == STATE_SUCCEEDED || m_state == STATE_FAILED)
        letGoOfClient(false);
}

void FUWUploadFirmwarePage::letGoOfClient(bool stopIt)
{
    if (stopIt)
        m_handOver->stopClient(m_installedClient);
    m_installedClient = nullptr;
}

void FUWUploadFirmwarePage::uploadFirmware()
{
    Logger::logMessage(0, "void FUWUploadFirmwarePage::uploadFirmware() %s", *m_firmwareFile);
    const int deviceType = m_deviceController ? m_deviceController->getDeviceType() : 1;
    std::unique_ptr<IHexParser> parser(new IHexParser(deviceType));
    int result = 0;
    {
        wxLogNull quiet;
        result = parser->parseFile(*m_firmwareFile, true);
    }
    // The image is the caller's whatever the parse gave.
    std::unique_ptr<FirmwareData> image(parser->getFirmwareData());
    if (result != 0)
    {
        Logger::logMessage(0, "void FUWUploadFirmwarePage::uploadFirmware() Error: hex File does not exist!");
        wxMessageBox("File not found!\n" + *m_firmwareFile, "Upload bootloader", wxOK | wxICON_ERROR | wxCENTRE,
                     nullptr);
        showFailed();
        return;
    }
    parser->checkAddresses();
    if (parser->isDamaged())
    {
        Logger::logMessage(0, "void FUWUploadFirmwarePage::uploadFirmware() Error: hex file damaged at " +
                                  parser->describeErrors());
        wxMessageBox(FirmwareDirector::damagedFileText("firmware file", *m_firmwareFile, parser->describeErrors(),
                                                       "Nothing was sent to the ECU."),
                     "Upload bootloader", wxOK | wxICON_ERROR | wxCENTRE, nullptr);
        showFailed();
        return;
    }
    m_firmwareData = std::move(image);
    if (!m_deviceController)
        return;
    m_state = STATE_UPLOADING;
    watchPort(true);
    const int bootFileType = static_cast<int>(m_deviceController->getFirmwareInfo()->getBootFileType());
    install(new FirmwareUploader(this, this, m_firmwareData.get(), bootFileType));
}

void FUWUploadFirmwarePage::verifyFirmware()
{
    m_statusText->SetLabel("Verifying firmware .");
    Layout();
    m_state = STATE_VERIFYING;
    // The uploader posts its last event from inside the driver's worker: the verifier may
    // only replace it once the worker has let go of it.
    m_handOver->whenIdle([this] {
        if (m_state == STATE_VERIFYING)
            install(new FirmwareVerifier(this, this, m_firmwareData.get()));
    });
}

void FUWUploadFirmwarePage::install(CommunicationControllerClient* client)
{
    m_installedClient = client;
    m_deviceController->setCommunicationClient(client);
    m_deviceController->startCommunication();
}

void FUWUploadFirmwarePage::OnFirmwareUploaderEvent(FirmwareUploadEvent& event)
{
    AddPendingEvent(event);
}

void FUWUploadFirmwarePage::OnFirmwareVerifyEvent(FirmwareVerifyEvent& event)
{
    Logger::logMessage(0, "void FUWUploadFirmwarePage::OnFirmwareVerifyEvent()");
    AddPendingEvent(event);
}

void FUWUploadFirmwarePage::OnTimeout()
{
    Logger::logMessage(0, "void FUWUploadFirmwarePage::OnTimeout()");
    CommunicationEvent event(CommunicationEvent::TIMEOUT);
    AddPendingEvent(event);
}

void FUWUploadFirmwarePage::OnFirmwareUploadEvent(FirmwareUploadEvent& event)
{
    if (m_state != STATE_UPLOADING)
        return;
    m_pageIndexText->SetLabel(wxString::Format("Page index: %d / %d", event.getPageIndex(), event.getPageCount()));
    if (event.GetId() == FirmwareUploader::EVENT_ALL_WRITTEN)
        verifyFirmware();
}

void FUWUploadFirmwarePage::OnFirmwareVerifyEvt(FirmwareVerifyEvent& event)
{
    Logger::logMessage(0, "void FUWUploadFirmwarePage::OnFirmwareVerifyEvt()");
    if (m_state != STATE_VERIFYING)
        return;
    m_pageIndexText->SetLabel(wxString::Format("Page index: %d / %d", event.getPageIndex(), event.getPageCount()));
    const bool ended =
        event.GetId() == FirmwareVerifier::EVENT_DONE || event.GetId() == FirmwareVerifier::EVENT_TOO_MANY_DIFFERENCES;
    if (!ended)
        return;
    // Pages passed over are no verified upload.
    if (event.GetId() == FirmwareVerifier::EVENT_DONE && event.getDifferences() == 0)
    {
        showSucceeded();
        return;
    }
    wxString pages;
    for (unsigned page : event.getDifferingPages())
        pages += (pages.empty() ? "" : ", ") + wxString::Format("%u", page);
    showFailed();
    m_pageIndexText->SetLabel("Pages that differ from the file: " + pages);
    Layout();
}

void FUWUploadFirmwarePage::OnCommunicationEvent(CommunicationEvent&)
{
    Logger::logMessage(0, "void FUWUploadFirmwarePage::OnCommunicationEvent()");
    // The outcome is final: a late report of a client that has ended changes nothing.
    if (m_state == STATE_SUCCEEDED || m_state == STATE_FAILED)
        return;
    showFailed();
}

void FUWUploadFirmwarePage::OnPortFailure(CommunicationEvent& event)
{
    event.Skip();
    if (m_state == STATE_UPLOADING || m_state == STATE_VERIFYING)
    {
        m_portFailed = true;
        CommunicationEvent failure(event.GetId());
        AddPendingEvent(failure);
    }
}

void FUWUploadFirmwarePage::watchPort(bool watch)
{
    if (watch == m_watchingPort || !m_deviceController)
        return;
    if (watch)
        m_deviceController->Bind(wxEVT_COMMUNICATION, &FUWUploadFirmwarePage::OnPortFailure, this);
    else
        m_deviceController->Unbind(wxEVT_COMMUNICATION, &FUWUploadFirmwarePage::OnPortFailure, this);
    m_watchingPort = watch;
}

void FUWUploadFirmwarePage::showSucceeded()
{
    m_state = STATE_SUCCEEDED;
    watchPort(false);
    // The verifier reported from inside the worker; it is done once the worker has gone. The
    // upload is over then: the ECU is live again while the page waits for Finish.
    m_handOver->whenIdle([this] {
        m_installedClient = nullptr;
        if (auto* wizard = dynamic_cast<FirmwareUpgradeWizard*>(GetParent()))
            wizard->restartDeviceAfterUpload();
    });
    m_statusText->SetLabel("Upload firmware succeeded.");
    WizardHelper::setBold(m_statusText);
    m_statusIcon->Show();
    m_progressBar->stopTimer();
    m_progressBar->Hide();
    m_hintText->SetLabel("Click Finish");
    m_hintText->Show();
    m_pageIndexText->Hide();
    WizardHelper::enableButton(this, wxID_FORWARD, true);
    if (auto* wizard = dynamic_cast<FirmwareUpgradeWizard*>(GetParent()))
        wizard->setFirmwareUploaded(true);
    Layout();
}

void FUWUploadFirmwarePage::showFailed()
{
    m_state = STATE_FAILED;
    watchPort(false);
    // A client cut off from its port never finishes: its exchange ends here. Either way a
    // verifier still waiting to be installed is dropped.
    if (m_portFailed)
        letGoOfClient(true);
    m_handOver->whenIdle([this] { m_installedClient = nullptr; });
    m_progressBar->stopTimer();
    m_progressBar->Hide();
    m_statusText->SetLabel("Upload firmware failed.");
    WizardHelper::setBold(m_statusText);
    m_statusIcon->SetBitmap(m_errorBitmap);
    m_statusIcon->Show();
    m_hintText->SetLabel("Click Finish");
    m_hintText->Show();
    WizardHelper::enableButton(this, wxID_FORWARD, true);
    Layout();
}

