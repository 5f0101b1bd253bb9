/*
 * Keeps the running client and the one before it alive; a second replace before dropReplaced
 * destroys the older one.
 */
#include "ecu/eculink/SubClientSlot.h"

#include "ecu/eculink/CommunicationControllerClient.h"

SubClientSlot::SubClientSlot() = default;

SubClientSlot::~SubClientSlot() = default;

void SubClientSlot::replace(CommunicationControllerClient* next)
{
    m_replaced = std::move(m_current);
    m_current.reset(next);
}

void SubClientSlot::dropReplaced()
{
    m_replaced.reset();
}

void SubClientSlot::readAndFinish(uint8_t* data, int length)
{
    // The local pointer stays valid if finish leads to replace.
    CommunicationControllerClient* client = m_current.get();
    client->read(data, length);
    if (client->isFinished())
        client->finish();
}
