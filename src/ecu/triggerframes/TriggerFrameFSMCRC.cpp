/*
 * Passes each byte to the wrapped TriggerFrameFSM, tests the CRC whenever that completes a frame,
 * and keeps the outcome in m_status.
 */
#include "ecu/triggerframes/TriggerFrameFSMCRC.h"

bool TriggerFrameFSMCRC::putByte(uint8_t byte)
{
    if (!m_fsm.putByte(byte))
    {
        m_status = STATUS_RECEIVING;
        return false;
    }
    if (TriggerFrameFSM::checkCRC(m_fsm.getFrame()))
    {
        m_status = STATUS_OK;
        return true;
    }
    m_status = STATUS_BAD_FRAME;
    return false;
}

int TriggerFrameFSMCRC::getFrameType() const
{
    const wxArrayInt& frame = m_fsm.getFrame();
    // In a frame of 5 bytes the type is at index 2.
    if (frame.size() < 3)
        return -1;
    return frame[frame.size() - 3];
}
