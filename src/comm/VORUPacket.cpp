#include "comm/VORUPacket.h"

#include "comm/Voru.h"
#include "common/Logger.h"
#include "common/Math.h"

#include <algorithm>
#include <chrono>

wxIMPLEMENT_DYNAMIC_CLASS(VORUPacket, wxObject);

namespace
{
int64_t nowMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}
}

// Eight bytes a step: every packet of a log read and every frame received is checked, and
// the byte-at-a-time chain of table look-ups was most of what reading a log cost. The steps
// give the CRC that Math::crc16Update gives byte by byte.
uint16_t computeVoruCrc(const uint8_t* bytes, size_t count)
{
    return Math::crc16Block(0xFFFF, bytes, count);
}

bool checkPacketCrc(const uint8_t* bytes, unsigned count)
{
    if (count < 2)
        return false;
    const uint16_t received = static_cast<uint16_t>(bytes[count - 2] | (bytes[count - 1] << 8));
    return computeVoruCrc(bytes, count - 2) == received;
}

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
        writeCrc();
    else
        setCrc(crc);
}

void VORUPacket::assignRealtime(uint8_t address, uint8_t type, uint8_t page, uint8_t count, const uint8_t* bytes)
{
    // The header takes three bytes of the one-byte length; a longer frame would wrap it and
    // the packet would lose its tail and its CRC position.
    unsigned frame = count;
    if (frame > MAX_PAYLOAD - REALTIME_HEADER_SIZE)
    {
        Logger::logMessage(0, L"VORUPacket::VORUPacket() in line:%d real-time frame of %u bytes cut to %u", __LINE__,
                           frame, MAX_PAYLOAD - REALTIME_HEADER_SIZE);
        frame = MAX_PAYLOAD - REALTIME_HEADER_SIZE;
    }
    const unsigned length = frame + REALTIME_HEADER_SIZE;
    m_bytes.assign(length + 6u, 0);
    m_bytes[0] = START_BYTE;
    m_bytes[1] = address;
    m_bytes[2] = type;
    m_bytes[3] = static_cast<uint8_t>(length);
    m_bytes[6] = page;
    if (frame != 0 && bytes != nullptr)
        std::copy(bytes, bytes + frame, m_bytes.begin() + 4 + REALTIME_HEADER_SIZE);
    writeCrc();
    m_timeout = UNSET_TIMEOUT;
}

VORUPacket::VORUPacket(uint8_t address, uint8_t type, uint8_t page, uint8_t count, const uint8_t* bytes)
{
    assignRealtime(address, type, page, count, bytes);
}

VORUPacket::VORUPacket(const VORUPacket& other) : wxObject(), m_bytes(other.m_bytes)
{
}

VORUPacket& VORUPacket::operator=(const VORUPacket& other)
{
    if (this != &other)
        m_bytes = other.m_bytes;
    m_timeout = UNSET_TIMEOUT;
    return *this;
}

VORUPacket::~VORUPacket() = default;

void VORUPacket::assignFrame(const uint8_t* bytes, size_t size)
{
    m_bytes.assign(bytes, bytes + size);
    m_timeout = UNSET_TIMEOUT;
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

void VORUPacket::writeCrc()
{
    setCrc(computeVoruCrc(m_bytes.data() + 1, 3u + getLength()));
}

int VORUPacket::getPageIndex() const
{
    const uint8_t* payload = getPayload();
    if (getType() == Voru::TABLE_DATA && getLength() >= 1)
        return payload[0];
    if (getType() == Voru::REALTIME && getLength() >= 3)
        return payload[2];
    return -1;
}

wxString VORUPacket::toHexString() const
{
    static const char digits[] = "0123456789ABCDEF";
    wxString text;
    text.reserve(m_bytes.size() * 2);
    for (uint8_t b : m_bytes)
    {
        text += digits[b >> 4];
        text += digits[b & 0x0F];
    }
    return text;
}

void VORUPacket::setTimeStamp()
{
    m_timeStamp = nowMilliseconds() / 1000 * 1000;
}

bool VORUPacket::isExpired() const
{
    const int32_t elapsed = static_cast<int32_t>(static_cast<uint32_t>(nowMilliseconds() - m_timeStamp));
    return elapsed > m_timeout;
}
