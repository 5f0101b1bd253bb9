/*
 * Builds, copies and checks frames laid out as start byte, address, type, length, payload and a
 * two-byte CRC, low byte first. A packet either owns its array or borrows stored bytes, as m_owned
 * tells; resize, assignFrame and ownBytes turn a borrowing packet into an owning one before
 * anything is written. The builders size the frame first, fill in the fields and write the CRC
 * last, since it covers them.
 */
#include "ecu/eculink/VORUPacket.h"

#include "foundation/common/Logger.h"
#include "foundation/common/Math.h"
#include "ecu/eculink/Voru.h"

#include <algorithm>
#include <chrono>

// A big log holds a million of them.
static_assert(sizeof(VORUPacket) <= 24, "a packet grew");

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
    // The low byte comes first: 0x34 then 0x12 reads as 0x1234. Everything before these two bytes
    // is checked, so for a packet built here the caller passes the bytes from the address on,
    // without the start byte.
    const uint16_t received = static_cast<uint16_t>(bytes[count - 2] | (bytes[count - 1] << 8));
    return computeVoruCrc(bytes, count - 2) == received;
}

VORUPacket::VORUPacket()
{
    // The smallest frame, all zero: four header bytes and two for the CRC.
    resize(6);
}

VORUPacket::VORUPacket(uint8_t address, uint8_t type, uint8_t length, const uint8_t* payload, uint16_t crc)
{
    resize(length + 6u);
    m_data[0] = START_BYTE;
    m_data[1] = address;
    m_data[2] = type;
    m_data[3] = length;
    // With a null payload the bytes stay zero, as resize left them.
    if (length != 0 && payload != nullptr)
        std::copy(payload, payload + length, m_data + 4);
    // A crc of 0 asks for the CRC to be computed; any other value is stored as given, whether or
    // not it fits the bytes.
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
    // Ten bytes of data give a length of 13 and a frame of 19 bytes. The first two payload bytes
    // stay zero, the page is the third, where getPageIndex looks for it, and the data follows.
    resize(length + 6u);
    m_data[0] = START_BYTE;
    m_data[1] = address;
    m_data[2] = type;
    m_data[3] = static_cast<uint8_t>(length);
    m_data[6] = page;
    if (frame != 0 && bytes != nullptr)
        std::copy(bytes, bytes + frame, m_data + 4 + REALTIME_HEADER_SIZE);
    writeCrc();
    m_timeout = UNSET_TIMEOUT;
}

VORUPacket::VORUPacket(uint8_t address, uint8_t type, uint8_t page, uint8_t count, const uint8_t* bytes)
{
    assignRealtime(address, type, page, count, bytes);
}

// Borrows the bytes without copying, so they must outlive the packet or its next change of
// storage. The cast does not license writing: setCrc calls ownBytes first. The size must fit 16
// bits.
VORUPacket::VORUPacket(StoredBytes, const uint8_t* bytes, size_t size)
    : m_data(const_cast<uint8_t*>(bytes)), m_size(static_cast<uint16_t>(size)), m_owned(false)
{
}

VORUPacket::VORUPacket(const VORUPacket& other)
{
    // Copies the bytes even when the other packet only borrows them, so the copy does not depend
    // on their lifetime.
    assignFrame(other.m_data, other.m_size);
}

VORUPacket& VORUPacket::operator=(const VORUPacket& other)
{
    if (this != &other)
        assignFrame(other.m_data, other.m_size);
    // Reset even on self-assignment; the time stamp is not taken over from the other packet.
    m_timeout = UNSET_TIMEOUT;
    return *this;
}

VORUPacket::~VORUPacket()
{
    release();
}

void VORUPacket::release()
{
    if (m_owned)
        delete[] m_data;
    // Leaves an empty, owning packet, so a second release deletes nothing.
    m_data = nullptr;
    m_size = 0;
    m_owned = true;
}

void VORUPacket::ownBytes()
{
    if (m_owned)
        return;
    uint8_t* copy = m_size == 0 ? nullptr : new uint8_t[m_size];
    std::copy(m_data, m_data + m_size, copy);
    m_data = copy;
    m_owned = true;
}

void VORUPacket::resize(size_t size)
{
    // An owned array of the right size is reused; a borrowed one is always replaced, because the
    // fill below would overwrite the lender's bytes.
    if (!m_owned || size != m_size)
    {
        release();
        m_data = size == 0 ? nullptr : new uint8_t[size];
        m_size = static_cast<uint16_t>(size);
    }
    std::fill(m_data, m_data + size, uint8_t{0});
}

void VORUPacket::assignFrame(const uint8_t* bytes, size_t size)
{
    if (!m_owned || size != m_size)
    {
        // New bytes first: the frame may lie in the ones let go.
        uint8_t* fresh = size == 0 ? nullptr : new uint8_t[size];
        std::copy(bytes, bytes + size, fresh);
        release();
        m_data = fresh;
        m_size = static_cast<uint16_t>(size);
    }
    else
    {
        std::copy(bytes, bytes + size, m_data);
    }
    m_timeout = UNSET_TIMEOUT;
}

uint16_t VORUPacket::getCrc() const
{
    if (m_size < 6)
        return 0;
    // The position follows from the length byte, not from the array size, so a frame must hold
    // length + 6 bytes. With a length of 2 the CRC lies at 6 and 7.
    const size_t at = 4u + getLength();
    return static_cast<uint16_t>(m_data[at] | (m_data[at + 1] << 8));
}

void VORUPacket::setCrc(uint16_t crc)
{
    if (m_size < 6)
        return;
    ownBytes();
    const size_t at = 4u + getLength();
    m_data[at] = static_cast<uint8_t>(crc & 0xFF);
    m_data[at + 1] = static_cast<uint8_t>(crc >> 8);
}

void VORUPacket::writeCrc()
{
    // Starts after the start byte and covers address, type, length and payload, so it must run
    // after the last change to them.
    setCrc(computeVoruCrc(m_data + 1, 3u + getLength()));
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
    text.reserve(m_size * 2);
    for (const uint8_t* b = m_data; b != m_data + m_size; ++b)
    {
        text += digits[*b >> 4];
        text += digits[*b & 0x0F];
    }
    return text;
}

void VORUPacket::setTimeStamp()
{
    // Cut to whole seconds: 12345 becomes 12000, so isExpired may count up to 999 ms more than has
    // really passed.
    m_timeStamp = nowMilliseconds() / 1000 * 1000;
}

bool VORUPacket::isExpired() const
{
    // Uses the system clock, so setting the clock shifts the result. Elapsed time equal to the
    // time-out is not yet expired.
    const int32_t elapsed = static_cast<int32_t>(static_cast<uint32_t>(nowMilliseconds() - m_timeStamp));
    return elapsed > m_timeout;
}
