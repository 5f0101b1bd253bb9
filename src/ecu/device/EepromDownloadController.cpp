/*
 * Reads the EEPROM over a driver of its own while the device controller is stopped. The
 * constructor stops the device and builds client and driver; start queues a restart event, whose
 * handler puts in a fresh client and runs the driver. The result, or a port failure turned into an
 * empty result, ends in OnEepromRawData, which forwards it, stops the driver and starts the device
 * again. m_downloading lets one result through per download.
 */
#include "ecu/device/EepromDownloadController.h"

#include "foundation/common/Logger.h"
#include "ecu/device/QuorTuneControllerIF.h"
#include "ecu/ecuclients/EepromReaderClient.h"
#include "ecu/eculink/CommunicationController2.h"
#include "ecu/eculink/CommunicationEvent.h"
#include "ecu/eculink/SerialPorts.h"
#include "foundation/events/EepromRawDataEvent.h"
#include "foundation/events/GeneralEvent.h"

EepromDownloadController::EepromDownloadController(QuorTuneControllerIF* tuneController,
                                                   CommunicationBase* port, bool dump,
                                                   wxEvtHandler* target)
    : m_dump(dump),
      m_port(port),
      m_driver(nullptr),
      m_client(nullptr),
      m_target(target != nullptr ? target : this),
      m_currentMode(ECUInfo::Megatune),
      m_tuneController(tuneController),
      m_downloading(false)
{
    Bind(wxEVT_COMMUNICATION, &EepromDownloadController::OnCommunicationEvent, this);
    Bind(wxEVT_GENERAL, &EepromDownloadController::OnGeneralEvent, this);
    Bind(wxEVT_EEPROM_RAW_DATA, &EepromDownloadController::OnEepromRawData, this);

    // The download needs the port to itself.
    if (m_tuneController != nullptr)
    {
        m_tuneController->startDevice(false);
        m_currentMode = static_cast<ECUInfo::EcuMode>(m_tuneController->getConnectionInfo().getDeviceMode());
    }
    m_client = makeClient();
    m_driver = new CommunicationController2(this, m_client, m_port);
}

EepromDownloadController::~EepromDownloadController()
{
    // The driver works with the client, so it is stopped and deleted before the client goes.
    m_driver->stop();
    delete m_driver;
    delete m_client;
}

EepromReaderClient* EepromDownloadController::makeClient()
{
    auto* client = new EepromReaderClient(this, this, m_port, SerialPorts::getBaudRates(), m_currentMode);
    client->setDumpEnabled(m_dump);
    return client;
}

void EepromDownloadController::start()
{
    m_driver->stop();
    m_downloading = true;
    // The restart is queued, not called, so it runs from the event loop after start has returned.
    // The sender marks the event as this controller's own.
    GeneralEvent restartEvent(kRestartId);
    restartEvent.setSender(this);
    AddPendingEvent(restartEvent);
}

void EepromDownloadController::restart()
{
    // Two starts in a row queue two restarts: the client goes only once no thread uses it.
    m_driver->stop();
    delete m_client;
    // The new client is built with the mode read in the constructor and must be handed to the
    // driver before the start, as the driver still holds the deleted one.
    m_client = makeClient();
    m_driver->setClient(m_client);
    m_driver->start(CommunicationController2::kPriority);
}

// Leaves m_downloading as it is, so a result already queued is still forwarded and still starts
// the device again.
void EepromDownloadController::stop()
{
    if (m_client == nullptr)
        Logger::logMessage(0, "void EepromDownloadController::stop() in line:%d Runtime Error: cannot cast to eepromreaderclient", 81);
    m_driver->stop();
}

void EepromDownloadController::onClientEvent(int /*code*/)
{
}

void EepromDownloadController::forward(const wxEvent& event)
{
    // The constructor replaces a null target with this object. Forwarding to itself would queue
    // the client's event here again each time it is handled.
    if (m_target != nullptr && m_target != this)
        m_target->AddPendingEvent(event);
}

void EepromDownloadController::OnGeneralEvent(GeneralEvent& event)
{
    if (event.GetId() == kRestartId && event.getSender() == this)
    {
        restart();
        return;
    }
    // Progress passes only when it comes from the current client.
    if (m_client != nullptr && event.getSender() == m_client)
        forward(event);
}

void EepromDownloadController::OnEepromRawData(EepromRawDataEvent& event)
{
    if (!m_downloading)
        return;
    // Cleared first, so that a second result or a late port failure is dropped and the device is
    // not started twice.
    m_downloading = false;
    Logger::logMessage(0, "Eeprom downloaded, size=%d", static_cast<int>(event.getBuffer().GetDataLen()));
    forward(event);
    // Our own driver must be off the port before startDevice(true) lets the device controller use
    // it again.
    stop();
    if (m_tuneController != nullptr)
        m_tuneController->startDevice(true);
}

void EepromDownloadController::OnCommunicationEvent(CommunicationEvent& event)
{
    // A port failure ends the exchange without a result; it counts as a failed download so
    // that the saver hears of it and the device controller gets its link back.
    if (!m_downloading)
        return;
    Logger::logMessage(0, "void EepromDownloadController::OnCommunicationEvent() in line:%d port failure: %s", __LINE__,
                       event.getTypeName());
    // Takes the same path as a real result: the target gets an event with 0 bytes, then the device
    // is started again.
    EepromRawDataEvent failed;
    OnEepromRawData(failed);
}
