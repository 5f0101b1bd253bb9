/*
 * Checks the text rules of AimDisplayVocabulary, mostly as tables of input and expected output
 * walked by one loop. Dot codes link several tests: the code a built-in kind carries is the one
 * that formatSegmentValue, dotFormat and dotPattern take. One test compares against the output of
 * a Python script and so needs python3 on the path, and another clears the shared channel filter
 * first.
 */
#include "tuning/aim/AimDisplayVocabulary.h"
#include "tuning/aim/aimChannelFilter.h"

#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>
#include <string>

namespace
{
struct KindRow
{
    const char* name;
    const char* channel;
    const char* a;
    const char* b;
    const char* conversion;
    const char* dotTitle;
    // Dot code that goes with dotTitle: 1 is X.XX in the three-digit top row, 0 is XXX.X in the
    // four-digit bottom row, 3 means no dot, and -1 marks an unknown name.
    int dot;
};

TEST(AimDisplayVocabularyTest, FixedAimKindsByExactName)
{
    const KindRow rows[] = {
        {"AIM RPM", "1", "1", "0", "y = x", "No Dot", 3},
        {"AIM WHEELSPEED", "5", "0.1", "0", "y = x/10", "X.XX", 1},
        {"AIM Lambda", "105", "0.1", "0", "y = x/1000", "X.XX", 1},
        {"AIM EGT", "101", "0.1", "-100", "y = x/10 - 100", "No Dot", 3},
        {"AIM MAP", "69", "1", "0", "y = x", "XXX.X", 0},
        // Case counts, and so does every blank.
        {"aim rpm", "-", "-", "-", "-", "-", -1},
        {"AIM RPM ", "-", "-", "-", "-", "-", -1},
        {"", "-", "-", "-", "-", "-", -1},
        {"AIM Custom0", "-", "-", "-", "-", "-", -1},
    };
    for (const KindRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        const AIMCustomValues kind = AimDisplayVocabulary::getAimValueKind(row.name);
        EXPECT_EQ(row.channel, kind.channel);
        EXPECT_EQ(row.a, kind.a);
        EXPECT_EQ(row.b, kind.b);
        EXPECT_EQ(row.conversion, kind.conversion);
        EXPECT_EQ(row.dotTitle, kind.dotTitle);
        EXPECT_EQ(row.dot, kind.dot);
        // The dots per row stay empty for a built-in kind; channelRecordFromRow does the reverse,
        // filling these two and leaving dotTitle empty.
        EXPECT_TRUE(kind.dotTop.empty() && kind.dotBottom.empty());
    }
}

struct SegmentRow
{
    double value;
    bool top;
    // The dot is set between the digits and does not scale the value: 7 with dot 0 on top is
    // padded to 007 and shown as 00.7.
    int dot;
    const char* text;
};

// The value is cut toward zero and fills three digits on top or four at the bottom, a minus sign
// taking one place. When the number is too long, the leading place counts 10 to 15 as a letter up
// to F: 1599 on top is 15 and 99, so F99. From 1600 the top row shows FFU, without a dot.
TEST(AimDisplayVocabularyTest, SegmentTextOfTheEdgeValues)
{
    const SegmentRow rows[] = {
        {999.9, true, 3, "999"},   {1000, true, 3, "A00"},     {1599, true, 3, "F99"},   {1600, true, 3, "FFU"},
        {-5, true, 3, "-05"},      {-159, true, 3, "-F9"},     {-160, true, 3, "-FU"},   {1234, true, 3, "c34"},
        {-123, true, 3, "-c3"},    {7, true, 0, "00.7"},       {123, true, 1, "1.23"},   {1000, true, 0, "A0.0"},
        {1600, true, 0, "FFU"},    {-5, true, 0, "-0.5"},      {9999, false, 3, "9999"}, {10000, false, 3, "A000"},
        {16000, false, 3, "FFFU"}, {-999, false, 3, "-999"},   {-1000, false, 3, "-A00"}, {-1600, false, 3, "-FFU"},
        {1234, false, 2, "1.234"}, {-5, false, 0, "-00.5"},    {-0.9, true, 3, "000"},   {-0.9, false, 1, "00.00"},
    };
    for (const SegmentRow& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.value << (row.top ? " top " : " bottom ") << row.dot);
        EXPECT_EQ(row.text, AimDisplayVocabulary::formatSegmentValue(row.value, row.top, row.dot));
    }
}

TEST(AimDisplayVocabularyTest, ValuesBeyondThirtyTwoBitsAndNanShowAsOverflow)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ("FFU", AimDisplayVocabulary::formatSegmentValue(1e12, true, 0));
    EXPECT_EQ("-FFU", AimDisplayVocabulary::formatSegmentValue(-1e12, false, 1));
    EXPECT_EQ("FFFU", AimDisplayVocabulary::formatSegmentValue(inf, false, 3));
    EXPECT_EQ("-FU", AimDisplayVocabulary::formatSegmentValue(-inf, true, 3));
    EXPECT_EQ("FFU", AimDisplayVocabulary::formatSegmentValue(nan, true, 1));
    // The lowest 32-bit integer has no positive counterpart in that type, so dropping the sign by
    // negating an int would overflow; the text must still be the negative overflow.
    EXPECT_EQ("-FFU", AimDisplayVocabulary::formatSegmentValue(-2147483648.0, false, 3));
}

// Every value of a grid against a reference written in another language from the rule.
TEST(AimDisplayVocabularyTest, SegmentTextMatchesTheReferenceOverAGrid)
{
    const std::string command = "python3 " + TestPaths::data("/common/segment_text.py");
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(nullptr, pipe);
    std::string all;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        all.append(buffer, n);
    // A nonzero exit status fails the test here, so a script that broke off cannot pass with the
    // cases it printed before.
    ASSERT_EQ(0, pclose(pipe));
    std::istringstream lines(all);
    size_t cases = 0;
    size_t wrong = 0;
    for (std::string line; std::getline(lines, line);)
    {
        std::istringstream fields(line);
        double value = 0;
        std::string row;
        int dot = 0;
        std::string expected;
        fields >> value >> row >> dot >> expected;
        ++cases;
        const wxString got = AimDisplayVocabulary::formatSegmentValue(value, row == "top", dot);
        // The counter rises on each mismatch, while the text is printed for the first ten, which
        // keeps a broad failure readable.
        if (got != expected && ++wrong <= 10)
            ADD_FAILURE() << line << " gave " << got;
    }
    EXPECT_EQ(0u, wrong);
    // Without a floor on the count, empty output would pass with nothing wrong.
    EXPECT_GT(cases, 50000u);
}

struct DotRow
{
    bool top;
    int dot;
    const char* format;
    const char* pattern;
};

// Codes without a dot position give No Dot and a single blank. Code 2 is one of them on top but
// X.XXX at the bottom, since four digits leave room for one more position.
TEST(AimDisplayVocabularyTest, DotFormatsAndPatternsOfBothRows)
{
    const DotRow rows[] = {
        {true, 0, "XX.X", "  . "},     {true, 1, "X.XX", " .  "},     {true, 2, "No Dot", " "},
        {true, 3, "No Dot", " "},      {true, -1, "No Dot", " "},     {false, 0, "XXX.X", "   . "},
        {false, 1, "XX.XX", "  .  "},  {false, 2, "X.XXX", " .   "},  {false, 3, "No Dot", " "},
        {false, 4, "No Dot", " "},     {false, -1, "No Dot", " "},
    };
    for (const DotRow& row : rows)
    {
        SCOPED_TRACE(testing::Message() << (row.top ? "top " : "bottom ") << row.dot);
        EXPECT_EQ(row.format, AimDisplayVocabulary::dotFormat(row.top, row.dot));
        EXPECT_EQ(row.pattern, AimDisplayVocabulary::dotPattern(row.top, row.dot));
    }
}

TEST(AimDisplayVocabularyTest, SlotsCustomChannelsAndTheirSymbols)
{
    EXPECT_EQ(7, AimDisplayVocabulary::maxDisplayState(9));
    EXPECT_EQ(7, AimDisplayVocabulary::maxDisplayState(7));
    EXPECT_EQ(3, AimDisplayVocabulary::maxDisplayState(3));

    // Indexed by position, with -1 for a place without a custom channel. Channels 0 to 4 occur
    // once across both rows, and position 7 has one in each: 4 on top, 3 at the bottom.
    const int top[] = {-1, -1, -1, 0, 1, -1, -1, 4, -1};
    const int bottom[] = {-1, -1, -1, -1, -1, -1, 2, 3, -1};
    for (int position = 0; position < 9; ++position)
    {
        EXPECT_EQ(top[position], AimDisplayVocabulary::customChannelAt(true, position)) << position;
        EXPECT_EQ(bottom[position], AimDisplayVocabulary::customChannelAt(false, position)) << position;
    }

    EXPECT_EQ("aim_custom_c101_bt", AimDisplayVocabulary::customSymbolName(101, "bt"));
    EXPECT_EQ("aim_custom_c7_bb", AimDisplayVocabulary::customSymbolName(7, "bb"));
    EXPECT_EQ("aim_custom_c0_tt", AimDisplayVocabulary::customSymbolName(0, "tt"));
}

TEST(AimDisplayVocabularyTest, AnEmptyChannelFilterPassesEveryChannel)
{
    // The filter is static state shared by the whole process, so it is emptied first in case an
    // earlier test left channels in it.
    aimChannelFilter::clear();
    for (int channel = 0; channel < 256; ++channel)
        ASSERT_TRUE(aimChannelFilter::passes(channel)) << channel;
}

struct ClampRow
{
    const char* text;
    double low;
    double high;
    const char* format;
    bool integer;
    const char* expected;
};

// Text whose number lies within the bounds comes back as typed, so 0.05 is not reformatted to 0.1.
// Outside them the nearer bound is printed through format: 2.5 against 0 to 2 becomes 2.0. NaN is
// neither below nor above a bound and stays as it is.
TEST(AimDisplayVocabularyTest, NumbersHeldToTheirBoundsAsText)
{
    const ClampRow rows[] = {
        {"300", 0, 255, "%d", true, "255"},
        {"-5", 0, 255, "%d", true, "0"},
        {"12", 0, 255, "%d", true, "12"},
        // No number counts as 0, which is within: the text stays.
        {"abc", 0, 255, "%d", true, "abc"},
        {"", 0, 255, "%d", true, ""},
        {"12.7", 0, 255, "%d", true, "12.7"},
        // Too many digits for a long is still far too large.
        {"99999999999999999999", 0, 255, "%d", true, "255"},
        {"-99999999999999999999", 0, 255, "%d", true, "0"},
        {"2.5", 0.0, 2.0, "%.1f", false, "2.0"},
        {"0.05", 0.0, 2.0, "%.1f", false, "0.05"},
        {"60000", -8192.0, 57343.0, "%.1f", false, "57343.0"},
        {"-9000", -8192.0, 57343.0, "%.1f", false, "-8192.0"},
        {"inf", -8192.0, 57343.0, "%.1f", false, "57343.0"},
        {"nan", 0.0, 2.0, "%.1f", false, "nan"},
    };
    for (const ClampRow& row : rows)
    {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(row.expected,
                  AimDisplayVocabulary::clampNumberText(row.text, row.low, row.high, row.format, row.integer));
    }
}

TEST(AimDisplayVocabularyTest, ACatalogueRowIsHeldToTheBoundsOfTypedValues)
{
    const AIMCustomValues inside =
        AimDisplayVocabulary::channelRecordFromRow("101", "0.1", "-1000.0", "y = x/10 - 100", "No Dot", "XX.XX");
    EXPECT_EQ("101", inside.channel);
    EXPECT_EQ("0.1", inside.a);
    EXPECT_EQ("-1000.0", inside.b);
    EXPECT_EQ("y = x/10 - 100", inside.conversion);
    EXPECT_EQ("No Dot", inside.dotTop);
    EXPECT_EQ("XX.XX", inside.dotBottom);
    EXPECT_TRUE(inside.dotTitle.empty());

    // Each number here breaks a bound: 999 the upper one of the channel, -3 the lower one of a,
    // and 70000 the upper one of b.
    const AIMCustomValues outside = AimDisplayVocabulary::channelRecordFromRow("999", "-3", "70000", "", "", "");
    EXPECT_EQ("255", outside.channel);
    EXPECT_EQ("0.0", outside.a);
    EXPECT_EQ("57343.0", outside.b);
}
}
