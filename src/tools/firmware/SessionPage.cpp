#include "tools/firmware/SessionPage.h"

#include "toolkit/bitmapcanvas/bcLinkInfo.h"
#include "toolkit/bitmapcanvas/bcLinkLabel.h"
#include "toolkit/bitmapcanvas/bcParentPanel.h"
#include "toolkit/bitmapcanvas/bcProgressBar.h"
#include "toolkit/bitmapcanvas/bcWrapper.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/FileDialogPath.h"
#include "foundation/common/Logger.h"
#include "foundation/common/QuorMessageHashHelper.h"
#include "ecu/device/ExchangeHandOver.h"
#include "ecu/device/QuorDeviceController.h"
#include "foundation/events/GeneralEvent.h"
#include "ecu/flashclients/BootLoaderUpgradeClient.h"
#include "shell/gui/WizardHelper.h"
#include "shell/gui/WizardProgressBar.h"
#include "foundation/platform/AddressText.h"
#include "foundation/platform/CheckedTextConv.h"
#include "foundation/web/BootloaderWebUpdater.h"
#include "foundation/web/FirmwarePackageUnpacker.h"
#include "foundation/web/WebUpdateRequest.h"

#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textfile.h>

// Allocated in this order once at start.
const int SessionPage::ID_TITLE_TEXT = wxNewId();
const int SessionPage::ID_STATUS_TEXT = wxNewId();
const int SessionPage::ID_SESSION_RESULT = wxNewId();
const int SessionPage::ID_OPEN_BUTTON = wxNewId();
const int SessionPage::ID_COPY_BUTTON = wxNewId();
const int SessionPage::ID_DOWNLOAD_RESULT = wxNewId();
const int SessionPage::ID_URL_TEXT = wxNewId();
const int SessionPage::ID_VERDICT_TEXT = wxNewId();
const int SessionPage::ID_NEXT_STEP_TEXT = wxNewId();
const int SessionPage::ID_HINT_TEXT = wxNewId();

namespace
{
const wxColour kSessionGreen(0, 128, 64);
const wxColour kSessionRed(192, 0, 0);
const wxColour kSessionDarkRed(128, 0, 0);

wxStaticText* sessionLabel(wxWindow* parent, int id, const wxString& text, int boldPoints = 0)
{
    auto* label = new wxStaticText(parent, id, wxString());
    label->SetLabelText(text);
    if (boldPoints > 0)
    {
        wxFont font = label->GetFont();
        font.SetWeight(wxFONTWEIGHT_BOLD);
        font.SetPointSize(boldPoints);
        label->SetFont(font);
    }
    return label;
}

wxString sessionValueText(GeneralEvent& event, const char* name)
{
    const wxVariantHash& values = event.getValues();
    const auto found = values.find(name);
    return found == values.end() ? wxString() : found->second.MakeString();
}

bool sessionLocked(GeneralEvent& event)
{
    const wxVariantHash& values = event.getValues();
    const auto found = values.find("locked");
    if (found == values.end() || found->second.IsNull())
        return false;
    wxVariant value = found->second;
    if (value.GetType() == "bool")
        return value.GetBool();
    long number = 0;
    return value.MakeString().ToLong(&number) && number != 0;
}
}

SessionPage::SessionPage(wxWizard* parent, QuorDeviceController* deviceController, wxString* bootloaderFile)
    : wxWizardPageSimple(parent),
      m_deviceController(deviceController),
      m_bootloaderFile(bootloaderFile),
      m_webUpdater(nullptr),
      m_handOver(new ExchangeHandOver(deviceController)),
      m_installedClient(nullptr),
      m_moreInfo(nullptr)
{
    m_sizer = new wxBoxSizer(wxVERTICAL);
    m_sizer->Add(sessionLabel(this, ID_TITLE_TEXT, "Generate Session...", 14), 0, wxEXPAND | wxALL, 3);
    m_sizer->Add(5, 5, 0, 0);
    m_progressBar = WizardProgressBar::add(this, m_sizer, 0);
    SetSizerAndFit(m_sizer);
    m_progressBar->startTimer();
    m_webUpdater = new BootloaderWebUpdater(this, DirHelper::getDir(DirHelper::DIR_WEBCACHE, true), ID_DOWNLOAD_RESULT);

    Bind(wxEVT_GENERAL, &SessionPage::OnGenerateSession, this, ID_SESSION_RESULT);
    Bind(wxEVT_GENERAL, &SessionPage::OnWebUpdater, this, ID_DOWNLOAD_RESULT);
    Bind(wxEVT_WIZARD_PAGE_SHOWN, &SessionPage::OnPageShown, this);
    Bind(wxEVT_WIZARD_CANCEL, &SessionPage::OnCancel, this);
    Bind(wxEVT_BUTTON, &SessionPage::OnOpenButton, this, ID_OPEN_BUTTON);
    Bind(wxEVT_BUTTON, &SessionPage::OnCopyButton, this, ID_COPY_BUTTON);
}

SessionPage::~SessionPage()
{
    // Ends a running download and waits for it: nothing may reach a page that is gone.
    delete m_webUpdater;
    m_handOver->releaseClient(m_installedClient);
    delete m_handOver;
}

wxString SessionPage::moreInfoAddress()
{
    return getUpdateServerBase() + "/k5update/bootloaderupgrade.html";
}

void SessionPage::OnPageShown(wxWizardEvent&)
{
    WizardHelper::enableButton(this, wxID_BACKWARD, false);
    WizardHelper::enableButton(this, wxID_FORWARD, false);
    // The check client may still be leaving the worker.
    m_handOver->whenIdle([this] {
        if (!m_deviceController)
            return;
        m_installedClient =
            new BootLoaderUpgradeClient(this, ID_SESSION_RESULT, BootLoaderUpgradeClient::MODE_SESSION, 1);
        m_deviceController->setCommunicationClient(m_installedClient);
        m_deviceController->startCommunication();
    });
}

void SessionPage::OnGenerateSession(GeneralEvent& event)
{
    if (event.getText() != SessionAnswer::kResultOkText)
    {
        setColour(ID_TITLE_TEXT, kSessionRed);
        setLabel(ID_TITLE_TEXT, "Generate Session: FAILED");
        return;
    }
    m_progressBar->stopTimer();
    m_session = sessionValueText(event, "session");
    const bool locked = sessionLocked(event);
    const wxString serial = sessionValueText(event, "serial");
    Logger::logMessage(0, "void SessionPage::OnGenerateSession(GeneralEvent&) in line:%d session: %s, locked: %d",
                       __LINE__, m_session, locked ? 1 : 0);
    setColour(ID_TITLE_TEXT, kSessionGreen);
    setLabel(ID_TITLE_TEXT, "Generate Session: OK");
    if (locked)
    {
        startDownload();
        return;
    }
    wxString password;
    const bool allowed = readUpgradePassword(serial, password);
    password.clear();
    if (!allowed)
    {
        showNotAllowed();
        return;
    }
    Logger::logMessage(0, "void SessionPage::OnGenerateSession(GeneralEvent&) in line:%d serial: %s", __LINE__,
                       serial);
    startDownload();
}

void SessionPage::showNotAllowed()
{
    const wxStringToStringHashMap noParameters;
    const QuorMessage message = QuorMessageHashHelper::GetQuorMsg("ecu_not_locked", &noParameters);
    auto* status = sessionLabel(this, ID_STATUS_TEXT, message.getContent(), 14);
    status->SetForegroundColour(kSessionRed);
    m_sizer->Insert(1, status, 0, wxEXPAND | wxALL, 3);
    m_sizer->Insert(2, sessionLabel(this, wxID_ANY, "ECU must be locked for bootloader upgrade. You need to do it manualy."),
                    0, wxEXPAND | wxALL, 3);
    auto* linkPanel = new bcParentPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
    auto* linkSizer = new wxBoxSizer(wxVERTICAL);
    m_moreInfo = new bcLinkLabel(linkPanel, bcLinkInfo(moreInfoAddress(), "More info...", "Open with default browser"));
    linkSizer->Add(new bcWrapper(m_moreInfo), 0, wxEXPAND, 0);
    linkPanel->SetSizer(linkSizer);
    m_sizer->Insert(3, linkPanel, 0, wxEXPAND | wxALL, 3);
    m_progressBar->Hide();
    m_progressBar->stopTimer();
    Layout();
    WizardHelper::enableButton(this, wxID_BACKWARD, false);
    WizardHelper::enableButton(this, wxID_FORWARD, false);
    if (wxWindow* cancel = GetParent() ? GetParent()->FindWindow(wxID_CANCEL) : nullptr)
    {
        cancel->Enable();
        cancel->SetLabel("Finish");
    }
}

void SessionPage::startDownload()
{
    m_sizer->Insert(1, sessionLabel(this, ID_STATUS_TEXT, "Downloading Bootloader ...", 14), 0, wxEXPAND | wxALL, 3);
    Layout();
    m_progressBar->startTimer();
    wxVariantHash params;
    params["sessionstr"] = wxVariant(m_session);
    m_webUpdater->startRequest(params);
}

void SessionPage::OnWebUpdater(GeneralEvent& event)
{
    const int code = event.getIntValue();
    Logger::logMessage(0, "void SessionPage::OnWebUpdater(GeneralEvent&) in line:%d %s %s", __LINE__,
                       AddressText::withoutUserInfo(m_webUpdater->getRequestDesc().m_host), getResponseText(code));
    m_progressBar->stopTimer();
    if (code == WEB_RESULT_OK)
    {
        // The server's image gets the same session test as an opened file.
        if (fileCarriesSession(event.getText(), m_session))
            showDownloaded(event.getText());
        else
            showUncheckedImage(event.getText());
    }
    else if (code == WEB_RESULT_BAD_RESPONSE)
    {
        showRefused(event.getText());
    }
    else
    {
        showManualOffer(code);
    }
}

void SessionPage::showDownloaded(const wxString& path)
{
    setColour(ID_STATUS_TEXT, kSessionGreen);
    setLabel(ID_STATUS_TEXT, "Download Bootloader: OK");
    m_sizer->AddStretchSpacer(1);
    m_sizer->Add(sessionLabel(this, wxID_ANY, "Next step will upload bootloader.\nPlease don't turn off the ECU.", 12), 0,
                 wxEXPAND | wxALL, 3);
    m_sizer->AddStretchSpacer(1);
    m_sizer->Add(sessionLabel(this, wxID_ANY, "Click Next to continue"), 0, wxEXPAND | wxALL, 3);
    Layout();
    *m_bootloaderFile = path;
    WizardHelper::enableButton(this, wxID_FORWARD, true);
    Logger::logMessage(0, "void SessionPage::OnWebUpdater(GeneralEvent&) in line:%d %s", __LINE__, path);
}

void SessionPage::showUncheckedImage(const wxString& path)
{
    Logger::logMessage(0, "void SessionPage::OnWebUpdater(GeneralEvent&) in line:%d not for this session: %s",
                       __LINE__, path);
    setColour(ID_STATUS_TEXT, kSessionDarkRed);
    setLabel(ID_STATUS_TEXT, "Download Bootloader: Failed");
    auto* verdict = sessionLabel(
        this, ID_VERDICT_TEXT, "You have an invalid bootloader.\nPlease select the right one or start the process again",
        12);
    verdict->SetForegroundColour(kSessionRed);
    m_sizer->Add(verdict, 0, wxEXPAND | wxALL, 3);
    m_sizer->AddStretchSpacer(1);
    m_sizer->Add(sessionLabel(this, ID_HINT_TEXT, "Click Cancel to quit"), 0, wxEXPAND | wxALL, 3);
    Layout();
}

void SessionPage::showRefused(const wxString& text)
{
    setColour(ID_STATUS_TEXT, kSessionDarkRed);
    setLabel(ID_STATUS_TEXT, "Download Bootloader: Failed");
    m_sizer->Add(sessionLabel(this, wxID_ANY, refusalMessage(text)), 0, wxEXPAND | wxALL, 3);
    m_sizer->AddStretchSpacer(1);
    m_sizer->Add(sessionLabel(this, ID_HINT_TEXT, "Click Cancel to quit"), 0, wxEXPAND | wxALL, 3);
    Layout();
}

void SessionPage::showManualOffer(int code)
{
    setColour(ID_STATUS_TEXT, kSessionDarkRed);
    setLabel(ID_STATUS_TEXT, "Download Bootloader: Failed");
    m_sizer->Add(sessionLabel(this, wxID_ANY, getResponseText(code)), 0, wxEXPAND | wxALL, 3);
    m_sizer->Add(sessionLabel(this, wxID_ANY, "You can download the new bootloader manually with this link."), 0,
                 wxEXPAND | wxALL, 3);
    const wxString link = AddressText::withoutUserInfo(m_webUpdater->getRequestDesc().m_host);
    m_sizer->Add(sessionLabel(this, ID_URL_TEXT, link), 0, wxEXPAND | wxALL, 3);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxButton(this, ID_COPY_BUTTON, "Copy URL to clipboard"), 0, wxALL, 3);
    row->Add(new wxButton(this, ID_OPEN_BUTTON, "Open"), 0, wxALL, 3);
    m_sizer->Add(row, 0, wxALL, 3);
    m_sizer->AddStretchSpacer(1);
    m_sizer->Add(sessionLabel(this, ID_VERDICT_TEXT, wxString(), 12), 0, wxEXPAND | wxALL, 3);
    m_sizer->Add(sessionLabel(this, ID_NEXT_STEP_TEXT, wxString(), 12), 0, wxEXPAND | wxALL, 3);
    m_sizer->AddStretchSpacer(1);
    m_sizer->Add(sessionLabel(this, ID_HINT_TEXT, wxString()), 0, wxEXPAND | wxALL, 3);
    Layout();
    Logger::logMessage(0, "void SessionPage::OnWebUpdater(GeneralEvent&) in line:%d %s evt.GetLong(): %d", __LINE__,
                       getResponseText(code), code);
}

void SessionPage::OnOpenButton(wxCommandEvent&)
{
    wxFileDialog dialog(this, wxFileSelectorPromptStr, DirHelper::getDir(DirHelper::DIR_PROGRAM), wxString(),
                        "Bootloader files (*.shex)|*.shex", wxFD_OPEN);
    const wxString path = FileDialogPath::ask(dialog);
    if (!path.empty())
        openBootloaderFile(path);
}

void SessionPage::openBootloaderFile(const wxString& path)
{
    if (fileCarriesSession(path, m_session))
    {
        *m_bootloaderFile = path;
        Logger::logMessage(0, "void SessionPage::OnOpenButton(wxCommandEvent&) in line:%d %s", __LINE__, path);
        WizardHelper::enableButton(this, wxID_FORWARD, true);
        setColour(ID_VERDICT_TEXT, kSessionGreen);
        setLabel(ID_VERDICT_TEXT, "You have a valid bootloader.");
        setLabel(ID_NEXT_STEP_TEXT, "Next step will upload bootloader.\nPlease don't turn off the ECU.");
        setLabel(ID_HINT_TEXT, "Click Next to continue");
    }
    else
    {
        setColour(ID_VERDICT_TEXT, kSessionRed);
        setLabel(ID_VERDICT_TEXT, "You have an invalid bootloader.\nPlease select the right one or start the process again");
        setLabel(ID_NEXT_STEP_TEXT, wxString());
        setLabel(ID_HINT_TEXT, wxString());
    }
    Layout();
}

void SessionPage::OnCopyButton(wxCommandEvent&)
{
    auto* url = wxDynamicCast(FindWindow(ID_URL_TEXT), wxStaticText);
    const wxString text = url ? url->GetLabelText() : wxString();
    if (!wxTheClipboard->Open())
        return;
    wxTheClipboard->SetData(new wxTextDataObject(text));
    wxTheClipboard->Close();
}

void SessionPage::OnCancel(wxWizardEvent&)
{
    m_handOver->cancel();
    m_handOver->stopClient(m_installedClient);
    m_installedClient = nullptr;
    if (m_deviceController)
        m_deviceController->restartDetection();
}

bool SessionPage::readUpgradePassword(const wxString& serial, wxString& value) const
{
    return readUpgradePasswordFile(DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "password_upgrade.txt", serial,
                                   value);
}

bool SessionPage::readUpgradePasswordFile(const wxString& path, const wxString& serial, wxString& value)
{
    wxLogNull quiet;
    wxTextFile file;
    if (!wxFileExists(path) || !file.Open(path, CheckedTextConv(CheckedTextConv::Mode::Auto)))
        return false;
    wxArrayString lines;
    for (size_t i = 0; i < file.GetLineCount(); ++i)
        lines.Add(file.GetLine(i));
    file.Close();
    const bool found = findUpgradePassword(lines, serial, value);
    for (wxString& line : lines)
        line.clear();
    return found;
}

bool SessionPage::findUpgradePassword(const wxArrayString& lines, const wxString& serial, wxString& value)
{
    // Without a serial every line with an empty key would match.
    if (serial.empty())
        return false;
    for (const wxString& line : lines)
    {
        if (line.StartsWith(";") || line.StartsWith("#"))
            continue;
        // The "=" signs that end the line add no field, however many stand there; an empty
        // field between two of them inside the line still counts.
        wxString fieldText = line;
        while (fieldText.EndsWith("="))
            fieldText.RemoveLast();
        const wxArrayString fields = wxSplit(fieldText, '=', '\0');
        if (fields.size() != 2)
            continue;
        wxString key = fields[0];
        key.Trim(true).Trim(false);
        if (key != serial)
            continue;
        value = fields[1];
        value.Trim(true).Trim(false);
        return true;
    }
    return false;
}

wxString SessionPage::refusalMessage(const wxString& text)
{
    const int lineBreak = text.Find('\n');
    return lineBreak == wxNOT_FOUND ? wxString() : text.Mid(static_cast<size_t>(lineBreak) + 1);
}

bool SessionPage::fileCarriesSession(const wxString& path, const wxString& session)
{
    return FirmwarePackageUnpacker::imageCarriesSession(path, session);
}

void SessionPage::setLabel(int id, const wxString& text)
{
    if (auto* label = wxDynamicCast(FindWindow(id), wxStaticText))
        label->SetLabelText(text);
}

void SessionPage::setColour(int id, const wxColour& colour)
{
    if (wxWindow* window = FindWindow(id))
        window->SetForegroundColour(colour);
}

