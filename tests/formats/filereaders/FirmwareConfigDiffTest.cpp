/*
 * Checks the difference record that FirmwareConfigData produces in two ways: compare() sets a
 * reference against a candidate, and checkSymbols() sets a configuration against the symbols of a
 * description. Both return a new FirmwareConfigDiff whose lists hold ready-made text lines, which
 * getSummary() counts and getDetails() prints. The object compare() is called on is the reference,
 * so missing means absent from the argument and extra means found only there. Filtered scalars
 * have a list of their own and do not make a record non-empty.
 */
#include "formats/filereaders/FirmwareConfigDiff.h"

#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolTable.h"
#include "formats/description/MTConfigData.h"
#include "formats/filereaders/FirmwareConfigData.h"

#include "ConfigDataLists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
// Sorts a copy, for lists whose order the test does not want to depend on.
std::vector<wxString> sorted(const wxArrayString& names)
{
    std::vector<wxString> out = list(names);
    std::sort(out.begin(), out.end());
    return out;
}

// Gives every cell the same value, so two tables made with different fills differ in all cells.
void addTable(FirmwareConfigData& data, const wxString& name, unsigned rows, unsigned columns, unsigned char fill)
{
    data.addTable(name, std::vector<unsigned char>(rows * columns, fill), rows, columns);
}

// A reference named like the creator's copy of the ECU image and a file candidate.
class FirmwareConfigDiffTest : public ::testing::Test
{
protected:
    // The name appears in each line about a differing value. m_file has none, which leaves an
    // empty place after "!=".
    FirmwareConfigData m_ecu{"ECU"};
    FirmwareConfigData m_file;
};

// Owns the symbols of a hand-made description.
class Symbols
{
public:
    // The reference stays valid as long as this object lives, even when more symbols are added.
    Symbol& scalar(const wxString& name, int page, int offset)
    {
        return keep(Symbol::newConstant(name, page, offset));
    }
    // Takes columns before rows, the reverse of addTable() above: array("j", 16, 14, ...) has 14
    // rows of 16 columns.
    Symbol& array(const wxString& name, int columns, int rows, int page, int offset)
    {
        return keep(Symbol::newArray(name, columns, rows, page, offset));
    }
    // The symbol is already in the table as a scalar when it gets its bits. That works because the
    // table points to this very object and does not hold a copy.
    Symbol& bits(const wxString& name, int page, int offset)
    {
        Symbol& symbol = scalar(name, page, offset);
        symbol.setBits(0, 2, 0, wxArrayString());
        return symbol;
    }
    // Made like bits(): entered as a scalar first, then changed in place into an expression.
    Symbol& expression(const wxString& name, int page, int offset)
    {
        Symbol& symbol = scalar(name, page, offset);
        symbol.setExpression(name, "rpm * 2");
        return symbol;
    }
    // The table only points to the symbols, so it must not be used after this object is gone.
    const SymbolTable& table() const { return m_table; }

private:
    // Takes ownership before the pointer goes into the table. The symbols live on the heap, so
    // growth of m_owned does not move them. A second symbol with the same name would take over the
    // table entry while both stay owned.
    Symbol& keep(Symbol* symbol)
    {
        m_owned.emplace_back(symbol);
        m_table[symbol->m_name] = symbol;
        return *symbol;
    }

    // Declared before m_table and therefore destroyed after it, so the table does not outlive the
    // symbols it points to.
    std::vector<std::unique_ptr<Symbol>> m_owned;
    SymbolTable m_table;
};
}

TEST_F(FirmwareConfigDiffTest, IdenticalConfigurationsGiveAnEmptyRecord)
{
    for (FirmwareConfigData* data : {&m_ecu, &m_file})
    {
        data->setScalar("s", 12, 0);
        addTable(*data, "j", 12, 12, 7);
    }
    const std::unique_ptr<FirmwareConfigDiff> diff = m_ecu.compare(m_file);
    EXPECT_TRUE(diff->isEmpty());
    EXPECT_EQ(diff->getSummary(), "");
    EXPECT_EQ(diff->getDetails(), "");
    // All seven lists are checked one by one, since isEmpty() alone would not notice an entry in
    // filteredScalars.
    for (const wxArrayString* entries : {&diff->missingScalars, &diff->filteredScalars, &diff->extraScalars,
                                         &diff->differentScalars, &diff->missingTables, &diff->extraTables,
                                         &diff->differentTables})
        EXPECT_TRUE(entries->empty());
}

// Values are compared whole and printed in decimal. 0x1FF against 0xFF and -1 against 255 have the
// same low byte, so a comparison of bytes would miss both.
TEST_F(FirmwareConfigDiffTest, ScalarLinesNameBothSidesAndCompareWholeValues)
{
    m_ecu.setScalar("s", 12, 0);
    m_file.setScalar("s", 13, 0);
    m_ecu.setScalar("wide", 0x1FF, 0);
    m_file.setScalar("wide", 0xFF, 0);
    m_ecu.setScalar("neg", -1, 0);
    m_file.setScalar("neg", 255, 0);
    const std::unique_ptr<FirmwareConfigDiff> diff = m_ecu.compare(m_file);
    EXPECT_EQ(list(diff->differentScalars), (std::vector<wxString>{"s: ECU 12 !=  13", "wide: ECU 511 !=  255",
                                                                   "neg: ECU -1 !=  255"}))
        << "an empty candidate name leaves two blanks; equal low bytes still differ";

    // Swapping the two sides swaps the names and values in the line; the side without a name now
    // comes first.
    const std::unique_ptr<FirmwareConfigDiff> back = m_file.compare(m_ecu);
    EXPECT_EQ(back->differentScalars[0], "s:  13 != ECU 12");
}

// Entries follow the order in which the scalars were set, b before a and z before y, and are not
// sorted.
TEST_F(FirmwareConfigDiffTest, MissingFilteredAndExtraScalarsInOrder)
{
    m_ecu.setScalar("b", 1, 0);
    m_ecu.setScalar("a", 1, 0);
    m_ecu.setScalar("kept", 1, 0);
    m_ecu.setScalar("filtered", 1, 0);
    m_file.setScalar("kept", 1, 0);
    m_file.setScalar("z", 1, 0);
    m_file.setScalar("y", 1, 0);
    // The mark has to be on the candidate: a scalar that the reference has and the candidate lacks
    // is filtered if the candidate says so, and missing otherwise.
    m_file.filterScalar("filtered");
    const std::unique_ptr<FirmwareConfigDiff> diff = m_ecu.compare(m_file);
    EXPECT_EQ(list(diff->missingScalars), (std::vector<wxString>{"b", "a"}));
    EXPECT_EQ(list(diff->filteredScalars), (std::vector<wxString>{"filtered"}));
    EXPECT_EQ(list(diff->extraScalars), (std::vector<wxString>{"z", "y"}));
    EXPECT_TRUE(diff->differentScalars.empty());
}

// An intended gap is no difference, so isEmpty() is true while the summary still has text. Code
// that wants to show filtered scalars cannot use isEmpty() to decide whether there is anything to
// print.
TEST_F(FirmwareConfigDiffTest, OnlyFilteredScalarsCountAsEmptyButShowInTheSummary)
{
    m_ecu.setScalar("prohibit_h", 1, 0);
    m_ecu.setScalar("prohibit_l", 1, 0);
    m_file.filterScalar("prohibit_h");
    m_file.filterScalar("prohibit_l");
    const std::unique_ptr<FirmwareConfigDiff> diff = m_ecu.compare(m_file);
    EXPECT_TRUE(diff->isEmpty());
    EXPECT_EQ(diff->getSummary(), "Found 2 intentionally filtered scalar(s)!\n");
}

// Tables of unequal shape are not compared cell by cell, as an index would mean another place in
// each. The line gives rows first, padded to two characters as in " 1x16", whereas the table info
// texts put columns first.
TEST_F(FirmwareConfigDiffTest, TablesOfAnotherShapeGiveOneLineRowsFirst)
{
    const struct
    {
        unsigned refRows, refColumns, candRows, candColumns;
        const char* line;
    } cases[] = {
        {12, 12, 14, 16, "t [12x12] != [14x16]"},
        {1, 16, 1, 12, "t [ 1x16] != [ 1x12]"},
        {12, 12, 12, 16, "t [12x12] != [12x16]"},
    };
    for (const auto& c : cases)
    {
        FirmwareConfigData ecu("ECU");
        FirmwareConfigData file;
        // The fills 1 and 2 make every cell differ, so any cell comparison would add lines to the
        // single one expected.
        addTable(ecu, "t", c.refRows, c.refColumns, 1);
        addTable(file, "t", c.candRows, c.candColumns, 2);
        const std::unique_ptr<FirmwareConfigDiff> diff = ecu.compare(file);
        EXPECT_EQ(list(diff->differentTables), (std::vector<wxString>{c.line})) << "no cell lines for that table";
    }
}

// The index in a line is row * columns + column: the last cell of a 12x12 table, row 11 and column
// 11, is 11 * 12 + 11 = 143.
TEST_F(FirmwareConfigDiffTest, CellLinesGiveTheRowMajorIndex)
{
    addTable(m_ecu, "t", 12, 12, 0);
    addTable(m_file, "t", 12, 12, 0);
    addTable(m_ecu, "same", 2, 2, 9);
    addTable(m_file, "same", 2, 2, 9);
    // getTable() is read here as a constant view, so the change is made in a copy. The old table
    // must be removed before the copy is added, because addTable() keeps the first table of a
    // name.
    FirmwareConfigData::ByteTable changed(*m_file.getTable("t"));
    changed.setValue(0u, 255);
    changed.setValue(11u, 11, 3);
    m_file.removeTable("t");
    m_file.addTable("t", changed);
    const std::unique_ptr<FirmwareConfigDiff> diff = m_ecu.compare(m_file);
    EXPECT_EQ(list(diff->differentTables), (std::vector<wxString>{"t[0]: ECU 0 !=  255", "t[143]: ECU 0 !=  3"}));
    EXPECT_TRUE(diff->missingTables.empty());
    EXPECT_TRUE(diff->extraTables.empty());
}

// "l" is equal on both sides and must show up nowhere. A table on one side only is listed by its
// name, without its cells.
TEST_F(FirmwareConfigDiffTest, TablesOnOneSideOnlyAreMissingOrExtra)
{
    addTable(m_ecu, "j", 2, 2, 1);
    addTable(m_ecu, "l", 2, 2, 1);
    addTable(m_file, "l", 2, 2, 1);
    addTable(m_file, "z", 2, 2, 1);
    const std::unique_ptr<FirmwareConfigDiff> diff = m_ecu.compare(m_file);
    EXPECT_EQ(list(diff->missingTables), (std::vector<wxString>{"j"}));
    EXPECT_EQ(list(diff->extraTables), (std::vector<wxString>{"z"}));
    EXPECT_TRUE(diff->differentTables.empty());
    EXPECT_FALSE(diff->isEmpty());
}

// Fills a record by hand so that all seven lists have entries, which fixes the order of the
// sections and their exact wording. In the summary the count is of lines: three changed cells of
// one table count as 3.
TEST(FirmwareConfigDiffRecordTest, SummaryAndDetailsListEveryNonEmptyListInOrder)
{
    FirmwareConfigDiff diff;
    diff.missingScalars.Add("m1");
    diff.missingScalars.Add("m2");
    diff.filteredScalars.Add("f");
    diff.extraScalars.Add("e");
    diff.differentScalars.Add("s: ECU 1 !=  2");
    diff.missingTables.Add("j");
    diff.extraTables.Add("q");
    diff.differentTables.Add("t[0]: ECU 0 !=  1");
    diff.differentTables.Add("t[1]: ECU 0 !=  1");
    diff.differentTables.Add("t[2]: ECU 0 !=  1");

    EXPECT_EQ(diff.getSummary(), "Found 2 missing scalar(s)!\n"
                                 "Found 1 intentionally filtered scalar(s)!\n"
                                 "Found 1 extra scalar(s)!\n"
                                 "Found 1 different scalar value(s)!\n"
                                 "Found 1 missing tables(s)!\n"
                                 "Found 1 extra tables(s)!\n"
                                 "Found 3 different table value(s)!\n");
    // The headings are compared character by character, and some of them end with a blank before
    // the line end.
    EXPECT_EQ(diff.getDetails(), "Missing scalar(s) found!\n\t\tm1\n\t\tm2\n"
                                 "Intentionally filtered scalar(s) found!\n\t\tf\n"
                                 "Extra scalar(s) found!\n\t\te\n"
                                 "Different scalar value(s) found! \n\t\ts: ECU 1 !=  2\n"
                                 "Missing tables(s) found! \n\t\tj\n"
                                 "Extra tables(s) found! \n\t\tq\n"
                                 "Different table value(s) found! \n\t\tt[0]: ECU 0 !=  1\n\t\tt[1]: ECU 0 !=  1\n"
                                 "\t\tt[2]: ECU 0 !=  1\n");
    EXPECT_TRUE(diff.getSummary("\r\n").StartsWith("Found 2 missing scalar(s)!\r\nFound 1 intentionally"));
    // getDetails() takes the indent first and the line end second, the reverse of getScalarsInfo()
    // in FirmwareConfigData.
    EXPECT_TRUE(diff.getDetails("-", "|").StartsWith("Missing scalar(s) found!|-m1|-m2|Intentionally"));
    EXPECT_FALSE(diff.isEmpty());

    // filteredScalars is checked separately afterwards because isEmpty() ignores it.
    diff.clear();
    EXPECT_TRUE(diff.isEmpty());
    EXPECT_EQ(diff.getSummary(), "");
    EXPECT_TRUE(diff.filteredScalars.empty());
}

// The lists hold the raw names; escaping happens when the text is built for HTML. That covers the
// configuration's own name as well as scalar names, and a quote becomes &#39;. "100%d" would be
// damaged if a line were used as a format string.
TEST(FirmwareConfigDiffRecordTest, HtmlDetailsEscapeNamesAndPercentSignsStay)
{
    FirmwareConfigData ecu("ECU");
    FirmwareConfigData file("<b>file</b>");
    ecu.setScalar("<script>alert('x')</script>", 1, 0);
    ecu.setScalar("100%d", 1, 0);
    file.setScalar("100%d", 2, 0);
    const std::unique_ptr<FirmwareConfigDiff> diff = ecu.compare(file);
    EXPECT_EQ(list(diff->differentScalars), (std::vector<wxString>{"100%d: ECU 1 != <b>file</b> 2"}));
    EXPECT_EQ(diff->getDetailsHtml(),
              "Missing scalar(s) found!<br>&nbsp;&nbsp;&nbsp;&nbsp;&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;<br>"
              "Different scalar value(s) found! <br>&nbsp;&nbsp;&nbsp;&nbsp;100%d: ECU 1 != &lt;b&gt;file&lt;/b&gt; 2<br>");
    // It is the line end that switches escaping on here: "<br/>" is markup, while the default
    // plain line end leaves the names as they are.
    EXPECT_NE(diff->getDetails("-", "<br/>").Find("-&lt;script&gt;"), wxNOT_FOUND)
        << "any markup line end escapes";
    EXPECT_NE(diff->getDetails().Find("\t\t<script>alert('x')</script>\n"), wxNOT_FOUND)
        << "plain text stays as it is";
    EXPECT_EQ(diff->getSummaryHtml(), "Found 1 missing scalar(s)!<br>Found 1 different scalar value(s)!<br>");
}

// A plain scalar symbol without a value is a missing scalar, an array without a table is a missing
// table, and bit fields and expressions are not reported. In the other direction, a name is extra
// only if no symbol of any kind has it.
TEST(FirmwareConfigCheckSymbolsTest, FindingsGoByTheSymbolsKind)
{
    Symbols symbols;
    // Added in the reverse of the expected order: the page decides first, 5 before 9, then the
    // offset, 1 before 3.
    symbols.scalar("late", 9, 0);
    symbols.scalar("early", 5, 3);
    symbols.scalar("first", 5, 1);
    symbols.scalar("present", 5, 2);
    symbols.bits("flags", 5, 4);
    symbols.expression("calc", 5, 5);
    symbols.array("j", 16, 14, 5, 10);
    symbols.array("n", 16, 1, 5, 300);
    symbols.array("have", 4, 4, 9, 10);

    FirmwareConfigData data;
    data.setScalar("present", 1, 0);
    data.setScalar("unknown", 1, 0);
    // "j" is an array in the description but a scalar here. The name is known, so it is not extra,
    // yet the table is still missing.
    data.setScalar("j", 1, 0);
    addTable(data, "have", 4, 4, 0);
    addTable(data, "q", 1, 1, 0);
    addTable(data, "calc", 1, 1, 0);

    const std::unique_ptr<FirmwareConfigDiff> diff = data.checkSymbols(symbols.table());
    EXPECT_EQ(list(diff->missingScalars), (std::vector<wxString>{"first", "early", "late"}))
        << "page, then offset; bit fields, expressions and arrays are no missing scalars";
    EXPECT_EQ(list(diff->extraScalars), (std::vector<wxString>{"unknown"})) << "a name of any kind is known";
    // Compared after sorting, so the test does not fix the order of missing tables.
    EXPECT_EQ(sorted(diff->missingTables), (std::vector<wxString>{"j", "n"}));
    EXPECT_EQ(list(diff->extraTables), (std::vector<wxString>{"q"}));
    EXPECT_TRUE(diff->filteredScalars.empty() && diff->differentScalars.empty() && diff->differentTables.empty());

    // With no symbols at all nothing can be missing, and everything the configuration holds is
    // extra, in the order it was added.
    const std::unique_ptr<FirmwareConfigDiff> none = data.checkSymbols(SymbolTable());
    EXPECT_EQ(list(none->extraScalars), (std::vector<wxString>{"present", "unknown", "j"}));
    EXPECT_EQ(list(none->extraTables), (std::vector<wxString>{"have", "q", "calc"}));
    EXPECT_TRUE(none->missingScalars.empty() && none->missingTables.empty());
}

// Takes the symbol table from MTConfigData and not from the hand-made one. The scalar rpm has no
// value and is reported; the array j is matched by its table.
TEST(FirmwareConfigCheckSymbolsTest, WorksOnTheSymbolsOfADescription)
{
    MTConfigData description;
    description.addSymbol(Symbol::newConstant("rpm", 5, 0));
    description.addSymbol(Symbol::newArray("j", 12, 12, 5, 1));
    FirmwareConfigData data;
    addTable(data, "j", 12, 12, 0);
    const std::unique_ptr<FirmwareConfigDiff> diff = data.checkSymbols(description.getSymbolMgr().getSymbols());
    EXPECT_EQ(list(diff->missingScalars), (std::vector<wxString>{"rpm"}));
    EXPECT_TRUE(diff->missingTables.empty());
    EXPECT_EQ(diff->getSummary(), "Found 1 missing scalar(s)!\n");
}
