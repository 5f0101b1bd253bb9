/*
 * Builds a frame by escaping each payload byte while the CRC runs over the unescaped value.
 */
#include "ecu/eculink/EscapedCrcFrame.h"

#include "foundation/common/Math.h"

#include <cstdint>

void appendEscaped(int byte, wxArrayInt& output)
{
    const int value = byte & 0xFF;
    if (value == EscapedCrcFrame::kEscape || value == EscapedCrcFrame::kEnd)
    {
        output.push_back(EscapedCrcFrame::kEscape);
        // 0x7E goes out as 7D 5E and 0x7D as 7D 5D, so a bare 0x7E appears only as the end byte.
        output.push_back(value ^ EscapedCrcFrame::kEscapeXor);
        return;
    }
    output.push_back(value);
}

void encodeFrame(const wxArrayInt& payload, wxArrayInt& output)
{
    uint16_t crc = 0xFFFF;
    for (int byte : payload)
    {
        crc = Math::crc16Update(crc, static_cast<uint8_t>(byte));
        appendEscaped(byte, output);
    }
    appendEscaped(crc & 0xFF, output);
    appendEscaped(crc >> 8, output);
    output.push_back(EscapedCrcFrame::kEnd);
}
