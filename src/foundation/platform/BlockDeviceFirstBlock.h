#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// The first 512 bytes of a disk, and whether they are the directory block of a log card.
class BlockDeviceFirstBlock
{
public:
    static constexpr size_t kSize = 512;

    // Up to kSize bytes from the start of the device; false with a reason a user can act on
    // when the device cannot be opened or read, or holds nothing.
    static bool read(const wxString& devicePath, std::vector<uint8_t>& block, wxString& error);

    // A log card's directory block has a line that begins with "QUOR".
    static bool hasLogMarker(const uint8_t* data, size_t size);

    // "Cannot read <path>: <reason>", with a hint where the user lacks the right to read it.
    static wxString readError(const wxString& devicePath, int error);

private:
    BlockDeviceFirstBlock() = delete;
};
