/*
 * Builds one Intel HEX record as text: length, address, type, data and checksum as upper-case hex
 * pairs. Only the low 16 bits of the address go in.
 */
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// One Intel HEX record, ":" and its checksum included, without a line end.
inline std::string hexRecord(unsigned address, unsigned type, const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> record{static_cast<uint8_t>(data.size()), static_cast<uint8_t>(address >> 8),
                                static_cast<uint8_t>(address & 0xFF), static_cast<uint8_t>(type)};
    record.insert(record.end(), data.begin(), data.end());
    unsigned sum = 0;
    for (uint8_t byte : record)
        sum += byte;
    // The two's complement makes all bytes sum to 0 modulo 256: 00 00 00 01 gives FF, so
    // ":00000001FF".
    record.push_back(static_cast<uint8_t>((0x100 - (sum & 0xFF)) & 0xFF));
    std::string text = ":";
    char digits[3];
    for (uint8_t byte : record)
    {
        std::snprintf(digits, sizeof digits, "%02X", byte);
        text += digits;
    }
    return text;
}
