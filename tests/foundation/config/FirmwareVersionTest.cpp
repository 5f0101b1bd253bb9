/*
 * Checks that dotted version texts become three numbers and that versions compare by those
 * numbers. A table of texts drives the static parse, which writes into an existing object; the
 * ordering tests go through the text constructor and the comparison operators.
 */
#include "foundation/config/FirmwareVersion.h"

#include <gtest/gtest.h>

#include <ostream>

namespace
{
struct ParseRow
{
    const char* text;
    int major, minor, build;
};

std::ostream& operator<<(std::ostream& out, const ParseRow& row)
{
    return out << '"' << row.text << '"';
}

class FirmwareVersionParse : public ::testing::TestWithParam<ParseRow>
{
};
}

TEST_P(FirmwareVersionParse, ReadsLeadingDigitsOfUpToThreePieces)
{
    const ParseRow& row = GetParam();
    // Starts from 99s, so a component that parse leaves untouched shows as a failure.
    FirmwareVersion v(99, 99, 99);
    FirmwareVersion::parse(row.text, v);
    EXPECT_EQ(v.m_major, row.major) << row.text;
    EXPECT_EQ(v.m_minor, row.minor) << row.text;
    EXPECT_EQ(v.m_build, row.build) << row.text;
}

// Digits are read from the start of each piece: 31b gives 31, while a1 gives 0. Empty or absent
// pieces count as 0, a fourth piece is ignored, signs are accepted, and a number too large for an
// int stops at 2147483647.
INSTANTIATE_TEST_SUITE_P(Texts, FirmwareVersionParse,
                         ::testing::Values(ParseRow{"1.2.31", 1, 2, 31}, ParseRow{"2.5", 2, 5, 0},
                                           ParseRow{"1.2.31b", 1, 2, 31}, ParseRow{"a1.2", 0, 2, 0},
                                           ParseRow{"1.2.3.4", 1, 2, 3}, ParseRow{"", 0, 0, 0},
                                           ParseRow{"1..3", 1, 0, 3}, ParseRow{"1.2.", 1, 2, 0},
                                           ParseRow{" 7.-2.+3", 7, -2, 3},
                                           ParseRow{"99999999999.1.1", 2147483647, 1, 1}));

TEST(FirmwareVersionTest, OrdersMajorFirstThenMinorThenBuild)
{
    // Compared as text, 1.10.2 would sort below 1.9.30; as numbers 10 beats 9, and the larger
    // build has no say.
    const FirmwareVersion a("1.10.2"), b("1.9.30");
    EXPECT_TRUE(a > b);
    EXPECT_TRUE(b < a);
    EXPECT_TRUE(a >= b);
    EXPECT_FALSE(a <= b);
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(FirmwareVersion("2.0.0") > FirmwareVersion("1.99.99"));
    EXPECT_TRUE(FirmwareVersion("1.2.4") > FirmwareVersion("1.2.3"));
    EXPECT_TRUE(FirmwareVersion("-1.0.0") < FirmwareVersion("0.0.0"));
}

TEST(FirmwareVersionTest, MissingComponentsCountAsZero)
{
    EXPECT_EQ(FirmwareVersion("1.2"), FirmwareVersion("1.2.0"));
    EXPECT_EQ(FirmwareVersion(""), FirmwareVersion("0.0.0"));
    EXPECT_EQ(FirmwareVersion(""), FirmwareVersion());
    EXPECT_TRUE(FirmwareVersion("1.2") <= FirmwareVersion("1.2.0"));
    EXPECT_TRUE(FirmwareVersion("1.2") >= FirmwareVersion("1.2.0"));
    EXPECT_FALSE(FirmwareVersion("1.2") < FirmwareVersion("1.2.0"));
}
