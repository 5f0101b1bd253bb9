#include "comm/CommunicationControllerClient.h"

#include "comm/QuorCommand.h"

void CommunicationControllerClient::request(QuorCommand* command)
{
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
