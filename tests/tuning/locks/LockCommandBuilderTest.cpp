/*
 * Checks the conversions between what a user types and the bytes a lock command carries. Text
 * becomes a double, the double becomes an int, and the int becomes either a twelve-character lock
 * text or a three-byte tachometer frame. The reading, truncating and building calls report a
 * refusal through their bool result and leave the output argument alone, so a caller can stop the
 * chain at the first failure. The last test ties the offered frequency list to the frame builder,
 * so that what the list offers can also be sent.
 */
#include "tuning/locks/LockCommandBuilder.h"

#include "tuning/locks/LockTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

TEST(LockCommandBuilderTest, ReadsOnlyWholeDecimalNumbersWithAFullStop)
{
    // The text must be a number to its last character: leading blanks pass, a trailing one does
    // not. Words such as nan, hexadecimal and an exponent too big for a double, which strtod would
    // take in some form, are refused.
    const struct
    {
        const char* text;
        bool number;
        double value;
    } cases[] = {
        {"120", true, 120},   {"  12.9", true, 12.9}, {"-0.1", true, -0.1}, {"+5", true, 5},
        {".5", true, 0.5},    {"7.", true, 7},        {"1e2", true, 100},   {"2.5E-1", true, 0.25},
        {"", false, 0},       {" ", false, 0},        {".", false, 0},      {"-", false, 0},
        {"12x", false, 0},    {"12 ", false, 0},      {"1,5", false, 0},    {"x", false, 0},
        {"1.2.3", false, 0},  {"nan", false, 0},      {"inf", false, 0},    {"-infinity", false, 0},
        {"0x10", false, 0},   {"1e", false, 0},       {"1e999", false, 0},  {"--1", false, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        double value = -12345;
        ASSERT_EQ(LockCommandBuilder::readNumber(c.text, value), c.number);
        if (c.number)
            EXPECT_DOUBLE_EQ(value, c.value);
        else
            EXPECT_EQ(value, -12345) << "a refused text leaves the value alone";
    }
}

TEST(LockCommandBuilderTest, TruncatesTowardZeroAndRefusesWhatAnIntCannotHold)
{
    // The limits apply after the fraction is dropped, so 2147483647.9 still fits as INT_MAX while
    // 2147483648.0 does not.
    const struct
    {
        double number;
        bool fits;
        int value;
    } cases[] = {
        {12.9, true, 12},          {-0.4, true, 0},   {-2.5, true, -2},          {2147483647.9, true, INT_MAX},
        {-2147483648.9, true, INT_MIN}, {2147483648.0, false, 0}, {-2147483649.0, false, 0}, {NAN, false, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.number);
        int value = 7;
        ASSERT_EQ(LockCommandBuilder::truncate(c.number, value), c.fits);
        EXPECT_EQ(value, c.fits ? c.value : 7);
    }
    // saturated has no way to refuse: it clamps to the int limits and turns NaN into 0.
    EXPECT_EQ(LockCommandBuilder::saturated(1e300), INT_MAX);
    EXPECT_EQ(LockCommandBuilder::saturated(-1e300), INT_MIN);
    EXPECT_EQ(LockCommandBuilder::saturated(NAN), 0);
    EXPECT_EQ(LockCommandBuilder::saturated(-7.9), -7);
}

TEST(LockCommandBuilderTest, LockTextsCarryTwoUpperCaseDigitsAndStayInRange)
{
    // The value is written as two hex digits: 120 is 7 * 16 + 8, hence 78, and 12 keeps its
    // leading zero as 0C. 256 would need a third digit.
    const struct
    {
        int value;
        const char* idleAir;
        const char* ignition;
    } cases[] = {
        {120, "Manmdi78mbye", "Manmda78mbye"}, {200, "ManmdiC8mbye", "ManmdaC8mbye"},
        {12, "Manmdi0Cmbye", "Manmda0Cmbye"},  {0, "Manmdi00mbye", "Manmda00mbye"},
        {255, "ManmdiFFmbye", "ManmdaFFmbye"}, {41, "Manmdi29mbye", "Manmda29mbye"},
        {252, "ManmdiFCmbye", "ManmdaFCmbye"}, {256, nullptr, nullptr},
        {-1, nullptr, nullptr},                {INT_MIN, nullptr, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        wxString idleAir = "untouched";
        wxString ignition = "untouched";
        EXPECT_EQ(LockCommandBuilder::idleAirText(c.value, idleAir), c.idleAir != nullptr);
        EXPECT_EQ(LockCommandBuilder::ignitionText(c.value, ignition), c.ignition != nullptr);
        EXPECT_EQ(idleAir, c.idleAir ? c.idleAir : "untouched");
        EXPECT_EQ(ignition, c.ignition ? c.ignition : "untouched");
    }
}

TEST(LockCommandBuilderTest, TachometerFrameIsXOnOffAndTheDividersLowByte)
{
    // The divider is 3900 / frequency - 1 in whole numbers: 16 gives 243 - 1 = 242, which is F2.
    // For -1 it is -3901, whose low byte is C3, and the middle byte turns to 00 for off.
    const struct
    {
        int frequency;
        const char* bytes;
    } cases[] = {
        {3900, "58 01 00"}, {16, "58 01 F2"}, {-1, "58 00 C3"}, {0, "58 01 FF"},
        {1950, "58 01 01"}, {3901, nullptr},  {-2, nullptr},     {INT_MAX, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.frequency);
        TxData frame;
        ASSERT_EQ(LockCommandBuilder::tachometerFrame(c.frequency, frame), c.bytes != nullptr);
        if (c.bytes == nullptr)
        {
            EXPECT_EQ(frame.len, 0);
            continue;
        }
        const RawCommand command(frame);
        EXPECT_EQ(LockCommandRecorder::textOf(&command), c.bytes);
    }
    EXPECT_EQ(LockCommandBuilder::tachometerDivider(16), 242);
    EXPECT_EQ(LockCommandBuilder::tachometerDivider(-1), -3901);
}

TEST(LockCommandBuilderTest, FrequencyListHoldsEveryWholeQuotientAboveFifteenOnceInOrder)
{
    const wxArrayString list = LockCommandBuilder::tachometerFrequencies();
    ASSERT_EQ(list.size(), 109u);
    EXPECT_EQ(list[0], "-1");
    EXPECT_EQ(list[1], "16");
    EXPECT_EQ(list[2], "17");
    EXPECT_EQ(list[107], "1950");
    EXPECT_EQ(list[108], "3900");
    long previous = -1;
    // Entry 0 is the off choice -1, which is no quotient of 3900, so the walk starts after it.
    for (size_t i = 1; i < list.size(); ++i)
    {
        long value = 0;
        ASSERT_TRUE(list[i].ToLong(&value)) << list[i];
        EXPECT_GT(value, previous) << "ascending and unique at " << i;
        previous = value;
        bool quotient = false;
        for (int n = 1; n <= 256 && !quotient; ++n)
            quotient = 3900 / n == value;
        EXPECT_TRUE(quotient) << value;
        TxData frame;
        EXPECT_TRUE(LockCommandBuilder::tachometerFrame(int(value), frame));
        // At 15 the divider would be 260 - 1 = 259 and overflow the byte, so 16 is the lowest
        // frequency that can be listed.
        EXPECT_LE(3900 / value - 1, 255) << "the divider fits its byte";
    }
}
