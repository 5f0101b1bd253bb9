#include "ecudata/realtime/RTDataInputSignalgen.h"

#include "foundation/common/Logger.h"
#include "ecu/eculink/VORUPacket.h"
#include "ecudata/realtime/RingBuffer.h"
#include "ecudata/realtime/SignalProcessThread.h"
#include "ecudata/realtime/SyncObj.h"

RTDataInputSignalgen::RTDataInputSignalgen(RingBuffer* ring, SymbolMgr* symbols, SyncObj* sync)
    : RTDataInputRingBufferSync(ring, symbols, sync, nullptr)
{
}

RTDataInputSignalgen::~RTDataInputSignalgen() = default;

double RTDataInputSignalgen::getValue(const wxString&)
{
    return m_signalThread ? m_signalThread->getRpm() : 0.0;
}

int RTDataInputSignalgen::updateViewerModel()
{
    if (!m_signalThread || m_sync == nullptr)
        return isActive() ? RTDataInputRingBufferSync::updateViewerModel() : 0;
    {
        // The flag is set under this mutex, so a stop between the test and the wait wakes us.
        wxMutexLocker lock(m_sync->getNotEmptyMutex());
        while (isActive() && m_ring->isEmpty())
            m_sync->getNotEmpty().Wait();
        if (!isActive())
            return 0;
    }
    // A slot is a block of sound: it goes to the analysis, which publishes what it found.
    const auto* samples = reinterpret_cast<const int16_t*>(m_ring->getReadSlot());
    m_signalThread->processBlock(samples, static_cast<unsigned>(m_ring->getSlotSize()) / kBytesPerFrame, 2);
    wxMutexLocker lock(m_sync->getNotFullMutex());
    m_ring->advanceRead();
    m_sync->getNotFull().Broadcast();
    return 0;
}

void RTDataInputSignalgen::processPacket(const VORUPacket& packet)
{
    // The analysis reads any bytes as a pulse train; only pulse trains are that.
    if (m_signalThread && packet.getType() == kPulseTrainType)
        m_signalThread->processPulseTrainseq(VORUPacket(packet));
}

void RTDataInputSignalgen::createSignalThread()
{
    m_signalThread = std::make_unique<SignalProcessThread>(m_ring, m_manager, m_values);
    if (!m_triggerTypeName.empty())
        m_signalThread->setTriggerType(m_triggerTypeName);
}

void RTDataInputSignalgen::setTriggerType(const wxString& type)
{
    Logger::logMessage(0, L"RTDataInputSignalgen: trigger type: %s", type);
    // Without an analysis yet, the type is handed over when one is created.
    m_triggerTypeName = type;
    if (m_signalThread)
        m_signalThread->setTriggerType(type);
}

int RTDataInputSignalgen::getTriggerType() const
{
    return SignalProcessThread::triggerTypeOf(m_triggerTypeName);
}
