#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

// A packet log's bytes with its configuration packets blanked, as an older recorder wrote it:
// only the real-time records are left, each block's packets where they stood.
inline std::string logWithoutConfiguration(std::string log)
{
    constexpr size_t kBlock = 512;
    constexpr char kRecordType = 7;
    for (size_t block = kBlock; block + kBlock <= log.size(); block += kBlock)
        for (size_t at = block; at + 4 <= block + kBlock && log[at] == '\x0A';)
        {
            const size_t size = static_cast<uint8_t>(log[at + 3]) + 6u;
            if (log[at + 2] != kRecordType)
                std::fill(log.begin() + static_cast<std::ptrdiff_t>(at),
                          log.begin() + static_cast<std::ptrdiff_t>(std::min(at + size, block + kBlock)), '\0');
            at += size;
        }
    return log;
}
