#pragma once

#include <cstdint>

// Receives the engine speeds a file playback hands out: the sound-card panel shows each one
// and passes it to its signal generator.
class RpmSpeedListener
{
public:
    virtual ~RpmSpeedListener() = default;

    virtual void setEngineSpeed(uint16_t rpm) = 0;
};
