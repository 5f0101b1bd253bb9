#include "comm/CommunicationControllerClient.h"

#include "comm/QuorCommand.h"
#include "common/Logger.h"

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
