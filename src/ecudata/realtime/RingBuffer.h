#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

// A fixed ring of equal slots between exactly one producer and one consumer thread. One slot
// always stays empty, so N slots carry at most N - 1 blocks. Each index is moved by one side
// only; the release on its store publishes the slot's bytes to the side that loads it.
class RingBuffer
{
public:
    // A count below 1 is taken as 1 and a negative length as 0: the ring never indexes an
    // empty table.
    RingBuffer(int slotCount, int slotLength);
    virtual ~RingBuffer();

    RingBuffer(const RingBuffer&) = delete;
    RingBuffer& operator=(const RingBuffer&) = delete;

    // Only while neither side is running.
    void reset();
    bool isEmpty() const;
    bool isFull() const;
    int nextIndex(int index) const;
    uint8_t* getWriteSlot() const;
    uint8_t* getReadSlot() const;
    int getSlotSize() const { return m_slotLength; }
    int getSlotCount() const { return m_slotCount; }
    int getWriteIndex() const { return m_writeIndex.load(std::memory_order_acquire); }
    int getReadIndex() const { return m_readIndex.load(std::memory_order_acquire); }

    // On a full ring the write index stays: the next fill replaces the same block.
    int advanceWrite();
    // On an empty ring the read index stays.
    int advanceRead();
    bool tryAdvanceWrite();
    bool tryAdvanceRead();
    bool stepWrite();
    bool stepRead();

private:
    std::atomic<int> m_writeIndex{0};
    std::atomic<int> m_readIndex{0};
    int m_slotCount;
    int m_slotLength;
    std::vector<std::unique_ptr<uint8_t[]>> m_slots;
};
