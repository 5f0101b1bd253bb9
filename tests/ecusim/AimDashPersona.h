#pragma once

#include "ecusim/EcuSimulator.h"

#include <cstdint>
#include <vector>

// An AiM dash logger on an EcuSimulator of its own: it takes every byte the host sends as
// the dash's input and sends AiM frames (channel, 0xA3, value high, value low, sum).
class AimDashPersona
{
public:
    using Bytes = EcuSimulator::Bytes;

    static Bytes frameOf(uint8_t channel, uint16_t value);
    // Every byte reaches the dash as it is: no mode, text or frame handling.
    static void install(EcuSimulator& dash);
};
