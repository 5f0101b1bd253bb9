#pragma once

#include <cstdint>

// One channel value of an AiM dash. On the wire it is five bytes: channel, 0xA3, value high
// byte, value low byte, and the sum of the first four modulo 256.
struct AIMFrame
{
    static constexpr uint8_t START_BYTE = 0xA3;
    static constexpr int WIRE_SIZE = 5;

    uint8_t channel = 0;
    uint16_t value = 0;
    uint8_t checksum = 0;
};
