#include "ecu/eculink/CommunicationControllerErrorHandler.h"

#include "foundation/common/Logger.h"
#include "ecu/eculink/CommunicationBase.h"
#include "ecu/eculink/CommunicationController2.h"
#include "ecu/eculink/CommunicationEvent.h"

CommunicationControllerErrorHandler::CommunicationControllerErrorHandler(CommunicationController2* driver)
    : m_driver(driver),
      m_watchdog(this, kWatchdogId),
      m_portClosed(false)
{
    Bind(wxEVT_COMMUNICATION_WATCHDOG, &CommunicationControllerErrorHandler::OnStartWatchdog, this);
    Bind(wxEVT_COMMUNICATION_CLOSED, &CommunicationControllerErrorHandler::OnPortClosed, this);
    Bind(wxEVT_TIMER, &CommunicationControllerErrorHandler::OnTimer, this, kWatchdogId);
}

CommunicationControllerErrorHandler::~CommunicationControllerErrorHandler()
{
    m_watchdog.Stop();
}

void CommunicationControllerErrorHandler::handleError()
{
    m_portClosed = false;
    const int status = m_driver->getStatus();
    // The reports reach the owner later, when it may have set another port.
    const unsigned port = m_driver->getPortNumber();
    Logger::logMessage(0, "%s in line:%d status: %d", __PRETTY_FUNCTION__, __LINE__, status);
    if (status == CommunicationController2::STATUS_CANNOT_OPEN)
    {
        post(CommunicationEvent::CANNOT_OPEN_PORT, port);
        return;
    }

    wxCommandEvent watchdog(wxEVT_COMMUNICATION_WATCHDOG, -1);
    watchdog.SetExtraLong(static_cast<long>(port));
    AddPendingEvent(watchdog);
    if (CommunicationBase* open = m_driver->getCommunicationBase())
        open->close();
    m_portClosed = true;
    wxCommandEvent closed(wxEVT_COMMUNICATION_CLOSED, -1);
    closed.SetExtraLong(static_cast<long>(port));
    AddPendingEvent(closed);
}

void CommunicationControllerErrorHandler::OnStartWatchdog(wxCommandEvent& event)
{
    m_watchdogPort = static_cast<unsigned>(event.GetExtraLong());
    m_watchdog.StartOnce(kWatchdogMs);
}

void CommunicationControllerErrorHandler::OnPortClosed(wxCommandEvent& event)
{
    m_watchdog.Stop();
    post(CommunicationEvent::PORT_CLOSED, static_cast<unsigned>(event.GetExtraLong()));
}

void CommunicationControllerErrorHandler::OnTimer(wxTimerEvent& /*event*/)
{
    if (!m_portClosed)
        post(CommunicationEvent::REMOVE_USB, m_watchdogPort);
}

void CommunicationControllerErrorHandler::post(int code, unsigned port)
{
    if (wxEvtHandler* handler = m_driver->getEventHandler())
    {
        CommunicationEvent event(code);
        event.setPortNumber(port);
        handler->AddPendingEvent(event);
    }
}
