/*
 * Feeds a sound card from a ring of ready blocks and, separately, fills buffers from a one-period
 * sine table. render turns the context pointer back into the object, and playFromRing copies at
 * most one block per call and fills the remainder with zeros. The constructor builds the table
 * because both tone methods index it unchecked. They share the two phases, so one call continues
 * the wave where the last one stopped.
 */
#include "tuning/sparktest/SignalGeneratorCallBack.h"

#include "ecudata/realtime/RingBufferSync.h"

#include <algorithm>
#include <cmath>
#include <cstring>

SignalGeneratorCallBack::SignalGeneratorCallBack(RingBufferSync* ring) : m_ringBufferSync(ring)
{
    initTable();
}

// The sound library belongs to the controller's scope alone: nothing is terminated here.
SignalGeneratorCallBack::~SignalGeneratorCallBack() = default;

int SignalGeneratorCallBack::render(void* context, const void* input, void* output, unsigned long frames)
{
    return static_cast<SignalGeneratorCallBack*>(context)->playFromRing(input, output, frames);
}

int SignalGeneratorCallBack::playFromRing(const void*, void* output, unsigned long frames)
{
    if (output == nullptr || m_ringBufferSync == nullptr)
        return 0;
    // Four bytes a frame, two 16-bit channels: 256 frames want 1024 bytes, so an 800-byte slot is
    // followed by 224 zero bytes.
    const size_t wanted = static_cast<size_t>(frames) * 4;
    RingBuffer* ring = m_ringBufferSync->getRing();
    size_t copied = 0;
    if (!ring->isEmpty())
    {
        copied = std::min(wanted, static_cast<size_t>(ring->getSlotSize()));
        std::memcpy(output, ring->getReadSlot(), copied);
        // Lock-free: the producer looks at the ring again within a few milliseconds.
        ring->tryAdvanceRead();
    }
    std::memset(static_cast<uint8_t*>(output) + copied, 0, wanted - copied);
    return 0;
}

void SignalGeneratorCallBack::initTable()
{
    auto table = std::make_unique<int16_t[]>(static_cast<size_t>(m_tableSize));
    for (int i = 0; i < m_tableSize; ++i)
    {
        const float value = static_cast<float>(std::sin(double(i) / m_tableSize * 3.14159265 * 2));
        // The peak of 32000 stays inside 16 bits: entry 50 is 32000, entry 100 is 0, entry 150 is
        // -32000.
        table[i] = static_cast<int16_t>(value * 32000.0);
    }
    m_table = std::move(table);
}

void SignalGeneratorCallBack::advancePhases()
{
    m_leftPhase += 1;
    if (m_leftPhase >= m_tableSize)
        m_leftPhase -= m_tableSize;
    // One subtraction is enough because the step is smaller than the table: 198 + 3 = 201 becomes
    // 1.
    m_rightPhase += 3;
    if (m_rightPhase >= m_tableSize)
        m_rightPhase -= m_tableSize;
}

void SignalGeneratorCallBack::generateInterleaved(int16_t* frames, unsigned long count)
{
    for (unsigned long k = 0; k < count; ++k)
    {
        frames[2 * k] = m_table[m_leftPhase];
        frames[2 * k + 1] = m_table[m_rightPhase];
        advancePhases();
    }
}

void SignalGeneratorCallBack::generateSplit(int16_t* left, int16_t* right, unsigned long count)
{
    for (unsigned long k = 0; k < count; ++k)
    {
        left[k] = m_table[m_leftPhase];
        right[k] = m_table[m_rightPhase];
        advancePhases();
    }
}
