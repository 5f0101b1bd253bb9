#pragma once

#include <cstdint>
#include <memory>

// The GPS record that a version 1 block writer puts into the tail of every block: the newest
// fix while the block fills up, and in byte 13 the index of the record it belongs to (255:
// no fix in this block).
class RawGPSData
{
public:
    static constexpr uint8_t kNoRecord = 255;
    static constexpr int kIndexByte = 13;

    explicit RawGPSData(int length);
    virtual ~RawGPSData() = default;
    RawGPSData(const RawGPSData&) = delete;
    RawGPSData& operator=(const RawGPSData&) = delete;

    // Copies length bytes in, then the record index into byte 13.
    void setData(const uint8_t* source);
    // Copies length bytes out.
    void getData(uint8_t* destination) const;
    void setRecordIndex(uint8_t index) { m_recordIndex = index; }

    int getLength() const { return m_length; }
    uint8_t getRecordIndex() const { return m_recordIndex; }

private:
    // 16 spare bytes, so that byte 13 exists whatever the length.
    static constexpr int kSpare = 16;

    std::unique_ptr<uint8_t[]> m_data;
    int m_length;
    uint8_t m_recordIndex = kNoRecord;
};
