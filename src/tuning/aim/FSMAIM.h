#pragma once

#include "tuning/aim/AIMFrame.h"

#include <cstdint>

// Decodes an AiM dash byte stream into frames, one byte per call.
class FSMAIM
{
public:
    enum Result
    {
        FSM_AIM_WAIT = 0,
        FSM_AIM_START = 2,
        FSM_AIM_HIGH = 3,
        FSM_AIM_LOW = 4,
        FSM_AIM_FRAME_OK = 5,
        FSM_AIM_CHECKSUM_ERROR = 6
    };

    FSMAIM() = default;
    virtual ~FSMAIM() = default;

    // Returns the new state, or the frame's outcome on its checksum byte.
    int parse(uint8_t byte);
    void reset();

    // Holds the last decoded frame until the next start byte.
    AIMFrame m_frame;

private:
    // The channel id candidate: the last byte seen while waiting for a start.
    uint8_t m_previous = 0;
    uint8_t m_sum = 0;
    uint8_t m_state = FSM_AIM_WAIT;
};
