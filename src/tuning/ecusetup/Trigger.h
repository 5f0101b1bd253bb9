#pragma once

#include "tuning/ecusetup/TriggerConfig.h"
#include "tuning/ecusetup/TriggerEngine.h"

#include <cstdint>

// The firmware's integer spark and dwell arithmetic, step for step with its widths, wraps and
// saturations, so the workbench gives the same tooth and time the ECU would.
class Trigger
{
public:
    // The phase results when no tooth times the spark.
    static constexpr uint8_t kNoTiming = 0x80;

    Trigger();
    virtual ~Trigger() = default;

    // Works out the spark and dwell phases and times and writes them into the engine record;
    // always ends, also when every position of the wheel counts as missing (then both phases
    // read kNoTiming and the times stay as they were).
    void calcSparkAndDwell(uint16_t crankdeg, const TriggerConfig& settings, TriggerEngine& engine);

    uint8_t toothPositions() const;
    bool isMissingTooth(uint8_t position, uint8_t groupLength) const;
    uint32_t scaleAngle(uint16_t angle, uint8_t factor) const;
    static uint16_t angleTicks(uint16_t x, uint32_t period);
    uint16_t angleToTime(uint16_t angle) const;
    static uint8_t modulo(uint8_t a, uint8_t b);

private:
    uint8_t next(uint8_t x) const;
    uint8_t prev(uint8_t x) const;
    // Steps back from missing positions, the angle or time growing by one step each; false
    // when no position present is found.
    bool skipMissing(uint8_t& position, uint16_t& amount, uint16_t step) const;

    TriggerConfig m_config;
    TriggerEngine m_engine;
    const uint16_t angleOffset;
};
