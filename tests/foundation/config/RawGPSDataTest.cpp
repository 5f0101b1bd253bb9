#include "foundation/config/RawGPSData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

TEST(RawGPSDataTest, StartsZeroedWithoutARecord)
{
    RawGPSData gps(14);
    EXPECT_EQ(gps.getLength(), 14);
    EXPECT_EQ(gps.getRecordIndex(), 255);
    std::vector<uint8_t> out(14, 0xAA);
    gps.getData(out.data());
    EXPECT_EQ(out, std::vector<uint8_t>(14, 0));
}

TEST(RawGPSDataTest, SetDataCarriesTheRecordIndexInByte13)
{
    RawGPSData gps(14);
    std::vector<uint8_t> fix(14);
    for (size_t i = 0; i < fix.size(); ++i)
        fix[i] = static_cast<uint8_t>(0x40 + i);

    // The index in force when the fix is stored is the one that goes out.
    gps.setRecordIndex(6);
    gps.setData(fix.data());
    gps.setRecordIndex(255);
    std::vector<uint8_t> out(14);
    gps.getData(out.data());
    std::vector<uint8_t> want = fix;
    want[13] = 6;
    EXPECT_EQ(out, want);

    gps.setData(fix.data());
    gps.getData(out.data());
    EXPECT_EQ(out[13], 255) << "after a block the writer sets 255 back";
    EXPECT_EQ(out[12], 0x4C);
}

TEST(RawGPSDataTest, ShortRecordsCopyOnlyTheirLength)
{
    // Byte 13 lies in the spare bytes; nothing beyond the length goes out.
    RawGPSData gps(4);
    gps.setRecordIndex(3);
    const uint8_t fix[4] = {1, 2, 3, 4};
    gps.setData(fix);
    uint8_t out[6] = {9, 9, 9, 9, 9, 9};
    gps.getData(out);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 6), (std::vector<uint8_t>{1, 2, 3, 4, 9, 9}));
}
