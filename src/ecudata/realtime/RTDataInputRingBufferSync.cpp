/*
 * Couples a consumer to a producer through two conditions: not-empty, on which it waits for a
 * slot, and not-full, which it signals after freeing one. Neither mutex is held while decoding, so
 * the producer can go on filling other slots.
 */
#include "ecudata/realtime/RTDataInputRingBufferSync.h"

#include "ecudata/realtime/RingBuffer.h"
#include "ecudata/realtime/SyncObj.h"

RTDataInputRingBufferSync::RTDataInputRingBufferSync(RingBuffer* ring, SymbolMgr* symbols, SyncObj* sync,
                                                     DoubleHash* fullValues)
    : RTDataInputRingBuffer(ring, symbols, fullValues), m_sync(sync)
{
}

int RTDataInputRingBufferSync::updateViewerModel()
{
    // Without conditions there is nothing to wait on.
    if (m_sync == nullptr)
        return isActive() ? RTDataInputRingBuffer::updateViewerModel() : 0;
    {
        wxMutexLocker lock(m_sync->getNotEmptyMutex());
        // Tested again after each wake-up, since a wake-up alone doesn't prove that a slot was
        // filled.
        while (m_ring->isEmpty())
        {
            m_sync->getNotEmpty().Wait();
            if (!isActive())
                return 0;
        }
    }
    // An input deselected with slots still filled leaves them in the ring.
    if (!isActive())
        return 0;
    decodeReadSlot();
    wxMutexLocker lock(m_sync->getNotFullMutex());
    m_ring->advanceRead();
    m_sync->getNotFull().Broadcast();
    return 0;
}

void RTDataInputRingBufferSync::setActive(bool active)
{
    if (m_sync == nullptr)
    {
        RTDataRawInputBase::setActive(active);
        return;
    }
    wxMutexLocker lock(m_sync->getNotEmptyMutex());
    RTDataRawInputBase::setActive(active);
    m_sync->getNotEmpty().Broadcast();
}
