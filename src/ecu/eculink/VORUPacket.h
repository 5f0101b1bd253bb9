#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// One framed ECU packet, held as its bytes: 0x0A, address, type, payload length L, L payload
// bytes, then the CRC-16/MODBUS of address to payload, low byte first. The same bytes are the
// record of the packet log file.
class VORUPacket
{
public:
    static constexpr uint8_t START_BYTE = 0x0A;
    // Real-time page packets carry 0, 0, page in front of the frame bytes.
    static constexpr unsigned REALTIME_HEADER_SIZE = 3;
    static constexpr unsigned MAX_PAYLOAD = 255;
    // Start byte, address, type, length, the payload and the CRC.
    static constexpr unsigned MAX_FRAME = MAX_PAYLOAD + 6;

    // Only a target for an assignment: 6 bytes, all 0.
    VORUPacket();
    // Without a payload the payload bytes are 0. A crc of 0 means: compute it.
    VORUPacket(uint8_t address, uint8_t type, uint8_t length, const uint8_t* payload = nullptr,
               uint16_t crc = 0);
    // Real-time page packet: payload 0, 0, page, then the first count bytes of the buffer.
    VORUPacket(uint8_t address, uint8_t type, uint8_t page, uint8_t count, const uint8_t* bytes);
    // Over bytes that a store keeps and that outlive the packet; they are never written
    // through it. Copies and assignments of it own their bytes.
    struct StoredBytes
    {
    };
    VORUPacket(StoredBytes, const uint8_t* bytes, size_t size);
    // Copies the bytes only: time stamp and time-out start unset.
    VORUPacket(const VORUPacket& other);
    // Copies the bytes and unsets the time-out; the time stamp stays.
    VORUPacket& operator=(const VORUPacket& other);
    ~VORUPacket();
    // Becomes the packet framed in bytes (start byte to CRC, taken as they are), as an
    // assignment from a packet of those bytes would, without making one.
    void assignFrame(const uint8_t* bytes, size_t size);
    // Becomes the real-time page packet the constructor above makes of the same arguments,
    // as an assignment from it would, without making one.
    void assignRealtime(uint8_t address, uint8_t type, uint8_t page, uint8_t count, const uint8_t* bytes);

    // Stored bytes may be cut short: a header byte they lack reads as 0, and the length is
    // never more than the payload they hold, so nothing reads past them.
    uint8_t getAddress() const { return m_size > 1 ? m_data[1] : 0; }
    uint8_t getType() const { return m_size > 2 ? m_data[2] : 0; }
    uint8_t getLength() const
    {
        return m_size < 6 ? 0 : m_size - 6u < m_data[3] ? static_cast<uint8_t>(m_size - 6u) : m_data[3];
    }
    // Null when the packet has no payload.
    const uint8_t* getPayload() const { return getLength() == 0 ? nullptr : m_data + 4; }
    const uint8_t* getData() const { return m_data; }
    size_t getSize() const { return m_size; }
    uint16_t getCrc() const;
    void setCrc(uint16_t crc);

    // Type 5: the table id; type 7: the real-time page; -1 otherwise or when the packet is
    // too short to carry it.
    int getPageIndex() const;
    // "%02X" per byte, nothing between.
    wxString toHexString() const;

    static constexpr int64_t UNSET_TIME_STAMP = -1;
    static constexpr int32_t UNSET_TIMEOUT = -1;
    void setTimeout(int32_t milliseconds) { m_timeout = milliseconds; }
    int32_t getTimeout() const { return m_timeout; }
    // The current time in whole seconds, kept as milliseconds.
    void setTimeStamp();
    int64_t getTimeStamp() const { return m_timeStamp; }
    // Compares the low 32 bits of the elapsed milliseconds as a signed value, so a clock
    // step backwards does not read as a long wait.
    bool isExpired() const;

private:
    void writeCrc();
    // Bytes of its own, size of them, all 0; the old ones are let go.
    void resize(size_t size);
    void release();
    // Stored bytes are never written: a change goes to a copy of them.
    void ownBytes();

    // A log keeps a million packets: 24 bytes each, with no base class, a pointer and a size
    // instead of a vector, and no heap block at all for a packet over stored bytes.
    uint8_t* m_data = nullptr;
    int64_t m_timeStamp = UNSET_TIME_STAMP;
    int32_t m_timeout = UNSET_TIMEOUT;
    // At most MAX_FRAME: the length byte bounds every frame.
    uint16_t m_size = 0;
    // False over stored bytes.
    bool m_owned = true;
};

// CRC-16/MODBUS of count bytes, from 0xFFFF.
uint16_t computeVoruCrc(const uint8_t* bytes, size_t count);
// True when the last two bytes, low byte first, are the CRC of the bytes before them; a
// block shorter than 2 bytes is false.
bool checkPacketCrc(const uint8_t* bytes, unsigned count);
