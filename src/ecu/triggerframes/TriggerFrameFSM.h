#pragma once

#include "ecu/triggerframes/TriggerFrameBase.h"

// Removes the escapes and finds the frame ends; it checks nothing else. A broken escape
// drops the frame under way.
class TriggerFrameFSM : public TriggerFrameBase
{
public:
    enum State
    {
        STATE_COMPLETE = 0,
        STATE_IN_FRAME = 1,
        STATE_ESCAPED = 2
    };

    TriggerFrameFSM() = default;

    // True at every end byte, even for an empty frame.
    bool putByte(uint8_t byte) override;
    const wxArrayInt& getFrame() const override { return m_bytes; }
    // The frame's last byte.
    int getFrameType() const override;
    void copyFrame(uint8_t* destination) const override;
    void reset();

    // At least 3 bytes, and the last two (low, high) are the CRC of the bytes before them.
    static bool checkCRC(const wxArrayInt& frame);

    int m_state = STATE_IN_FRAME;
    wxArrayInt m_bytes;
};
