// The ECU's link, its connection notices and its name in the ECU database; one of the files implementing MainFrame.h.
#include "application/mainwindow/MainFrame.h"

#include "application/app/EcuLinkProcess.h"
#include "application/app/QuorTuneController.h"
#include "toolkit/bitmapcanvas/InfoWindow.h"
#include "foundation/common/DeviceKind.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "viewers/widgets/ToolbarCode.h"
#include "foundation/common/UserLog.h"
#include "foundation/config/DeviceFileName.h"
#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/FirmwareVersion.h"
#include "tools/configtransfer/DifferentConfigDialog.h"
#include "formats/description/MTConfigHelper.h"
#include "ecu/device/QuorDeviceController.h"
#include "ecu/ecuclients/RealtimeStatistics.h"
#include "tools/ecuconnect/BootModeDialog.h"
#include "ecu/eculink/CommunicationEvent.h"
#include "ecu/eculink/ECUInfo.h"
#include "ecu/eculink/InputEvent.h"
#include "ecu/eculink/QuorDeviceControllerEvent.h"
#include "ecu/eculink/SerialConfig.h"
#include "ecu/eculink/VORUPacket.h"
#include "ecu/eculink/Voru.h"
#include "foundation/events/ECUCommEvent.h"
#include "shell/gui/ConfigValidatorBase.h"
#include "shell/gui/WorkingDirDb.h"
#include "application/mainwindow/EcuConfigText.h"
#include "application/mainwindow/MainFrameCommands.h"
#include "ecudata/staticdata/CutLinkReport.h"
#include "ecudata/staticdata/STDataMgrFacade.h"
#include "ecudata/staticdata/STDataModelBase.h"
#include "shell/toolbars/FrameLayoutHandler.h"
#include "shell/toolbars/TbTbSerialMode.h"

#include <wx/app.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/regex.h>
#include <wx/scopeguard.h>
#include <wx/textdlg.h>
#include <wx/wxsqlite3.h>

void MainFrame::OnDeviceEvent(QuorDeviceControllerEvent& event)
{
    // The copy handed to the tool bars comes back along the window's handler chain.
    if (m_frameLayoutHandler && event.GetEventObject() == m_frameLayoutHandler)
    {
        event.Skip();
        return;
    }
    switch (event.GetId())
    {
    case QuorDeviceControllerEvent::QDC_EVENT_DEVICE_FOUND: OnDeviceFound(event); break;
    case QuorDeviceControllerEvent::QDC_EVENT_DEVICE_NOT_FOUND:
    case QuorDeviceControllerEvent::QDC_EVENT_CANNOT_OPEN_PORT: OnDeviceNotFound(event); break;
    case QuorDeviceControllerEvent::QDC_EVENT_DEVICE_PROTECTED: OnDeviceProtected(event); break;
    case QuorDeviceControllerEvent::QDC_EVENT_DEVICE_CONNECTED: OnDeviceConnected(event); break;
    case QuorDeviceControllerEvent::QDC_EVENT_DEVICE_DISCONNECTED: OnDeviceDisconnected(event); break;
    case QuorDeviceControllerEvent::QDC_EVENT_DEVICE_RECONNECTED: OnDeviceReconnected(event); break;
    case QuorDeviceControllerEvent::QDC_EVENT_CANNOT_CONNECT: OnDeviceCannotConnect(event); break;
    case QuorDeviceControllerEvent::QDC_EVENT_STOPPED: OnDeviceStopped(event); break;
    case QuorDeviceControllerEvent::QDC_EVENT_RESUMED: OnDeviceResumed(event); break;
    case QuorDeviceControllerEvent::QDC_EVENT_FIRMWARE_NOT_DESCRIBED: OnFirmwareNotDescribed(event); break;
    case QuorDeviceControllerEvent::QDC_EVENT_PAGE_SIZE_MISMATCH: OnPageSizeMismatch(event); break;
    // A new start (another port, new settings): nothing of the last link is live any more.
    case QuorDeviceControllerEvent::QDC_EVENT_STARTED: withdrawLiveValues(); break;
    default: break;
    }
    event.Skip();
}
namespace
{
void showInformation(const wxString& text)
{
    InfoWindow::showInfo(nullptr, "Information", text, INFO_WINDOW_INFORMATION_NOTICE, 1000, 1);
}
}

void MainFrame::postToToolBars(const wxEvent& event)
{
    if (!m_frameLayoutHandler)
        return;
    wxEvent* copy = event.Clone();
    copy->SetEventObject(m_frameLayoutHandler);
    m_frameLayoutHandler->QueueEvent(copy);
    if (event.GetEventType() != wxEVT_QUOR_DEVICE_CONTROLLER)
        return;
    // The link is up from a connection until the device is lost or stopped; the other
    // notices (a device found in its boot loader, a locked one) leave it as it was.
    switch (event.GetId())
    {
    case QuorDeviceControllerEvent::QDC_EVENT_DEVICE_CONNECTED:
    case QuorDeviceControllerEvent::QDC_EVENT_DEVICE_RECONNECTED:
    case QuorDeviceControllerEvent::QDC_EVENT_RESUMED: reportEcuLink(true); break;
    case QuorDeviceControllerEvent::QDC_EVENT_DEVICE_DISCONNECTED:
    case QuorDeviceControllerEvent::QDC_EVENT_DEVICE_NOT_FOUND:
    case QuorDeviceControllerEvent::QDC_EVENT_CANNOT_OPEN_PORT:
    case QuorDeviceControllerEvent::QDC_EVENT_STOPPED: reportEcuLink(false); break;
    default: break;
    }
}

void MainFrame::OnCommunicationEvent(CommunicationEvent& event)
{
    event.Skip();
    // The copy handed to the tool bars comes back along the window's handler chain.
    if (m_frameLayoutHandler && event.GetEventObject() == m_frameLayoutHandler)
        return;
    postToToolBars(event);
    OnCommunicationError(event);
}

void MainFrame::handOverLinkTools()
{
    if (!m_frameLayoutHandler)
        return;
    m_frameLayoutHandler->SendObject(kLinkMenuCode, m_linkMenu.get(), wxEmptyString);
    m_frameLayoutHandler->SendObject(kLinkProcessCode, m_linkProcess.get(), wxEmptyString);
    // New tools start as online; they are told the link as it is.
    reportEcuLink(m_ecuLinked);
}

void MainFrame::reportEcuLink(bool linked)
{
    m_ecuLinked = linked;
    if (m_linkProcess)
        m_linkProcess->setLinked(linked);
    // The button's tooltip says what a click does; its picture follows the event.
    if (m_frameLayoutHandler)
        m_frameLayoutHandler->SendObject(kLinkHelpTextCode, nullptr, linked ? "Set offline" : "Set online");
    if (m_quorTuneController)
        m_quorTuneController->QueueEvent(new ECUCommEvent(0, linked ? 1 : 0));
}

void MainFrame::OnLinkMenu(wxCommandEvent& event)
{
    if (!m_linkProcess)
        return;
    if (event.GetId() == m_onlineItemId && !m_ecuLinked)
        m_linkProcess->start(TbTbSerialMode::kProcessPriority);
    else if (event.GetId() == m_offlineItemId)
        m_linkProcess->stop();
    // The marks show the link, not the choice: they move when the link does.
    m_linkMenu->Check(m_onlineItemId, m_ecuLinked);
    m_linkMenu->Check(m_offlineItemId, !m_ecuLinked);
}

wxString MainFrame::lastEcuLabel() const
{
    try
    {
        // A label makes no store: the first ECU does.
        return WorkingDirDb::getLastECUIfStored();
    }
    catch (const wxSQLite3Exception& e)
    {
        // An ECU database that cannot be opened costs the label, never the notice.
        Logger::logMessage(0, "%s in line:%d the ECU database cannot be read: %s", __PRETTY_FUNCTION__, __LINE__,
                           e.GetMessage());
        return wxString();
    }
}

bool MainFrame::isValidEcuName(const wxString& name)
{
    static const wxRegEx allowed("^[[:alnum:]_.-]+$", wxRE_EXTENDED);
    if (!allowed.Matches(name))
        return false;
    // "." and ".." would name folders outside the ECU's own.
    return name.find_first_not_of('.') != wxString::npos;
}

wxString MainFrame::ecuNameRefusal(const wxString& name)
{
    if (name.empty() || isValidEcuName(name))
        return wxString();
    static const wxRegEx allowedCharacter("^[[:alnum:]_.-]$", wxRE_EXTENDED);
    wxString refused;
    bool space = false;
    for (const wxUniChar character : name)
    {
        const wxString one(character);
        if (allowedCharacter.Matches(one))
            continue;
        if (character == ' ')
            space = true;
        else if (refused.find(one) == wxString::npos)
            refused += one;
    }
    wxString what;
    if (space)
        what = "a space";
    if (!refused.empty())
        what += (what.empty() ? wxString() : wxString(" and ")) + "\"" + refused + "\"";
    const wxString reason = what.empty() ? "is made of dots only, which names no folder"
                                         : "holds " + what + ", which an ECU name cannot hold";
    return "The name \"" + name + "\" " + reason + ".\nPlease use only letters, numbers, -, . or _ characters!";
}

void MainFrame::updateEcuWorkingDir(const QuorDeviceControllerEvent& event)
{
    try
    {
        recordEcu(event);
    }
    catch (const wxSQLite3Exception& e)
    {
        // The connection goes on without the ECU's name; the user is told why.
        m_bEcuNamePrompted = false;
        const wxString text = "The ECU database cannot be used: " + e.GetMessage();
        Logger::logMessage(0, "%s in line:%d %s", __PRETTY_FUNCTION__, __LINE__, text);
        UserLog::log(UserLog::KIND_ERROR, text);
    }
    updateInfoItems();
}

void MainFrame::recordEcu(const QuorDeviceControllerEvent& event)
{
    const int type = event.getDeviceType();
    const int serial = event.getFirmwareInfo().getSerialNumberValue();
    const wxString prefix = type == 1 ? wxString() : ECUInfo::deviceTypeToString(type);
    const wxString key = WorkingDirDb::makeECUKey(serial, prefix);
    if (!WorkingDirDb::getECUName(key).empty())
    {
        WorkingDirDb::touchECU(key);
        return;
    }
    // Connections that arrive while the user names this one are not acted on.
    m_bEcuNamePrompted = true;
    wxString name;
    for (;;)
    {
        // A refused name comes back as typed, to be mended rather than typed anew.
        wxTextEntryDialog dialog(this,
                                 "Please add a name to this serial number.\nIf you leave it blank, it will be 'unknown'",
                                 "ECU name", name);
        if (dialog.ShowModal() != wxID_OK)
        {
            name.clear();
            break;
        }
        name = dialog.GetValue().Strip(wxString::both);
        const wxString refusal = ecuNameRefusal(name);
        if (refusal.empty())
            break;
        wxMessageBox(refusal, "Error", wxOK | wxICON_ERROR, this);
    }
    m_bEcuNamePrompted = false;
    if (name.empty())
        name = "unknown";
    WorkingDirDb::addECU(key, name);
    WorkingDirDb::touchECU(key);
}

bool MainFrame::usedEcuBefore()
{
    try
    {
        return WorkingDirDb::checkedForUsedECU();
    }
    catch (const wxSQLite3Exception& e)
    {
        Logger::logMessage(0, "%s in line:%d the ECU database cannot be read: %s", __PRETTY_FUNCTION__, __LINE__,
                           e.GetMessage());
        return false;
    }
}

bool MainFrame::saveConfigLocally(bool report)
{
    const auto fail = [report](const wxString& notice, const wxString& logLine) {
        if (report)
            InfoWindow::showInfo(nullptr, "Error", notice, INFO_WINDOW_ERROR_NOTICE, 3000, 1);
        Logger::logMessage(0, "%s", logLine);
        return false;
    };
    if (!m_quorTuneController)
        return fail("Firmware version is not available!", "Can't save config: firmware version is not available!");
    const FirmwareInfo& info = m_quorTuneController->getFirmwareInfo();
    const EcuConfigText config(info, m_stDataMgr ? m_stDataMgr->getEcuModel() : nullptr);
    if (const char* missing = config.missing())
    {
        const wxString notice(missing);
        return fail(notice, "Can't save config: " + notice.Left(1).Lower() + notice.Mid(1));
    }
    const wxString version = info.getVersionString();
    const wxString name = DeviceFileName::checked("config_" + version + ".quorcfg");
    if (name.empty())
        return fail("Detected firmware version can not name a file!",
                    "Can't save config: the firmware version can not name a file!");
    const wxString folder = DirHelper::getEcuSaveDir(true);
    DirHelper::makePath(folder);
    const wxString path = DirHelper::makeDatedFileName(name, folder, true, true);
    if (!config.saveTo(path))
    {
        // Written through a temporary file: nothing half written is left behind.
        if (report)
            InfoWindow::showInfo(nullptr, "Error", "Can't save config!", INFO_WINDOW_ERROR_NOTICE, 3000, 1);
        Logger::logMessage(0, "%s in line:%d Can't save config: %s", __PRETTY_FUNCTION__, __LINE__, path);
        return false;
    }
    m_lastSavedConfig = path;
    showInformation("Config file has been saved\n" + path);
    Logger::logMessage(0, "%s", "Config has been saved as " + path);
    return true;
}

namespace
{
// Changes made for one ECU are never burned into another one; they wait unsent, and the user
// hears which ECU they were made for.
void warnOfChangesForAnotherEcu(const FirmwareInfo& peer, const wxString& imageSerial, const wxString& imageVersion)
{
    const wxString text = "The reconnected ECU (SerialNumber: " + peer.getSerialNumber() + ", firmware: " +
                          peer.getVersionString() + ") is not the one the changes were made for (SerialNumber: " +
                          imageSerial + ", firmware: " + imageVersion + ").\nThe changes have not been written to the ECU.";
    Logger::logMessage(0, "%s in line:%d %s", __PRETTY_FUNCTION__, __LINE__, text);
    UserLog::log(UserLog::KIND_WARNING, text);
    InfoWindow::showInfo(nullptr, "Warning", text, INFO_WINDOW_WARNING_NOTICE, 10000, 1);
}

bool isAnotherEcu(const FirmwareInfo& peer, const wxString& imageSerial, const wxString& imageVersion)
{
    return peer.getSerialNumber() != imageSerial || peer.getVersionString() != imageVersion;
}
}

void MainFrame::OnDeviceConnected(QuorDeviceControllerEvent& event)
{
    if (m_bEcuNamePrompted)
        return;
    // Another unit taken as a new device while changes made for the last one wait: they stay
    // the last one's.
    const bool changesForAnother = m_stDataMgr && m_stDataMgr->hasPendingChanges() && !m_imageSerial.empty() &&
                                   isAnotherEcu(event.getFirmwareInfo(), m_imageSerial, m_imageVersion);
    if (changesForAnother)
        warnOfChangesForAnotherEcu(event.getFirmwareInfo(), m_imageSerial, m_imageVersion);
    else
    {
        m_imageSerial = event.getFirmwareInfo().getSerialNumber();
        m_imageVersion = event.getFirmwareInfo().getVersionString();
    }
    const wxString text = "ECU (" + ECUInfo::deviceTypeToString(event.getDeviceType()) +
                          ") has been connected on port: " + event.getSerialConfig().getPortName();
    UserLog::log(UserLog::KIND_INFO, text);
    showInformation(text);
    if (wxMenuBar* bar = GetMenuBar())
        if (bar->FindItem(MF_PASSWORD_PROTECTION))
            bar->Enable(MF_PASSWORD_PROTECTION, event.getDeviceType() == kDeviceK5);
    updateEcuWorkingDir(event);
    RebuildGUI();
    postToToolBars(event);
    setStatusField(kStatusFirmware, wxString());
    setStatusField(kStatusText, " Online: " + lastEcuLabel());
    setStatusField(kStatusConfig, wxString());
    if (m_quorTuneController && m_quorTuneController->getDevice())
        m_quorTuneController->getDevice()->refreshMegatuneClient();
    if (event.getDeviceType() == kDeviceK5 && m_bValidateOnConnect)
        showValidationSummary();
}

void MainFrame::OnDeviceResumed(QuorDeviceControllerEvent& event)
{
    // The image is read from the resumed device anew.
    m_imageSerial = event.getFirmwareInfo().getSerialNumber();
    m_imageVersion = event.getFirmwareInfo().getVersionString();
    showInformation("Device Resumed!");
    RebuildGUI();
    setStatusField(kStatusFirmware, wxString());
    setStatusField(kStatusText, " Online: " + lastEcuLabel());
    setStatusField(kStatusConfig, wxString());
    postToToolBars(event);
    updateToolMenus();
}

void MainFrame::OnDeviceDisconnected(QuorDeviceControllerEvent& event)
{
    m_bValidateOnConnect = true;
    // The firmware upload that waited for a download does not follow any more.
    m_bSaveDeviceConfigPending = false;
    // A device whose connection never completed was not disconnected: detection goes on.
    if (event.wasConnected())
    {
        UserLog::log(UserLog::KIND_WARNING, "Device Disconnected!");
        InfoWindow::showInfo(nullptr, "Warning", "Device Disconnected!", INFO_WINDOW_WARNING_NOTICE, 1000, 1);
    }
    showLineErrorNotice();
    postToToolBars(event);
    setStatusField(kStatusText, " Offline: " + lastEcuLabel());
    setStatusField(kStatusRate, "N/A");
    withdrawLiveValues();
    if (m_frameLayoutHandler)
        m_frameLayoutHandler->showFlagsWithoutValue();
    updateToolMenus();
}

void MainFrame::OnDeviceReconnected(QuorDeviceControllerEvent& event)
{
    // The loss greyed the ECU's commands: whatever the question below gets for an answer
    // (Cancel and the close box too), they follow the link that is back.
    wxON_BLOCK_EXIT_THIS0(MainFrame::updateToolMenus);
    showInformation("Device Reconnected!");
    postToToolBars(event);
    setStatusField(kStatusText, " Online: " + lastEcuLabel());
    // The ECU's pages are in: what a cut write or burn left is told, and settled, before the
    // question of what to write.
    if (m_stDataMgr && m_stDataMgr->getCutLinkReport())
        m_stDataMgr->getCutLinkReport()->refreshed();
    if (!m_stDataMgr || !m_stDataMgr->hasUserChanges())
        return;
    const FirmwareInfo peer = event.getFirmwareInfo();
    if (isAnotherEcu(peer, m_imageSerial, m_imageVersion))
    {
        warnOfChangesForAnotherEcu(peer, m_imageSerial, m_imageVersion);
        return;
    }
    DifferentConfigDialog dialog(this, wxID_ANY, "Config");
    if (dialog.ShowModal() != wxID_OK)
        return;
    if (dialog.getSelection() == DifferentConfigDialog::WRITE_CHANGES)
    {
        m_stDataMgr->requestWriteAll();
        m_stDataMgr->burn();
    }
    else
    {
        // The ECU's pages win: the mirror goes into the working model, every mark is dropped.
        m_stDataMgr->revertAll();
    }
    m_stDataMgr->postRefresh();
}

void MainFrame::showLineErrorNotice()
{
    QuorDeviceController* device = m_quorTuneController ? m_quorTuneController->getDevice() : nullptr;
    if (m_lineNoticeShown || device == nullptr)
        return;
    const RealtimeStatistics& counts = *device->getRealtimeStatistics();
    // Counted since the last stop; a device controller built anew counts from 0.
    const auto since = [](unsigned now, unsigned mark) { return now >= mark ? now - mark : now; };
    const unsigned frames = since(counts.getCrcErrors(), m_crcErrorsAtStop);
    const unsigned pages = since(counts.getPageErrors(), m_pageErrorsAtStop);
    if (frames == 0 && pages == 0)
        return;
    m_lineNoticeShown = true;
    const wxString text = wxString::Format("Line errors on the link to the ECU on %s!\n"
                                           "%u real-time frames failed their CRC check and %u page answers failed "
                                           "their CRC check or came incomplete.\n"
                                           "The program connects again by itself while the ECU answers.\n"
                                           "Please check the cable and its connectors.",
                                           device->describePort(), frames, pages);
    UserLog::log(UserLog::KIND_ERROR, text);
    InfoWindow::showInfo(nullptr, "Warning", text, INFO_WINDOW_WARNING | INFO_WINDOW_SLIDE | INFO_WINDOW_FADE, 10000,
                         1);
}

void MainFrame::OnDeviceStopped(QuorDeviceControllerEvent& event)
{
    m_bValidateOnConnect = true;
    if (QuorDeviceController* device = m_quorTuneController ? m_quorTuneController->getDevice() : nullptr)
    {
        m_lineNoticeShown = false;
        m_crcErrorsAtStop = device->getRealtimeStatistics()->getCrcErrors();
        m_pageErrorsAtStop = device->getRealtimeStatistics()->getPageErrors();
    }
    // A window that needs the ports says so: the link comes back when it closes.
    const wxString holder = m_quorTuneController ? m_quorTuneController->getPauseHolder() : wxString();
    setStatusField(kStatusText, holder.empty() ? wxString(" Offline: ") : " Paused: " + holder);
    setStatusField(kStatusRate, "N/A");
    withdrawLiveValues();
    if (m_frameLayoutHandler)
        m_frameLayoutHandler->showFlagsWithoutValue();
    postToToolBars(event);
    updateToolMenus();
}

void MainFrame::OnDeviceNotFound(QuorDeviceControllerEvent& event)
{
    UserLog::log(UserLog::KIND_WARNING, "ECU has not been detected on port: " + event.getSerialConfig().getPortName());
    postToToolBars(event);
}

void MainFrame::OnDeviceProtected(QuorDeviceControllerEvent& event)
{
    const wxString text = "ECU is password protected! ( SerialNumber: " +
                          wxString::Format("%06d", event.getFirmwareInfo().getSerialNumberValue()) + " )\n\n" +
                          "Add the serial number and its password to password.txt.";
    UserLog::log(UserLog::KIND_ERROR, text);
    InfoWindow::showInfo(nullptr, "Error", text, INFO_WINDOW_ERROR_NOTICE, 5000, 1);
    postToToolBars(event);
}

void MainFrame::OnDeviceCannotConnect(QuorDeviceControllerEvent&)
{
    wxString text = wxString("Device cannot connect!\n") + "If firmware is too old, firmware upgrade might help.\n" +
                    "( On orbel try Tools/Firmware/Orbel emergency revival )";
    // The link gives up only after the device was found and then left a request unanswered
    // past the time-out: the user is told so, and where to set a longer one.
    if (QuorDeviceController* device = m_quorTuneController ? m_quorTuneController->getDevice() : nullptr)
        text += wxString::Format("\n\nThe ECU on %s was found but did not answer within the time-out of %d ms, so "
                                 "the link has stopped.\nA longer Timeout in Preferences > ECU Communication may help.",
                                 device->describePort(), device->getMegatuneConfig().timeout);
    UserLog::log(UserLog::KIND_ERROR, text);
    InfoWindow::showInfo(nullptr, "Error", text, INFO_WINDOW_ERROR_NOTICE, 5000, 1);
}

void MainFrame::OnFirmwareNotDescribed(QuorDeviceControllerEvent& event)
{
    reportDeviceUnread(event, [&event](const wxString& port) {
        const FirmwareInfo& firmware = event.getFirmwareInfo();
        const FirmwareVersion version = firmware.getVersion();
        const wxString number = wxString::Format("%d.%d.%d", version.m_major, version.m_minor, version.m_build);
        const wxString description = MTConfigHelper::findDescription(firmware);
        wxString text = "The ECU (" + ECUInfo::deviceTypeToString(event.getDeviceType()) + ") on " + port +
                        " runs firmware " + number + " (\"" + firmware.getSignature().Strip() +
                        "\", serial number " + firmware.getSerialNumber() + "), ";
        if (description.empty())
            text += "and no description of that firmware is installed,";
        else
            text += "and its description " + description + " cannot be read,";
        text += " so nothing of its configuration or live data is read.\n"
                "Get the firmware package with Tools > Firmware > Firmware web tool: download firmware " +
                number + " and install it.\n"
                         "The program keeps checking the ECU and connects as soon as it answers with a firmware "
                         "it has a description of.";
        return text;
    });
}

void MainFrame::OnPageSizeMismatch(QuorDeviceControllerEvent& event)
{
    reportDeviceUnread(event, [&event](const wxString& port) {
        return wxString::Format("Page %d of the ECU on %s came whole (its CRC is right) with %d bytes where %d "
                                "are expected.\n",
                                event.getPageNumber(), port, event.getReceivedSize(), event.getExpectedSize()) +
               "The page does not fit the description of firmware " + event.getFirmwareInfo().getVersionString() +
               " that the ECU reports, so nothing of its configuration is read.\n"
               "The program keeps asking and connects as soon as the page fits. If it goes on, check that the ECU "
               "runs the firmware it reports, and whatever sits on the line between it and the program.";
    });
}

void MainFrame::reportDeviceUnread(QuorDeviceControllerEvent& event,
                                   const std::function<wxString(const wxString& port)>& describe)
{
    // The port as the link names it (a TCP address, say); the event's serial name without a device.
    QuorDeviceController* device = m_quorTuneController ? m_quorTuneController->getDevice() : nullptr;
    const wxString text = describe(device ? device->describePort() : event.getSerialConfig().getPortName());
    UserLog::log(UserLog::KIND_ERROR, text);
    // Long enough to read the whole of what to do.
    InfoWindow::showInfo(nullptr, "Error", text, INFO_WINDOW_ERROR_NOTICE, 15000, 1);
    postToToolBars(event);
}

void MainFrame::OnCommunicationError(CommunicationEvent& event)
{
    event.Skip();
    if (event.GetId() != CommunicationEvent::CANNOT_OPEN_PORT)
        return;
    // A firmware upload waiting for the configuration's download does not follow.
    m_bSaveDeviceConfigPending = false;
    // The device controller hands this on once for each start, not for every retry; the
    // Log tab holds the longer explanation.
    QuorDeviceController* device = m_quorTuneController ? m_quorTuneController->getDevice() : nullptr;
    const wxString port = device ? device->describePort() : wxString();
    InfoWindow::showInfo(nullptr, "Warning",
                         "Cannot Open Port!\nThe port " + port +
                             " cannot be opened.\nThe program keeps trying and connects as soon as it can.\n"
                             "Check the cable and the port in the connection settings.",
                         INFO_WINDOW_WARNING_NOTICE, 5000, 1);
    // A link that a window had borrowed was reported gone by nobody before this.
    m_bValidateOnConnect = true;
    showEcuLinkGone();
}

void MainFrame::OnDeviceFound(QuorDeviceControllerEvent& event)
{
    // No question over a window that is going.
    if (event.getDeviceMode() != ECUInfo::Boot || IsBeingDeleted() || wxTheApp->IsScheduledForDestruction(this))
        return;
    postToToolBars(event);
    int answer = wxID_CANCEL;
    {
        BootModeDialog dialog(event.getFirmwareInfo(), this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxDEFAULT_DIALOG_STYLE, "dialogBox");
        answer = dialog.ShowModal();
    }
    if (answer == BootModeDialog::ID_STAY)
        updateToolMenus();
    else if (answer == BootModeDialog::ID_LEAVE && m_quorTuneController && m_quorTuneController->getDevice())
        m_quorTuneController->getDevice()->leaveBootMode();
}

void MainFrame::OnVORUInput(InputEvent& event)
{
    event.Skip();
    const VORUPacket& packet = event.getPacket();
    if (packet.getType() != Voru::REALTIME_RATE && packet.getType() != Voru::REALTIME_CRC_ERROR)
        return;
    // The ECU's client counts the frames of each second; a rate left over from the link is
    // no rate of a log or a configuration file.
    if (!m_quorTuneController || !m_quorTuneController->isEcuConnected() || m_quorTuneController->getOfflineState() != 0)
        return;
    // The session outlives a bad line's damaged frames; the user hears of the line all the same.
    if (packet.getType() == Voru::REALTIME_CRC_ERROR)
    {
        showLineErrorNotice();
        return;
    }
    if (packet.getLength() < 4)
        return;
    const uint8_t* bytes = packet.getPayload();
    const uint32_t rate = (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
                          (static_cast<uint32_t>(bytes[2]) << 8) | bytes[3];
    setStatusField(kStatusRate, wxString::Format("%u Hz", static_cast<unsigned>(rate)));
}

void MainFrame::showValidationNotice(int result)
{
    if (result == 2 || result == 3)
        InfoWindow::showInfo(nullptr, "Validation Error",
                             "There are too many validation errors.\nPress 'Validate config' button for further details.",
                             INFO_WINDOW_ERROR_NOTICE, 10000, 1);
    else if (result == 4 || result == 5)
        InfoWindow::showInfo(nullptr, "Validation Warning",
                             "There are too many validation warnings.\nPress 'Validate config' button for further details",
                             INFO_WINDOW_WARNING_NOTICE, 10000, 1);
}

void MainFrame::showValidationSummary()
{
    if (!m_quorTuneController || !m_stDataMgr)
        return;
    // Without a firmware identity there is no configuration to validate yet.
    if (m_quorTuneController->getFirmwareInfo().getVersionString().empty())
        return;
    showValidationNotice(ConfigValidatorBase::validate(&m_quorTuneController->getFirmwareInfo(),
                                                       m_stDataMgr->getWorkingModel(), nullptr, 1));
}
