/*
 * Writes makefile text to a temporary file, parses it with MyMakeParser and checks the names and
 * integer values it collects. One parameterised test takes a single line per case, and the other
 * tests cover repeated names and a missing file.
 */
#include "formats/lineparsers/MyMakeParser.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <ostream>

#include <climits>
#include <string>

namespace
{
// Returns the map by value because the parser and the temporary file are gone when the function
// ends.
MyMakeParser::DefineMap parseMakefile(const std::string& text)
{
    TempDir dir;
    TempDir::writeText(dir.file("Makefile"), text);
    MyMakeParser parser;
    EXPECT_EQ(parser.parseFile(dir.file("Makefile"), true), 0);
    return parser.getDefines();
}

struct LineCase
{
    const char* line;
    // Empty when the line defines nothing.
    const char* name;
    int value;
};

// PrintToString quotes the line and escapes its tabs, so blanks and tabs can be told apart in a
// failure.
void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << testing::PrintToString(std::string(c.line));
}

class MyMakeParserLine : public testing::TestWithParam<LineCase>
{
};

TEST_P(MyMakeParserLine, DefinesWhatTheLineSays)
{
    const LineCase& c = GetParam();
    const MyMakeParser::DefineMap defines = parseMakefile(std::string(c.line) + "\n");
    if (std::string(c.name).empty())
    {
        EXPECT_TRUE(defines.empty()) << c.line;
        return;
    }
    ASSERT_EQ(defines.size(), 1u) << c.line;
    EXPECT_EQ(defines.begin()->first, c.name);
    EXPECT_EQ(defines.begin()->second, c.value);
}

// "-D FOO" without "=" gives -1, but "EMPTY=" gives 0. Numbers are read up to the first character
// that doesn't fit, so 3abc is 3 and 1=2 is 1, and values too large for an int stop at INT_MAX.
// "-DFOO" without a blank defines nothing.
INSTANTIATE_TEST_SUITE_P(
    Lines, MyMakeParserLine,
    testing::Values(LineCase{"MY_CONF += -D FOO", "FOO", -1},
                    LineCase{"MY_CONF += -D BAR=12", "BAR", 12},
                    LineCase{"MY_CONF += -DFOO", "", 0},
                    LineCase{"  MY_CONF+= -D X=3abc", "X", 3},
                    LineCase{"MY_CONF\t+=\t-D\tTAB=7", "TAB", 7},
                    LineCase{"MY_CONF += -D EMPTY=", "EMPTY", 0},
                    LineCase{"MY_CONF += -D TWO=1=2", "TWO", 1},
                    LineCase{"MY_CONF += -D BIG=99999999999", "BIG", INT_MAX},
                    LineCase{"#MY_CONF += -D FOO", "", 0},
                    LineCase{"# MY_CONF += -D BAR=12", "", 0},
                    LineCase{"CFLAGS += -D FOO", "", 0},
                    LineCase{"OTHER_MY_CONF += -D FOO", "", 0}));

TEST(MyMakeParserTest, LaterDefinitionReplacesTheEarlierValue)
{
    // OTHER stands between the two RATE lines to show that replacing one value leaves other names
    // alone.
    const MyMakeParser::DefineMap defines =
        parseMakefile("MY_CONF += -D RATE=1\nMY_CONF += -D OTHER\nMY_CONF += -D RATE=5\n");
    ASSERT_EQ(defines.size(), 2u);
    EXPECT_EQ(defines.at("RATE"), 5);
    EXPECT_EQ(defines.at("OTHER"), -1);
}

TEST(MyMakeParserTest, MissingMakefileDefinesNothing)
{
    TempDir dir;
    MyMakeParser parser;
    EXPECT_EQ(parser.parseFile(dir.file("absent.mk"), true), -2);
    EXPECT_TRUE(parser.getDefines().empty());
}
}
