#include "ecu/gps/GPSCommunicationController.h"

#include "foundation/common/Logger.h"
#include "foundation/common/SerialException.h"
#include "foundation/config/ConfigFile.h"
#include "ecu/eculink/CommunicationController2.h"
#include "ecu/eculink/CommunicationEvent.h"
#include "ecu/eculink/SerialConfigMgr.h"
#include "ecu/eculink/SerialPortHandler.h"
#include "ecu/eculink/SerialPorts.h"
#include "foundation/events/GPSCommEvent.h"
#include "ecu/gps/GPSCommunicationEvent.h"
#include "ecu/gps/GPSDetectorClient.h"
#include "ecu/gps/GpsCommClient.h"

GPSCommunicationController::GPSCommunicationController(wxEvtHandler* listener)
    : GPSCommunicationController(listener, SerialPorts::enumerate())
{
}

GPSCommunicationController::GPSCommunicationController(wxEvtHandler* listener, const wxArrayString& ports)
    : m_ports(ports),
      m_baudRates(SerialPorts::getAllBaudRates()),
      m_listener(listener)
{
    Bind(wxEVT_GPS_COMMUNICATION, &GPSCommunicationController::OnGPSEVent, this);
}

GPSCommunicationController::~GPSCommunicationController()
{
    release();
}

void GPSCommunicationController::onClientEvent(int /*code*/)
{
}

void GPSCommunicationController::start()
{
    release();
    m_serialConfig = SerialConfig();
    SerialConfigMgr manager(getConfigFile(SETTINGS_PROGRAM), "/gps");
    manager.load(&m_serialConfig);
    if (!m_serialConfig.m_enabled)
    {
        post(0);
        return;
    }
    m_port = std::make_unique<SerialPortHandler>(&m_serialConfig);
    try
    {
        m_port->open();
    }
    catch (const SerialException&)
    {
        Logger::logMessage(0, "%s in line:%d the GPS port %s cannot be opened", __PRETTY_FUNCTION__, __LINE__,
                           m_serialConfig.getPortName());
        m_port.reset();
        post(0);
        return;
    }
    const unsigned serial = ++m_linkSerial;
    m_linkEvents = std::make_unique<wxEvtHandler>();
    m_linkEvents->Bind(wxEVT_COMMUNICATION, [this, serial](CommunicationEvent& event) {
        const int code = event.GetId();
        // Handled from our own queue: the run may end there, and this handler with it.
        CallAfter([this, serial, code] {
            if (serial == m_linkSerial)
                onRunFailed(code);
        });
    });
    m_client = std::make_unique<GpsCommClient>(m_listener);
    m_controller = std::make_unique<CommunicationController2>(m_linkEvents.get(), m_client.get(), m_port.get());
    m_controller->start(CommunicationController2::kPriority);
    m_running = true;
    post(1);
}

void GPSCommunicationController::stop()
{
    release();
    post(0);
}

void GPSCommunicationController::shutdown()
{
    release();
}

void GPSCommunicationController::release()
{
    // The driver's worker uses the client and the port: it ends first.
    if (m_controller)
        m_controller->stop();
    m_controller.reset();
    m_client.reset();
    if (m_port)
        m_port->close();
    m_port.reset();
    m_linkEvents.reset();
    ++m_linkSerial;
    m_running = false;
}

bool GPSCommunicationController::isRunning() const
{
    return m_controller && m_controller->isRunning();
}

int GPSCommunicationController::getClientState() const
{
    const auto* client = dynamic_cast<const GpsCommClient*>(m_client.get());
    return isRunning() && client != nullptr ? client->getDataState() : 0;
}

void GPSCommunicationController::post(int state)
{
    if (m_listener == nullptr)
        return;
    GPSCommEvent event;
    event.setState(state);
    m_listener->AddPendingEvent(event);
}

void GPSCommunicationController::onRunFailed(int code)
{
    // The receiver went away or the line failed: reception is over, and the listener hears so.
    Logger::logMessage(0, "%s in line:%d %s", __PRETTY_FUNCTION__, __LINE__, CommunicationEvent::getTypeName(code));
    if (m_running)
        stop();
}

// ---- detection -------------------------------------------------------------------------------

void GPSCommunicationController::postDetection(GPSCommunicationEvent& event)
{
    if (m_listener != nullptr)
        m_listener->AddPendingEvent(event);
}

void GPSCommunicationController::startDetector(const wxString& port, int baudRate)
{
    release();
    m_tryConfig = SerialConfig();
    // The name goes through the port-name rule like any other.
    m_tryConfig.setPortName(port);
    m_tryConfig.setBaudRate(baudRate);
    m_tryConfig.m_enabled = true;
    const unsigned serial = m_linkSerial;
    m_linkEvents = std::make_unique<wxEvtHandler>();
    // A port error ends the try as a time-out would, so a search goes on.
    m_linkEvents->Bind(wxEVT_COMMUNICATION, [this, serial](CommunicationEvent&) {
        CallAfter([this, serial] {
            if (serial == m_linkSerial)
                onTryFailed();
        });
    });
    m_linkEvents->Bind(wxEVT_GPS_COMMUNICATION, [this, serial](GPSCommunicationEvent& event) {
        GPSCommunicationEvent verdict(event);
        CallAfter([this, serial, verdict]() mutable {
            if (serial == m_linkSerial)
                OnGPSEVent(verdict);
        });
    });
    m_port = std::make_unique<SerialPortHandler>(&m_tryConfig);
    m_client = std::make_unique<GPSDetectorClient>(m_linkEvents.get());
    m_client->setClock(m_clock);
    m_controller = std::make_unique<CommunicationController2>(m_linkEvents.get(), m_client.get(), m_port.get());
    m_controller->start(CommunicationController2::kPriority);
}

void GPSCommunicationController::onTryFailed()
{
    if (m_mode == MODE_IDLE)
        return;
    Logger::logMessage(0, "%s in line:%d the port of the try failed", __PRETTY_FUNCTION__, __LINE__);
    GPSCommunicationEvent verdict;
    verdict.code = GPSCommunicationEvent::GPS_DETECT_TIMEOUT;
    OnGPSEVent(verdict);
}

void GPSCommunicationController::detectGPS()
{
    m_mode = MODE_SCAN;
    resetInterrupt();
    if (m_ports.IsEmpty())
    {
        GPSCommunicationEvent event;
        event.code = GPSCommunicationEvent::GPS_DETECT_NO_PORT;
        event.scanState = GPSCommunicationEvent::GPS_SCAN_ABORTED;
        event.scanning = true;
        event.progress = 100.0;
        postDetection(event);
        m_mode = MODE_IDLE;
        return;
    }
    m_portIndex = 0;
    m_baudIndex = -1;
    m_tested = 0;
    detectNext();
}

void GPSCommunicationController::detectNext()
{
    GPSCommunicationEvent event;
    event.scanning = true;
    if (isInterrupted())
    {
        event.scanState = GPSCommunicationEvent::GPS_SCAN_ABORTED;
        event.progress = 100.0;
        postDetection(event);
        return;
    }
    if (++m_baudIndex >= static_cast<int>(m_baudRates.size()))
    {
        ++m_portIndex;
        m_baudIndex = 0;
    }
    if (m_portIndex >= static_cast<int>(m_ports.size()))
    {
        event.scanState = GPSCommunicationEvent::GPS_SCAN_FINISHED;
        event.progress = 100.0;
        postDetection(event);
        return;
    }
    event.scanState = GPSCommunicationEvent::GPS_SCAN_PROBING;
    event.port = m_ports[static_cast<size_t>(m_portIndex)];
    event.baudRate = m_baudRates[static_cast<size_t>(m_baudIndex)];
    postDetection(event);
    startDetector(event.port, event.baudRate);
}

void GPSCommunicationController::testPort(const wxString& port, int baudRate)
{
    m_mode = MODE_SINGLE_TEST;
    resetInterrupt();
    GPSCommunicationEvent event;
    event.singleTest = true;
    event.port = port;
    event.baudRate = baudRate;
    int portIndex = -1;
    for (size_t i = 0; i < m_ports.size(); ++i)
        if (m_ports[i].IsSameAs(port, false))
        {
            portIndex = static_cast<int>(i);
            break;
        }
    // The system's list misses ports the user knows (a pty, an adapter it does not name): a
    // typed name is tried as typed, and the port layer refuses what is no terminal.
    if (port.empty())
    {
        event.code = GPSCommunicationEvent::GPS_DETECT_NO_PORT;
        postDetection(event);
        return;
    }
    const int baudIndex = m_baudRates.Index(baudRate);
    if (baudIndex == wxNOT_FOUND)
    {
        event.code = GPSCommunicationEvent::GPS_DETECT_BAD_BAUD;
        postDetection(event);
        return;
    }
    m_portIndex = portIndex;
    m_baudIndex = baudIndex;
    m_typedPort = portIndex >= 0 ? wxString() : port;
    startDetector(portIndex >= 0 ? m_ports[static_cast<size_t>(portIndex)] : port, baudRate);
}

void GPSCommunicationController::interrupt()
{
    if (m_mode == MODE_SCAN)
        setInterrupted();
}

void GPSCommunicationController::OnGPSEVent(GPSCommunicationEvent& event)
{
    if (m_mode == MODE_IDLE)
        return;
    const int ports = static_cast<int>(m_ports.size());
    const int rates = static_cast<int>(m_baudRates.size());
    if (m_portIndex >= 0 && m_portIndex < ports)
        event.port = m_ports[static_cast<size_t>(m_portIndex)];
    else if (m_mode == MODE_SINGLE_TEST)
        event.port = m_typedPort;
    if (m_baudIndex >= 0 && m_baudIndex < rates)
        event.baudRate = m_baudRates[static_cast<size_t>(m_baudIndex)];
    const double total = static_cast<double>(ports) * rates;
    if (m_mode == MODE_SINGLE_TEST)
    {
        event.singleTest = true;
        if (event.code == GPSCommunicationEvent::GPS_DETECT_TIMEOUT)
            Logger::logMessage(0, "void GPSCommunicationController::OnGPSEVent() in line:%d Timeout", __LINE__);
        if (event.code >= GPSCommunicationEvent::GPS_DETECT_TIMEOUT &&
            event.code <= GPSCommunicationEvent::GPS_DETECT_FOUND)
            postDetection(event);
        m_mode = MODE_IDLE;
        return;
    }
    switch (event.code)
    {
    case GPSCommunicationEvent::GPS_DETECT_TIMEOUT:
        // The port is given up: its untried rates count as tried.
        m_tested += static_cast<unsigned>(rates - m_baudIndex);
        m_baudIndex = -1;
        ++m_portIndex;
        event.progress = m_tested * 100.0 / total;
        event.scanning = true;
        if (m_listener != nullptr)
            Logger::logMessage(0, "void GPSCommunicationController::OnGPSEVent() in line:%d sent", __LINE__);
        postDetection(event);
        detectNext();
        break;
    case GPSCommunicationEvent::GPS_DETECT_NO_GGA:
        ++m_tested;
        event.progress = m_tested * 100.0 / total;
        event.scanning = true;
        postDetection(event);
        detectNext();
        break;
    case GPSCommunicationEvent::GPS_DETECT_FOUND:
        event.progress = 100.0;
        event.scanning = true;
        postDetection(event);
        break;
    default:
        break;
    }
}
