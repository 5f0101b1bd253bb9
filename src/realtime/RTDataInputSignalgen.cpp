/*
 * Passes packets on to a signal thread and answers any name with that thread's reading. Without a
 * thread the value is 0 and packets are dropped.
 */
#include "realtime/RTDataInputSignalgen.h"

#include "common/Logger.h"
#include "comm/VORUPacket.h"
#include "realtime/SignalProcessThread.h"

RTDataInputSignalgen::RTDataInputSignalgen(RingBuffer* ring, SymbolMgr* symbols, SyncObj* sync)
    : RTDataInputRingBufferSync(ring, symbols, sync, nullptr)
{
}

RTDataInputSignalgen::~RTDataInputSignalgen() = default;

double RTDataInputSignalgen::getValue(const wxString&)
{
    return m_signalThread ? m_signalThread->getReading() : 0.0;
}

int RTDataInputSignalgen::updateViewerModel()
{
    // An inactive input reports 0, which is not an error, and leaves the ring buffer alone.
    if (!isActive())
        return 0;
    return RTDataInputRingBufferSync::updateViewerModel();
}

void RTDataInputSignalgen::processPacket(const VORUPacket& packet)
{
    // The thread gets a copy, as the packet belongs to the caller.
    if (m_signalThread)
        m_signalThread->processPulseTrainseq(VORUPacket(packet));
}

void RTDataInputSignalgen::createSignalThread()
{
    m_signalThread = std::make_unique<SignalProcessThread>(m_ring, m_manager, m_values);
    m_signalThread->setTriggerType(m_pendingTriggerType);
}

void RTDataInputSignalgen::setTriggerType(const wxString& type)
{
    Logger::logMessage(0, L"RTDataInputSignalgen: trigger type: %s", type);
    // Only the first letter counts, in lower case: "s..." gives 1, "l..." gives 2, anything else
    // 0.
    int value = 0;
    if (type.StartsWith("s"))
        value = 1;
    else if (type.StartsWith("l"))
        value = 2;
    // Without a thread yet, the type is handed over when one is created.
    if (m_signalThread)
        m_signalThread->setTriggerType(value);
    // Kept even when a thread took it, so that the next one created starts with the same type.
    m_pendingTriggerType = value;
    Logger::logMessage(0, L"SignalProcessThread: trigger type: %s", type);
}
