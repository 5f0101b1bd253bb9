/*
 * Reads constants from MSQ files into the byte tables of a FirmwareConfigData. The constant
 * veTable becomes table j, and the two constants after it become its rpm axis j_r and load axis
 * j_k. rpm is divided by 100 and load optionally halved; what still exceeds a byte is stored as
 * 255 and counted. The last test fills a table directly, where large numbers are treated
 * differently.
 */
#include "formats/filereaders/ConfigParserMSQ.h"
#include "formats/filereaders/FirmwareConfigData.h"

#include "ConfigDataLists.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
const wxString kFuel = wxString(TestPaths::dataDir()) + "/parsers/msq/fuel.msq";
} // namespace

TEST(ConfigParserMSQTest, FuelTableAndTheTwoFollowingConstantsBecomeTheByteTables)
{
    struct Case
    {
        // Passed to the parser, it halves the load values before the range check. 250 becomes 125,
        // and 600 becomes 300, which is still above 255, so both cases count two errors, one from
        // each axis.
        bool halve;
        std::vector<int> load;
        unsigned int rangeErrors;
    };
    // rpm 30000 / 100 = 300 and load 600 do not fit a byte.
    for (const Case& c : {Case{true, {125, 50, 255}, 2}, Case{false, {250, 100, 255}, 2}})
    {
        FirmwareConfigData data;
        LogCapture log;
        ConfigParserMSQ parser(data, c.halve);
        ASSERT_EQ(parser.parseFile(kFuel, true), 0);

        const auto* fuel = data.getTable("j");
        ASSERT_NE(fuel, nullptr);
        ASSERT_EQ(fuel->getRows(), 12u);
        ASSERT_EQ(fuel->getColumns(), 12u);
        EXPECT_EQ(fuel->getValue(0, 0), 10);
        // The fixture numbers its cells row by row: the last is 11 * 12 + 11 = 143, which gives
        // 143 % 200 + 10 = 153.
        EXPECT_EQ(fuel->getValue(11, 11), (11 * 12 + 11) % 200 + 10);
        EXPECT_EQ(row(*data.getTable("j_r"), 0), (std::vector<int>{5, 15, 65, 255}));
        EXPECT_EQ(row(*data.getTable("j_k"), 0), c.load);
        EXPECT_EQ(data.tableNames.size(), 3u);

        EXPECT_EQ(parser.getRangeErrorCount(), c.rangeErrors);
        EXPECT_EQ(log.countContaining("is out of the byte range 0..255"), c.rangeErrors);
        EXPECT_EQ(log.countContaining("ConfigParserMSQ::parseLine() tableName: veTable in line "), 1u);
        EXPECT_TRUE(log.contains("ConfigParserMSQ::parseLine() parse j_r[0]:5"));
        EXPECT_FALSE(log.contains("ConfigParserMSQ::parseLine() 1 line: 7"));
        EXPECT_FALSE(log.contains("ConfigParserMSQ::parseLine() tableName: later"));
    }
}

TEST(ConfigParserMSQTest, OneLineConstantsDoNotHideTheFuelTable)
{
    struct Case
    {
        std::string text;
        bool fuelFound;
    };
    const std::string fuel = "<constant name=\"veTable\">\n1 2\n</constant>\n";
    // A constant may open and close on one line, and a stray closing tag is passed over. White
    // space may precede the opening tag but other text may not, and the name must be given as an
    // attribute, so the last two cases yield no table.
    const Case cases[] = {
        {"<constant name=\"a\">4</constant>\n" + fuel, true},
        {"<constant name=\"a\">4</constant>\n</constant>\n" + fuel, true},
        {"   \t" + fuel, true},
        {"x <constant name=\"veTable\">\n1 2\n</constant>\n", false},
        {"<constant veTable>\n1 2\n</constant>\n", false},
    };
    for (const Case& c : cases)
    {
        TempDir dir;
        TempDir::writeText(dir.file("t.msq"), c.text);
        FirmwareConfigData data;
        ConfigParserMSQ parser(data, false);
        ASSERT_EQ(parser.parseFile(dir.file("t.msq"), true), 0);
        EXPECT_EQ(data.getTable("j") != nullptr, c.fuelFound) << c.text;
    }
}

TEST(ConfigParserMSQTest, OneLineAxisConstantsGiveTheirSingleValue)
{
    TempDir dir;
    TempDir::writeText(dir.file("t.msq"),
                       "<constant name=\"veTable\">\n7 8\n</constant>\n"
                       "<constant name=\"r\" rows=\"1\">2500</constant>\n"
                       "<constant name=\"k\">\n90\n</constant>\n");
    FirmwareConfigData data;
    ConfigParserMSQ parser(data, false);
    parser.parseFile(dir.file("t.msq"), true);
    ASSERT_NE(data.getTable("j_r"), nullptr);
    // 2500 / 100 = 25. This value stands on the line of the tag itself, that of the next constant
    // on a line of its own, and both forms give one cell.
    EXPECT_EQ(row(*data.getTable("j_r"), 0), (std::vector<int>{25}));
    EXPECT_EQ(row(*data.getTable("j_k"), 0), (std::vector<int>{90}));
}

TEST(ConfigParserMSQTest, AxisWithoutValuesGivesAnEmptyRow)
{
    TempDir dir;
    TempDir::writeText(dir.file("t.msq"),
                       "<constant name=\"veTable\">\n7 8\n</constant>\n<constant name=\"r\">\n"
                       "</constant>\n");
    FirmwareConfigData data;
    LogCapture log;
    ConfigParserMSQ parser(data, false);
    parser.parseFile(dir.file("t.msq"), true);
    ASSERT_NE(data.getTable("j_r"), nullptr);
    EXPECT_TRUE(log.contains("ConfigParserMSQ::parseLine() parse j_r[0]:"));
    // The text ends before a second axis, so no load table is made, whereas the rpm axis was
    // opened and exists without a value.
    EXPECT_EQ(data.getTable("j_k"), nullptr);
}

// A hand-edited file may leave blank lines between the values: they hold none.
TEST(ConfigParserMSQTest, BlankLinesAreNeitherRowsNorAxisValues)
{
    TempDir dir;
    TempDir::writeText(dir.file("t.msq"),
                       "<constant name=\"veTable\">\n\n1 2\n   \n3 4\n</constant>\n"
                       "<constant name=\"r\">\n500\n\n600\n</constant>\n"
                       "<constant name=\"k\">\n\n90\n100\n</constant>\n");
    FirmwareConfigData data;
    ConfigParserMSQ parser(data, false);
    parser.parseFile(dir.file("t.msq"), true);
    ASSERT_NE(data.getTable("j"), nullptr);
    EXPECT_EQ(data.getTable("j")->getRows(), 2u);
    EXPECT_EQ(row(*data.getTable("j"), 1), (std::vector<int>{3, 4}));
    EXPECT_EQ(row(*data.getTable("j_r"), 0), (std::vector<int>{5, 6}));
    EXPECT_EQ(row(*data.getTable("j_k"), 0), (std::vector<int>{90, 100}));
    // Two columns with two rpm values and two rows with two load values fit, which an empty text
    // reports.
    EXPECT_EQ(parser.getShapeProblem(), wxString());
}

// The shared fixture's axes are shorter than its table, and two of its values beyond a byte.
TEST(ConfigParserMSQTest, ShapeProblemNamesTheFirstThingThatDoesNotFit)
{
    FirmwareConfigData data;
    ConfigParserMSQ parser(data, false);
    ASSERT_EQ(parser.parseFile(kFuel, true), 0);
    // The load axis is too short as well, 3 values for 12 rows, but only the first problem found
    // is told.
    EXPECT_EQ(parser.getShapeProblem(), "its rpm axis holds 4 values for the 12 columns of the fuel table");
}

TEST(FirmwareConfigDataTest, DecimalRowsReadLeadingDigitsAndCutToABYte)
{
    FirmwareConfigData data;
    // Writing row 1 first makes the table two rows high, with row 0 filled with zeros. Digits are
    // read up to the first other character, so 3abc gives 3 and x gives 0. 600 keeps its low byte,
    // 600 - 2 * 256 = 88, unlike the axes above, which stop at 255.
    data.addTableRowDecimal("t", 1, wxSplit("  12,3abc,x,600", ',', '\0'));
    const auto* table = data.getTable("t");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->getRows(), 2u);
    EXPECT_EQ(row(*table, 1), (std::vector<int>{12, 3, 0, 88}));
    EXPECT_EQ(row(*table, 0), (std::vector<int>{0, 0, 0, 0}));
}
