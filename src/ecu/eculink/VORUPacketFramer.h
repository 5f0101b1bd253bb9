#pragma once

#include <wx/string.h>

#include <array>
#include <cstdint>

// Cuts a byte stream into VORU packets, one byte at a time, in a fixed buffer. After
// PACKET_OK the caller builds the packet from address, type, length, payload and the received
// CRC. Nothing resynchronises inside a packet: a lost byte runs into the next packet and, as
// a rule, ends in PACKET_CRC_ERROR, after which the framer waits for the next start byte.
struct VORUPacketFramer
{
    enum State
    {
        IDLE = 0,
        START_SEEN = 1,
        ADDRESS_SEEN = 2,
        TYPE_SEEN = 3,
        IN_PAYLOAD = 4,
        EXPECT_CRC_LOW = 5,
        EXPECT_CRC_HIGH = 6
    };
    // putByte also answers the states above while a packet is under way, and IDLE for a
    // byte it skipped.
    enum Result
    {
        PACKET_OK = 7,
        PACKET_CRC_ERROR = 8
    };

    VORUPacketFramer();

    void reset();
    int putByte(uint8_t b);
    // "%02X " per received payload byte.
    wxString payloadToHexString() const;

    uint8_t m_state = IDLE;
    uint8_t m_count = 0;
    uint16_t m_crc = 0;
    uint8_t m_address = 0;
    uint8_t m_type = 0;
    uint8_t m_length = 0;
    std::array<uint8_t, 255> m_payload{};
    uint16_t m_receivedCrc = 0;
};
