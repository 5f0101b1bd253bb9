/*
 * Checks ParserUtil's static helpers with tables of input lines and expected results. The
 * splitting functions share one shape, a line and two output strings with a result of 0 or -1, so
 * one checker runs them all and also verifies that a failed call leaves both outputs alone. The
 * message tests depend on order, because the table is empty until the first ParserUtil is
 * constructed. Log capture shows which calls must stay silent and which must write a line.
 */
#include "formats/lineparsers/ParserUtil.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{
// Not empty, so an output that was left alone differs from one that was set to "".
const char* const kUntouched = "<untouched>";

struct SplitCase
{
    const char* line;
    int result;
    const char* first;
    const char* second;
};

using Splitter = int (*)(const wxString&, wxString&, wxString&);

// Presets both outputs before each call. A case that expects -1 lists the marker twice and so
// proves that nothing was written.
void checkSplits(Splitter split, std::initializer_list<SplitCase> cases)
{
    for (const SplitCase& c : cases)
    {
        wxString first = kUntouched;
        wxString second = kUntouched;
        EXPECT_EQ(split(c.line, first, second), c.result) << c.line;
        EXPECT_EQ(first, wxString(c.first)) << c.line;
        EXPECT_EQ(second, wxString(c.second)) << c.line;
    }
}
}

TEST(ParserUtilTest, StripCommentCutsAtTheFirstMarkerAndReportsWhere)
{
    // The first "//" counts even inside quotes: in the fourth line it stands at index 3, right
    // after the quote, and everything from there goes. Blanks before the marker stay, and -1 means
    // the line is unchanged.
    struct
    {
        const char* line;
        int position;
        const char* rest;
    } cases[] = {
        {"uint8_t rpm; // limit", 13, "uint8_t rpm; "},
        {"uint8_t rpm;", -1, "uint8_t rpm;"},
        {"// all comment", 0, ""},
        {"a \"//\" b // c", 3, "a \""},
        {"x / y", -1, "x / y"},
        {"", -1, ""},
    };
    for (const auto& c : cases)
    {
        // stripComment() shortens its argument in place, so each case works on its own string.
        wxString line = c.line;
        EXPECT_EQ(ParserUtil::stripComment(line), c.position) << c.line;
        EXPECT_EQ(line, wxString(c.rest)) << c.line;
    }
}

TEST(ParserUtilTest, ParseDeclarationSplitsTypeFromTheRestUpToTheSemicolon)
{
    // Leading blanks are dropped, but a blank before the semicolon stays in the name, as in "a ".
    // A missing semicolon is accepted, a missing name is not. For a structure the type is just
    // "struct", and the second part carries both "cfg_t" and "cfg".
    checkSplits(ParserUtil::parseDeclaration,
                {{"  uint16_t table[16];", 0, "uint16_t", "table[16]"},
                 {"uint8_t a ;", 0, "uint8_t", "a "},
                 {"uint8_t;", -1, kUntouched, kUntouched},
                 {"\tuint32_t\tcount", 0, "uint32_t", "count"},
                 {"struct cfg_t cfg; int x;", 0, "struct", "cfg_t cfg"},
                 {"", -1, kUntouched, kUntouched}});
}

TEST(ParserUtilTest, ParseAssignmentNeedsAValueRightAfterTheEqualsSign)
{
    // The first "=" splits the line, so "a=b=c" gives "b=c". The value ends at the next blank,
    // while a blank before the sign stays in the name. A blank right after the sign makes the call
    // fail.
    checkSplits(ParserUtil::parseAssignment,
                {{"rpm_limit=6000", 0, "rpm_limit", "6000"},
                 {"rpm_limit =6000 x", 0, "rpm_limit ", "6000"},
                 {"rpm_limit = 6000", -1, kUntouched, kUntouched},
                 {"  a=b=c", 0, "a", "b=c"},
                 {"=5", -1, kUntouched, kUntouched},
                 {"novalue=", -1, kUntouched, kUntouched}});
}

TEST(ParserUtilTest, ParseArrayDeclarationNeedsDecimalDigitsInBrackets)
{
    // Only the first dimension is returned: "cells[3][4]" gives 3.
    checkSplits(ParserUtil::parseArrayDeclaration,
                {{"uint8_t table[16];", 0, "uint8_t table", "16"},
                 {"uint8_t table[N];", -1, kUntouched, kUntouched},
                 {"   cells[3][4]", 0, "cells", "3"},
                 {"table[]", -1, kUntouched, kUntouched},
                 {"[4]", -1, kUntouched, kUntouched}});
}

TEST(ParserUtilTest, ParseIndexPairTakesTheSecondValueAfterTheLinesFirstComma)
{
    // The two values are cut independently. Without a comma the first runs on to the end and keeps
    // its bracket, as in "5]". In "a,b[1,2]" the second starts after the comma behind "a" and
    // becomes "b[1,2". A line with neither bracket nor comma still returns 0, with two empty
    // strings.
    checkSplits(ParserUtil::parseIndexPair,
                {{"cell[3,4]", 0, "3", "4"},
                 {"cell[5]", 0, "5]", ""},
                 {"a,b[1,2]", 0, "1", "b[1,2"},
                 {"plain", 0, "", ""}});
}

TEST(ParserUtilTest, MatchPatternReadsTwoGroupsAndRejectsBadPatternsSilently)
{
    wxString first = kUntouched;
    wxString second = kUntouched;
    EXPECT_EQ(ParserUtil::matchPattern("key: value", "(\\w+):\\s*(\\w+)", first, second), 0);
    EXPECT_EQ(first, "key");
    EXPECT_EQ(second, "value");

    // Without "^" the pattern may match anywhere in the line.
    EXPECT_EQ(ParserUtil::matchPattern("  x a1 b2", "(\\d)\\s+\\w(\\d)", first, second), 0);
    EXPECT_EQ(first, "1");
    EXPECT_EQ(second, "2");

    LogCapture log;
    // Reset, because the matches above have filled both strings.
    first = second = kUntouched;
    EXPECT_EQ(ParserUtil::matchPattern("abc", "(unclosed", first, second), -1);
    EXPECT_EQ(ParserUtil::matchPattern("abc", "(x)(y)", first, second), -1);
    EXPECT_EQ(first, kUntouched);
    EXPECT_EQ(second, kUntouched);
    // wxRegEx logs a pattern it cannot compile, so this shows that the message is suppressed.
    EXPECT_TRUE(log.lines().empty());

    // A pattern with a single group still counts as a match.
    EXPECT_EQ(ParserUtil::matchPattern("abc", "(b)", first, second), 0);
    EXPECT_EQ(first, "b");
    // Set to empty, not left at the marker it held before the call.
    EXPECT_EQ(second, "");
}

// Declared before every other test here that constructs a ParserUtil.
TEST(ParserUtilTest, MessageTableIsEmptyUntilAParserUtilIsConstructed)
{
    // The table is shared by the whole process, so this holds only while no earlier test has
    // constructed a ParserUtil. GoogleTest runs the tests of a suite in the order of definition
    // unless told to shuffle.
    EXPECT_EQ(ParserUtil::getMessage(10), "");
    ParserUtil util;
    EXPECT_EQ(ParserUtil::getMessage(10), "OK");
    EXPECT_EQ(ParserUtil::getMessage(1), "Start header file parsing...");
    EXPECT_EQ(ParserUtil::getMessage(2), "Finised header file parsing");
    EXPECT_EQ(ParserUtil::getMessage(18), "Symbol: %s in header file is not found in config.txt!");
    EXPECT_EQ(ParserUtil::getMessage(19), "Symbol: %s in config.txt not found in global.h!");
    // Numbers without an entry, below and above those read here, give an empty string.
    EXPECT_EQ(ParserUtil::getMessage(0), "");
    EXPECT_EQ(ParserUtil::getMessage(20), "");
}

TEST(ParserUtilTest, FormatMessageLogsTheFilledText)
{
    ParserUtil util;
    LogCapture log;
    // The arguments fill the placeholders in order: maximum 8, current 9, then the table's name.
    ParserUtil::formatMessage(15, 8, 9, wxString("ve_table"));
    ParserUtil::formatMessage(12, wxString("config.txt"));
    EXPECT_TRUE(log.contains("Row length is too high (max/curr:8/9) in table:ve_table!"));
    EXPECT_TRUE(log.contains("Cannot open file: config.txt"));
}

// A UTF-32 file can decode to characters outside Unicode, which the regex engine refuses.
TEST(ParserUtilTest, CharactersOutsideUnicodeMatchLikeAnyOtherCharacterWithoutALogLine)
{
    LogCapture log;
    // A surrogate half and the first value past U+10FFFF. Both must come back unchanged in the
    // results, not replaced or dropped.
    const wxString odd = wxString(wxUniChar(0xD800)) + wxUniChar(0x110000);
    wxString type;
    wxString name;
    EXPECT_EQ(ParserUtil::parseDeclaration("uint8_t " + odd + "x;", type, name), 0);
    EXPECT_EQ(type, "uint8_t");
    EXPECT_EQ(name, odd + "x");
    EXPECT_EQ(ParserUtil::parseAssignment(odd + "=" + odd, type, name), 0);
    EXPECT_EQ(type, odd);
    EXPECT_EQ(name, odd);
    EXPECT_EQ(ParserUtil::parseArrayDeclaration("t" + odd + "[12]", type, name), 0);
    EXPECT_EQ(type, "t" + odd);
    EXPECT_EQ(name, "12");
    EXPECT_TRUE(log.lines().empty());
}
