#pragma once

#include "ecu/triggerframes/TriggerFrameFSM.h"

// The frame receiver that the protocol clients feed from their read: a frame is accepted
// only with at least 3 bytes and a matching CRC. A garbled or cut frame is never reported.
class TriggerFrameFSMCRC : public TriggerFrameBase
{
public:
    enum Status
    {
        STATUS_OK = 0,
        STATUS_RECEIVING = 1,
        STATUS_BAD_FRAME = 2
    };

    TriggerFrameFSMCRC() = default;

    bool putByte(uint8_t byte) override;
    const wxArrayInt& getFrame() const override { return m_fsm.getFrame(); }
    // The byte before the two CRC bytes.
    int getFrameType() const override;
    void copyFrame(uint8_t* destination) const override { m_fsm.copyFrame(destination); }

    TriggerFrameFSM m_fsm;
    // Tells a frame with a bad CRC (or too short) from one still being received.
    int m_status = STATUS_OK;
};
