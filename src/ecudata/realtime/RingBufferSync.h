#pragma once

#include "ecudata/realtime/RingBuffer.h"
#include "ecudata/realtime/SyncObj.h"

#include <wx/thread.h>

#include <atomic>
#include <memory>

// A ring with its two conditions and the four hand-over steps. Waits re-test the ring under
// the condition's mutex; the commits move an index and broadcast under the same mutex, and
// broadcast only on the transition that can have a sleeper.
class RingBufferSync
{
public:
    // Its own ring and conditions.
    RingBufferSync(int slotCount, int slotLength);
    // Borrowed: neither is destroyed with this object.
    RingBufferSync(RingBuffer* ring, SyncObj* sync);
    virtual ~RingBufferSync();

    RingBufferSync(const RingBufferSync&) = delete;
    RingBufferSync& operator=(const RingBufferSync&) = delete;

    void waitWhileFull();
    // The same, but looks again every pollMs: a reader that frees slots without broadcasting
    // (the sound card's callback takes no lock) still lets it go.
    void waitWhileFullPolled(int pollMs);
    void commitWrite();
    void waitWhileEmpty();
    void commitRead();

    RingBuffer* getRing() const { return m_ring; }
    SyncObj* getSync() const { return m_sync; }
    uint8_t* getWriteSlot() const { return m_ring->getWriteSlot(); }
    uint8_t* getReadSlot() const { return m_ring->getReadSlot(); }
    int getSlotSize() const { return m_ring->getSlotSize(); }
    // Broadcasts made so far: a wake-up costs a system call on the sound card's thread.
    unsigned getNotEmptyBroadcasts() const { return m_notEmptyBroadcasts.load(); }
    unsigned getNotFullBroadcasts() const { return m_notFullBroadcasts.load(); }

private:
    std::unique_ptr<RingBuffer> m_ownRing;
    std::unique_ptr<SyncObj> m_ownSync;
    RingBuffer* m_ring;
    SyncObj* m_sync;
    std::atomic<unsigned> m_notEmptyBroadcasts{0};
    std::atomic<unsigned> m_notFullBroadcasts{0};
};
