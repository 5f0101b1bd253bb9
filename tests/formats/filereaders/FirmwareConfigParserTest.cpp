/*
 * Tests how FirmwareConfigParser turns lines of text into headers, a version, scalars and tables
 * inside a FirmwareConfigData that the caller supplies. parseFile() reads everything,
 * parseHeaderOnly() stops early, and feedLine() takes one line without a file; all of them add to
 * the target and do not clear it. checkText() and checkFile() form a second, stricter path: they
 * store nothing and either accept a configuration or describe the first line at fault. The tests
 * for that path also read accepted text with the parser, so that the two cannot drift apart.
 */
#include "formats/filereaders/FirmwareConfigParser.h"

#include "ConfigDataLists.h"
#include "formats/filereaders/FirmwareConfigData.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace
{
wxString fixture(const char* name)
{
    return wxString(TestPaths::dataDir()) + "/parsers/quorcfg/" + name;
}

class FirmwareConfigParserTest : public ::testing::Test
{
protected:
    // EXPECT_NE records a missing table and the test goes on; ASSERT_NE cannot be used in a
    // function that returns a value. The fallback is static because a reference to it is returned.
    const FirmwareConfigData::ByteTable& table(const char* name)
    {
        static const FirmwareConfigData::ByteTable none;
        const FirmwareConfigData::ByteTable* found = m_data.getTable(name);
        EXPECT_NE(found, nullptr) << name;
        return found ? *found : none;
    }

    // GoogleTest builds a new fixture object for each test, so nothing read in one test is left
    // for the next.
    FirmwareConfigData m_data;
};
}

// The key is the text before the first colon and the value is all that follows, so the time in
// CurrentTime keeps its own colons. Blanks on either side are stored as they stand, as in "Key ",
// while the version is held separately without them.
TEST_F(FirmwareConfigParserTest, HeaderLinesSplitAtTheFirstColon)
{
    FirmwareConfigParser parser(m_data);
    ASSERT_EQ(parser.parseFile(fixture("header.quorcfg"), true), 0);
    EXPECT_EQ(m_data.headerH, (std::map<wxString, wxString>{{"Version", " 1.2.31"},
                                                             {"Signature", " K5 test"},
                                                             {"SerialNumber", "1234"},
                                                             {"CompileOptions", ""},
                                                             {"Key ", " value"},
                                                             {"CurrentTime", " 2024-01-02 03:04:05"}}))
        << "a line with blanks before its mark is no header line";
    EXPECT_EQ(m_data.version, "1.2.31");
    EXPECT_TRUE(m_data.scalarValueH.empty());
}

// The version is the first dotted number after "version:", in any letter case, and a two-part
// number gets ".0" added. Other words are passed over, so "k5 2.3.4" gives 2.3.4, and a later
// number such as the build is not used. Without the colon there is no version.
TEST_F(FirmwareConfigParserTest, VersionIsTheNumberAfterVersionOnAnyLine)
{
    const struct
    {
        const char* line;
        const char* version;
    } cases[] = {
        {"# Version: 1.2.31", "1.2.31"},
        {"# Version: 1.2", "1.2.0"},
        {"# version: 4.5.6", "4.5.6"},
        {"# VERSION:7.8", "7.8.0"},
        {"# Version: 11.22.33", "11.22.33"},
        {"# Version: 10.5", "10.5.0"},
        {"# Version: 123.4.56 (build 7.8.9)", "123.4.56"},
        {"# Version: k5 2.3.4", "2.3.4"},
        {"fwVersion:=5.6.7", "5.6.7"},
        {"# Version: none", ""},
        {"# Version 1.2.3", ""},
    };
    for (const auto& c : cases)
    {
        // New data for each case, otherwise the version of an earlier line would still be there in
        // the cases that expect none.
        FirmwareConfigData data;
        FirmwareConfigParser parser(data);
        parser.feedLine(c.line);
        EXPECT_EQ(data.version, c.version) << c.line;
    }
    FirmwareConfigParser parser(m_data);
    ASSERT_EQ(parser.parseFile(fixture("crlf_version.quorcfg"), true), 0);
    EXPECT_EQ(m_data.version, "3.4.5") << "the last line that carries one wins";
    EXPECT_EQ(m_data.headerH.at("version"), " 3.4.5") << "header keys stay as written";
    EXPECT_EQ(m_data.scalarValueH.at("rpmMax"), 0x1F);
}

// Scalar values are hexadecimal, and the name is kept exactly as written, including a blank before
// the "=" as in "name ".
TEST_F(FirmwareConfigParserTest, ScalarLinesReadHexadecimalValues)
{
    FirmwareConfigParser parser(m_data);
    ASSERT_EQ(parser.parseFile(fixture("values.quorcfg"), true), 0);
    const std::map<wxString, int32_t> expected{
        {"rpmMax", 0x2F},   {"name ", 0x2A},    {"hex", 0},         {"nine", 0x12345678}, {"note", 0x7F},
        {"ign[10]", 5},     {"ign[11]", 6},     {"ign[23]", 7},     {"ign[F]", 8},        {"ign[g]", 9},
    };
    EXPECT_EQ(m_data.scalarValueH, expected) << "a blank right after the = skips the line";
    // The map comparison above says nothing about order, so the list of names is compared as well.
    EXPECT_EQ(list(m_data.scalarNames), (std::vector<wxString>{"rpmMax", "name ", "hex", "nine", "note", "ign[10]",
                                                                 "ign[11]", "ign[23]", "ign[F]", "ign[g]"}));
    EXPECT_EQ(m_data.scalarLineH.at("rpmMax"), 1) << "the first line that names a scalar keeps its place";
    EXPECT_EQ(m_data.scalarLineH.at("ign[10]"), 7);
    // Eleven lines for ten names: a repeated name adds to the line count but not to the list.
    EXPECT_EQ(m_data.configLineCount, 11);
}

// A single letter from G to Z is an index above 15 written as one character, and it is stored in
// hexadecimal: G is 16 and becomes 10, H is 17 and becomes 11, Z is 35 and becomes 23. A to F are
// hexadecimal digits already and stay. Small letters and longer indexes are left alone, and text
// after the bracket is kept.
TEST_F(FirmwareConfigParserTest, ElementIndexLettersFromGOnComeBackAsNumbers)
{
    const struct
    {
        const char* line;
        const char* name;
    } cases[] = {
        {"ign[G]=01", "ign[10]"}, {"ign[H]=01", "ign[11]"}, {"ign[P]=01", "ign[19]"},
        {"ign[Z]=01", "ign[23]"}, {"ign[A]=01", "ign[A]"},  {"ign[g]=01", "ign[g]"},
        {"ign[GG]=01", "ign[GG]"}, {"ab[G]x=01", "ab[10]x"},
    };
    for (const auto& c : cases)
    {
        FirmwareConfigData data;
        FirmwareConfigParser parser(data);
        parser.feedLine(c.line);
        EXPECT_EQ(list(data.scalarNames), (std::vector<wxString>{c.name})) << c.line;
    }
}

TEST_F(FirmwareConfigParserTest, TableRowLinesFillByteTables)
{
    FirmwareConfigParser parser(m_data);
    ASSERT_EQ(parser.parseFile(fixture("values.quorcfg"), true), 0);
    EXPECT_EQ(list(m_data.tableNames), (std::vector<wxString>{"v", "v_r", "v_k", "h10", "h3", "t", "w"}));

    // Row 31 raises the count to 32 rows. Rows shorter than three cells end in zeros, and the row
    // 2 read afterwards does not lower the count again.
    const FirmwareConfigData::ByteTable& v = table("v");
    EXPECT_EQ(v.getColumns(), 3u);
    EXPECT_EQ(v.getRows(), 32u) << "row 2 after row 31 keeps the rows above it";
    EXPECT_EQ(row(v, 0), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(row(v, 31), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(row(v, 2), (std::vector<int>{0x1A, 5, 0}));
    EXPECT_EQ(row(table("v_r"), 0), (std::vector<int>{0x10, 0x20, 0x30}));
    EXPECT_EQ(row(table("v_k"), 0), (std::vector<int>{0x40, 0x50, 0x60}));
    EXPECT_EQ(row(table("h10"), 0), (std::vector<int>{1, 2}));
    EXPECT_EQ(row(table("h3"), 0), (std::vector<int>{3}));

    const FirmwareConfigData::ByteTable& t = table("t");
    EXPECT_EQ(t.getRows(), 32u);
    // Row 0x20 is 32, one past the last index of 31. Walking all rows shows that the cells went
    // nowhere and did not land in another row.
    for (unsigned r = 0; r < t.getRows(); ++r)
        EXPECT_EQ(row(t, r), (std::vector<int>{0, 0})) << "row 0x20 lies beyond the table";

    const FirmwareConfigData::ByteTable& w = table("w");
    EXPECT_EQ(w.getColumns(), 3u) << "the first row fixes the width";
    EXPECT_EQ(w.getRows(), 3u);
    EXPECT_EQ(row(w, 2), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(m_data.getTable("q"), nullptr) << "a one-letter name without a row index names no table";
    EXPECT_EQ(m_data.getTable(""), nullptr);
    EXPECT_EQ(m_data.getTable("x"), nullptr) << "a line with two = in a row is skipped";
}

// Two parsers share one target. The serial number of the first file is still there after the
// second, so a caller that reads unrelated files has to call clear() between them.
TEST_F(FirmwareConfigParserTest, SeveralFilesAddUpInOneTarget)
{
    FirmwareConfigParser first(m_data);
    ASSERT_EQ(first.parseFile(fixture("header.quorcfg"), true), 0);
    FirmwareConfigParser second(m_data);
    ASSERT_EQ(second.parseFile(fixture("header_then_values.quorcfg"), true), 0);
    EXPECT_EQ(m_data.headerH.at("SerialNumber"), "1234");
    EXPECT_EQ(m_data.scalarValueH.size(), 2u);
    m_data.clear();
    EXPECT_TRUE(m_data.headerH.empty());
    EXPECT_TRUE(m_data.scalarValueH.empty());
    EXPECT_EQ(m_data.configLineCount, 0);
    EXPECT_EQ(m_data.version, "");
}

// Reading stops after the first line that is not a header, but that line is still processed, which
// is why "first" appears among the scalars. header.quorcfg yields five headers here and six in a
// full read, since one of them lies behind such a line.
TEST_F(FirmwareConfigParserTest, HeaderOnlyReadingStopsAfterTheFirstOtherLine)
{
    const struct
    {
        const char* file;
        size_t headers;
        std::vector<wxString> scalars;
    } cases[] = {
        {"header_then_values.quorcfg", 2, {"first"}},
        {"values_first.quorcfg", 0, {"first"}},
        {"headers_only.quorcfg", 3, {}},
        {"header.quorcfg", 5, {}},
    };
    for (const auto& c : cases)
    {
        FirmwareConfigData data;
        FirmwareConfigParser parser(data);
        EXPECT_EQ(parser.parseHeaderOnly(fixture(c.file)), 0) << c.file;
        EXPECT_EQ(data.headerH.size(), c.headers) << c.file;
        EXPECT_EQ(list(data.scalarNames), c.scalars) << c.file;
    }
    FirmwareConfigParser parser(m_data);
    // An empty path gives -1 and a file that cannot be read gives -2, the same for both ways of
    // reading. Neither leaves anything in the target.
    EXPECT_EQ(parser.parseHeaderOnly(""), -1);
    EXPECT_EQ(parser.parseHeaderOnly(fixture("no_such.quorcfg")), -2);
    EXPECT_EQ(parser.parseFile(fixture("no_such.quorcfg"), true), -2);
    EXPECT_EQ(parser.parseFile("", true), -1);
    EXPECT_TRUE(m_data.headerH.empty());
}

// What a configuration file must be to be opened: every line one the reader takes whole.
TEST_F(FirmwareConfigParserTest, CheckTakesOnlyFilesTheReaderReadsWhole)
{
    const std::string header = "#Version:1.4.0\n#SerialNumber:v2.1_u014000\n\n";
    // Five characters plus 33 times three make the 104 characters that the message reports. The
    // blank at the end does not count as a further cell.
    std::string cells33 = "v[0]=";
    for (int i = 0; i < 33; ++i)
        cells33 += "01 ";
    // 9 + 5000 = 5009 characters. The value also has far more than eight digits, but the length of
    // the line is reported first.
    const std::string tooLong = "req_fuel=" + std::string(5000, '0');
    // An empty problem means that the text is accepted. The end of the last line matters: a
    // shorter last row with a line end is reported for its number of values, the same row without
    // one as cut off, and a complete scalar without a line end is accepted. A value of eight
    // digits is judged by its size, so 000000AB passes and 1234ABCD does not.
    const struct
    {
        const char* what;
        std::string text;
        std::string problem;
    } cases[] = {
        {"scalars and rows", header + "req_fuel=5C\nign[H]=06\nv[0]=22 23\nv[1F]=01 02\nv[r]=05 08\nh[3A]=01\n", ""},
        {"CR LF ends and a byte order mark", "\xEF\xBB\xBF# Version: 1.4.0\r\nreq_fuel=5C\r\n", ""},
        {"bytes that are no UTF-8 after its byte order mark", "\xEF\xBB\xBF# Vers\xD2io\xFF\xFE\nreq_fuel=5C\n",
         "The file is marked as UTF-8 text, but line 1 is no UTF-8."},
        {"bytes that are no UTF-8 without a mark", header + "# Vers\xD2io\xFF\xFE\nreq_fuel=5C\n", ""},
        {"a value of eight digits within a byte", header + "wide=000000AB\n", ""},
        {"a value of eight digits beyond a byte", header + "wide=1234ABCD\n",
         "Line 4 gives wide the value 0x1234ABCD, outside 0..255 (a setting is one byte).\nline 4: wide=1234ABCD"},
        {"a last line without its end", header + "req_fuel=5C", ""},
        {"empty", "", "The file is empty."},
        {"blank lines only", "\n \r\n\t\n", "The file is empty."},
        {"a zero byte", header + std::string("req_fuel=5C\n\0\n", 14), "The file is not text: byte 56 is the control character 0x00."},
        {"a header only", header, "The file holds no configuration values. It ends at line 3."},
        {"cut inside a cell", header + "v[0]=22 2", "Line 4 is cut off: the file ends inside it.\nline 4: v[0]=22 2"},
        {"cut between two cells", header + "v[0]=22 23 24\nv[1]=25 26", "Line 5 is cut off: the file ends inside it.\nline 5: v[1]=25 26"},
        {"a shorter last row that ends", header + "v[0]=22 23 24\nv[1]=25 26\n",
         "Line 5: 3 values expected, 2 found (as many as in the other rows of table v).\nline 5: v[1]=25 26"},
        {"cut inside a name", header + "req_fuel=5C\nreq_f", "Line 5 is cut off: the file ends inside it.\nline 5: req_f"},
        {"cut after the mark", header + "req_fuel=", "Line 4 is cut off: the file ends inside it.\nline 4: req_fuel="},
        {"no value", header + "req_fuel=\n", "Line 4 has no value after \"=\".\nline 4: req_fuel="},
        {"a blank after the mark", header + "req_fuel= 5C\n", "Line 4 has no value after \"=\".\nline 4: req_fuel= 5C"},
        {"a note after the value", header + "req_fuel=5C and a note\n",
         "Line 4 gives req_fuel a value that is no hexadecimal number.\nline 4: req_fuel=5C and a note"},
        {"nine digits", header + "req_fuel=10000005C\n", "Line 4 gives req_fuel a value of 9 digits, at most 8 are read.\nline 4: req_fuel=10000005C"},
        {"a blank in the name", header + "req fuel=5C\n", "Line 4 has no valid name before \"=\".\nline 4: req fuel=5C"},
        {"no mark at all", header + "req_fuel 5C\n", "Line 4 is neither a header line nor a value.\nline 4: req_fuel 5C"},
        {"a table without a row", header + "q=05\n", "Line 4 names the table q without a row.\nline 4: q=05"},
        {"row 32", header + "v[20]=01\n", "Line 4 gives row 20 of table v, a table has at most 32 rows.\nline 4: v[20]=01"},
        {"a cell of four digits", header + "v[2]=1A2B 05\n", "Line 4 has a value that is no hexadecimal byte in table v: \"1A2B\".\nline 4: v[2]=1A2B 05"},
        {"a cell that is no number", header + "v[1]=01 0G\n", "Line 4 has a value that is no hexadecimal byte in table v: \"0G\".\nline 4: v[1]=01 0G"},
        {"33 cells", header + cells33 + "\n",
         "Line 4 gives 33 values for a row of table v, a row has at most 32.\nline 4: " + cells33.substr(0, 80) +
             "... (104 characters)"},
        {"a line too long", header + tooLong + "\n",
         "Line 4 is too long: 5009 characters, a configuration line has at most 4096.\nline 4: " +
             tooLong.substr(0, 80) + "... (5009 characters)"},
    };
    TempDir dir;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        wxString problem;
        const bool taken = FirmwareConfigParser::checkText(c.text, problem);
        EXPECT_EQ(taken, c.problem.empty());
        EXPECT_EQ(problem, wxString::FromUTF8(c.problem.c_str()));
        // What the check takes, the reader reads values from.
        const wxString path = dir.file("checked.quorcfg");
        TempDir::writeText(path, c.text);
        FirmwareConfigData read;
        FirmwareConfigParser reader(read);
        // Refused text is not parsed. Accepted text must be read with result 0 and give at least
        // one scalar or table; if the parser fails on it, the else branch reports the
        // disagreement.
        if (taken && reader.parseFile(path, true) == 0)
            EXPECT_FALSE(read.scalarValueH.empty() && read.tableValueH.empty()) << "the reader read no value";
        else
            EXPECT_FALSE(taken) << "the reader cannot read it";
    }
}

// A file is taken whole or refused at its first bad line, named by its number and its first
// characters: rows and axes that do not fit their table, a cut last line, a name or row given
// twice, a setting that does not fit its byte. A table of 4 columns and 3 rows with its axes.
TEST_F(FirmwareConfigParserTest, CheckRefusesTheFirstLineThatDoesNotFitItsTable)
{
    const std::string header = "#Version:1.4.0\n#SerialNumber:v2.1_u014000\n\n";
    const std::string scalars = "req_fuel=5C\ninjOpen=0A\n";
    const std::string rows = "j[0]=01 02 03 04\nj[1]=05 06 07 08\nj[2]=09 0A 0B 0C\n";
    // The r axis has one value for each of the four columns, the k axis one for each of the three
    // rows.
    const std::string axes = "j[r]=05 08 0A 0D\nj[k]=14 1E 28\n";
    const std::string good = header + scalars + rows + axes;
    const std::string kAxisK = "j[k]=14 1E 28\n";
    // Cutting by length works only while the k axis is the very end of the good text.
    const std::string noAxisK = good.substr(0, good.size() - kAxisK.size());
    const std::string sampleFile =
        TempDir::readText(TestPaths::source("/resources/tree/defaultfirmwareconfigs/config_1.4.0.quorcfg"));
    // Without this an unreadable sample would look like a fault of the check, because an empty
    // text is refused.
    ASSERT_FALSE(sampleFile.empty());
    const struct
    {
        const char* what;
        std::string text;
        const char* problem;
    } cases[] = {
        {"a whole table with its axes", good, ""},
        {"the shipped configuration", sampleFile, ""},
        {"another firmware's table sizes",
         header + "j[0]=01 02 03 04 05\nj[1]=06 07 08 09 0A\nj[r]=05 08 0A 0D 10\nj[k]=14 1E\n", ""},
        {"names of another firmware", good + "newSetting=01\n", ""},
        {"an axis without its table", header + "j[r]=05 08\n", ""},
        {"a last line without its end", good.substr(0, good.size() - 1), ""},
        {"leading zeros within a byte", good + "wide=000000FF\n", ""},
        {"a short axis", header + scalars + rows + "j[r]=05 08\n" + kAxisK,
         "Line 9: 4 values expected, 2 found (one for each column of table j).\nline 9: j[r]=05 08"},
        {"a long axis", noAxisK + "j[k]=14 1E 28 32\n",
         "Line 10: 3 values expected, 4 found (one for each row of table j).\nline 10: j[k]=14 1E 28 32"},
        {"a short row", header + scalars + "j[0]=01 02 03 04\nj[1]=05 06 07\nj[2]=09 0A 0B 0C\n" + axes,
         "Line 7: 4 values expected, 3 found (as many as in the other rows of table j).\nline 7: j[1]=05 06 07"},
        {"a long first row", header + scalars + "j[0]=01 02 03 04 05\nj[1]=05 06 07 08\nj[2]=09 0A 0B 0C\n" + axes,
         "Line 6: 4 values expected, 5 found (as many as in the other rows of table j).\nline 6: j[0]=01 02 03 04 05"},
        {"cut cleanly inside the last axis", noAxisK + "j[k]=14 1E",
         "Line 10 is cut off: the file ends inside it.\nline 10: j[k]=14 1E"},
        {"cut inside a byte of the last axis", noAxisK + "j[k]=14 1E 2",
         "Line 10 is cut off: the file ends inside it.\nline 10: j[k]=14 1E 2"},
        {"a name given twice", good + "req_fuel=61\n",
         "Line 11: the name req_fuel is given twice (lines 4 and 11).\nline 11: req_fuel=61"},
        {"a name given twice on a last line without its end", good + "req_fuel=61",
         "Line 11: the name req_fuel is given twice (lines 4 and 11).\nline 11: req_fuel=61"},
        {"a name given twice, once by its letter", header + "ign[H]=01\nign[11]=02\n",
         "Line 5: the name ign[11] is given twice (lines 4 and 5).\nline 5: ign[11]=02"},
        {"a row given twice", good + "j[01]=05 06 07 08\n",
         "Line 11: the row j[1] is given twice (lines 7 and 11).\nline 11: j[01]=05 06 07 08"},
        {"an axis given twice", good + "j[r]=05 08 0A 0D\n",
         "Line 11: the axis j[r] is given twice (lines 9 and 11).\nline 11: j[r]=05 08 0A 0D"},
        {"a value beyond its byte", header + "req_fuel=1FF\n" + rows + axes,
         "Line 4 gives req_fuel the value 0x1FF, outside 0..255 (a setting is one byte).\nline 4: req_fuel=1FF"},
        {"the first bad line of two", header + scalars + "j[0]=01 02 03 04\nj[1]=05 06 07\nj[2]=09 0A 0B 0C\n" +
                                           "j[r]=05 08 0A 0D\nj[k]=14",
         "Line 7: 4 values expected, 3 found (as many as in the other rows of table j).\nline 7: j[1]=05 06 07"},
    };
    TempDir dir;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        wxString problem;
        // The expected text is a character pointer here, so it is wrapped in a string to test it
        // for being empty.
        EXPECT_EQ(FirmwareConfigParser::checkText(c.text, problem), std::string(c.problem).empty());
        EXPECT_EQ(problem, wxString::FromUTF8(c.problem));
        const wxString path = dir.file("checked.quorcfg");
        TempDir::writeText(path, c.text);
        wxString fileProblem;
        // The file form must give the same verdict and the same message as the text form.
        EXPECT_EQ(FirmwareConfigParser::checkFile(path, fileProblem), std::string(c.problem).empty());
        EXPECT_EQ(fileProblem, problem);
    }
}

// A message names a line by its first 80 characters, however long the line or a name in it.
TEST_F(FirmwareConfigParserTest, CheckQuotesAtMostTheFirst80CharactersOfTheLine)
{
    // The line has 3000 + 4 = 3004 characters and stays below the limit of 4096, so the value
    // 0x1FF is what is reported and not the length. The name is cut to 80 characters in the
    // sentence too.
    const std::string name(3000, 'n');
    const std::string line = name + "=1FF";
    wxString problem;
    EXPECT_FALSE(FirmwareConfigParser::checkText("#Version:1.4.0\n" + line + "\n", problem));
    EXPECT_EQ(problem, "Line 2 gives " + name.substr(0, 80) + "... the value 0x1FF, outside 0..255 (a setting is "
                       "one byte).\nline 2: " + name.substr(0, 80) + "... (3004 characters)");
}

// The file form: a file that is not there cannot be read, one over the limit is refused before
// it is read, and the reader itself takes no file over the bound.
TEST_F(FirmwareConfigParserTest, CheckOfAFileRefusesTheMissingAndTheTooLargeUnread)
{
    wxString problem;
    EXPECT_FALSE(FirmwareConfigParser::checkFile(fixture("no_such.quorcfg"), problem));
    EXPECT_EQ(problem, "The file cannot be read.");
    // This path is the fixture directory and not a file in it; it gives the same message as a
    // missing file.
    EXPECT_FALSE(FirmwareConfigParser::checkFile(wxString(TestPaths::dataDir()) + "/parsers/quorcfg", problem));
    EXPECT_EQ(problem, "The file cannot be read.");
    // values.quorcfg is 300 bytes.
    EXPECT_FALSE(FirmwareConfigParser::checkFile(fixture("values.quorcfg"), problem, 299));
    // The limit passed in is 299, one byte below the size of the file, so the refusal is tested
    // right at the edge.
    EXPECT_EQ(problem, "The file is too large: 300 bytes, a configuration file has at most 299.");
    EXPECT_TRUE(FirmwareConfigParser::checkFile(fixture("header_then_values.quorcfg"), problem));
    // Success empties the message, which still held the text of the refusal before it.
    EXPECT_EQ(problem, "");

    TempDir dir;
    const wxString big = dir.file("big.quorcfg");
    // The first line takes 10 bytes, so the file exceeds the limit by exactly that much. It holds
    // a valid scalar, so an empty target afterwards shows that the file was refused as a whole and
    // not read in part.
    TempDir::writeText(big, "rpmMax=1F\n" + std::string(FirmwareConfigParser::kMaxFileBytes, '\n'));
    FirmwareConfigParser parser(m_data);
    // A file over the limit gives the same -2 as one that is not there, so the return value alone
    // does not tell the two apart; checkFile() does so by its message.
    EXPECT_EQ(parser.parseFile(big, true), -2);
    EXPECT_EQ(parser.parseHeaderOnly(big), -2);
    EXPECT_TRUE(m_data.scalarValueH.empty());
    EXPECT_FALSE(FirmwareConfigParser::checkFile(big, problem));
    EXPECT_TRUE(problem.StartsWith("The file is too large: ")) << problem;
}
