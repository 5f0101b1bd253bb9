/*
 * Builds and takes down the serial link in a fixed order. Both start methods lead to
 * initCommunication, which removes an earlier driver, client and port before it makes new ones and
 * starts the worker. stop ends the worker and closes the port but keeps the driver and client
 * objects until the next start or the destructor deletes them. sendPacket passes a packet to the
 * client as an event.
 */
#include "tuning/aim/AIMDeviceController.h"

#include "foundation/common/Logger.h"
#include "tuning/aim/AIMDetector.h"
#include "ecu/eculink/CommunicationBase.h"
#include "ecu/eculink/CommunicationController2.h"
#include "ecu/eculink/InputEvent.h"
#include "ecu/eculink/PortFactory.h"
#include "ecu/eculink/SerialPortHandlerSFile.h"
#include "ecu/eculink/VORUPacket.h"

AIMDeviceController::AIMDeviceController(const QuorDeviceControllerConfig& config, wxEvtHandler* parent)
    : m_config(config),
      m_driver(nullptr),
      m_port(nullptr),
      m_client(nullptr),
      m_parent(parent),
      m_clientHandler(nullptr),
      m_stopped(true)
{
}

AIMDeviceController::~AIMDeviceController()
{
    // The worker uses the client, so it has to be stopped before the deletes below.
    if (!m_stopped)
        stop();
    delete m_driver;
    delete m_client;
    // Left over only when the controller was stopped without a driver ever running.
    releasePort();
}

void AIMDeviceController::start()
{
    initCommunication();
}

void AIMDeviceController::start(const QuorDeviceControllerConfig& config)
{
    m_config = config;
    initCommunication();
}

void AIMDeviceController::initCommunication()
{
    if (m_driver)
    {
        // The worker must be gone before its client and port are.
        m_driver->stop();
        delete m_driver;
        m_driver = nullptr;
        delete m_client;
        m_client = nullptr;
        m_clientHandler = nullptr;
    }
    // Released before a new port is made, so a restart on the same port name does not find it
    // still held by this controller.
    releasePort();

    if (m_config.mode == "SERIAL")
    {
        m_serialConfig.setPortName(m_config.port);
        m_serialConfig.setBaudRate(m_config.serialBaudrate);
        m_port = createSerialPort(m_serialConfig);
        Logger::logMessage(0, wxString("void AIMDeviceController::initCommunication()") + wxString::Format(" in line:%d ", 88) +
                                  "Create SerialPort! - port: " + m_config.port +
                                  wxString::Format(", baudrate: %d", m_config.serialBaudrate));
    }
    else
    {
        // Only a serial dash is known; without a port there is nothing to run.
        Logger::log(0, "AIMDeviceController::initCommunication() no port for the connection type " + m_config.mode);
        return;
    }

    m_stopped = false;
    wxEvtHandler* handler = m_parent ? m_parent : this;
    m_client = new AIMDetector(handler);
    m_clientHandler = m_client;
    m_driver = new CommunicationController2(handler, m_client, m_port);
    m_driver->start(CommunicationController2::kPriority);
}

void AIMDeviceController::stop()
{
    m_stopped = true;
    if (m_driver)
    {
        m_driver->stop();
        // The driver object outlives the port here, so its pointer is cleared before releasePort
        // deletes the port.
        m_driver->setCommunicationBase(nullptr);
    }
    releasePort();
}

void AIMDeviceController::sendPacket(const VORUPacket& packet)
{
    if (!m_clientHandler)
        return;
    InputEvent event(1);
    event.setPacket(packet);
    // ProcessEvent runs the client's handler on this thread, so the frame is queued, or dropped,
    // before the call returns.
    m_clientHandler->ProcessEvent(event);
}

void AIMDeviceController::releasePort()
{
    if (!m_port)
        return;
    if (m_port->isOpen())
        m_port->purge();
    m_port->close();
    delete m_port;
    m_port = nullptr;
}
