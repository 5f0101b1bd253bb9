#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

// The raw GPS fix that a block log can carry at the tail of each block, and the marker byte
// that says after which record of the block it was taken (255: none yet in this block).
class RawGPSRecord
{
public:
    explicit RawGPSRecord(size_t length = 0) : m_bytes(length, 0) {}

    size_t getLength() const { return m_bytes.size(); }
    void copyTo(uint8_t* destination) const
    {
        if (!m_bytes.empty())
            std::memcpy(destination, m_bytes.data(), m_bytes.size());
    }
    void setMarker(uint8_t marker) { m_marker = marker; }
    uint8_t getMarker() const { return m_marker; }
    std::vector<uint8_t>& bytes() { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
    uint8_t m_marker = 255;
};
