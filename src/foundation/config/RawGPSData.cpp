/*
 * Holds one GPS record of a fixed length, with a negative length taken as 0.
 */
#include "foundation/config/RawGPSData.h"

#include <algorithm>
#include <cstring>

RawGPSData::RawGPSData(int length)
    : m_data(new uint8_t[static_cast<size_t>(std::max(length, 0)) + kSpare]()), m_length(std::max(length, 0))
{
}

void RawGPSData::setData(const uint8_t* source)
{
    std::memcpy(m_data.get(), source, static_cast<size_t>(m_length));
    // Must follow the copy, which would overwrite it; a new record index therefore shows only
    // after the next setData.
    m_data[kIndexByte] = m_recordIndex;
}

void RawGPSData::getData(uint8_t* destination) const
{
    std::memcpy(destination, m_data.get(), static_cast<size_t>(m_length));
}
