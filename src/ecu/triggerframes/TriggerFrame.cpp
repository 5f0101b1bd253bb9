/*
 * Checks and unpacks trigger frames whose type and CRC stand at the end, then turns their 16-bit
 * counts into a rising time line. addFrame appends to m_words without clearing it, so the words of
 * several frames add up, while the type and header word are those of the latest frame that passed
 * the CRC; appendTimes works from both.
 */
#include "ecu/triggerframes/TriggerFrame.h"

#include "foundation/common/Logger.h"
#include "foundation/common/Math.h"

namespace
{
int byteAt(const wxArrayInt& frame, size_t i)
{
    return frame[i] & 0xFF;
}

uint16_t wordAt(const wxArrayInt& frame, size_t i)
{
    return static_cast<uint16_t>(256 * byteAt(frame, i) + byteAt(frame, i + 1));
}

// A count below the last one means the 16-bit counter wrapped: with offset 0 and last 65000, word
// 100 becomes 65636 and is added as 262.544. One call adds at most one wrap.
void appendTime(int word, int64_t& offset, int64_t& last, DoubleArray& out)
{
    int64_t v = word + offset;
    if (last > v)
    {
        offset += 65536;
        v = word + offset;
    }
    out.Add(static_cast<double>(v) * 4.0 / 1000.0);
    if (v > last)
        last = v;
}
}

unsigned TriggerFrame::addFrame(const wxArrayInt& frame)
{
    const size_t n = frame.size();
    if (n == 0)
        return RESULT_EMPTY;
    if (n < 5)
        return RESULT_TOO_SHORT;

    // The CRC comes low byte first, unlike the data words, and covers everything before it, the
    // type byte included.
    m_receivedCrc = static_cast<uint16_t>(byteAt(frame, n - 2) + 256 * byteAt(frame, n - 1));
    uint16_t crc = 0xFFFF;
    for (size_t i = 0; i + 2 < n; ++i)
        crc = Math::crc16Update(crc, static_cast<uint8_t>(frame[i]));
    m_computedCrc = crc;
    if (m_receivedCrc != m_computedCrc)
    {
        Logger::logMessage(0, "TriggerFrame::addFrame() CRC error 0x%04X, 0x%04X", m_receivedCrc, m_computedCrc);
        return RESULT_CRC_ERROR;
    }

    m_type = static_cast<uint8_t>(byteAt(frame, n - 3));
    m_headerWord = 0;
    size_t dataEnd = 0;
    if (m_type == 1)
    {
        dataEnd = n - 3;
    }
    else if (m_type >= 2 && m_type <= 15)
    {
        m_headerWord = wordAt(frame, n - 5);
        dataEnd = n - 5;
    }
    else if (m_type == 32)
    {
        return m_type;
    }
    else if (m_type == 64)
    {
        if (n < 7)
            return RESULT_TOO_SHORT;
        m_headerWord = wordAt(frame, n - 5);
        m_secondWord = wordAt(frame, n - 7);
        dataEnd = n - 7;
    }
    else
    {
        return RESULT_UNHANDLED_TYPE;
    }

    // An odd byte left at the end of the data is not used.
    for (size_t i = 0; i + 1 < dataEnd; i += 2)
        m_words.push_back(wordAt(frame, i));
    return m_type;
}

int TriggerFrame::lastWord() const
{
    // 0 can thus mean no words or a last word of 0.
    if (m_words.empty())
        return 0;
    return m_words.back() & 0xFFFF;
}

void TriggerFrame::appendTimes(TriggerTimeMap& times, int64_t& offset, int64_t& last) const
{
    for (int word : m_words)
        appendTime(word, offset, last, times[1]);
    // The header word goes after the data words because it shares offset and last with them, so a
    // smaller value counts as a wrap.
    if (m_type != 1 && m_type <= 64)
        appendTime(m_headerWord, offset, last, times[m_type]);
}
