/*
 * Checks ParserBase through a subclass that collects lines: -1 for an empty name, -2 for a missing
 * file or a directory, 0 on success.
 */
#include "parsers/ParserBase.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class LineCollector : public ParserBase
{
public:
    std::vector<wxString> lines;

protected:
    void parseLine(const wxString& line) override { lines.push_back(line); }
};
}

TEST(ParserBaseTest, ReturnCodesAndLines)
{
    TempDir dir;
    LineCollector parser;
    EXPECT_EQ(parser.parseFile("", true), -1);
    EXPECT_EQ(parser.parseFile(dir.file("missing.ini"), true), -2);
    EXPECT_EQ(parser.parseFile(dir.path(), true), -2);

    TempDir::writeText(dir.file("a.ini"), "first\r\nzw\xc3\xb6lf\nlast");
    // With false the file is still read successfully, but no line reaches parseLine().
    EXPECT_EQ(parser.parseFile(dir.file("a.ini"), false), 0);
    EXPECT_TRUE(parser.lines.empty());
    EXPECT_EQ(parser.parseFile(dir.file("a.ini"), true), 0);
    // Both line endings are stripped, and the last line counts without one.
    EXPECT_EQ(parser.lines, (std::vector<wxString>{"first", wxString::FromUTF8("zw\xc3\xb6lf"), "last"}));
}
