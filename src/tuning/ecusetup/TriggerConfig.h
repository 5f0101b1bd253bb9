#pragma once

#include <cstdint>

// The trigger-wheel settings that the firmware times the spark from, field for field as the
// firmware holds them.
struct TriggerConfig
{
    uint16_t crankdeg = 0;
    // Bits 4 to 7: the angle multiplier.
    uint8_t config11 = 0;
    uint16_t ign_tdcdelay = 0;
    uint8_t trigger_tooth = 0;
    uint16_t toothw16 = 0;
    uint8_t tooth_wheel = 0;
    // The length of the group that the missing positions repeat in.
    uint8_t another_trigger_tooth = 0;
    // Bit 1: no missing positions; bit 4: one missing position a group instead of two.
    uint8_t primary_trigger = 0;
    // Bit 4: the cycle holds twice as many positions.
    uint8_t secondary_trigger = 0;
};
