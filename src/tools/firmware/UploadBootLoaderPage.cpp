#include "tools/firmware/UploadBootLoaderPage.h"

#include "toolkit/bitmapcanvas/bcProgressBar.h"
#include "foundation/common/Logger.h"
#include "foundation/config/FirmwareInfo.h"
#include "ecu/device/ExchangeHandOver.h"
#include "ecu/device/QuorDeviceController.h"
#include "foundation/events/FirmwareUploadEvent.h"
#include "foundation/events/GeneralEvent.h"
#include "formats/filereaders/FirmwareData.h"
#include "formats/filereaders/IHexParser.h"
#include "tools/firmware/BootLoaderUpgradeWizard.h"
#include "tools/firmware/FirmwareDirector.h"
#include "ecu/flashclients/BootLoaderUpgradeClient.h"
#include "ecu/flashclients/FirmwareUploader.h"
#include "shell/gui/WizardHelper.h"
#include "shell/gui/WizardProgressBar.h"

#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

const int UploadBootLoaderPage::ID_STATUS_TEXT = wxNewId();
const int UploadBootLoaderPage::ID_ZERO_PAGE_RESULT = wxNewId();

namespace
{
const int ID_UPLOAD_FAILED = wxNewId();
}

UploadBootLoaderPage::UploadBootLoaderPage(wxWizard* parent, QuorDeviceController* deviceController,
                                           wxString* bootloaderFile)
    : wxWizardPageSimple(parent),
      m_deviceController(deviceController),
      m_bootloaderFile(bootloaderFile),
      m_handOver(new ExchangeHandOver(deviceController)),
      m_installedClient(nullptr),
      m_state(STATE_BUILT)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_statusText = WizardHelper::addStatusTitle(this, sizer, ID_STATUS_TEXT, "Uploading bootloader...");
    m_progressBar = WizardProgressBar::add(this, sizer, 0);
    // A write cut off halfway may leave the ECU without a working boot loader.
    sizer->Add(new wxStaticText(this, wxID_ANY, "Please don't turn off the ECU."), 0, wxEXPAND | wxALL, 3);
    m_hintText = new wxStaticText(this, wxID_ANY, wxString());
    m_hintText->Hide();
    sizer->Add(m_hintText, 0, wxEXPAND | wxALL, 3);
    SetSizerAndFit(sizer);
    m_progressBar->startTimer();

    Bind(wxEVT_GENERAL, &UploadBootLoaderPage::OnUploadZeroPage, this, ID_ZERO_PAGE_RESULT);
    Bind(wxEVT_GENERAL, &UploadBootLoaderPage::OnUploadFailed, this, ID_UPLOAD_FAILED);
    Bind(wxEVT_FIRMWARE_UPLOAD, &UploadBootLoaderPage::OnFirmwareUploadEvent, this);
    Bind(wxEVT_WIZARD_PAGE_SHOWN, &UploadBootLoaderPage::OnPageShown, this);
    Bind(wxEVT_WIZARD_FINISHED, &UploadBootLoaderPage::OnWizardFinished, this);
}

UploadBootLoaderPage::~UploadBootLoaderPage()
{
    // The uploader reads the image and reports to this page: a client of ours still
    // installed stops before either goes.
    m_handOver->releaseClient(m_installedClient);
    delete m_handOver;
}

void UploadBootLoaderPage::prepareImage(FirmwareData& image)
{
    image.setAscending(false);
    image.setPageRange(kFirstPage, kLastPage);
    image.setErasePreamble(false);
}

void UploadBootLoaderPage::OnPageShown(wxWizardEvent&)
{
    WizardHelper::enableButton(this, wxID_BACKWARD, false);
    WizardHelper::enableButton(this, wxID_FORWARD, false);
    // The image is read and checked before the ECU hears anything of the upgrade: an image
    // refused after the zero-page step would leave the boot loader half done.
    if (!loadImage())
    {
        showFailed();
        return;
    }
    m_state = STATE_ZERO_PAGE;
    m_handOver->whenIdle([this] {
        if (m_deviceController)
            install(new BootLoaderUpgradeClient(this, ID_ZERO_PAGE_RESULT, BootLoaderUpgradeClient::MODE_ZERO_PAGE, 1));
    });
}

bool UploadBootLoaderPage::loadImage()
{
    const int deviceType = m_deviceController ? m_deviceController->getDeviceType() : 1;
    IHexParser parser(deviceType);
    int result = 0;
    {
        wxLogNull quiet;
        result = parser.parseFile(*m_bootloaderFile, true);
    }
    // The image is ours whatever the parse gave.
    std::unique_ptr<FirmwareData> image(parser.getFirmwareData());
    if (result != 0)
    {
        Logger::logMessage(0, "bool UploadBootLoaderPage::loadImage() in line:%d Error: hex File does not exist!",
                           __LINE__);
        wxMessageBox("File not found!\n" + *m_bootloaderFile, "Upload bootloader", wxOK | wxCENTRE | wxICON_ERROR,
                     this);
        return false;
    }
    if (parser.isDamaged())
    {
        Logger::logMessage(0, "bool UploadBootLoaderPage::loadImage() in line:%d damaged at %s", __LINE__,
                           parser.describeErrors());
        wxMessageBox(FirmwareDirector::damagedFileText("boot loader file", *m_bootloaderFile, parser.describeErrors(),
                                                       "Nothing was sent to the ECU."),
                     "Upload bootloader", wxOK | wxCENTRE | wxICON_ERROR, this);
        return false;
    }
    if (!image || image->getPageCount() == 0)
    {
        // Nothing to write: the uploader would fail on its first step anyway.
        Logger::logMessage(0, "bool UploadBootLoaderPage::loadImage() in line:%d no pages", __LINE__);
        return false;
    }
    prepareImage(*image);
    const int unreachable = image->firstPageBeyondBootReach();
    if (unreachable >= 0)
    {
        const wxString text = wxString::Format("Page %d of the boot loader image lies beyond the addresses the boot "
                                               "loader's page command can reach.\nThe image was not written; nothing "
                                               "was sent to the ECU.\n",
                                               unreachable) +
                              *m_bootloaderFile;
        Logger::logMessage(0, "bool UploadBootLoaderPage::loadImage() in line:%d %s", __LINE__, text);
        wxMessageBox(text, "Upload bootloader", wxOK | wxCENTRE | wxICON_ERROR, this);
        return false;
    }
    m_firmwareData = std::move(image);
    return true;
}

void UploadBootLoaderPage::install(CommunicationControllerClient* client)
{
    m_installedClient = client;
    m_deviceController->setCommunicationClient(client);
    m_deviceController->startCommunication();
}

void UploadBootLoaderPage::OnUploadZeroPage(GeneralEvent& event)
{
    if (m_state != STATE_ZERO_PAGE)
        return;
    if (event.getText() != SessionAnswer::kResultOkText)
    {
        Logger::logMessage(0, "void UploadBootLoaderPage::OnUploadZeroPage(GeneralEvent&) in line:%d %s", __LINE__,
                           event.getText());
        showFailed();
        return;
    }
    Logger::logMessage(0, "void UploadBootLoaderPage::OnUploadZeroPage(GeneralEvent&) in line:%d ", __LINE__);
    Logger::logMessage(0, "void UploadBootLoaderPage::OnUploadZeroPage(GeneralEvent&) in line:%d %s", __LINE__,
                       *m_bootloaderFile);
    m_state = STATE_UPLOADING;
    // The zero-page client has reported from inside the worker.
    m_handOver->whenIdle([this] {
        if (!m_deviceController || m_state != STATE_UPLOADING)
            return;
        const int bootFileType = static_cast<int>(m_deviceController->getFirmwareInfo()->getBootFileType());
        install(new FirmwareUploader(this, this, m_firmwareData.get(), bootFileType));
    });
}

void UploadBootLoaderPage::OnFirmwareUploaderEvent(FirmwareUploadEvent& event)
{
    Logger::logMessage(0, "virtual void UploadBootLoaderPage::OnFirmwareUploaderEvent(FirmwareUploadEvent&) in line:%d ",
                       __LINE__);
    AddPendingEvent(event);
}

void UploadBootLoaderPage::OnTimeout()
{
    Logger::logMessage(0, "virtual void UploadBootLoaderPage::OnTimeout() in line:%d ", __LINE__);
    GeneralEvent failed(ID_UPLOAD_FAILED);
    AddPendingEvent(failed);
}

void UploadBootLoaderPage::OnUploadFailed(GeneralEvent&)
{
    if (m_state == STATE_UPLOADING)
        showFailed();
}

void UploadBootLoaderPage::OnFirmwareUploadEvent(FirmwareUploadEvent& event)
{
    Logger::logMessage(0, "void UploadBootLoaderPage::OnFirmwareUploadEvent(FirmwareUploadEvent&) in line:%d %s",
                       __LINE__,
                       wxString::Format("Page index: %d / %d, event: %d", event.getPageIndex(), event.getPageCount(),
                                        static_cast<int>(event.GetEventType())));
    if (m_state != STATE_UPLOADING || event.GetId() != FirmwareUploader::EVENT_ALL_WRITTEN)
        return;
    m_state = STATE_DONE;
    m_handOver->whenIdle([this] { m_installedClient = nullptr; });
    m_progressBar->stopTimer();
    m_statusText->SetForegroundColour(wxColour(0, 128, 64));
    m_statusText->SetLabel("Uploading bootloader - OK");
    GetSizer()->Add(210, 210, 0, 0);
    GetSizer()->Add(new wxStaticText(this, wxID_ANY, "Click Finish..."), 0, wxEXPAND | wxALL, 3);
    GetSizer()->Fit(this);
    Layout();
    WizardHelper::enableButton(this, wxID_FORWARD, true);
    if (auto* wizard = wxDynamicCast(GetParent(), BootLoaderUpgradeWizard))
        wizard->setRestartDevice(true);
}

void UploadBootLoaderPage::showFailed()
{
    m_state = STATE_FAILED;
    m_progressBar->stopTimer();
    m_statusText->SetForegroundColour(wxColour(192, 0, 0));
    m_statusText->SetLabel("Uploading bootloader - FAILED");
    m_hintText->SetLabel("Click Cancel to quit");
    m_hintText->Show();
    Layout();
    WizardHelper::enableButton(this, wxID_CANCEL, true);
}

void UploadBootLoaderPage::OnWizardFinished(wxWizardEvent& event)
{
    Logger::logMessage(0, "void UploadBootLoaderPage::OnWizardFinished(wxWizardEvent&) in line:%d ", __LINE__);
    event.Skip();
}

