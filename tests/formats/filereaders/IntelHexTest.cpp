/*
 * Checks the line-level Intel HEX reader, which reports by return code and by notes on standard
 * output, hence the captures around the calls. A line is parsed into a Record, with the base
 * address kept in the IntelHex object between lines, and the Record is then copied into a Page
 * that can be dumped as text again.
 */
#include "formats/filereaders/IntelHex.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(IntelHexTest, RecordsGiveTheirResultAndNote)
{
    struct Case
    {
        const char* line;
        int result;
        const char* note;
    };
    // Type 01 gives -2 even when the record carries a data byte, and a line without its colon
    // fails earlier, with a message of its own.
    const Case cases[] = {
        {":10010000214601360121470136007EFE09D2190140", 0, ""},
        {":10010000214601360121470136007EFE09D2190141", -3,
         "NOTE: hexfile line neglected (checksum)"},
        {":000001FF", -1, "NOTE: hexfile line neglected (length)"},
        {":00000001FF", -2, "NOTE: hexfile line neglected (type=01)"},
        {":0000000101FE", -2, "NOTE: hexfile line neglected (type=01)"},
        {"10010000214601360121470136007EFE09D21901400", -1, "getLineBytes() error!!!"},
        // Longer than the record's 32-byte area.
        {":2000000000000000000000000000000000000000000000000000000000000000000000E0", -1,
         "NOTE: hexfile line neglected (length)"},
    };
    for (const Case& c : cases)
    {
        IntelHex hex;
        IntelHex::Record record;
        testing::internal::CaptureStdout();
        EXPECT_EQ(hex.parseLine(c.line, record), c.result) << c.line;
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find(c.note), std::string::npos) << c.line << " " << out;
    }
}

TEST(IntelHexTest, SegmentRecordSetsTheBaseAndPageIsFilledFromTheAddress)
{
    IntelHex hex;
    IntelHex::Record record;
    // A segment record returns -3, the code of a checksum failure too, although it was understood:
    // 0x1000 * 16 sets the base to 0x10000. The next record's 0x0100 is added to it.
    EXPECT_EQ(hex.parseLine(":020000021000EC", record), -3);
    EXPECT_EQ(hex.getBase(), 0x10000u);
    EXPECT_EQ(hex.parseLine(":10010000214601360121470136007EFE09D2190140", record), 0);
    EXPECT_EQ(record.address, 0x10100u);

    IntelHex::Page page;
    // Resetting the page also clears the base. The page still gets 0x10100, because the record
    // already holds its full address.
    hex.resetPage(page);
    EXPECT_EQ(hex.getBase(), 0u);
    hex.fillPage(record, page);
    EXPECT_TRUE(page.filled);
    EXPECT_EQ(page.baseAddress, 0x10100u);
    EXPECT_EQ(page.data[0], 0x21);
    EXPECT_EQ(page.data[15], 0x01);
    EXPECT_EQ(page.data[16], 0xFF);

    testing::internal::CaptureStdout();
    EXPECT_EQ(IntelHex::dumpPage(page), 16);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("-00010100-214601360121470136007EFE09D21901-40\r\n", 0), 0u) << out;
}

TEST(IntelHexTest, TextHelpers)
{
    char text[] = "abc\r\n\n";
    IntelHex::stripLineEnd(text);
    EXPECT_STREQ(text, "abc");
    // The first character is kept even when it is a line end.
    char single[] = "\n";
    IntelHex::stripLineEnd(single);
    EXPECT_STREQ(single, "\n");
    EXPECT_EQ(IntelHex::isDataLine(""), -1);
    EXPECT_EQ(IntelHex::isDataLine("# x"), 0);
    EXPECT_EQ(IntelHex::isDataLine(":00"), 1);
    char* copy = IntelHex::copyText("line");
    EXPECT_STREQ(copy, "line");
    // The copy belongs to the caller and was allocated as an array.
    delete[] copy;
    EXPECT_EQ(IntelHex::nibbleToHex(11), 'B');
    testing::internal::CaptureStdout();
    // Bad input returns 0, which the digit '0' gives as well, so the printed message is the only
    // sign.
    EXPECT_EQ(IntelHex::nibbleToHex(16), 0);
    EXPECT_EQ(IntelHex::hexToNibble('g'), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("ERROR: value: 16 must be in range: 0..15"), std::string::npos);
    EXPECT_NE(out.find("ERROR: not a hexa digit: g"), std::string::npos);
    // Drops the lowest byte and keeps the 16 bits above it.
    EXPECT_EQ(IntelHex::addressHigh(0x12345678), 0x3456);
}
