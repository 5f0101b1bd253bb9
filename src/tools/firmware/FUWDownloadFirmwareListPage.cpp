#include "tools/firmware/FUWDownloadFirmwareListPage.h"

#include "toolkit/bitmapcanvas/bcProgressBar.h"
#include "foundation/common/DirHelper.h"
#include "ecu/device/QuorDeviceController.h"
#include "foundation/events/GeneralEvent.h"
#include "tools/firmware/ManualLinkPanel.h"
#include "shell/gui/WizardHelper.h"
#include "foundation/platform/AddressText.h"
#include "foundation/platform/CheckedTextConv.h"
#include "foundation/web/FirmwareDescJSONLoader.h"
#include "foundation/web/FirmwareWebUpdater.h"
#include "foundation/web/FirmwaresAndPatchesDescs.h"
#include "foundation/web/WebUpdateRequest.h"

#include <wx/button.h>
#include <wx/convauto.h>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textfile.h>

const int FUWDownloadFirmwareListPage::ID_LIST_RESULT = wxNewId();

FUWDownloadFirmwareListPage::FUWDownloadFirmwareListPage(wxWizard* parent, QuorDeviceController* deviceController,
                                                         FirmwaresAndPatchesDescs* descs)
    : FUWDownloadPageBase(parent),
      m_webUpdater(new FirmwareWebUpdater(this, DirHelper::getDir(DirHelper::DIR_WEBCACHE, true))),
      m_deviceController(deviceController),
      m_descs(descs)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_titleText = WizardHelper::addPageTitle(this, sizer, "Downloading progress");

    auto* steps = new wxFlexGridSizer(3, 2, 6, 6);
    m_downloadIcon = new wxStaticBitmap(this, wxID_ANY, m_okBitmap);
    m_downloadIcon->Hide();
    m_downloadText = new wxStaticText(this, wxID_ANY, "Downloading available firmwares and patches");
    m_checkIcon = new wxStaticBitmap(this, wxID_ANY, m_okBitmap);
    m_checkIcon->Hide();
    m_checkText = new wxStaticText(this, wxID_ANY, "Checking available firmwares and patches");
    m_checkText->Hide();
    steps->Add(m_downloadIcon);
    steps->Add(m_downloadText);
    steps->Add(m_checkIcon);
    steps->Add(m_checkText);
    steps->AddStretchSpacer(1);

    m_linkPanel = new ManualLinkPanel(this, ID_COPY_BUTTON, ID_OPEN_BUTTON, 5, 1);
    steps->Add(m_linkPanel, 0, wxEXPAND | wxALL, 5);
    sizer->Add(steps, 0, wxEXPAND, 0);
    sizer->Add(10, 10, 0, 0);

    WizardHelper::addProgressFoot(this, sizer, m_progressBar, m_hintText);

    Bind(wxEVT_GENERAL, &FUWDownloadFirmwareListPage::OnListDownloaded, this, ID_LIST_RESULT);
    Bind(wxEVT_WIZARD_PAGE_SHOWN, &FUWDownloadFirmwareListPage::OnPageShown, this);
    Bind(wxEVT_WIZARD_CANCEL, &FUWDownloadFirmwareListPage::OnWizardCancel, this);
    Bind(wxEVT_BUTTON, &FUWDownloadFirmwareListPage::OnOpenButton, this, ID_OPEN_BUTTON);
    Bind(wxEVT_BUTTON, &FUWDownloadFirmwareListPage::OnCopyButton, this, ID_COPY_BUTTON);
}

FUWDownloadFirmwareListPage::~FUWDownloadFirmwareListPage()
{
    // Ends a running request and waits for it: nothing may reach a page that is gone.
    delete m_webUpdater;
}

void FUWDownloadFirmwareListPage::OnListDownloaded(GeneralEvent& event)
{
    if (event.getIntValue() == WEB_RESULT_OK)
        onListDownloadSucceeded(event.getText());
    else
        onListDownloadFailed(event.getIntValue());
}

void FUWDownloadFirmwareListPage::OnPageShown(wxWizardEvent&)
{
    WizardHelper::enableButton(this, wxID_BACKWARD, false);
    WizardHelper::enableButton(this, wxID_FORWARD, false);
    m_progressBar->startTimer();
    m_webUpdater->startRequest(wxVariantHash(), ID_LIST_RESULT, FirmwareWebUpdater::COMMAND_LIST);
}

void FUWDownloadFirmwareListPage::OnWizardCancel(wxWizardEvent&)
{
    if (m_deviceController)
        m_deviceController->restartDetection();
}

void FUWDownloadFirmwareListPage::onListDownloadSucceeded(const wxString& text)
{
    m_downloadText->SetLabel("Downloading list of available firmwares succeeded.");
    WizardHelper::setBold(m_downloadText);
    m_downloadIcon->SetBitmap(m_okBitmap);
    m_downloadIcon->Show();
    m_checkText->Show();
    loadList(text);
    stopProgress();
    WizardHelper::setBold(m_checkText);
    if (!m_descs->firmwares.empty())
    {
        m_checkText->SetLabel("Checking firmware list succeeded.");
        m_checkIcon->SetBitmap(m_okBitmap);
        m_checkIcon->Show();
        m_hintText->SetLabel("Click Next to continue");
        m_hintText->Show();
        WizardHelper::enableButton(this, wxID_FORWARD, true);
    }
    else
    {
        m_checkText->SetLabel("No firmware is available.");
        m_checkIcon->SetBitmap(m_errorBitmap);
        m_checkIcon->Show();
        m_hintText->SetLabel("Click Finish");
        m_hintText->Show();
        labelCancel("Finish");
    }
    Layout();
}

void FUWDownloadFirmwareListPage::onListDownloadFailed(int code)
{
    stopProgress();
    m_downloadText->SetLabel("Downloading list of available firmwares failed.");
    WizardHelper::setBold(m_downloadText);
    m_downloadIcon->SetBitmap(m_errorBitmap);
    m_downloadIcon->Show();
    m_linkPanel->showFailure(getResponseText(code), getManualLink());
    Layout();
}

void FUWDownloadFirmwareListPage::OnOpenButton(wxCommandEvent&)
{
    const wxString path = WizardHelper::askWebCacheFile(this);
    if (!path.empty())
        openListFile(path);
}

bool FUWDownloadFirmwareListPage::openListFile(const wxString& path)
{
    wxTextFile file;
    {
        wxLogNull quiet;
        if (!wxFileExists(path) || !file.Open(path, CheckedTextConv(CheckedTextConv::Mode::Auto)))
            return false;
    }
    m_linkPanel->Hide();
    // The list is one line of JSON; what follows it is not read.
    const wxString line = file.GetLineCount() > 0 ? file.GetFirstLine() : wxString();
    file.Close();
    loadList(line);
    WizardHelper::setBold(m_checkText);
    if (!m_descs->firmwares.empty())
    {
        m_checkText->SetLabel("Opening and Checking firmware list succeeded.");
        m_checkText->Show();
        m_checkIcon->SetBitmap(m_okBitmap);
        m_checkIcon->Show();
        m_hintText->SetLabel("Click Next to continue");
        m_hintText->Show();
        WizardHelper::enableButton(this, wxID_FORWARD, true);
        labelCancel("Cancel");
    }
    else
    {
        m_checkText->SetLabel("No firmware is available.");
        m_checkText->Show();
        m_checkIcon->SetBitmap(m_errorBitmap);
        m_checkIcon->Show();
        m_hintText->SetLabel("Click Finish");
        m_hintText->Show();
        labelCancel("Finish");
        m_linkPanel->Show();
    }
    Layout();
    return true;
}

wxString FUWDownloadFirmwareListPage::getManualLink() const
{
    return AddressText::withoutUserInfo(m_webUpdater->getRequestDesc().m_host) + "&file";
}

void FUWDownloadFirmwareListPage::loadList(const wxString& text)
{
    m_descs->clear();
    FirmwareDescJSONLoader::load(text, *m_descs);
}

void FUWDownloadFirmwareListPage::labelCancel(const wxString& label)
{
    if (wxWindow* button = WizardHelper::wizardButton(this, wxID_CANCEL))
    {
        button->SetLabel(label);
        button->Enable(true);
    }
}
