#include "gps/GPSCommunicationController.h"

#include "comm/CommunicationController2.h"
#include "comm/SerialConfigMgr.h"
#include "comm/SerialPortHandler.h"
#include "comm/SerialPorts.h"
#include "common/CommunicationEvent.h"
#include "common/GPSCommEvent.h"
#include "common/Logger.h"
#include "common/SerialException.h"
#include "config/ConfigFile.h"
#include "gps/GPSReceptionClient.h"

GPSCommunicationController::GPSCommunicationController(wxEvtHandler* target)
    : m_target(target),
      m_baudRates(SerialPorts::getBaudRateStrings())
{
    Bind(wxEVT_COMMUNICATION, &GPSCommunicationController::onCommunicationEvent, this);
}

GPSCommunicationController::~GPSCommunicationController()
{
    release();
}

void GPSCommunicationController::start()
{
    release();
    m_serialConfig = SerialConfig();
    SerialConfigMgr manager(getConfigFile(0), "/gps");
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
    m_client = std::make_unique<GPSReceptionClient>(m_target);
    m_driver = std::make_unique<CommunicationController2>(this, m_client.get(), m_port.get());
    m_driver->start(CommunicationController2::kPriority);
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
    if (m_driver)
        m_driver->stop();
    m_driver.reset();
    m_client.reset();
    if (m_port)
        m_port->close();
    m_port.reset();
}

bool GPSCommunicationController::isRunning() const
{
    return m_driver && m_driver->isRunning();
}

int GPSCommunicationController::getClientState() const
{
    return isRunning() && m_client ? m_client->getState() : 0;
}

void GPSCommunicationController::post(int state)
{
    if (m_target == nullptr)
        return;
    GPSCommEvent event;
    event.setState(state);
    m_target->AddPendingEvent(event);
}

void GPSCommunicationController::onCommunicationEvent(CommunicationEvent& event)
{
    // The receiver went away or the line failed: reception is over.
    Logger::logMessage(0, "%s in line:%d %s", __PRETTY_FUNCTION__, __LINE__, event.getTypeName());
    if (m_driver)
        stop();
}
