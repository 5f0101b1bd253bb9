#pragma once

#include <cstdint>

// The engine values the spark timing works from and the four results it gives.
struct TriggerEngine
{
    uint32_t rpm_period = 0;
    uint16_t ignum = 0;
    uint16_t dwell = 0;
    uint16_t proposed_trig2spark = 0;
    // 0x80: no timing found.
    uint8_t proposed_spark_phase = 0;
    uint8_t proposed_dwell_phase = 0;
    uint16_t proposed_trig2dwell = 0;
};
