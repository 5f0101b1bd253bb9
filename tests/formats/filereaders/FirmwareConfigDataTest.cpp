/*
 * Fills FirmwareConfigData objects by hand, or through FirmwareConfigParser where a file is
 * involved, and pins down what the getters, the public lists and the text dumps then hold. Scalars
 * and tables are held by name, with a name list beside them that keeps the order of insertion, so
 * many checks look at both. Tables are byte matrices that grow row by row or arrive whole, capped
 * at 32 rows and 32 columns. The later tests follow what is derived from them: firmware options,
 * converted tables, variables, HTML texts and files that read back. A LogCapture has to exist
 * before the calls whose messages a test counts.
 */
#include "formats/filereaders/FirmwareConfigData.h"

#include "ConfigDataLists.h"
#include "foundation/config/Symbol.h"
#include "formats/filereaders/FirmwareConfigParser.h"
#include "formats/expressions/VariableDataDH.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include <string>
#include <vector>

namespace
{
// The '\0' escape character turns off wxSplit's backslash handling, so the text is cut at blanks
// and nowhere else.
wxArrayString cells(const char* text)
{
    return wxSplit(text, ' ', '\0');
}

// Rows 0..rows-1 of width columns, cell k holding k + first.
void addCountingTable(FirmwareConfigData& data, const wxString& name, unsigned rows, unsigned columns,
                      unsigned first = 0)
{
    // The bytes run row by row, so cell (r, c) is byte r * columns + c. The cast wraps above 255;
    // the largest table here, 14x16 from 0, ends at 223 and stays clear of that.
    std::vector<unsigned char> bytes;
    for (unsigned k = 0; k < rows * columns; ++k)
        bytes.push_back(static_cast<unsigned char>(k + first));
    data.addTable(name, bytes, rows, columns);
}
}

TEST(FirmwareConfigDataTest, AScalarKeepsItsFirstPlaceAndLineIndex)
{
    FirmwareConfigData data;
    data.setScalar("s", 1, 5);
    data.setScalar("other", 7, 6);
    data.setScalar("s", 2, 9);
    // Starts at a value no scalar here has, so a getScalar() that returned true without writing
    // would be noticed.
    int32_t value = -1;
    EXPECT_TRUE(data.getScalar("s", value));
    EXPECT_EQ(value, 2);
    EXPECT_EQ(data.scalarLineH.at("s"), 5);
    EXPECT_EQ(list(data.scalarNames), (std::vector<wxString>{"s", "other"}));

    value = 42;
    EXPECT_FALSE(data.getScalar("S", value)) << "names are case-sensitive";
    EXPECT_EQ(value, 42) << "a miss leaves the out value alone";

    // 0x1FF cut to a byte would come back as 0xFF, so this value tells whole storage from byte
    // storage.
    data.setScalar("big", 0x1FF, 0);
    EXPECT_TRUE(data.getScalar("big", value));
    EXPECT_EQ(value, 0x1FF) << "a value above one byte stays whole";
}

// Filtering or removing by the configuration itself walks the list it empties.
TEST(FirmwareConfigDataTest, FilteringOrRemovingByItselfLeavesNoScalar)
{
    FirmwareConfigData filtered;
    filtered.setScalar("a", 1, 0);
    filtered.setScalar("b", 2, 1);
    // Source and target are the same object. A plain index loop over the shrinking list would drop
    // "a", find "b" moved to index 0, go on to index 1 and leave "b" behind.
    filtered.filterScalars(filtered);
    EXPECT_FALSE(filtered.hasScalar("a"));
    EXPECT_FALSE(filtered.hasScalar("b"));
    EXPECT_TRUE(filtered.isFiltered("a"));
    EXPECT_TRUE(filtered.isFiltered("b"));

    FirmwareConfigData removed;
    removed.setScalar("a", 1, 0);
    removed.setScalar("b", 2, 1);
    // Removal has the same overlap of source and target. The name list is checked as well as the
    // lookups, since a name left in it would still be visited by code that walks the list.
    removed.removeScalars(removed);
    EXPECT_FALSE(removed.hasScalar("a"));
    EXPECT_FALSE(removed.hasScalar("b"));
    EXPECT_EQ(0u, removed.scalarNames.size());
}

// Removing and filtering both take a scalar out of the values and the name list, but only
// filtering remembers the name, which compare() later uses to tell an intended gap from a missing
// scalar.
TEST(FirmwareConfigDataTest, RemovingAndFilteringScalars)
{
    FirmwareConfigData data;
    data.setScalar("a", 1, 1);
    data.setScalar("b", 2, 2);
    data.setScalar("c", 3, 3);

    data.removeScalar("b");
    // An unknown name is ignored. The remaining names keep their order, here a before c.
    data.removeScalar("nothing");
    EXPECT_EQ(list(data.scalarNames), (std::vector<wxString>{"a", "c"}));
    EXPECT_FALSE(data.hasScalar("b"));
    EXPECT_EQ(data.scalarLineH.count("b"), 1u) << "the line index map is left as it is";

    data.filterScalar("never");
    EXPECT_TRUE(data.isFiltered("never")) << "a name the configuration never had is filtered too";

    // Only the scalar names of the filter count, not its values: "a" is 0 here and 1 in the data
    // and is filtered all the same. "c" is present only as a table, which must not touch the
    // scalar "c".
    FirmwareConfigData filter;
    filter.setScalar("a", 0, 0);
    filter.addTableRow("c", 0, cells("01"));
    data.filterScalars(filter);
    EXPECT_EQ(list(data.scalarNames), (std::vector<wxString>{"c"})) << "the filter's tables are ignored";
    EXPECT_TRUE(data.isFiltered("a"));
    EXPECT_FALSE(data.isFiltered("c"));

    // The value 9 differs from the 3 stored in the data, which shows that removal too goes by name
    // alone.
    FirmwareConfigData others;
    others.setScalar("c", 9, 0);
    data.removeScalars(others);
    EXPECT_TRUE(data.scalarNames.empty());
    EXPECT_TRUE(data.scalarValueH.empty());
    EXPECT_FALSE(data.isFiltered("c")) << "removing is not filtering";
}

// The first row read sets the column count for good, and later rows have to fit it. Row 1 brings
// ten cells for eight columns, so 19 and 1A are dropped and reported in one message that gives the
// size as columns by rows.
TEST(FirmwareConfigDataTest, FirstRowFixesTheColumnsAndExtraCellsAreLoggedAndDropped)
{
    FirmwareConfigData data;
    LogCapture log;
    data.addTableRow("t", 0, cells("01 02 03 04 05 06 07 08"));
    data.addTableRow("t", 1, cells("11 12 13 14 15 16 17 18 19 1A"));
    // This pointer is fetched once and read again after row 40 is added, so the test also relies
    // on the table growing in place and not being replaced by a new object.
    const FirmwareConfigData::ByteTable* t = data.getTable("t");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getColumns(), 8u);
    EXPECT_EQ(t->getRows(), 2u);
    EXPECT_EQ(row(*t, 1), (std::vector<int>{0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18}));
    EXPECT_EQ(log.countContaining("table t row 1: 2 cell(s) outside the 8x2 table dropped"), 1u);

    // Row 40 raises the row count only to the limit of 32, not to 41. Its cell has no place there,
    // so it is logged as dropped and the last row, 31, stays zero.
    data.addTableRow("t", 40, cells("AA"));
    EXPECT_EQ(t->getRows(), 32u) << "the row count stops at 32";
    EXPECT_EQ(t->getValue(31, 0), 0) << "a row index of 32 or more stores nothing";
    EXPECT_EQ(log.countContaining("table t row 40: 1 cell(s) outside the 8x32 table dropped"), 1u);

    // These are 34 cells, 01 to 22 in hexadecimal. The first 32 are kept, so the last column,
    // index 31, holds 0x20.
    data.addTableRow("wide", 0, cells("01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14 15 16 "
                                      "17 18 19 1A 1B 1C 1D 1E 1F 20 21 22"));
    EXPECT_EQ(data.getTable("wide")->getColumns(), 32u);
    EXPECT_EQ(data.getTable("wide")->getValue(0, 31), 0x20);
}

TEST(FirmwareConfigDataTest, RowsNeverShrinkWhenALowerRowComesLater)
{
    FirmwareConfigData data;
    data.addTableRow("t", 0, cells("01 02"));
    data.addTableRow("t", 1, cells("11 12"));
    data.addTableRow("t", 2, cells("21 22"));
    // Row 0 comes a second time after row 2. If the row count were simply set to the latest index
    // plus one, it would fall from 3 to 1 here.
    data.addTableRow("t", 0, cells("0A 0B"));
    const FirmwareConfigData::ByteTable* t = data.getTable("t");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getRows(), 3u) << "a row read again must not cut off the rows below it";
    EXPECT_EQ(row(*t, 0), (std::vector<int>{0x0A, 0x0B}));
    EXPECT_EQ(row(*t, 2), (std::vector<int>{0x21, 0x22}));
    // Four row calls went to the same table, yet its name is listed once.
    EXPECT_EQ(list(data.tableNames), (std::vector<wxString>{"t"}));
}

TEST(FirmwareConfigDataTest, CellTextsReadTheirFirstTwoCharactersAsHex)
{
    // A third character is not looked at, so "1FF" gives 0x1F, and a single digit is taken as it
    // is. One bad character among the first two voids the whole cell: "1G" is stored as 0, not as
    // 1, and "zz9" gains nothing from its final digit.
    const struct
    {
        const char* cell;
        int value;
        bool logged;
    } cases[] = {
        {"1F", 0x1F, false}, {"ff", 0xFF, false}, {"1FF", 0x1F, false}, {"7", 0x07, false},
        {"G1", 0, true},     {"1G", 0, true},     {"-1", 0, true},     {"zz9", 0, true},
    };
    for (const auto& c : cases)
    {
        FirmwareConfigData data;
        LogCapture log;
        wxArrayString one;
        one.Add(c.cell);
        data.addTableRow("t", 0, one);
        // getValue() with a single argument takes the row-major cell index; with two it takes row
        // and column.
        EXPECT_EQ(data.getTable("t")->getValue(0u), c.value) << c.cell;
        EXPECT_EQ(log.countContaining(wxString::Format("cell 0: \"%s\" is not hexadecimal, stored as 00", c.cell)),
                  c.logged ? 1u : 0u)
            << c.cell;
    }
}

// Decimal cells keep their low byte: -1 becomes 0xFF and 300 becomes 44. The first row fixes three
// columns, so the 7 in row 1 is dropped.
TEST(FirmwareConfigDataTest, DecimalRowsFollowTheSameShapeRules)
{
    FirmwareConfigData data;
    data.addTableRowDecimal("t", 0, cells("1 -1 300"));
    data.addTableRowDecimal("t", 1, cells("4 5 6 7"));
    // A shorter row read again replaces only the cells it brings. Row 0 becomes 9, 0xFF, 44: the
    // last two are left from the first call.
    data.addTableRowDecimal("t", 0, cells("9"));
    const FirmwareConfigData::ByteTable* t = data.getTable("t");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getColumns(), 3u);
    EXPECT_EQ(t->getRows(), 2u);
    EXPECT_EQ(row(*t, 0), (std::vector<int>{9, 0xFF, 300 & 0xFF}));
    EXPECT_EQ(row(*t, 1), (std::vector<int>{4, 5, 6}));
}

// addTable() does not overwrite. The 2x3 table counting from 1 stays, and the 4x4 table counting
// from 100 is ignored, so row 1 still reads 4, 5, 6. To replace a table, remove it first.
TEST(FirmwareConfigDataTest, WholeTablesAreCopiedAndTheFirstOfANameStays)
{
    FirmwareConfigData data;
    addCountingTable(data, "t", 2, 3, 1);
    addCountingTable(data, "t", 4, 4, 100);
    const FirmwareConfigData::ByteTable* t = data.getTable("t");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getRows(), 2u);
    EXPECT_EQ(t->getColumns(), 3u);
    EXPECT_EQ(row(*t, 1), (std::vector<int>{4, 5, 6}));

    // Two bytes for four cells fill row 0 with 7 and 8.
    data.addTable("short", std::vector<unsigned char>{7, 8}, 2, 2);
    EXPECT_EQ(row(*data.getTable("short"), 1), (std::vector<int>{0, 0})) << "cells the bytes miss stay 0";

    // Both dimensions are forced into 1..32: 40 rows become 32 and 0 columns become 1.
    data.addTable("clamped", std::vector<unsigned char>(40 * 40, 3), 40, 0);
    EXPECT_EQ(data.getTable("clamped")->getRows(), 32u);
    EXPECT_EQ(data.getTable("clamped")->getColumns(), 1u);

    FirmwareConfigData::ByteTable given(1, 2, 0);
    given.setValue(0u, 5);
    data.addTable("m", given);
    // Changes the source after it was stored; a table kept by reference would now show 6.
    given.setValue(0u, 6);
    EXPECT_EQ(data.getTable("m")->getValue(0u), 5) << "the stored table is a copy";

    data.removeTable("t");
    data.removeTable("nothing");
    EXPECT_EQ(data.getTable("t"), nullptr);
    EXPECT_EQ(list(data.tableNames), (std::vector<wxString>{"short", "clamped", "m"}));
}

// Only the column count of table j decides. 16 rows by 12 columns counts as true and logs the same
// text as 12 by 12, 16 columns give false without a message, and a configuration without j is
// taken as true.
TEST(FirmwareConfigDataTest, TwelveByTwelveIsDecidedByTheColumnsOfJ)
{
    const struct
    {
        int rows;
        int columns;
        bool expected;
        const char* logLine;
    } cases[] = {
        {0, 0, true, "FirmwareConfigData::is12x12() - j table not found!"},
        {12, 12, true, "FirmwareConfigData::is12x12() - j table size 12x12!"},
        {16, 12, true, "FirmwareConfigData::is12x12() - j table size 12x12!"},
        {14, 16, false, nullptr},
    };
    for (const auto& c : cases)
    {
        FirmwareConfigData data;
        // Zero rows stands for "no table j"; calling addTable() with 0 would not do, because sizes
        // are raised to at least 1.
        if (c.rows > 0)
            addCountingTable(data, "j", c.rows, c.columns);
        LogCapture log;
        EXPECT_EQ(data.is12x12(), c.expected) << c.rows << "x" << c.columns;
        if (c.logLine != nullptr)
            EXPECT_TRUE(log.contains(c.logLine));
        else
            EXPECT_EQ(log.countContaining("is12x12"), 0u);
    }
}

// The comparison takes the full 32-bit value: 0x122 has the low byte 0x22 and still is not high
// boost. A missing kpa_conf counts as high boost.
TEST(FirmwareConfigDataTest, HighBoostIsTheWholeValue0x22OrNoKpaConf)
{
    const struct
    {
        bool present;
        int32_t value;
        bool expected;
    } cases[] = {{false, 0, true}, {true, 0x22, true}, {true, 0x122, false}, {true, 0x21, false}};
    for (const auto& c : cases)
    {
        FirmwareConfigData data;
        if (c.present)
            data.setScalar("kpa_conf", c.value, 0);
        EXPECT_EQ(data.isHighBoost(), c.expected) << c.value;
    }

    FirmwareConfigData data;
    addCountingTable(data, "j", 14, 16);
    data.setScalar("kpa_conf", 0x22, 0);
    const std::map<wxString, bool> expected{{"12X12", false}, {"HIGHBOOST", true}};
    // getFirmwareOptions() works the options out and also stores them in firmwareOptionH, so the
    // member is checked after the call.
    EXPECT_EQ(data.getFirmwareOptions(), expected);
    EXPECT_EQ(data.firmwareOptionH, expected);
}

// A configuration is partial when it has fewer than 230 scalar lines; 229 and 230 sit on both
// sides of that limit. The count is of lines and not of distinct names, and the row of table j
// does not add to it.
TEST(FirmwareConfigDataTest, PartialBelow230ScalarLinesCountingRepeats)
{
    TempDir dir;
    for (int lines : {229, 230})
    {
        // The last ten lines repeat a name: each line still counts.
        std::string text = "#Version: 1.2.31\nj[0]=01 02\n";
        for (int i = 0; i < lines; ++i)
            text += (i < lines - 10 ? "key" + std::to_string(i) : std::string("again")) + "=0" + std::to_string(i % 10) +
                    "\n";
        const wxString path = dir.file(wxString::Format("c%d.quorcfg", lines));
        TempDir::writeText(path, text);
        FirmwareConfigData data;
        FirmwareConfigParser parser(data);
        ASSERT_EQ(parser.parseFile(path, true), 0);
        EXPECT_EQ(data.getConfigLineCount(), lines);
        // Ten lines share the name "again", so the distinct names are lines - 10 + 1: 220 for 229
        // lines and 221 for 230.
        EXPECT_EQ(data.scalarNames.size(), static_cast<size_t>(lines - 9));
        EXPECT_EQ(data.isPartial(), lines == 229) << lines;
        EXPECT_EQ(data.getFirmwareVersion(), "1.2.31");
    }
}

TEST(FirmwareConfigDataTest, ClearEmptiesEverythingIncludingTheHeader)
{
    FirmwareConfigData data("ECU");
    data.getHeader()["SerialNumber"] = "v1.0_k000123";
    // Sets directly two fields that parsing a file would otherwise fill, so that clear() has
    // something to reset in them.
    data.version = "1.2.3";
    data.configLineCount = 3;
    data.setScalar("s", 1, 0);
    data.filterScalar("f");
    addCountingTable(data, "j", 2, 2);
    Symbol symbol;
    symbol.m_name = "j";
    data.setConvertedTable(symbol, *data.getTable("j"));
    data.setXBinName("j", "j_r");
    data.setYBinName("j", "j_k");
    // Called for its side effect alone: without it firmwareOptionH would be empty before clear()
    // and the check on it below would prove nothing.
    data.getFirmwareOptions();

    data.clear();
    EXPECT_TRUE(data.getHeader().empty()) << "a later file must not inherit this one's serial number";
    EXPECT_EQ(data.getName(), "");
    EXPECT_EQ(data.getFirmwareVersion(), "");
    EXPECT_EQ(data.getConfigLineCount(), 0);
    EXPECT_TRUE(data.scalarValueH.empty() && data.scalarLineH.empty() && data.scalarNames.empty());
    EXPECT_TRUE(data.tableValueH.empty() && data.tableNames.empty());
    EXPECT_TRUE(data.getConvertedTables().empty() && data.getConvertedSymbols().empty());
    EXPECT_EQ(data.getXBinName("j"), "");
    EXPECT_EQ(data.getYBinName("j"), "");
    EXPECT_TRUE(data.firmwareOptionH.empty());
    // The filter marks go too. If they stayed, a scalar missing from the next file could be
    // reported as intentionally filtered.
    EXPECT_FALSE(data.isFiltered("f"));
}

// setConvertedTable() stores its own copy of both the symbol and the matrix under the symbol's
// name. A second call with that name replaces both.
TEST(FirmwareConfigDataTest, ConvertedTablesAreCopiesReplacedByNameAndDumped)
{
    FirmwareConfigData data;
    Symbol symbol;
    symbol.m_name = "j";
    symbol.m_pageNo = 5;
    FirmwareConfigData::ByteTable first(2, 3, 0);
    for (unsigned k = 0; k < 6; ++k)
        first.setValue(k, static_cast<unsigned char>(k + 1));
    LogCapture log;
    data.setConvertedTable(symbol, first);
    EXPECT_TRUE(log.contains("\tFirmwareConfigData::setConvertedTable(): j"));
    EXPECT_EQ(log.count("QuorMatrix<uint8_t>[2][3] dump\n\t\t01 02 03\n\t\t04 05 06\n"), 2u)
        << "the given matrix and the stored copy";

    // Both sources are changed after the call. The stored cell must stay 1 and the stored page 5,
    // otherwise the entry would depend on objects the caller goes on using.
    first.setValue(0u, 0xEE);
    symbol.m_pageNo = 9;
    ASSERT_NE(data.getConvertedTable("j"), nullptr);
    EXPECT_EQ(data.getConvertedTable("j")->getValue(0u), 1);
    EXPECT_EQ(data.getConvertedSymbols().at("j")->m_pageNo, 5);

    // The replacement has another shape, so the count of 1 shows that nothing of the old six cells
    // is left.
    FirmwareConfigData::ByteTable second(1, 1, 0);
    second.setValue(0u, 0x42);
    data.setConvertedTable(symbol, second);
    EXPECT_EQ(data.getConvertedTables().size(), 1u);
    EXPECT_EQ(data.getConvertedTable("j")->getCount(), 1u);
    EXPECT_EQ(data.getConvertedSymbols().at("j")->m_pageNo, 9);
    EXPECT_EQ(data.getConvertedTable("k"), nullptr);

    // A table without a bin name gives an empty string, and a later setXBinName() wins over an
    // earlier one.
    EXPECT_EQ(data.getXBinName("j"), "");
    data.setXBinName("j", "T_r");
    data.setXBinName("j", "r");
    data.setYBinName("j", "k");
    EXPECT_EQ(data.getXBinName("j"), "r");
    EXPECT_EQ(data.getYBinName("j"), "k");
}

// Table cells become variables named by the table and the row-major index, row * columns + column.
// Row 1, column 5 of 12 columns is 1 * 12 + 5 = 17. Scalars go in whole, so 0x122 arrives as 290.
TEST(FirmwareConfigDataTest, FillVariablesGivesScalarsAndRowMajorCells)
{
    FirmwareConfigData data;
    data.setScalar("kpa_conf", 0x122, 0);
    addCountingTable(data, "j", 2, 12, 0);
    VariableDataDH variables;
    variables.setValue("j[17]", -5.0);
    variables.setValue("untouched", 1.5);
    data.fillVariables(variables);
    double value = 0;
    ASSERT_TRUE(variables.getValue("kpa_conf", value));
    EXPECT_EQ(value, 290.0);
    ASSERT_TRUE(variables.getValue("j[17]", value));
    EXPECT_EQ(value, 17.0) << "row 1, column 5 of a 12-column table, overwriting the old value";
    ASSERT_TRUE(variables.getValue("j[12]", value));
    EXPECT_EQ(value, 12.0);
    EXPECT_FALSE(variables.getValue("j[24]", value));
    // One scalar, 24 cells and "untouched" make 26. "j[17]" existed before the call and is
    // overwritten, so it is counted once.
    EXPECT_EQ(variables.getCount(), 1u + 24u + 1u);
}

// Scalars print in hexadecimal with at least two digits, in the order they were set, so b stands
// before a. Sizes print columns first: 14 rows of 16 columns read 16x14.
TEST(FirmwareConfigDataTest, InfoTextsAndTableSizes)
{
    FirmwareConfigData data;
    data.setScalar("b", 0x1FF, 0);
    data.setScalar("a", 5, 1);
    addCountingTable(data, "n", 1, 16);
    addCountingTable(data, "j", 14, 16);

    EXPECT_EQ(data.getScalarsInfo(),
              "FirmwareConfigData - Parsed scalar info\n\t parse 2 scalar\n\tb=1FF\n\ta=05\n");
    EXPECT_EQ(data.getTablesInfo(),
              "FirmwareConfigData - Parsed tables info\n\tn: 16x1; size: 16\n\tj: 16x14; size: 224\n");
    // The arguments are the line end and then the indent of the entries. The tab before "parse" is
    // part of the fixed text and is not replaced by the indent.
    EXPECT_EQ(data.getScalarsInfo("|", ">"), "FirmwareConfigData - Parsed scalar info|\t parse 2 scalar|>b=1FF|>a=05|");

    wxArrayString sizes;
    sizes.Add("kept");
    // getTableSizes() appends to the given array, so a caller that reuses one has to empty it
    // first.
    data.getTableSizes(sizes);
    EXPECT_EQ(list(sizes), (std::vector<wxString>{"kept", "n: 16x1; size: 16", "j: 16x14; size: 224"}));
}

// Names come from a file and may hold markup, so the HTML texts must escape them. "100%" also
// checks that a name is not used as a format string.
TEST(FirmwareConfigDataTest, HtmlInfoEscapesNamesFromTheFile)
{
    FirmwareConfigData data;
    data.setScalar("<img src=x onerror=alert(1)>", 1, 0);
    data.setScalar("100%", 2, 1);
    data.addTableRow("a&b", 0, cells("01"));
    EXPECT_EQ(data.getScalarsInfoHtml(),
              "FirmwareConfigData - Parsed scalar info<br>\t parse 2 scalar<br>"
              "&nbsp;&nbsp;&nbsp;&nbsp;&lt;img src=x onerror=alert(1)&gt;=01<br>"
              "&nbsp;&nbsp;&nbsp;&nbsp;100%=02<br>");
    EXPECT_EQ(data.getTablesInfoHtml(),
              "FirmwareConfigData - Parsed tables info<br>&nbsp;&nbsp;&nbsp;&nbsp;a&amp;b: 1x1; size: 1<br>");
    EXPECT_NE(data.getScalarsInfo().Find("\t<img src=x onerror=alert(1)>=01\n"), wxNOT_FOUND)
        << "plain text stays as it is";
}

// Each row becomes one line with its index in hexadecimal. Eleven rows are needed to reach a
// letter: row 10 is j[A] and starts at 3 * 10 = 0x1E.
TEST(FirmwareConfigDataTest, DumpFilesHaveOneLineEachWithLineFeedEnds)
{
    TempDir dir;
    FirmwareConfigData data;
    data.setScalar("rpm", 0x1FF, 0);
    data.setScalar("idle", 0x0A, 0);
    addCountingTable(data, "j", 11, 3, 0);
    data.addTableRow("v", 0, cells("0F"));

    const wxString scalars = dir.file("scalars.txt");
    // The old content is longer than the new, so bytes left over at the end would show up in the
    // comparison.
    TempDir::writeText(scalars, "an older and much longer content that must go\n");
    ASSERT_TRUE(data.saveScalarsToFile(scalars));
    EXPECT_EQ(TempDir::readText(scalars), "rpm=1FF\nidle=0A\n");

    const wxString tables = dir.file("tables.txt");
    ASSERT_TRUE(data.saveTablesToFile(tables));
    std::string expected;
    for (unsigned r = 0; r < 11; ++r)
        expected += wxString::Format("j[%X]=%02X %02X %02X\n", r, 3 * r, 3 * r + 1, 3 * r + 2).ToStdString();
    expected += "v[0]=0F\n";
    EXPECT_EQ(TempDir::readText(tables), expected);
    EXPECT_NE(TempDir::readText(tables).find("\nj[A]=1E 1F 20\n"), std::string::npos);

    // Both dumps read back as a configuration file give the same configuration.
    FirmwareConfigData back;
    // Two parsers write into one target, because parsing adds to what is there. rpm=1FF also
    // proves that a scalar above one byte survives the way through the file.
    FirmwareConfigParser scalarReader(back);
    ASSERT_EQ(scalarReader.parseFile(scalars, true), 0);
    FirmwareConfigParser tableReader(back);
    ASSERT_EQ(tableReader.parseFile(tables, true), 0);
    EXPECT_TRUE(data.compare(back)->isEmpty()) << data.compare(back)->getDetails();
}

TEST(FirmwareConfigDataTest, AFileThatCannotBeWrittenIsReportedAndNothingIsLeftBehind)
{
    TempDir dir;
    FirmwareConfigData data;
    data.setScalar("s", 1, 0);
    LogCapture log;
    // The directory "missing" is not created, so neither save can open its target. Each returns
    // false and logs one message with its own method name.
    const wxString path = dir.file("missing/scalars.txt");
    EXPECT_FALSE(data.saveScalarsToFile(path));
    EXPECT_FALSE(data.saveTablesToFile(path));
    EXPECT_FALSE(wxFileExists(path));
    EXPECT_EQ(log.countContaining("FirmwareConfigData::saveScalarsToFile() in line:"), 1u);
    EXPECT_EQ(log.countContaining("FirmwareConfigData::saveTablesToFile() in line:"), 1u);
    EXPECT_EQ(list(data.scalarNames), (std::vector<wxString>{"s"}));
}

// getTrimmedHeader() returns a separate map, so changing it leaves the stored header alone.
// Trimming covers the keys as well: "Version " is found as "Version".
TEST(FirmwareConfigDataHeader, TrimmedHeaderDropsTheBlanksAroundKeysAndValues)
{
    FirmwareConfigData data;
    data.getHeader()["Version "] = " 1.0.80";
    data.getHeader()["SerialNumber"] = "  4711 ";
    data.getHeader()["Options"] = "";
    wxStringToStringHashMap header = data.getTrimmedHeader();
    // The size is asserted before the lookups because operator[] adds an entry for a key that is
    // absent, which would hide a missing one.
    ASSERT_EQ(header.size(), 3u);
    EXPECT_EQ(header["Version"], "1.0.80");
    EXPECT_EQ(header["SerialNumber"], "4711");
    EXPECT_EQ(header["Options"], "");
    // The raw header stays as it was read.
    EXPECT_EQ(data.getHeader().at("Version "), " 1.0.80");
}
