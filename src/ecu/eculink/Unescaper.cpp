/*
 * Decodes one byte per call, with m_state at 1 while an escape awaits its second byte. The
 * counters run until reset.
 */
#include "ecu/eculink/Unescaper.h"

#include "foundation/common/Logger.h"
#include "ecu/eculink/EscapedCrcFrame.h"

bool Unescaper::parse(uint8_t byte, uint8_t& out)
{
    if (m_state == 0)
    {
        if (byte == EscapedCrcFrame::kEscape)
        {
            m_state = 1;
            return false;
        }
        out = byte;
        return true;
    }

    // Cleared before the check, so a bad pair uses up both bytes and decoding resumes with the
    // next one.
    m_state = 0;
    if (byte == (EscapedCrcFrame::kEnd ^ EscapedCrcFrame::kEscapeXor) ||
        byte == (EscapedCrcFrame::kEscape ^ EscapedCrcFrame::kEscapeXor))
    {
        // The same XOR that made the escaped byte restores it.
        out = static_cast<uint8_t>(byte ^ EscapedCrcFrame::kEscapeXor);
        ++m_escapedCount;
        return true;
    }
    ++m_errorCount;
    Logger::logMessage(0, "Unescaper::parse(() Escaping error %i, v: %02x", m_errorCount, byte);
    return false;
}

void Unescaper::reset()
{
    m_state = 0;
    m_escapedCount = 0;
    m_errorCount = 0;
}
