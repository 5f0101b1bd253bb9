/*
 * Collects an answer byte by byte and searches all of it again after each byte, so the number may
 * start at any offset.
 */
#include "ecu/eculink/SerialRecognizer.h"

#include "ecu/eculink/TxData.h"

#include <algorithm>

const wxString SerialRecognizer::kSerialPattern = "(\\w{1}\\d{1}.\\d{1}_\\w{1}\\d{6})";

SerialRecognizer::SerialRecognizer(int length) : m_length(std::max(length, 0)), m_pattern(kSerialPattern, wxRE_ADVANCED)
{
}

bool SerialRecognizer::push(char byte)
{
    // Further bytes are ignored until reset; a length of 0 completes at once.
    if (static_cast<int>(m_bytes.size()) >= m_length)
        return true;
    m_bytes.push_back(static_cast<uint8_t>(byte));
    // Latin-1 turns every byte into one character, so binary bytes cannot fail the conversion.
    const wxString text(reinterpret_cast<const char*>(m_bytes.data()), wxConvISO8859_1, m_bytes.size());
    if (m_pattern.Matches(text))
        m_serial = m_pattern.GetMatch(text, 1);
    return static_cast<int>(m_bytes.size()) == m_length;
}

void SerialRecognizer::reset()
{
    m_bytes.clear();
    m_serial.clear();
}

TxData* SerialRecognizer::getData()
{
    return new TxData(m_serial);
}
