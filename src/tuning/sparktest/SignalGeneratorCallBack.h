#pragma once

#include <cstdint>
#include <memory>

class RingBufferSync;

// The sound card's side of the playback ring: each callback plays the oldest ready block.
// Also holds a sine table with two tone forms (left at rate / 200, right three times higher)
// for trying a card without the generator.
class SignalGeneratorCallBack
{
public:
    static constexpr int kTableSize = 200;

    // The ring is not owned.
    explicit SignalGeneratorCallBack(RingBufferSync* ring);
    ~SignalGeneratorCallBack();

    SignalGeneratorCallBack(const SignalGeneratorCallBack&) = delete;
    SignalGeneratorCallBack& operator=(const SignalGeneratorCallBack&) = delete;

    // On the card's thread: copies the read slot out and frees it; an empty ring plays
    // silence, never the slot the producer is filling. No wait, lock, allocation or log.
    // Returns 0 (go on).
    int playFromRing(const void* input, void* output, unsigned long frames);
    // The sound layer's callback form; context is the object.
    static int render(void* context, const void* input, void* output, unsigned long frames);

    void generateInterleaved(int16_t* frames, unsigned long count);
    void generateSplit(int16_t* left, int16_t* right, unsigned long count);
    void advancePhases();
    void initTable();

    int16_t tableEntry(int index) const { return m_table[index]; }
    int getLeftPhase() const { return m_leftPhase; }
    int getRightPhase() const { return m_rightPhase; }

private:
    RingBufferSync* m_ringBufferSync;
    std::unique_ptr<int16_t[]> m_table;
    int m_tableSize = kTableSize;
    int m_leftPhase = 0;
    int m_rightPhase = 0;
};
