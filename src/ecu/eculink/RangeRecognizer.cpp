/*
 * Collects the bytes of one answer up to a maximum, with push and getData both going by the number
 * of bytes kept.
 */
#include "ecu/eculink/RangeRecognizer.h"

#include "ecu/eculink/TxData.h"

#include <algorithm>

RangeRecognizer::RangeRecognizer(int minimum, int maximum) : m_minimum(minimum), m_maximum(std::max(maximum, 0))
{
}

bool RangeRecognizer::push(char byte)
{
    // Bytes past the maximum are dropped, and push stays true for them until reset.
    if (static_cast<int>(m_bytes.size()) < m_maximum)
        m_bytes.push_back(static_cast<uint8_t>(byte));
    return static_cast<int>(m_bytes.size()) == m_maximum;
}

void RangeRecognizer::reset()
{
    m_bytes.clear();
}

TxData* RangeRecognizer::getData()
{
    if (static_cast<int>(m_bytes.size()) < m_minimum)
        return new TxData();
    return new TxData(m_bytes.data(), static_cast<int32_t>(m_bytes.size()));
}
