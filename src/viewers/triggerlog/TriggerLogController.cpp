#include "viewers/triggerlog/TriggerLogController.h"

#include "foundation/common/Logger.h"
#include "ecu/device/QuorDeviceControllerBase.h"
#include "ecu/ecuclients/DeviceModeSelector.h"
#include "ecu/eculink/CommunicationController2.h"
#include "ecu/eculink/CommunicationEvent.h"
#include "foundation/events/GeneralEvent.h"
#include "ecu/triggerframes/TriggerLogReader.h"

#include <wx/stopwatch.h>
#include <wx/utils.h>

TriggerLogController::TriggerLogController(QuorDeviceControllerBase* deviceController)
    : m_deviceController(deviceController),
      m_selectedMode(ECUInfo::Man),
      m_handOver(deviceController),
      m_installed(nullptr),
      m_pending(nullptr),
      m_stopWanted(false)
{
    Bind(wxEVT_COMMUNICATION, &TriggerLogController::OnCommunicationEvent, this);
    Bind(wxEVT_GENERAL, &TriggerLogController::OnGeneralEvent, this);
}

TriggerLogController::~TriggerLogController()
{
    m_handOver.cancel();
    delete m_pending;
    endReader();
    m_handOver.releaseClient(m_installed);
}

void TriggerLogController::endReader()
{
    // A capture closed while it runs: the ECU is told to stop logging before the link goes,
    // or it would go on sending its trigger frames into the next exchange.
    if (!m_deviceController || m_installed == nullptr || m_deviceController->getCommunicationClient() != m_installed)
        return;
    auto* reader = dynamic_cast<TriggerLogReader*>(m_installed);
    CommunicationController2* driver = m_deviceController->getCommunicationController();
    if (reader == nullptr || driver == nullptr || !driver->isRunning())
        return;
    reader->stop();
    // The reader ends its exchange right after sending the stop, one pass later.
    const wxStopWatch waited;
    while (driver->isRunning() && waited.Time() < kReaderEndMs)
        wxMilliSleep(2);
}

void TriggerLogController::start()
{
    if (!m_deviceController)
        return;
    m_stopWanted = false;
    m_readerStopped = false;
    if (m_deviceController->isManMode())
    {
        install(new TriggerLogReader(this, this));
        return;
    }
    install(new DeviceModeSelector(this, this, m_deviceController->getCommunicationBase(),
                                   *m_deviceController->getBaudrates(),
                                   static_cast<ECUInfo::EcuMode>(m_deviceController->getDeviceMode()), ECUInfo::Man,
                                   &m_selectedMode, false));
}

void TriggerLogController::install(CommunicationControllerClient* client)
{
    delete m_pending;
    m_pending = client;
    // Replacing a client frees it: never under a worker that still runs it.
    m_handOver.whenIdle([this] {
        CommunicationControllerClient* next = m_pending;
        m_pending = nullptr;
        if (m_stopWanted)
        {
            delete next;
            return;
        }
        m_deviceController->setCommunicationClient(next);
        m_installed = next;
        m_deviceController->startCommunication();
    });
}

void TriggerLogController::stop()
{
    CommunicationControllerClient* client = m_deviceController ? m_deviceController->getCommunicationClient() : nullptr;
    if (auto* reader = dynamic_cast<TriggerLogReader*>(client))
    {
        reader->stop();
        m_readerStopped = true;
        return;
    }
    // Stop, then the window's closing, then the manager's end each stop the capture; once
    // the reader has ended the device controller holds another client, and that is no fault.
    if (m_readerStopped)
        return;
    // The user stopped the capture: a mode switch that ends later must not begin it after all.
    m_stopWanted = true;
    Logger::logMessage(0, "void TriggerLogController::stop() in line:%d Cannot cast client to TriggerLogReader!", 52);
}

void TriggerLogController::OnTimeout()
{
    // On the worker: the ECU never reached its menu, so the capture cannot begin. Said as the
    // reader's link failure is, so that the window tells the user to look at the cables.
    AddPendingEvent(CommunicationEvent(CommunicationEvent::COMMUNICATION_ERROR));
}

void TriggerLogController::OnDeviceModeSelected(ECUInfo::EcuMode /*mode*/)
{
    // On the worker, inside the selector's finish: the reader goes in from the GUI thread once
    // the worker has let go of the selector.
    CallAfter([this] { m_handOver.whenIdle([this] { installReader(); }); });
}

void TriggerLogController::installReader()
{
    if (m_stopWanted)
    {
        Logger::logMessage(0, "void TriggerLogController::installReader() in line:%d stopped before the capture began",
                           __LINE__);
        return;
    }
    // Someone else took the link meanwhile; the capture is no longer ours to begin.
    if (!m_deviceController || m_deviceController->getCommunicationClient() != m_installed)
        return;
    auto* reader = new TriggerLogReader(this, this);
    m_deviceController->setCommunicationClient(reader);
    m_installed = reader;
    m_deviceController->startCommunication();
}

void TriggerLogController::OnCommunicationEvent(CommunicationEvent& event)
{
    Logger::logMessage(0, "void TriggerLogController::OnCommunicationEvent() in line:%d ", 71);
    if (m_deviceController)
        m_deviceController->AddPendingEvent(event);
}

void TriggerLogController::OnGeneralEvent(GeneralEvent& event)
{
    if (event.getText() == TriggerLogReader::kStoppedText && m_deviceController)
        m_deviceController->stopDevice(true);
}
