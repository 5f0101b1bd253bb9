#include "realtime/SignalProcessThread.h"

#include "comm/VORUPacket.h"

SignalProcessThread::SignalProcessThread(RingBuffer* ring, RTDataMgrBase* manager, DoubleHash* values)
    : m_ring(ring), m_manager(manager), m_values(values)
{
}

uint16_t SignalProcessThread::getReading() const
{
    return static_cast<uint16_t>((static_cast<uint64_t>(m_counter.load()) * 3065u) >> 12);
}

void SignalProcessThread::processPulseTrainseq(const VORUPacket& packet)
{
    m_lastPulseTrainType = packet.getType();
    ++m_pulseTrains;
}
