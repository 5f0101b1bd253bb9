#include "ecu/ecuclients/SerialPortScanner.h"

#include "foundation/common/Logger.h"
#include "ecu/eculink/CommunicationController2.h"
#include "ecu/eculink/CommunicationEvent.h"
#include "ecu/ecuclients/DeviceDetector.h"
#include "ecu/eculink/PortFactory.h"
#include "ecu/eculink/SerialPortHandlerSFile.h"
#include "ecu/ecuclients/SerialPortScannerEvent.h"

SerialPortScanner::SerialPortScanner(wxEvtHandler* eventHandler, const wxArrayString& ports,
                                     const wxArrayInt& baudRates, int timeout, int interWriteDelay,
                                     const wxString& text, int value)
    : m_eventHandler(eventHandler),
      m_controller(new CommunicationController2),
      m_detector(nullptr),
      m_commBase(nullptr),
      m_deviceType(-1),
      m_deviceMode(-1),
      m_ports(ports),
      m_baudRates(baudRates),
      m_portIndex(0),
      m_baudIndex(0),
      m_timeout(timeout),
      m_interWriteDelay(interWriteDelay),
      m_maxAttempts(kMaxAttempts),
      m_attempts(0),
      m_text(text),
      m_value(value)
{
    m_controller->setEventHandler(this);
    Bind(wxEVT_COMMUNICATION_START, &SerialPortScanner::OnStart, this);
    Bind(wxEVT_COMMUNICATION, &SerialPortScanner::OnCommunicationEvent, this);
    if (m_ports.empty() || m_baudRates.empty())
    {
        Logger::logMessage(0, "SerialPortScanner: no port or no baud rate to try");
        sendSerialPortScannerEvent(SerialPortScannerEvent::CANNOT_OPEN_PORT, true);
        return;
    }
    startAttempt();
}

SerialPortScanner::~SerialPortScanner()
{
    Unbind(wxEVT_COMMUNICATION_START, &SerialPortScanner::OnStart, this);
    m_controller->stop();
    delete m_controller;
    delete m_detector;
    delete m_commBase;
}

void SerialPortScanner::startAttempt()
{
    const wxString& port = m_ports[m_portIndex];
    const int baudRate = m_baudRates[m_baudIndex];
    Logger::logMessage(0, "PORT: %s, BAUDRATE: %6d", port, baudRate);
    m_config.setPortName(port);
    m_config.setBaudRate(baudRate);

    delete m_commBase;
    m_commBase = createSerialPort(m_config);
    m_controller->setCommunicationBase(m_commBase);
    createDetector();
    postStart();
}

void SerialPortScanner::createDetector()
{
    // On the worker thread this runs inside the old detector's report, its last act.
    delete m_detector;
    m_detector = new DeviceDetector(this);
    m_detector->m_timeout = m_timeout;
    m_detector->m_interWriteDelay = m_interWriteDelay;
    m_controller->setClient(m_detector);
}

void SerialPortScanner::postStart()
{
    QueueEvent(new wxCommandEvent(wxEVT_COMMUNICATION_START));
}

void SerialPortScanner::OnStart(wxCommandEvent& /*event*/)
{
    m_controller->start(CommunicationController2::kPriority);
}

void SerialPortScanner::OnDeviceFound(int deviceType, int deviceMode)
{
    m_deviceType = deviceType;
    m_deviceMode = deviceMode;
    sendSerialPortScannerEvent(SerialPortScannerEvent::DEVICE_FOUND, true);
}

void SerialPortScanner::OnDeviceNotFound()
{
    if (m_attempts + 1 < m_maxAttempts)
    {
        ++m_attempts;
        startAttempt();
        return;
    }
    m_attempts = 0;
    const bool rateLeft = m_baudIndex + 1 < static_cast<int>(m_baudRates.size());
    const bool portLeft = m_portIndex + 1 < static_cast<int>(m_ports.size());
    // The event names the attempt just made, so it goes before the indexes move.
    sendSerialPortScannerEvent(SerialPortScannerEvent::DEVICE_NOT_FOUND, !rateLeft && !portLeft);
    if (rateLeft)
    {
        ++m_baudIndex;
    }
    else if (portLeft)
    {
        ++m_portIndex;
        m_baudIndex = 0;
    }
    else
    {
        return;
    }
    startAttempt();
}

void SerialPortScanner::OnCommunicationEvent(CommunicationEvent& event)
{
    switch (event.GetId())
    {
    case CommunicationEvent::CANNOT_OPEN_PORT:
    case CommunicationEvent::PORT_CLOSED:
        skipPort();
        break;
    case CommunicationEvent::REMOVE_USB:
        Logger::logMessage(0, "m_eventHandler: %p", static_cast<void*>(m_eventHandler));
        if (m_eventHandler)
            m_eventHandler->AddPendingEvent(event);
        break;
    default:
        break;
    }
}

void SerialPortScanner::skipPort()
{
    if (m_portIndex + 1 >= static_cast<int>(m_ports.size()))
    {
        sendSerialPortScannerEvent(SerialPortScannerEvent::CANNOT_OPEN_PORT, true);
        return;
    }
    sendSerialPortScannerEvent(SerialPortScannerEvent::CANNOT_OPEN_PORT, false);
    ++m_portIndex;
    m_baudIndex = 0;
    // Every port gets its three detections at every rate.
    m_attempts = 0;
    startAttempt();
}

void SerialPortScanner::sendSerialPortScannerEvent(int code, bool last)
{
    if (!m_eventHandler)
    {
        Logger::logMessage(0, "ERROR - m_eventHandler is NULL!");
        return;
    }
    // Made here and touched by nobody else until the window handles it.
    auto* event = new SerialPortScannerEvent(code);
    event->setDeviceType(m_deviceType);
    event->setDeviceMode(m_deviceMode);
    event->setFirmwareInfo(m_firmwareInfo);
    event->setSerialConfig(m_config);
    event->setFinished(last);
    event->setPortCount(static_cast<int>(m_ports.size()));
    event->setBaudCount(static_cast<int>(m_baudRates.size()));
    event->setPortIndex(m_portIndex);
    event->setBaudIndex(m_baudIndex);
    if (!last)
        event->setPortName(m_ports[m_portIndex]);
    m_eventHandler->QueueEvent(event);
}
