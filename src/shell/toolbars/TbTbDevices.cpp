/*
 * Mirrors the device controller's events in the button's picture and short help. Those events
 * arrive at this tool itself, each event code bound to a handler, and the handlers end in show or
 * showDeviceOf. The controller pointer, received through SendObject, serves only the clicks, so
 * the display follows events even while it is null.
 */
#include "shell/toolbars/TbTbDevices.h"

#include "foundation/common/Logger.h"
#include "viewers/widgets/ToolbarCode.h"
#include "ecu/device/QuorTuneControllerIF.h"
#include "ecu/eculink/ECUInfo.h"
#include "ecu/eculink/QuorDeviceControllerEvent.h"
#include "shell/gui/ECUConfigPanel.h"

#include <wx/toolbar.h>

wxIMPLEMENT_DYNAMIC_CLASS(TbTbDevices, QuorToolBarToolBase);

TbTbDevices::TbTbDevices(int toolId) : QuorToolBarToolBase(toolId)
{
    addStateFiles(STATE_K5, "tbDeviceK5_48.png");
    addStateFiles(STATE_BRANE, "tbDeviceBrane_48.png");
    addStateFiles(STATE_NONE, "tbDeviceNone_48.png");
    addStateFiles(STATE_ORBEL, "tbDeviceOrbel_48.png");
    addStateFiles(STATE_NOT_FOUND, "tbDeviceNoneRed_48.png");

    using E = QuorDeviceControllerEvent;
    // The event code is given as the id to Bind, so one event type is split over several handlers.
    // Found, connected, reconnected and protected share OnDeviceConnected, because each of them
    // shows the device type. A code without a binding here changes nothing.
    Bind(wxEVT_QUOR_DEVICE_CONTROLLER, &TbTbDevices::OnCannotOpenPort, this, E::QDC_EVENT_CANNOT_OPEN_PORT);
    Bind(wxEVT_QUOR_DEVICE_CONTROLLER, &TbTbDevices::OnDeviceConnected, this, E::QDC_EVENT_DEVICE_FOUND);
    Bind(wxEVT_QUOR_DEVICE_CONTROLLER, &TbTbDevices::OnDeviceNotFound, this, E::QDC_EVENT_DEVICE_NOT_FOUND);
    Bind(wxEVT_QUOR_DEVICE_CONTROLLER, &TbTbDevices::OnDeviceConnected, this, E::QDC_EVENT_DEVICE_CONNECTED);
    Bind(wxEVT_QUOR_DEVICE_CONTROLLER, &TbTbDevices::OnDeviceDisconnected, this, E::QDC_EVENT_DEVICE_DISCONNECTED);
    Bind(wxEVT_QUOR_DEVICE_CONTROLLER, &TbTbDevices::OnDeviceConnected, this, E::QDC_EVENT_DEVICE_RECONNECTED);
    Bind(wxEVT_QUOR_DEVICE_CONTROLLER, &TbTbDevices::OnStopped, this, E::QDC_EVENT_STOPPED);
    Bind(wxEVT_QUOR_DEVICE_CONTROLLER, &TbTbDevices::OnDeviceResumed, this, E::QDC_EVENT_RESUMED);
    Bind(wxEVT_QUOR_DEVICE_CONTROLLER, &TbTbDevices::OnDeviceConnected, this, E::QDC_EVENT_DEVICE_PROTECTED);
}

void TbTbDevices::initTool()
{
    loadStateBitmaps();
    setInitialBitmaps(getStateBitmap(STATE_NONE), nullptr);
    // Names the one object this tool needs; SendObject takes it under the same code.
    addNeed(kControllerCode);
    setShortHelp("Devices");
    setLongHelp("Devices");
}

bool TbTbDevices::SendObject(int code, wxObject* object, const wxString&)
{
    if (code != kControllerCode)
        return true;
    // An object of another type clears a controller held before, and left clicks then do nothing.
    m_QuorTuneController = dynamic_cast<QuorTuneControllerIF*>(object);
    if (m_QuorTuneController == nullptr)
        Logger::logMessage(0, locationLine(__PRETTY_FUNCTION__, __LINE__) + "QuorTuneControlles dynamic_cast failed");
    return true;
}

void TbTbDevices::OnTool(wxCommandEvent&)
{
    if (m_QuorTuneController == nullptr)
        return;
    // The running state is asked at each click instead of being kept here, so the click stays
    // right when the link was switched elsewhere.
    if (m_QuorTuneController->isDeviceRunning())
        m_QuorTuneController->disconnectDevice();
    else
        m_QuorTuneController->connectDevice();
}

void TbTbDevices::OnToolR(wxCommandEvent&)
{
    // Null when the tool isn't on a bar; the dialog then gets no parent.
    wxWindow* parent = getToolBar() ? getToolBar()->GetParent() : nullptr;
    ECUConfigPanel::showDialog(parent, m_QuorTuneController);
}

// Changes picture and help text together so the two can't disagree. The new text is set before
// applyHelp is called.
void TbTbDevices::show(int state, const wxString& shortHelp)
{
    setToolBitmap(getStateBitmap(state), true);
    setShortHelp(shortHelp);
    applyHelp();
}

// Picks picture and text by the event's device type. An unknown type keeps both as they were and
// is logged with the handler and line passed in, so the log points to the calling handler rather
// than to this shared method.
void TbTbDevices::showDeviceOf(const QuorDeviceControllerEvent& event, const char* handler, int line)
{
    switch (event.getDeviceType())
    {
    case ECUInfo::DEVICE_K5: show(STATE_K5, "Device: K5"); break;
    case ECUInfo::DEVICE_ORBEL: show(STATE_ORBEL, "Device: Orbel"); break;
    case ECUInfo::DEVICE_BRANE: show(STATE_BRANE, "Device: BRANE"); break;
    default:
        Logger::logMessage(0, locationLine(handler, line));
        applyHelp();
        break;
    }
}

// Shows the same as OnStopped: a port that can't be opened and a stopped link both count as the
// link being off.
void TbTbDevices::OnCannotOpenPort(QuorDeviceControllerEvent&)
{
    show(STATE_NONE, "ECU Disabled!");
}

void TbTbDevices::OnDeviceConnected(QuorDeviceControllerEvent& event)
{
    showDeviceOf(event, __PRETTY_FUNCTION__, __LINE__);
}

void TbTbDevices::OnDeviceNotFound(QuorDeviceControllerEvent&)
{
    show(STATE_NOT_FOUND, "Device: not found");
}

// A lost device gets the red "not found" picture, not the plain one of a link that is off.
void TbTbDevices::OnDeviceDisconnected(QuorDeviceControllerEvent&)
{
    show(STATE_NOT_FOUND, "Device: not found");
}

void TbTbDevices::OnStopped(QuorDeviceControllerEvent&)
{
    show(STATE_NONE, "ECU Disabled!");
}

// The resume event carries the device type, so the picture that OnStopped replaced comes back
// without asking the controller.
void TbTbDevices::OnDeviceResumed(QuorDeviceControllerEvent& event)
{
    showDeviceOf(event, __PRETTY_FUNCTION__, __LINE__);
}
