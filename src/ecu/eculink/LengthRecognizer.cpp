/*
 * Collects bytes up to a fixed count. A negative length counts as 0, so the first push already
 * reports completion and getData returns an empty TxData.
 */
#include "ecu/eculink/LengthRecognizer.h"

#include "ecu/eculink/TxData.h"

#include <algorithm>

LengthRecognizer::LengthRecognizer(int length) : m_length(std::max(length, 0))
{
}

bool LengthRecognizer::push(char byte)
{
    if (static_cast<int>(m_bytes.size()) < m_length)
        m_bytes.push_back(static_cast<uint8_t>(byte));
    return static_cast<int>(m_bytes.size()) == m_length;
}

void LengthRecognizer::reset()
{
    m_bytes.clear();
}

TxData* LengthRecognizer::getData()
{
    return new TxData(m_bytes.data(), static_cast<int32_t>(m_bytes.size()));
}
