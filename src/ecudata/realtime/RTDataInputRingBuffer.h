#pragma once

#include "ecudata/realtime/RTDataRawInputBase.h"

class RingBuffer;

// Decodes one ring slot per pull without waiting: on an empty ring the last slot is decoded
// again and nothing is consumed. No id of its own; only subclasses are filed.
class RTDataInputRingBuffer : public RTDataRawInputBase
{
public:
    // The ring is not owned.
    RTDataInputRingBuffer(RingBuffer* ring, SymbolMgr* symbols, DoubleHash* fullValues);

    int updateViewerModel() override;
    bool isReady() override;

    RingBuffer* getRing() const { return m_ring; }

protected:
    // The read slot as the current block, decoded as a whole image.
    void decodeReadSlot();

    RingBuffer* m_ring;
};
