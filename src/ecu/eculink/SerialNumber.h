#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// A device serial number in its raw 12-byte form: "r0.0", four zero bytes, then the number
// most significant byte first, each of its three highest bytes stored plus 1 so that no
// byte is 0 or 255. Kept beside the link's other device records.
class SerialNumber
{
public:
    static constexpr size_t kLength = 12;

    // A record shorter than 12 bytes is never valid, and its missing bytes read as 0.
    SerialNumber(const char* bytes, size_t length);
    // The text's 8-bit bytes.
    explicit SerialNumber(const wxString& text);
    virtual ~SerialNumber() = default;

    bool isValid() const;
    static bool isInvalidByte(uint8_t byte);
    // Bytes 8 to 11, most significant first, minus 0x01010100; logged.
    int32_t getserialNumber() const;
    // The same number as "%i".
    wxString getserialNumberString() const;
    // Each of the (at most 12) bytes as " %02X".
    wxString toHexString() const;

private:
    uint8_t byteAt(size_t index) const;

    std::vector<uint8_t> m_bytes;
};
