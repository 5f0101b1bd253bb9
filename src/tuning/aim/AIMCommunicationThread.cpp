/*
 * Owns at most one AiM device controller and relays what it reports to the owner. Construction
 * already creates the controller, but communication begins with start(); stop() deletes it, and a
 * later start() builds a new one from m_settings. Packets and port events are queued on the owner
 * as copies, while a detector timeout first stops the controller and then becomes a notice.
 */
#include "tuning/aim/AIMCommunicationThread.h"

#include "tuning/aim/AIMDetectorEvent.h"
#include "tuning/aim/AIMDetector.h"
#include "tuning/aim/AIMDeviceController.h"
#include "ecu/eculink/CommunicationEvent.h"
#include "ecu/eculink/InputEvent.h"
#include "ecu/eculink/SerialConfig.h"
#include "foundation/events/GeneralEvent.h"

AIMCommunicationThread::AIMCommunicationThread(const SerialConfig& settings, wxEvtHandler* owner)
    : m_owner(owner), m_controller(nullptr), m_running(false)
{
    // Must precede createController, which hands m_settings to the controller.
    setSerialConfig(settings);
    createController();
    Bind(wxEVT_AIM_DETECTOR, &AIMCommunicationThread::OnDetectorEvent, this);
    Bind(wxEVT_INPUT, &AIMCommunicationThread::onPacket, this);
    Bind(wxEVT_COMMUNICATION, &AIMCommunicationThread::onCommunicationEvent, this);
}

AIMCommunicationThread::~AIMCommunicationThread()
{
    // The worker is joined before the handlers it calls go away.
    if (m_controller)
    {
        if (m_running)
            m_controller->stop();
        delete m_controller;
        m_controller = nullptr;
    }
    Unbind(wxEVT_AIM_DETECTOR, &AIMCommunicationThread::OnDetectorEvent, this);
    Unbind(wxEVT_INPUT, &AIMCommunicationThread::onPacket, this);
    Unbind(wxEVT_COMMUNICATION, &AIMCommunicationThread::onCommunicationEvent, this);
}

void AIMCommunicationThread::setSerialConfig(const SerialConfig& settings)
{
    m_settings.port = settings.getPortName();
    m_settings.serialBaudrate = settings.getBaudRate();
    m_settings.timeout = kReceiveTimeout;
    m_settings.interWriteDelay = kInterWriteDelay;
}

void AIMCommunicationThread::createController()
{
    // The link is the controller's parent, so everything from the worker passes through here.
    m_controller = new AIMDeviceController(m_settings, this);
}

void AIMCommunicationThread::start()
{
    if (m_controller && m_running)
        return;
    // True only after stop(); on the first start the controller from the constructor is used.
    if (!m_controller)
        createController();
    m_controller->initCommunication();
    m_running = true;
}

// The constructor has already made a controller, so this does nothing until stop() has removed it.
void AIMCommunicationThread::startNew()
{
    if (m_controller)
        return;
    createController();
    m_controller->initCommunication();
    m_running = true;
}

void AIMCommunicationThread::stop()
{
    if (!m_controller)
        return;
    m_running = false;
    m_controller->stop();
    delete m_controller;
    m_controller = nullptr;
}

void AIMCommunicationThread::sendPacket(const VORUPacket& packet)
{
    if (m_controller)
        m_controller->sendPacket(packet);
}

void AIMCommunicationThread::OnDetectorEvent(AIMDetectorEvent& event)
{
    if (event.getText() != AIMDetector::kTimeoutText)
        return;
    stop();
    // Told last: the controller is already deleted when the notice is queued.
    if (m_owner)
    {
        GeneralEvent notice(kTimeoutNoticeId);
        notice.setText(kTimeoutNoticeText);
        m_owner->AddPendingEvent(notice);
    }
    m_running = false;
}

void AIMCommunicationThread::onPacket(InputEvent& event)
{
    // QueueEvent may be called from any thread and takes ownership of the clone; the original
    // stays with its sender.
    if (m_owner)
        m_owner->QueueEvent(event.Clone());
}

void AIMCommunicationThread::onCommunicationEvent(CommunicationEvent& event)
{
    if (m_owner)
        m_owner->AddPendingEvent(event);
}
