/*
 * Each call of process takes one sample through history, mean, envelopes, thresholds and debounce,
 * in that order, because the thresholds are built from the envelopes just moved. trimmedMean reads
 * only the history ring, while reset moves only the mean and the envelopes.
 */
#include "ecudata/realtime/TriggerDetect.h"

TriggerDetect::TriggerDetect() = default;

void TriggerDetect::setRpm(uint16_t rpm)
{
    // The shift meets the cap without a jump: 1599 gives 49 and 1600 gives 50. Below 32 the decay
    // is 0 and the envelopes hold.
    decay = rpm >= 1600 ? 50 : static_cast<uint16_t>(rpm >> 5);
}

void TriggerDetect::process(uint16_t sample)
{
    if (!m_started)
    {
        m_started = true;
        mean = minEnvelope = maxEnvelope = sample;
        for (uint16_t& old : m_history)
            old = sample;
    }
    m_newest = m_newest == 0 ? kHistory - 1 : m_newest - 1;
    m_history[m_newest] = sample;

    mean = static_cast<uint16_t>((uint64_t(sample) * meanWeight + uint64_t(mean) * (65536u - meanWeight)) >> 16);

    const int32_t value = sample;
    if (value > maxEnvelope)
        maxEnvelope = static_cast<uint16_t>(maxEnvelope + (value - maxEnvelope) * int32_t(attack) / 256);
    else
        maxEnvelope = static_cast<uint16_t>(maxEnvelope - int32_t((int64_t(maxEnvelope - value) * decay) >> 16));
    if (value < minEnvelope)
        minEnvelope = static_cast<uint16_t>(minEnvelope - (minEnvelope - value) * int32_t(attack) / 256);
    else
        minEnvelope = static_cast<uint16_t>(minEnvelope + int32_t((int64_t(value - minEnvelope) * decay) >> 16));

    const int32_t centre = (int32_t(maxEnvelope) + minEnvelope) / 2;
    // With envelopes at 3000 and 1000 and hysteresis 85, the centre is 2000 and the thresholds are
    // 2332 and 1668.
    upperThreshold = static_cast<uint16_t>(centre + (int32_t(maxEnvelope) - centre) * hysteresis / 256);
    lowerThreshold = static_cast<uint16_t>(centre - (centre - int32_t(minEnvelope)) * hysteresis / 256);

    if (sample >= upperThreshold)
    {
        m_lowRun = 0;
        // The run must exceed debounce, so at 47 the 48th sample in a row flips the state.
        if (++m_highRun > debounce && state == 0)
        {
            state = 1;
            ++m_transitions;
        }
    }
    else if (sample <= lowerThreshold)
    {
        m_highRun = 0;
        if (++m_lowRun > debounce && state == 1)
        {
            state = 0;
            ++m_transitions;
        }
    }
    else
        m_highRun = m_lowRun = 0;
}

void TriggerDetect::reset(uint16_t value)
{
    mean = minEnvelope = maxEnvelope = value;
}

uint16_t TriggerDetect::trimmedMean() const
{
    uint32_t sum = 0;
    uint16_t smallest = m_history[0];
    uint16_t largest = m_history[0];
    for (uint16_t value : m_history)
    {
        sum += value;
        if (value < smallest)
            smallest = value;
        if (value > largest)
            largest = value;
    }
    // One smallest and one largest value go, even among duplicates, which leaves 28.
    return static_cast<uint16_t>((sum - smallest - largest) / (kHistory - 2));
}
