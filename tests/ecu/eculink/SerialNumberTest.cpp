/*
 * Checks how SerialNumber judges a 12-byte record and computes the number in its last four bytes.
 * Validity and number are independent: a rejected record still yields a number.
 */
#include "ecu/eculink/SerialNumber.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string record(unsigned char b8, unsigned char b9, unsigned char b10, unsigned char b11)
{
    // The explicit length of 8 keeps the four zero bytes, at which a plain C string would end.
    return std::string("r0.0\0\0\0\0", 8) + std::string{static_cast<char>(b8), static_cast<char>(b9),
                                                         static_cast<char>(b10), static_cast<char>(b11)};
}
}

TEST(SerialNumberTest, RecordsAreValidOnlyInTheirRawForm)
{
    const struct
    {
        const char* name;
        std::string bytes;
        bool valid;
        // Bytes 8 to 10 each count one less than stored, byte 11 counts as it is, highest byte
        // first: 02 03 04 05 gives 01 02 03 05. A stored 0 counts as -1, so a record without these
        // bytes gives -0x01010100.
        int number;
    } rows[] = {
        {"01 01 01 05", record(1, 1, 1, 5), true, 5},
        {"three high bytes stored plus one", record(0x02, 0x03, 0x04, 0x05), true, 0x01020305},
        {"byte 10 is 255", record(1, 1, 255, 5), false, 0xFE05},
        {"byte 8 is 0", record(0, 1, 1, 5), false, -0x01000000 + 5},
        {"byte 11 is 0", record(1, 1, 1, 0), false, 0},
        {"other head", "r0.1" + record(1, 1, 1, 5).substr(4), false, 5},
        {"byte 5 not zero", std::string("r0.0\0\x01\0\0", 8) + record(1, 1, 1, 5).substr(8), false, 5},
        {"short record", "r0.0", false, -0x01010100},
    };
    for (const auto& row : rows)
    {
        const SerialNumber serial(row.bytes.data(), row.bytes.size());
        EXPECT_EQ(serial.isValid(), row.valid) << row.name;
        EXPECT_EQ(serial.getserialNumber(), row.number) << row.name;
    }
}

TEST(SerialNumberTest, NumberIsLoggedAndFormatted)
{
    const std::string bytes = record(1, 1, 1, 5);
    const SerialNumber serial(bytes.data(), bytes.size());
    LogCapture log;
    EXPECT_EQ(serial.getserialNumberString(), "5");
    // One conversion to text computes, and so logs, the number exactly once.
    EXPECT_EQ(log.countContaining("SerialNumber::getserialNumber(): 5"), 1u);
    EXPECT_EQ(serial.toHexString(), " 72 30 2E 30 00 00 00 00 01 01 01 05");
}

TEST(SerialNumberTest, TextBecomesItsBytes)
{
    const SerialNumber serial(wxString("r0.0"));
    EXPECT_FALSE(serial.isValid());
    EXPECT_EQ(serial.toHexString(), " 72 30 2E 30");
    EXPECT_TRUE(SerialNumber::isInvalidByte(0));
    EXPECT_TRUE(SerialNumber::isInvalidByte(255));
    EXPECT_FALSE(SerialNumber::isInvalidByte(1));
}
