#include "ecu/ecuclients/TcpPortScanner.h"

#include "ecu/eculink/CommunicationController2.h"
#include "ecu/eculink/CommunicationEvent.h"
#include "ecu/ecuclients/DeviceDetector.h"
#include "ecu/eculink/PortFactory.h"
#include "ecu/eculink/TCPClientHandler.h"
#include "foundation/events/GeneralEvent.h"

TcpPortScanner::TcpPortScanner(wxEvtHandler* eventHandler, const wxString& address, unsigned short portNumber,
                               int timeout)
    : m_eventHandler(eventHandler),
      m_controller(new CommunicationController2),
      m_detector(nullptr),
      m_commBase(nullptr),
      m_deviceType(-1),
      m_deviceMode(-1),
      m_address(address),
      m_portNumber(portNumber),
      m_timeout(timeout)
{
    m_controller->setEventHandler(this);
    Bind(wxEVT_COMMUNICATION_START, &TcpPortScanner::OnStart, this);
    Bind(wxEVT_COMMUNICATION, &TcpPortScanner::OnCommunicationEvent, this);
    recreatePort();
    recreateDetector();
    postStart();
}

TcpPortScanner::~TcpPortScanner()
{
    Unbind(wxEVT_COMMUNICATION_START, &TcpPortScanner::OnStart, this);
    m_controller->stop();
    delete m_controller;
    delete m_detector;
    delete m_commBase;
}

void TcpPortScanner::recreatePort()
{
    delete m_commBase;
    m_commBase = createTcpPort(m_address, m_portNumber);
    m_controller->setCommunicationBase(m_commBase);
}

void TcpPortScanner::recreateDetector()
{
    delete m_detector;
    m_detector = new DeviceDetector(this);
    m_detector->m_timeout = m_timeout;
    m_controller->setClient(m_detector);
}

void TcpPortScanner::postStart()
{
    QueueEvent(new wxCommandEvent(wxEVT_COMMUNICATION_START));
}

void TcpPortScanner::restart()
{
    recreatePort();
    recreateDetector();
    postStart();
}

void TcpPortScanner::OnStart(wxCommandEvent& /*event*/)
{
    m_controller->start(CommunicationController2::kPriority);
}

void TcpPortScanner::OnDeviceFound(int deviceType, int deviceMode)
{
    m_deviceType = deviceType;
    m_deviceMode = deviceMode;
    post(kFoundText, deviceType);
}

void TcpPortScanner::OnDeviceNotFound()
{
    post(kNotFoundText, -1);
}

void TcpPortScanner::OnCommunicationEvent(CommunicationEvent& event)
{
    if (event.GetId() == CommunicationEvent::CANNOT_OPEN_PORT)
        post(kCannotOpenText, -1);
}

void TcpPortScanner::post(const wxString& text, int deviceType)
{
    if (!m_eventHandler)
        return;
    // Made here and touched by nobody else until the window handles it.
    auto* event = new GeneralEvent(0);
    event->setText(text);
    if (deviceType != -1)
        event->getValues()["device"] = wxVariant(static_cast<long>(deviceType));
    m_eventHandler->QueueEvent(event);
}
