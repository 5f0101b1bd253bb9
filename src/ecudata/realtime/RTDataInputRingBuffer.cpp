/*
 * Feeds the raw decoder from a ring on the caller's thread: the read slot becomes the data block,
 * is decoded and is then given up.
 */
#include "ecudata/realtime/RTDataInputRingBuffer.h"

#include "foundation/common/Logger.h"
#include "ecudata/realtime/RingBuffer.h"

RTDataInputRingBuffer::RTDataInputRingBuffer(RingBuffer* ring, SymbolMgr* symbols, DoubleHash* fullValues)
    : RTDataRawInputBase(symbols, fullValues), m_ring(ring)
{
}

void RTDataInputRingBuffer::decodeReadSlot()
{
    setDataBlock(m_ring->getReadSlot(), static_cast<uint32_t>(m_ring->getSlotSize()));
    decode(-1);
}

int RTDataInputRingBuffer::updateViewerModel()
{
    Logger::logMessage(0, L"RTDataInputRingBuffer::updateViewerModel()");
    decodeReadSlot();
    // Comes after the decode, since the producer may refill the slot from here on.
    m_ring->advanceRead();
    return 0;
}

bool RTDataInputRingBuffer::isReady()
{
    return !m_ring->isFull();
}
