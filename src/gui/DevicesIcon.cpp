#include "gui/DevicesIcon.h"

#include "comm/ECUInfo.h"
#include "comm/QuorDeviceControllerEvent.h"
#include "common/ProcessBase.h"
#include "drawing/wxBitmapLayer.h"
#include "gui/LayerHandler.h"

#include <wx/dcmemory.h>
#include <wx/log.h>

wxBEGIN_EVENT_TABLE(DevicesIcon, QuorToolIconBase)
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

const DeviceLight deviceLights[] = {
    {"state-red", "N/A"}, {"state-white", "N/A"}, {"state-green", "BRANE"}, {"state-green", "K5"},
    {"state-green", "ORB"}};

using DeviceHandler = void (DevicesIcon::*)(QuorDeviceControllerEvent&);

struct DeviceEventBinding
{
    int code;
    DeviceHandler handler;
};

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
    : QuorToolIconBase(parent, id, bitmapDir, position, "state-white.png", wxSize(100, 100), wxNO_BORDER),
      m_process(process), m_eventSource(eventSource)
{
    if (m_eventSource)
        for (const auto& binding : deviceEventBindings)
            m_eventSource->Bind(wxEVT_QUOR_DEVICE_CONTROLLER, binding.handler, this, binding.code);
    wxLogNull quiet;
    for (int state = NA_RED; state <= ORB; ++state)
    {
        const wxString base = bitmapDir + deviceLights[state].file;
        m_bitmaps[state] = new wxBitmapLayer(0, base + ".png", deviceLights[state].label, wxBITMAP_TYPE_PNG);
        m_downBitmaps[state] = new wxBitmapLayer(0, base + "-down.png", deviceLights[state].label, wxBITMAP_TYPE_PNG);
    }
    wxMemoryDC dc;
    for (int state = NA_RED; state <= ORB; ++state)
    {
        drawLabel(dc, m_bitmaps[state], wxPoint(0, 0));
        drawLabel(dc, m_downBitmaps[state], wxPoint(1, 1));
    }
}

DevicesIcon::~DevicesIcon()
{
    if (m_eventSource)
        for (const auto& binding : deviceEventBindings)
            m_eventSource->Unbind(wxEVT_QUOR_DEVICE_CONTROLLER, binding.handler, this, binding.code);
    for (auto& entry : m_bitmaps)
        delete entry.second;
    for (auto& entry : m_downBitmaps)
        delete entry.second;
}

void DevicesIcon::initBitmap()
{
    setBitmap(m_bitmaps[NA_RED]);
    m_state = NA_RED;
}

wxBitmapLayer* DevicesIcon::getStateBitmap(int state, bool pressed) const
{
    const auto& bitmaps = pressed ? m_downBitmaps : m_bitmaps;
    const auto found = bitmaps.find(state);
    return found != bitmaps.end() ? found->second : nullptr;
}

void DevicesIcon::showState(bool pressed)
{
    if (wxBitmapLayer* bitmap = getStateBitmap(m_state, pressed))
        m_layerHandler->setLayer(bitmap);
    Refresh(false);
}

void DevicesIcon::setState(int state)
{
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
    if (m_process->isRunning())
        m_process->stop();
    else
        m_process->start(50);
}
