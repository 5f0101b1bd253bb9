#pragma once

#include <wx/string.h>

#include <cstdint>

// An adaptive edge detector for one sampled line: two envelopes follow the signal (fast
// attack, slow decay), the thresholds sit a fraction of the way from their midpoint towards
// each envelope, and the output only flips after a run of samples beyond a threshold.
class TriggerDetect
{
public:
    static constexpr int kHistory = 30;

    TriggerDetect();
    virtual ~TriggerDetect() = default;

    void setName(const wxString& name) { m_name = name; }
    const wxString& getName() const { return m_name; }
    // The decay follows the engine speed: slower engines have longer teeth to hold.
    void setRpm(uint16_t rpm);
    void process(uint16_t sample);
    void reset(uint16_t value);
    // The mean of the last 30 samples without the largest and the smallest.
    uint16_t trimmedMean() const;

    unsigned getTransitions() const { return m_transitions; }

    // Settings the owner may overwrite.
    uint16_t attack = 30;
    uint16_t decay = 50;
    uint8_t hysteresis = 85;
    uint16_t meanWeight = 40;
    uint16_t debounce = 47;

    // Read by the owner.
    uint8_t state = 0;
    uint16_t minEnvelope = 32767;
    uint16_t maxEnvelope = 32767;
    uint16_t mean = 0;
    uint16_t upperThreshold = 32767;
    uint16_t lowerThreshold = 32767;

private:
    wxString m_name = "unknown";
    uint16_t m_history[kHistory] = {};
    // Where the newest sample went.
    int m_newest = 0;
    bool m_started = false;
    unsigned m_highRun = 0;
    unsigned m_lowRun = 0;
    unsigned m_transitions = 0;
};
