#include "ecu/eculink/VORUPacketFramer.h"

#include "foundation/common/Math.h"
#include "ecu/eculink/VORUPacket.h"

VORUPacketFramer::VORUPacketFramer()
{
    reset();
}

void VORUPacketFramer::reset()
{
    m_state = IDLE;
    m_count = 0;
    m_crc = 0;
    m_address = 0;
    m_type = 0;
    m_length = 0;
    m_payload.fill(0);
    m_receivedCrc = 0;
}

int VORUPacketFramer::putByte(uint8_t b)
{
    switch (m_state)
    {
    case IDLE:
        if (b != VORUPacket::START_BYTE)
            return IDLE;
        reset();
        m_state = START_SEEN;
        break;
    case START_SEEN:
        m_address = b;
        m_crc = Math::crc16Update(0xFFFF, b);
        m_state = ADDRESS_SEEN;
        break;
    case ADDRESS_SEEN:
        m_type = b;
        m_crc = Math::crc16Update(m_crc, b);
        m_state = TYPE_SEEN;
        break;
    case TYPE_SEEN:
        m_length = b;
        m_crc = Math::crc16Update(m_crc, b);
        m_state = m_length != 0 ? IN_PAYLOAD : EXPECT_CRC_LOW;
        break;
    case IN_PAYLOAD:
        m_payload[m_count++] = b;
        m_crc = Math::crc16Update(m_crc, b);
        if (m_count == m_length)
            m_state = EXPECT_CRC_LOW;
        break;
    case EXPECT_CRC_LOW:
        m_receivedCrc = b;
        m_state = EXPECT_CRC_HIGH;
        break;
    default:
        m_receivedCrc = static_cast<uint16_t>(m_receivedCrc | (b << 8));
        m_state = IDLE;
        return m_receivedCrc == m_crc ? PACKET_OK : PACKET_CRC_ERROR;
    }
    return m_state;
}

wxString VORUPacketFramer::payloadToHexString() const
{
    wxString text;
    for (unsigned i = 0; i < m_length; ++i)
        text += wxString::Format("%02X ", m_payload[i]);
    return text;
}
