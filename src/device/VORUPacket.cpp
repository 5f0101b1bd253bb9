#include "device/VORUPacket.h"

#include "common/Math.h"

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(VORUPacket, wxObject);

VORUPacket::VORUPacket() : m_bytes(6, 0)
{
}

VORUPacket::VORUPacket(uint8_t address, uint8_t type, uint8_t length, const uint8_t* payload, uint16_t crc)
    : m_bytes(length + 6u, 0)
{
    m_bytes[0] = START_BYTE;
    m_bytes[1] = address;
    m_bytes[2] = type;
    m_bytes[3] = length;
    if (length != 0 && payload != nullptr)
        std::copy(payload, payload + length, m_bytes.begin() + 4);
    if (crc == 0)
    {
        crc = 0xFFFF;
        for (size_t i = 1; i < 4u + length; ++i)
            crc = Math::crc16Update(crc, m_bytes[i]);
    }
    setCrc(crc);
}

uint16_t VORUPacket::getCrc() const
{
    const size_t at = 4u + getLength();
    return static_cast<uint16_t>(m_bytes[at] | (m_bytes[at + 1] << 8));
}

void VORUPacket::setCrc(uint16_t crc)
{
    const size_t at = 4u + getLength();
    m_bytes[at] = static_cast<uint8_t>(crc & 0xFF);
    m_bytes[at + 1] = static_cast<uint8_t>(crc >> 8);
}
