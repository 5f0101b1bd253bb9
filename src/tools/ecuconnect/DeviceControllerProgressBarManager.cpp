/*
 * Turns device controller and communication events into a single progress window that is opened,
 * relabelled or closed as a connection proceeds. The handlers choose the text, and openOrRelabel,
 * relabel and closeProgressDialog act on m_dialog, which is null while no window is shown. Pulsing
 * a window can run further events, so a handler may be entered while another is still inside
 * pulse. For that reason m_pulseDepth counts the nested pulses, and a window closed during one
 * waits in m_closed until the outermost returns.
 */
#include "tools/ecuconnect/DeviceControllerProgressBarManager.h"

#include "toolkit/bitmapcanvas/bcProgressDialog.h"
#include "toolkit/bitmapcanvas/bcThemeTables.h"
#include "foundation/common/Logger.h"
#include "ecu/eculink/CommunicationEvent.h"
#include "ecu/eculink/ECUInfo.h"
#include "ecu/eculink/QuorDeviceControllerEvent.h"

#include <wx/app.h>
#include <wx/msgdlg.h>

DeviceControllerProgressBarManager::DeviceControllerProgressBarManager(wxWindow* mainFrame) : m_mainFrame(mainFrame)
{
    Bind(wxEVT_QUOR_DEVICE_CONTROLLER, &DeviceControllerProgressBarManager::onDeviceControllerEvent, this);
    Bind(wxEVT_COMMUNICATION, &DeviceControllerProgressBarManager::onCommunicationEvent, this);
}

DeviceControllerProgressBarManager::~DeviceControllerProgressBarManager()
{
    Unbind(wxEVT_QUOR_DEVICE_CONTROLLER, &DeviceControllerProgressBarManager::onDeviceControllerEvent, this);
    Unbind(wxEVT_COMMUNICATION, &DeviceControllerProgressBarManager::onCommunicationEvent, this);
    // Windows still waiting here are no longer in m_dialog, so this is their last chance to be
    // released.
    for (bcProgressDialog* dialog : m_closed)
        dialog->Destroy();
}

bool DeviceControllerProgressBarManager::mainFrameGoing() const
{
    // Without a main frame the answer is false, so windows may still be opened.
    return m_mainFrame && (m_mainFrame->IsBeingDeleted() || (wxTheApp && wxTheApp->IsScheduledForDestruction(m_mainFrame)));
}

void DeviceControllerProgressBarManager::openProgressDialog(const wxString& title, const wxString& text, bool hold)
{
    // m_dialog then stays null, which is why callers test it again before using it.
    if (mainFrameGoing())
        return;
    // The program sets the theme up at start; a window made without it would draw with no
    // colours at all.
    const auto theme = bcThemeTables().find(bcCurrentThemeId());
    if (theme == bcThemeTables().end() || theme->second.count(BC_THEME_FACE_COLOUR) == 0)
        setDefaultTheme(-1);
    m_dialog = new bcProgressDialog(title, text, 5, m_mainFrame, wxPD_APP_MODAL | wxPD_AUTO_HIDE, 200);
    // Let go before the first pulse runs events, or a close pressed meanwhile is lost.
    if (!hold)
        m_dialog->ReenableOtherWindows();
    m_dialog->SetSize(300, 150);
    m_dialog->SetFocus();
    m_dialog->Centre(wxBOTH);
    Logger::logMessage(0, "%s", "DeviceControllerProgressBarManager shows: " + text);
    // The text was set by the constructor and logged above, so an empty string avoids a second log
    // entry. Events run here may already have closed the window, so m_dialog can be null
    // afterwards.
    pulse(m_dialog, wxString());
}

void DeviceControllerProgressBarManager::closeProgressDialog()
{
    if (!m_dialog)
        return;
    bcProgressDialog* dialog = m_dialog;
    // Cleared first, so that any code reached from here on sees no open window and cannot close it
    // twice.
    m_dialog = nullptr;
    // The other windows are enabled before this one hides, so that one of them can become active.
    dialog->ReenableOtherWindows();
    dialog->Hide();
    if (m_pulseDepth > 0)
        m_closed.push_back(dialog);
    else
        dialog->Destroy();
}

void DeviceControllerProgressBarManager::pulse(bcProgressDialog* dialog, const wxString& text)
{
    if (mainFrameGoing())
        return;
    if (!text.empty())
        Logger::logMessage(0, "%s", "DeviceControllerProgressBarManager shows: " + text);
    // Suppose a page event arrives during a pulse and pulses too, giving depth 2, and a disconnect
    // then closes the window. It goes to m_closed; the inner call drops to depth 1 and returns,
    // and the outer one reaches 0 and destroys it. Destroying it earlier would pull the window
    // from under a Pulse call still running.
    ++m_pulseDepth;
    dialog->Pulse(text);
    if (--m_pulseDepth > 0)
        return;
    for (bcProgressDialog* closed : m_closed)
        closed->Destroy();
    m_closed.clear();
}

void DeviceControllerProgressBarManager::relabel(const wxString& text)
{
    if (m_dialog)
        pulse(m_dialog, text);
}

void DeviceControllerProgressBarManager::openOrRelabel(const wxString& text, bool hold)
{
    if (m_dialog)
    {
        // Released before the relabelling, whose pulse may run the user's clicks on other windows.
        if (!hold)
            m_dialog->ReenableOtherWindows();
        relabel(text);
    }
    else
    {
        openProgressDialog(kTitle, text, hold);
    }
}

void DeviceControllerProgressBarManager::onDeviceControllerEvent(QuorDeviceControllerEvent& event)
{
    Logger::logMessage(0, "%s", "void DeviceControllerProgressBarManager::onDeviceControllerEvent() " + event.getTypeName());
    ++m_deviceEvents;
    using Code = QuorDeviceControllerEvent::Code;
    const int code = event.GetId();
    if (code == Code::QDC_EVENT_FIRMWARE_NOT_DESCRIBED)
    {
        // Starts a quiet phase: the window closes, and a password check that follows does not open
        // a new one. The five progress codes listed below keep the phase going.
        m_awaitingDescribedFirmware = true;
        closeProgressDialog();
        return;
    }
    // Whatever ends that detection (a connection, a loss, a new start) ends the quiet too.
    if (code != Code::QDC_EVENT_DEVICE_CHECKING_PASSWORD && code != Code::QDC_EVENT_DEVICE_FIRMWAREINFO_FETCHING &&
        code != Code::QDC_EVENT_DEVICE_PARSING_CONFIG_FILES && code != Code::QDC_EVENT_DEVICE_FIRMWAREDATA_SYNCING &&
        code != Code::QDC_EVENT_DEVICE_PAGE_SYNCED)
        m_awaitingDescribedFirmware = false;
    switch (code)
    {
    case Code::QDC_EVENT_DEVICE_FOUND:
        // Opened or relabelled even for a device in boot mode, then closed again at once for that
        // case.
        openOrRelabel("Device Found...");
        // The boot mode question comes next; no window may stand over it.
        if (event.getDeviceMode() == ECUInfo::Boot)
            closeProgressDialog();
        break;
    case Code::QDC_EVENT_DEVICE_CHECKING_PASSWORD:
        // During the quiet phase no window is opened, and relabel without one does nothing, so the
        // later progress steps stay unseen too.
        if (!m_dialog && !m_awaitingDescribedFirmware)
            openProgressDialog(kTitle, "Searching Device...");
        relabel("Checking password protection...");
        break;
    case Code::QDC_EVENT_DEVICE_FIRMWAREINFO_FETCHING: relabel("Fetching firmware information..."); break;
    case Code::QDC_EVENT_DEVICE_PARSING_CONFIG_FILES: relabel("Parsing config files..."); break;
    case Code::QDC_EVENT_DEVICE_FIRMWAREDATA_SYNCING:
        // Starts the count at zero before any page is in: with 12 pages it reads "Syncing pages: 0
        // / 12".
        relabel(wxString::Format("Syncing pages: %d / %d", 0, event.getPageCount()));
        break;
    case Code::QDC_EVENT_DEVICE_PAGE_SYNCED:
        relabel(wxString::Format("Syncing pages: %d / %d", event.getPageIndex(), event.getPageCount()));
        break;
    case Code::QDC_EVENT_STARTED:
        // Returns instead of breaking out, because the code after the switch would disable the
        // other windows again.
        openOrRelabel("Searching Device on " + event.getSerialConfig().getPortName(), false);
        return;
    case Code::QDC_EVENT_START_RESUMING:
        if (!m_dialog)
            openProgressDialog(kTitle, "Resuming...");
        break;
    case Code::QDC_EVENT_LEAVING_BOOT_MODE: openOrRelabel("Leaving Boot mode..."); break;
    case Code::QDC_EVENT_CANNOT_LEAVE_BOOT_MODE:
        // Closed before the message box, so that the progress window neither covers it nor keeps
        // other windows disabled.
        closeProgressDialog();
        wxMessageBox("Cannot leave Boot mode!", "Warning", wxOK | wxICON_WARNING | wxCENTRE);
        break;
    case Code::QDC_EVENT_DEVICE_NOT_FOUND:
    case Code::QDC_EVENT_DEVICE_PROTECTED:
    case Code::QDC_EVENT_DEVICE_CONNECTED:
    case Code::QDC_EVENT_DEVICE_DISCONNECTED:
    case Code::QDC_EVENT_DEVICE_RECONNECTED:
    case Code::QDC_EVENT_CANNOT_CONNECT:
    case Code::QDC_EVENT_RESUMED: closeProgressDialog(); break;
    // Other codes leave the window and its hold as they are, though they have already ended the
    // quiet phase above.
    default: return;
    }
    // A port that opens but never answers is searched without end: the search leaves the
    // program usable (its close button too); from a found device on the window holds it.
    if (m_dialog)
        m_dialog->DisableOtherWindows();
}

void DeviceControllerProgressBarManager::onCommunicationEvent(CommunicationEvent& event)
{
    Logger::logMessage(0, "void DeviceControllerProgressBarManager::onCommunicationEvent() event.GetId(): %d %s",
                       event.GetId(), event.getTypeName());
    switch (event.GetId())
    {
    // With the port gone no progress can follow, so the window is taken down whatever step it
    // showed.
    case CommunicationEvent::CANNOT_OPEN_PORT:
    case CommunicationEvent::PORT_CLOSED: closeProgressDialog(); break;
    case CommunicationEvent::REMOVE_USB:
        // A window already open keeps its title and only gets the new text; the error title
        // appears on a newly opened one.
        if (!m_dialog)
            openProgressDialog("Communication error!", "Please plug off USB-Serial converter!");
        relabel("Please plug off USB-Serial converter!");
        break;
    default: break;
    }
}
