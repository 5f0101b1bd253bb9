#pragma once

#include "common/DoubleHash.h"

#include <atomic>
#include <cstdint>

class RTDataMgrBase;
class RingBuffer;
class VORUPacket;

// The spark tester's analysis of the recorded signal, as far as the signal-generator input
// needs it: the trigger type it analyses for and its current reading.
class SignalProcessThread
{
public:
    // None is owned.
    SignalProcessThread(RingBuffer* ring, RTDataMgrBase* manager, DoubleHash* values);
    virtual ~SignalProcessThread() = default;

    SignalProcessThread(const SignalProcessThread&) = delete;
    SignalProcessThread& operator=(const SignalProcessThread&) = delete;

    // 0, 1 or 2.
    void setTriggerType(int type) { m_triggerType = type; }
    int getTriggerType() const { return m_triggerType.load(); }
    // The counter scaled to the reading: counter x 3065 >> 12, cut to 16 bits.
    uint16_t getReading() const;
    void setCounter(uint32_t counter) { m_counter = counter; }
    uint32_t getCounter() const { return m_counter.load(); }

    // A received pulse train. For now it is only counted and its type kept.
    void processPulseTrainseq(const VORUPacket& packet);
    unsigned getPulseTrainCount() const { return m_pulseTrains.load(); }
    int getLastPulseTrainType() const { return m_lastPulseTrainType.load(); }

    RingBuffer* getRing() const { return m_ring; }
    RTDataMgrBase* getManager() const { return m_manager; }
    DoubleHash* getValues() const { return m_values; }

private:
    RingBuffer* m_ring;
    RTDataMgrBase* m_manager;
    DoubleHash* m_values;
    std::atomic<int> m_triggerType{0};
    std::atomic<uint32_t> m_counter{0};
    std::atomic<unsigned> m_pulseTrains{0};
    std::atomic<int> m_lastPulseTrainType{-1};
};
