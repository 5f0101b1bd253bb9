/*
 * Matches a text in a byte stream with the Knuth-Morris-Pratt method: the constructor builds the
 * fallback table and push follows it, so no received byte is stored or read twice.
 */
#include "ecu/eculink/StringRecognizer.h"

StringRecognizer::StringRecognizer(const wxString& expected) : m_expected(expected), m_position(0)
{
    for (const wxUniChar c : expected)
        m_codes.push_back(static_cast<int>(c.GetValue()));
    m_fallback.assign(m_codes.size(), 0);
    // For "AAB" the table becomes 0, 1, 0.
    for (size_t i = 1, k = 0; i < m_codes.size(); ++i)
    {
        while (k > 0 && m_codes[i] != m_codes[k])
            k = m_fallback[k - 1];
        if (m_codes[i] == m_codes[k])
            ++k;
        m_fallback[i] = k;
    }
}

bool StringRecognizer::push(char byte)
{
    if (m_codes.empty())
        return true;
    // A device's byte compares as a signed 8-bit character.
    const int code = static_cast<signed char>(byte);
    // With "AAB" expected and "AAAB" received, the third A falls back from 2 to 1, then matches to
    // 2, and B completes.
    while (m_position > 0 && m_codes[m_position] != code)
        m_position = m_fallback[m_position - 1];
    if (m_codes[m_position] == code)
        ++m_position;
    if (m_position < m_codes.size())
        return false;
    m_position = 0;
    return true;
}

void StringRecognizer::reset()
{
    m_position = 0;
}
