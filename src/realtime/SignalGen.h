#pragma once

#include <cstdint>

// The trigger-signal generator of the spark tester, as far as the ring producers need it:
// it writes stereo frames of 16-bit samples (left, right). Here a tooth wave of a fixed
// period on the left and its gap marker on the right.
class SignalGen
{
public:
    SignalGen() = default;
    virtual ~SignalGen() = default;

    // frameCount frames of two samples each; returns 0.
    virtual int fillFrames(int16_t* buffer, unsigned frameCount);

    void setTeeth(unsigned teeth) { m_teeth = teeth == 0 ? 1 : teeth; }
    void setSamplesPerTooth(unsigned samples) { m_samplesPerTooth = samples < 2 ? 2 : samples; }

private:
    unsigned m_teeth = 36;
    unsigned m_samplesPerTooth = 40;
    uint64_t m_sample = 0;
};
