#pragma once

#include "ecudata/realtime/RTDataInputRingBuffer.h"

class SyncObj;

// The blocking ring input: a pull waits for a filled slot, decodes it, frees it and wakes the
// producer. Deselecting the input releases a waiting consumer at its next wake-up.
class RTDataInputRingBufferSync : public RTDataInputRingBuffer
{
public:
    // Neither the ring nor the conditions are owned.
    RTDataInputRingBufferSync(RingBuffer* ring, SymbolMgr* symbols, SyncObj* sync, DoubleHash* fullValues);

    int updateViewerModel() override;
    // Sets the flag and wakes a consumer waiting here, so that a deselected input lets its
    // consumer go at once instead of at the producer's next slot.
    void setActive(bool active) override;

    SyncObj* getSync() const { return m_sync; }

protected:
    SyncObj* m_sync;
};
