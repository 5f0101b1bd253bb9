#pragma once

#include <wx/object.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// One framed ECU packet, held as its bytes: 0x0A, address, type, payload length L, L payload
// bytes, then the CRC-16/MODBUS of address to payload, low byte first.
class VORUPacket : public wxObject
{
public:
    static constexpr uint8_t START_BYTE = 0x0A;

    // An empty packet: the 6 bytes of a packet without payload, all 0.
    VORUPacket();
    // Without a payload the payload bytes are 0. A crc of 0 means: compute it.
    VORUPacket(uint8_t address, uint8_t type, uint8_t length, const uint8_t* payload = nullptr,
               uint16_t crc = 0);

    uint8_t getAddress() const { return m_bytes[1]; }
    uint8_t getType() const { return m_bytes[2]; }
    uint8_t getLength() const { return m_bytes[3]; }
    // Null when the packet has no payload.
    const uint8_t* getPayload() const { return getLength() == 0 ? nullptr : m_bytes.data() + 4; }
    const uint8_t* getData() const { return m_bytes.data(); }
    size_t getSize() const { return m_bytes.size(); }
    uint16_t getCrc() const;
    void setCrc(uint16_t crc);

private:
    std::vector<uint8_t> m_bytes;

    wxDECLARE_DYNAMIC_CLASS(VORUPacket);
};
