#pragma once

#include "support/TestPaths.h"

#include <wx/string.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

// The tile pictures of tests/data/maps (made by its make_tiles.sh).
namespace TileFixtures
{
inline wxString path(const char* name)
{
    return wxString(TestPaths::dataDir()) + "/maps/" + name;
}

inline std::string bytes(const char* name)
{
    std::ifstream in(std::string(path(name).utf8_str()), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline uint32_t crc32Of(const std::string& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes)
    {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline std::string bigEndian(uint32_t value)
{
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

// The shipped PNG tile with the sides its header declares changed, its checksum made right.
inline std::string pngSides(uint32_t width, uint32_t height)
{
    std::string bytes = TileFixtures::bytes("tile.png");
    bytes.replace(16, 8, bigEndian(width) + bigEndian(height));
    bytes.replace(29, 4, bigEndian(crc32Of(bytes.substr(12, 17))));
    return bytes;
}

// The shipped JPEG tile (its frame header at byte 158) with the declared sides changed.
inline std::string jpegSides(unsigned width, unsigned height)
{
    std::string bytes = TileFixtures::bytes("tile.jpg");
    bytes.replace(163, 4, std::string{char(height >> 8), char(height), char(width >> 8), char(width)});
    return bytes;
}
}
