/*
 * Feeds small literal texts to wxCSVParser and compares the rows, the header-keyed maps and the
 * log lines that come out. A parser is built on a text, and Parse must then run with a separator
 * before IsEnd, GetRow and GetRowMap have rows to give. Row 0 is the header, whose names become
 * the keys of the maps. The LogCapture objects are created before the parser, so messages from its
 * whole life can be searched.
 */
#include "foundation/fileformats/wxCSVParser.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Rows = std::vector<std::vector<std::string>>;

// Walks the rows by index until IsEnd reports that there is no such row, so a parser without rows
// gives an empty list. Fields are turned into UTF-8 to compare them with plain literals.
Rows rowsOf(const wxCSVParser& parser)
{
    Rows rows;
    for (size_t r = 0; !parser.IsEnd(r); ++r)
    {
        rows.emplace_back();
        for (const wxString& field : parser.GetRow(r))
            rows.back().push_back(field.utf8_string());
    }
    return rows;
}
}

TEST(wxCSVParserTest, SplitsQuotedFieldsSeparatorsAndLineBreaks)
{
    const struct
    {
        const char* what;
        const char* text;
        char separator;
        Rows expected;
    } cases[] = {
        {"plain", "a,b,c\n1,2,3\n", ',', {{"a", "b", "c"}, {"1", "2", "3"}}},
        {"blank line dropped", "h1,h2\n\n1,2\n3,4", ',', {{"h1", "h2"}, {"1", "2"}, {"3", "4"}}},
        {"carriage returns", "a,b\r\n1,2\r\n\r\n", ',', {{"a", "b"}, {"1", "2"}}},
        {"separator and quotes inside quotes", "name,desc\n\"x, y\",\"say \"\"hi\"\"\"", ',',
         {{"name", "desc"}, {"x, y", "say \"hi\""}}},
        {"line break inside quotes", "a,b\n\"line1\nline2\",z\n", ',', {{"a", "b"}, {"line1\nline2", "z"}}},
        {"carriage return inside quotes", "\"a\r\nb\"", ',', {{"a\r\nb"}}},
        {"empty fields", ",\n\"\"\na,,", ',', {{"", ""}, {""}, {"a", "", ""}}},
        {"quote inside an unquoted field", "ab\"c,d", ',', {{"ab\"c", "d"}}},
        {"text after a closing quote", "\"ab\"c,d", ',', {{"abc", "d"}}},
        {"lone carriage return kept", "a\rb,c", ',', {{"a\rb", "c"}}},
        {"tabs", "rpm\tmap\n1000\t95.5", '\t', {{"rpm", "map"}, {"1000", "95.5"}}},
        {"other separator leaves commas", "a;b,c", ';', {{"a", "b,c"}}},
        {"blank fields are content", "  \n", ',', {{"  "}}},
    };
    // A doubled quote inside quotes yields one quote, so "say ""hi""" becomes say "hi". A blank
    // line is dropped, yet a line holding just two quotes is a row with one empty field, and a,,
    // has three fields.
    for (const auto& c : cases)
    {
        LogCapture quiet;
        wxCSVParser parser(wxString::FromUTF8(c.text));
        EXPECT_TRUE(parser.Parse(c.separator)) << c.what;
        EXPECT_EQ(rowsOf(parser), c.expected) << c.what;
    }
}

TEST(wxCSVParserTest, UnclosedQuoteKeepsTheRestAsItsFieldAndSaysSo)
{
    LogCapture capture;
    wxCSVParser parser("a\n\"open,rest\nmore");
    EXPECT_TRUE(parser.Parse(','));
    // The separator and the line break behind the open quote become text of that field, and Parse
    // still returns true.
    EXPECT_EQ(rowsOf(parser), (Rows{{"a"}, {"open,rest\nmore"}}));
    EXPECT_EQ(capture.countContaining("is never closed"), 1u);
}

TEST(wxCSVParserTest, EmptyTextGivesNoRowsAndAClearLogLine)
{
    for (const char* text : {"", "\n", "\r\n\n\r\n"})
    {
        LogCapture capture;
        wxCSVParser parser(text);
        EXPECT_FALSE(parser.Parse(','));
        EXPECT_TRUE(parser.IsEnd(0));
        wxStringToStringHashMap map;
        // Result 1 means that the row does not exist.
        EXPECT_EQ(parser.GetRowMap(0, map), 1);
        EXPECT_TRUE(capture.contains("wxCSVParser::Parse lines=0"));
        EXPECT_EQ(capture.countContaining("the text holds no row, not even a header"), 1u);
    }
}

TEST(wxCSVParserTest, ParseLogsTheLineCountAndEveryLine)
{
    LogCapture capture;
    wxCSVParser parser("a\n\nb\nc\n");
    EXPECT_TRUE(parser.Parse(','));
    // The text has four line breaks but gives three lines, as the blank one is not counted;
    // numbering starts at 0, so the last is line2.
    EXPECT_TRUE(capture.contains("wxCSVParser::Parse lines=3"));
    EXPECT_TRUE(capture.contains("wxCSVParser::Parse line0"));
    EXPECT_TRUE(capture.contains("wxCSVParser::Parse line2"));
    EXPECT_FALSE(capture.contains("wxCSVParser::Parse line3"));
}

TEST(wxCSVParserTest, RowMapsKeyFieldsByTheHeaderOrSayWhyNot)
{
    LogCapture quiet;
    wxCSVParser parser("rpm,map,rpm\n1000,95,1100\n2000,80\n3000,70,3100,extra\n");
    ASSERT_TRUE(parser.Parse(','));
    const struct
    {
        // Result 0 is a filled map, 1 a missing row and 3 a field count unlike the header's: row 2
        // has two fields and row 3 has four, against three names. The cast of -1 gives the largest
        // size_t, where adding 1 would wrap to 0.
        size_t row;
        int result;
        std::vector<std::pair<const char*, const char*>> expected;
    } cases[] = {
        // A repeated header name takes the later field.
        {1, 0, {{"rpm", "1100"}, {"map", "95"}}},
        {0, 0, {{"rpm", "rpm"}, {"map", "map"}}},
        {2, 3, {{"old", "kept"}}},
        {3, 3, {{"old", "kept"}}},
        {4, 1, {{"old", "kept"}}},
        {static_cast<size_t>(-1), 1, {{"old", "kept"}}},
    };
    for (const auto& c : cases)
    {
        wxStringToStringHashMap map;
        map["old"] = "kept";
        EXPECT_EQ(parser.GetRowMap(c.row, map), c.result) << c.row;
        // Erasing the old entry lets the size check hold whether a successful call clears the map
        // or adds to it. After a failure it must still be there alone.
        if (c.result == 0)
            map.erase("old");
        EXPECT_EQ(map.size(), c.expected.size()) << c.row;
        for (const auto& pair : c.expected)
            EXPECT_EQ(map[pair.first], pair.second) << c.row << " " << pair.first;
    }
    EXPECT_TRUE(parser.IsEnd(4));
    EXPECT_FALSE(parser.IsEnd(3));

    wxCSVParser headerOnly("a,b\n");
    ASSERT_TRUE(headerOnly.Parse(','));
    wxStringToStringHashMap map;
    // Row 0 exists here, but a text with nothing below its header gives 2, whereas row 0 above
    // mapped the names to themselves.
    EXPECT_EQ(headerOnly.GetRowMap(0, map), 2);
    EXPECT_TRUE(map.empty());
}

TEST(wxCSVParserTest, ParsingAgainRebuildsTheRowsAndQuoteSeparatorsAreRefused)
{
    LogCapture capture;
    wxCSVParser parser("a;b,c\n");
    ASSERT_TRUE(parser.Parse(','));
    EXPECT_EQ(rowsOf(parser), (Rows{{"a;b", "c"}}));
    ASSERT_TRUE(parser.Parse(';'));
    EXPECT_EQ(rowsOf(parser), (Rows{{"a", "b,c"}}));
    EXPECT_FALSE(parser.Parse('"'));
    EXPECT_FALSE(parser.Parse('\n'));
    // A refused separator also drops the rows of the previous parse.
    EXPECT_TRUE(parser.IsEnd(0));
    EXPECT_EQ(capture.countContaining("cannot separate fields"), 2u);
}
