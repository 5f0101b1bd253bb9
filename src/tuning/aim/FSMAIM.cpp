/*
 * A byte-driven state machine turns the stream into frames: the byte before the start marker
 * becomes the channel, then come value high, value low and a checksum, the 8-bit sum of the four
 * bytes before it.
 */
#include "tuning/aim/FSMAIM.h"

int FSMAIM::parse(uint8_t byte)
{
    // The marker counts only while waiting, so the same byte inside a value or checksum is taken
    // as data.
    if (byte == AIMFrame::START_BYTE && m_state == FSM_AIM_WAIT)
    {
        m_frame.value = 0;
        m_frame.checksum = 0;
        m_frame.channel = m_previous;
        m_sum = static_cast<uint8_t>(m_previous + AIMFrame::START_BYTE);
        m_state = FSM_AIM_START;
        return FSM_AIM_START;
    }
    switch (m_state)
    {
    case FSM_AIM_START:
        m_frame.value = static_cast<uint16_t>(byte << 8);
        m_sum = static_cast<uint8_t>(m_sum + byte);
        m_state = FSM_AIM_HIGH;
        return FSM_AIM_HIGH;
    case FSM_AIM_HIGH:
        m_frame.value = static_cast<uint16_t>(m_frame.value + byte);
        m_sum = static_cast<uint8_t>(m_sum + byte);
        m_state = FSM_AIM_LOW;
        return FSM_AIM_LOW;
    case FSM_AIM_LOW:
        m_state = FSM_AIM_WAIT;
        if (byte != m_sum)
            return FSM_AIM_CHECKSUM_ERROR;
        m_frame.checksum = byte;
        return FSM_AIM_FRAME_OK;
    default:
        m_previous = byte;
        return FSM_AIM_WAIT;
    }
}

void FSMAIM::reset()
{
    m_frame = AIMFrame();
    m_previous = 0;
    m_sum = 0;
    m_state = FSM_AIM_WAIT;
}
