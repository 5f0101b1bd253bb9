#include "ecusim/AimDashPersona.h"

AimDashPersona::Bytes AimDashPersona::frameOf(uint8_t channel, uint16_t value)
{
    Bytes frame = {channel, 0xA3, static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value & 0xFF), 0};
    frame[4] = static_cast<uint8_t>(frame[0] + frame[1] + frame[2] + frame[3]);
    return frame;
}

void AimDashPersona::install(EcuSimulator& dash)
{
    // The bytes stay in the simulator's record of what the host sent.
    dash.setByteFilter([](EcuSimulator&, uint8_t) { return true; });
}
