/*
 * Turns device controller events into one of five lights and lets a click start or stop a process.
 * The constructor binds the handlers to the shared event source and adds the lights; each link
 * handler then ends in setState, which stores the state and shows it. The destructor unbinds from
 * the same source, so the source must outlive the icon.
 */
#include "shell/toolbars/DevicesIcon.h"

#include "foundation/common/ProcessBase.h"
#include "ecu/eculink/ECUInfo.h"
#include "ecu/eculink/QuorDeviceControllerEvent.h"

wxBEGIN_EVENT_TABLE(DevicesIcon, StateLightIconBase)
    EVT_LEFT_DOWN(DevicesIcon::OnLeftDown)
    EVT_LEFT_UP(DevicesIcon::OnLeftUp)
wxEND_EVENT_TABLE()

namespace
{
struct DeviceLight
{
    const char* file;
    const char* label;
};

// Indexed by DevicesIcon::State, so the order must follow the enum: entry 2 is BRANE, 3 is K5 and
// 4 is ORB.
const DeviceLight deviceLights[] = {
    {"state-red", "N/A"}, {"state-white", "N/A"}, {"state-green", "BRANE"}, {"state-green", "K5"},
    {"state-green", "ORB"}};

using DeviceHandler = void (DevicesIcon::*)(QuorDeviceControllerEvent&);

struct DeviceEventBinding
{
    int code;
    DeviceHandler handler;
};

// The code is given to Bind as the event id, so a handler runs just for the codes listed beside
// it. The same rows serve Unbind, which must get identical arguments to find the binding.
const DeviceEventBinding deviceEventBindings[] = {
    {QuorDeviceControllerEvent::QDC_EVENT_CANNOT_OPEN_PORT, &DevicesIcon::OnLinkOff},
    {QuorDeviceControllerEvent::QDC_EVENT_DEVICE_NOT_FOUND, &DevicesIcon::OnLinkLost},
    {QuorDeviceControllerEvent::QDC_EVENT_DEVICE_CONNECTED, &DevicesIcon::OnLinkUp},
    {QuorDeviceControllerEvent::QDC_EVENT_DEVICE_DISCONNECTED, &DevicesIcon::OnLinkLost},
    {QuorDeviceControllerEvent::QDC_EVENT_STOPPED, &DevicesIcon::OnLinkOff},
    {QuorDeviceControllerEvent::QDC_EVENT_RESUMED, &DevicesIcon::OnLinkUp}};
}

DevicesIcon::DevicesIcon(wxWindow* parent, wxWindowID id, const wxString& bitmapDir, wxPoint position,
                         wxEvtHandler* eventSource, ProcessBase* process)
    : StateLightIconBase(parent, id, bitmapDir, position), m_process(process), m_eventSource(eventSource)
{
    // Without a source no link events arrive, and the light changes only when it is set directly.
    if (m_eventSource)
        for (const auto& binding : deviceEventBindings)
            m_eventSource->Bind(wxEVT_QUOR_DEVICE_CONTROLLER, binding.handler, this, binding.code);
    for (int state = NA_RED; state <= ORB; ++state)
        addLight(state, deviceLights[state].file, deviceLights[state].label);
}

DevicesIcon::~DevicesIcon()
{
    if (m_eventSource)
        for (const auto& binding : deviceEventBindings)
            m_eventSource->Unbind(wxEVT_QUOR_DEVICE_CONTROLLER, binding.handler, this, binding.code);
}

void DevicesIcon::initBitmap()
{
    startIn(NA_RED);
}

void DevicesIcon::setState(int state)
{
    // Keeps m_state within the lights added in the constructor.
    if (state < NA_RED || state > ORB)
        return;
    m_state = state;
    showState();
}

void DevicesIcon::setDeviceKind(int kind)
{
    switch (kind)
    {
    case ECUInfo::DEVICE_K5:
        setState(K5);
        break;
    case ECUInfo::DEVICE_ORBEL:
        setState(ORB);
        break;
    case ECUInfo::DEVICE_BRANE:
        setState(BRANE);
        break;
    // A kind not listed above shows the same red as a lost device, even while the link is up.
    default:
        setState(NA_RED);
        break;
    }
}

// The handlers skip the event: the source is shared, and its other handlers must still run.
void DevicesIcon::OnLinkOff(QuorDeviceControllerEvent& event)
{
    setState(NA_WHITE);
    event.Skip();
}

void DevicesIcon::OnLinkLost(QuorDeviceControllerEvent& event)
{
    setState(NA_RED);
    event.Skip();
}

void DevicesIcon::OnLinkUp(QuorDeviceControllerEvent& event)
{
    setDeviceKind(event.getFirmwareInfo().getDevice());
    event.Skip();
}

void DevicesIcon::OnLeftDown(wxMouseEvent&)
{
    showState(true);
}

void DevicesIcon::OnLeftUp(wxMouseEvent&)
{
    showState(false);
    if (!m_process)
        return;
    // Asked at the moment of release, so the click also reverses a start or stop that was made
    // elsewhere.
    if (m_process->isRunning())
        m_process->stop();
    else
        m_process->start(50);
}
