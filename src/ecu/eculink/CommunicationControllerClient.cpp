#include "ecu/eculink/CommunicationControllerClient.h"

#include "foundation/common/Logger.h"
#include "ecu/eculink/CommunicationBase.h"
#include "ecu/eculink/QuorCommand.h"

#include <wx/utils.h>

#include <algorithm>

void CommunicationControllerClient::request(QuorCommand* command)
{
    // Nobody waits for an answer, so the log is the only trace of a lost command.
    Logger::logMessage(0, "%s in line:%d released unexecuted: %s", __PRETTY_FUNCTION__, __LINE__,
                       QuorCommand::kindName(command));
    delete command;
}

bool CommunicationControllerClient::prepare()
{
    return true;
}

void CommunicationControllerClient::reset()
{
}

int CommunicationControllerClient::getInterWriteDelay()
{
    return m_interWriteDelay;
}

int CommunicationControllerClient::getTimeout()
{
    return m_timeout;
}

void CommunicationControllerClient::setIdleSleep(int ms)
{
    m_idleSleep = ms;
}

int CommunicationControllerClient::getIdleSleep()
{
    return m_idleSleep;
}

void CommunicationControllerClient::waitForInput(int ms)
{
    if (ms <= 0)
        return;
    if (CommunicationBase* port = m_inputPort.load(std::memory_order_acquire))
        port->waitForInput(ms);
    else
        wxMilliSleep(static_cast<unsigned long>(std::min(ms, std::max(m_idleSleep, 1))));
}

void CommunicationControllerClient::wakeWaiting()
{
    if (CommunicationBase* port = m_inputPort.load(std::memory_order_acquire))
        port->interruptWait();
}

void CommunicationControllerClient::setClock(SteadyClock clock)
{
    m_timer.setClock(clock);
    m_delayTimer.setClock(clock);
    m_clock = std::move(clock);
}

bool CommunicationControllerClient::tryRequest(QuorCommand* command)
{
    request(command);
    return false;
}
