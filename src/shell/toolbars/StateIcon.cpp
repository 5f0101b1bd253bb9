/*
 * Turns numeric ECU or GPS states into one of four light colours. The label taken from the name
 * decides which events are hooked up and what a click switches. Each handler stores its event's
 * value, recomputes m_state from the stored pair of link and device states, and has the base show
 * it. The event is then skipped so that other handlers on the controller also get it.
 */
#include "shell/toolbars/StateIcon.h"

#include "foundation/common/Logger.h"
#include "ecu/device/QuorTuneControllerIF.h"
#include "ecu/eculink/ECUEvent.h"
#include "foundation/events/ECUCommEvent.h"
#include "foundation/events/GPSCommEvent.h"
#include "foundation/events/GPSEvent.h"
#include "shell/gui/EventRoute.h"

wxBEGIN_EVENT_TABLE(StateIcon, StateLightIconBase)
    EVT_LEFT_DOWN(StateIcon::OnLeftDown)
    EVT_LEFT_UP(StateIcon::OnLeftUp)
wxEND_EVENT_TABLE()

namespace
{
// Indexed by StateIcon::State, so the order must follow the enum: entry 2 is "state-yellow"
// because YELLOW is 2.
const char* const stateIconFiles[] = {"state-red", "state-green", "state-yellow", "state-white"};
}

StateIcon::StateIcon(wxWindow* parent, wxWindowID id, const wxString& bitmapDir, const wxString& name,
                     wxPoint position)
    : StateLightIconBase(parent, id, bitmapDir, position)
{
    // Keeps what follows the last dot: "bar.GPS" gives "GPS", and a name without a dot is kept
    // whole. The comparisons below are case-sensitive.
    m_label = name.AfterLast('.');
    Logger::logMessage(0, "StateIcon ctor name = " + m_label);
    for (int state = RED; state <= WHITE; ++state)
        addLight(state, stateIconFiles[state], m_label);
}

StateIcon::~StateIcon()
{
    disconnect();
}

void StateIcon::disconnect()
{
    if (!m_sourceHandler)
        return;
    // Both groups are unhooked whatever the label, though at most one was hooked.
    routeEcuEvents(false);
    routeGpsEvents(false);
    m_sourceHandler = nullptr;
}

void StateIcon::routeEcuEvents(bool on)
{
    routeEventFrom(*m_sourceHandler, on, wxEVT_ECU, &StateIcon::OnEcuEvent, this);
    routeEventFrom(*m_sourceHandler, on, wxEVT_ECU_COMM, &StateIcon::OnEcuCommEvent, this);
}

void StateIcon::routeGpsEvents(bool on)
{
    routeEventFrom(*m_sourceHandler, on, wxEVT_GPS, &StateIcon::OnGpsEvent, this);
    routeEventFrom(*m_sourceHandler, on, wxEVT_GPS_COMM, &StateIcon::OnGpsCommEvent, this);
}

void StateIcon::setEventSource(QuorTuneControllerIF* source)
{
    // A second source replaces the first rather than leaving handlers behind on it.
    disconnect();
    m_source = source;
    m_sourceHandler = dynamic_cast<wxEvtHandler*>(source);
    if (!m_sourceHandler)
        return;
    // A label outside these three follows no events, and clearing the handler tells disconnect
    // there is nothing to undo.
    if (m_label == "GPS")
        routeGpsEvents(true);
    else if (m_label == "ECU" || m_label == "AIM")
        routeEcuEvents(true);
    else
        m_sourceHandler = nullptr;
}

void StateIcon::initBitmap()
{
    startIn(RED);
}

void StateIcon::updateEcuState()
{
    // No communication outranks the device state. From the initial 0 the light turns white on an
    // ECU event, and only a non-zero communication state lets it turn green or red.
    if (m_ecuCommState == 0)
        m_state = WHITE;
    else
        m_state = (m_ecuState == kEcuConnected || m_ecuState == kEcuInAimMode) ? GREEN : RED;
    showState();
}

void StateIcon::updateGpsState()
{
    // Unlike its ECU counterpart, this communication state starts at 1, so a GPS event with state
    // 1 gives green even before any communication event. A state outside 0 to 3 keeps the previous
    // colour.
    if (m_gpsCommState == 0)
        m_state = WHITE;
    else if (m_gpsState == 0)
        m_state = RED;
    else if (m_gpsState == 1)
        m_state = GREEN;
    else if (m_gpsState == 2 || m_gpsState == 3)
        m_state = YELLOW;
    showState();
}

void StateIcon::OnEcuEvent(ECUEvent& event)
{
    m_ecuState = event.getState();
    updateEcuState();
    event.Skip();
}

void StateIcon::OnEcuCommEvent(ECUCommEvent& event)
{
    m_ecuCommState = event.getState();
    updateEcuState();
    event.Skip();
}

void StateIcon::OnGpsEvent(GPSEvent& event)
{
    m_gpsState = event.getState();
    updateGpsState();
    event.Skip();
}

void StateIcon::OnGpsCommEvent(GPSCommEvent& event)
{
    m_gpsCommState = event.getState();
    updateGpsState();
    event.Skip();
}

void StateIcon::OnLeftDown(wxMouseEvent&)
{
    showState(true);
}

void StateIcon::OnLeftUp(wxMouseEvent&)
{
    // Comes before the source check so that the light springs back even without a controller.
    // "AIM" follows the ECU events but switches nothing here.
    showState(false);
    if (!m_source)
        return;
    if (m_label == "GPS")
        m_source->enableGPS(!m_source->isGPSRunning());
    else if (m_label == "ECU")
        m_source->startDevice(!m_source->isDeviceRunning());
}
