// The GPS record of a block (`RawGPSData`) with the GPS size a log header claims: the first
// two bytes are that size (signed, little-endian), the third the record index, the rest the
// fix, cut or padded with zeros to the size. A fresh record reads back zeros; a stored fix
// reads back unchanged but for byte 13, which carries the index when the record reaches it,
// and nothing is copied beyond the size either way.
#include "foundation/config/RawGPSData.h"

#include "FuzzSupport.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
// Bytes after the copied ones that must stay as they were.
constexpr size_t kGuard = 8;
constexpr uint8_t kGuardByte = 0xA5;

bool guardIntact(const std::vector<uint8_t>& out, size_t length)
{
    return std::all_of(out.begin() + static_cast<std::ptrdiff_t>(length), out.end(),
                       [](uint8_t b) { return b == kGuardByte; });
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const int claimed = static_cast<int16_t>(static_cast<uint16_t>(data[0] | (data[1] << 8)));
    const uint8_t index = data[2];
    RawGPSData gps(claimed);
    const size_t length = static_cast<size_t>(std::max(claimed, 0));
    fuzzCheck(gps.getLength() == static_cast<int>(length));
    fuzzCheck(gps.getRecordIndex() == RawGPSData::kNoRecord);

    std::vector<uint8_t> out(length + kGuard, kGuardByte);
    gps.getData(out.data());
    fuzzCheck(std::all_of(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(length),
                          [](uint8_t b) { return b == 0; }));
    fuzzCheck(guardIntact(out, length));

    // One byte more, so that even a record of no bytes is given a real buffer.
    std::vector<uint8_t> fix(length + 1, 0);
    std::copy_n(data + 3, std::min(length, size - 3), fix.begin());
    gps.setRecordIndex(index);
    gps.setData(fix.data());
    fuzzCheck(gps.getRecordIndex() == index);
    std::fill(out.begin(), out.end(), kGuardByte);
    gps.getData(out.data());
    std::vector<uint8_t> want(fix.begin(), fix.begin() + static_cast<std::ptrdiff_t>(length));
    if (length > static_cast<size_t>(RawGPSData::kIndexByte))
        want[RawGPSData::kIndexByte] = index;
    fuzzCheck(std::equal(want.begin(), want.end(), out.begin()));
    fuzzCheck(guardIntact(out, length));
    return 0;
}
