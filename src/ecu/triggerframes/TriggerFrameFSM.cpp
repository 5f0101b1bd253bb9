/*
 * Turns an escaped byte stream into frames with a small state machine. putByte gathers the
 * unescaped bytes in m_bytes until an end byte moves it to STATE_COMPLETE; the next putByte call
 * clears that frame before it handles its own byte. The CRC bytes stay in the frame unjudged, and
 * checkCRC is a separate static test for callers that need it.
 */
#include "ecu/triggerframes/TriggerFrameFSM.h"

#include "foundation/common/Logger.h"
#include "foundation/common/Math.h"
#include "ecu/eculink/EscapedCrcFrame.h"

bool TriggerFrameFSM::putByte(uint8_t byte)
{
    if (m_state == STATE_COMPLETE)
    {
        m_bytes.clear();
        m_state = STATE_IN_FRAME;
    }

    if (m_state == STATE_IN_FRAME)
    {
        if (byte == EscapedCrcFrame::kEscape)
        {
            m_state = STATE_ESCAPED;
        }
        else if (byte == EscapedCrcFrame::kEnd)
        {
            m_state = STATE_COMPLETE;
            return true;
        }
        else
        {
            m_bytes.push_back(byte);
        }
        return false;
    }

    // Reached just in STATE_ESCAPED: the two special bytes travel as their XORed forms, so these
    // two values are the ones that can be restored.
    if (byte == (EscapedCrcFrame::kEscape ^ EscapedCrcFrame::kEscapeXor))
    {
        m_bytes.push_back(EscapedCrcFrame::kEscape);
    }
    else if (byte == (EscapedCrcFrame::kEnd ^ EscapedCrcFrame::kEscapeXor))
    {
        m_bytes.push_back(EscapedCrcFrame::kEnd);
    }
    else
    {
        // An end byte here ends nothing: the frame is broken and the next bytes begin anew.
        m_bytes.clear();
    }
    m_state = STATE_IN_FRAME;
    return false;
}

int TriggerFrameFSM::getFrameType() const
{
    if (m_bytes.size() < 3)
        return -1;
    return m_bytes.back();
}

void TriggerFrameFSM::copyFrame(uint8_t* destination) const
{
    for (size_t i = 0; i < m_bytes.size(); ++i)
        destination[i] = static_cast<uint8_t>(m_bytes[i]);
}

void TriggerFrameFSM::reset()
{
    m_state = STATE_IN_FRAME;
    m_bytes.clear();
}

bool TriggerFrameFSM::checkCRC(const wxArrayInt& frame)
{
    const size_t n = frame.size();
    if (n < 3)
        return false;
    // The CRC starts at 0xFFFF and covers all bytes but the last two, which hold it low byte
    // first: 0x34, 0x12 is read as 0x1234.
    uint16_t computed = 0xFFFF;
    for (size_t i = 0; i + 2 < n; ++i)
        computed = Math::crc16Update(computed, static_cast<uint8_t>(frame[i]));
    const uint16_t received = static_cast<uint16_t>((frame[n - 2] & 0xFF) | ((frame[n - 1] & 0xFF) << 8));
    if (received != computed)
    {
        Logger::logMessage(0, "TriggerFrameFSM::checkCRC() CRC error 0x%04X, 0x%04X", received, computed);
        return false;
    }
    return true;
}
