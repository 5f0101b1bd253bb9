/*
 * Checks how the parser builds expression grids and interpolation widgets, which it fills line by
 * line into the descriptor opened last. SetUp reads grids.ini into the inherited m_data and copies
 * the captured log into m_log, because some outcomes, such as a refused column or a widget
 * replaced later, show up in the log alone. Most tests look at the first grid through grid() and
 * cell(). One test feeds token lines straight to the parser, and the last one reads a file of
 * broken lines on a plain fixture.
 */
#include "formats/description/K5iniParser.h"

#include "IniFixture.h"

#include "formats/expressions/Tokenizer.h"
#include "support/LogCapture.h"

#include <algorithm>
#include <map>

#include <vector>

namespace
{
class K5iniParserGridsTest : public IniFixture
{
protected:
    void SetUp() override
    {
        IniFixture::SetUp();
        LogCapture log;
        ASSERT_EQ(read("grids.ini"), 0);
        // Copies the texts, as the capture is gone when SetUp returns.
        for (const LogCapture::Line& line : log.lines())
            m_log.push_back(line.text);
        // grid() calls front(), which is undefined on an empty vector; this failure ends the test
        // before it is reached.
        ASSERT_FALSE(m_data.m_expressionGrids.empty());
    }

    // The first grid of the file. A second one has the same name, so it is reached by position in
    // its own test.
    const ExpressionGridDescriptor& grid() const { return *m_data.m_expressionGrids.front(); }
    // Row and column count from 0. at() throws outside the grid, which the framework reports as a
    // failure instead of reading foreign memory.
    const GridCell& cell(size_t row, size_t column) const { return grid().cells.at(row).at(column); }

    // The logged lines that end with the text, behind the function and source-line prefix.
    size_t loggedWithPrefix(const wxString& text) const
    {
        size_t count = 0;
        for (const wxString& line : m_log)
        {
            // The space before the text ties the match to the start of the message, behind the
            // source line number.
            if (line.StartsWith("void K5iniParser::parseExpressionGrid() in line:") && line.EndsWith(" " + text))
                ++count;
        }
        return count;
    }

    // Counts lines equal to the whole text, for messages that are logged without the prefix.
    size_t logged(const wxString& text) const { return std::count(m_log.begin(), m_log.end(), text); }

    // An unknown name records a failure and yields an empty widget, which is static because a
    // reference to it is returned.
    const InterpolationWidgetDescriptor& widget(const char* name) const
    {
        static const InterpolationWidgetDescriptor none;
        const auto found = m_data.m_interpolationWidgets.find(name);
        EXPECT_NE(found, m_data.m_interpolationWidgets.end()) << name;
        return found == m_data.m_interpolationWidgets.end() ? none : *found->second;
    }

    std::vector<wxString> m_log;
};
}

TEST_F(K5iniParserGridsTest, RowsWidenTheGridAndShortRowsLeaveEmptyCells)
{
    // The rows have three, five and two cells. The widest sets the column count, so the first row
    // gains two empty cells and the last row three.
    ASSERT_EQ(grid().getRowCount(), 3u);
    ASSERT_EQ(grid().getColumnCount(), 5u);
    EXPECT_EQ(grid().name, "status");
    EXPECT_EQ(grid().caption, "Engine status");
    const std::vector<std::vector<wxString>> texts = {
        {"a", "b", "c", "", ""}, {"d", "e", "f", "g", "h"}, {"i", "j", "", "", ""}};
    for (size_t row = 0; row < texts.size(); ++row)
    {
        for (size_t column = 0; column < texts[row].size(); ++column)
            EXPECT_EQ(cell(row, column).text, texts[row][column]) << row << "," << column;
    }
    for (size_t column = 2; column < 5; ++column)
    {
        // -1 means not set for these three fields, which keeps it apart from 0 decimals.
        EXPECT_EQ(cell(2, column).auxValue, -1);
        EXPECT_EQ(cell(2, column).decimals, -1);
        EXPECT_EQ(cell(2, column).alignment, -1);
    }
}

TEST_F(K5iniParserGridsTest, ColumnFormatReachesOnlyTheRowsAboveIt)
{
    // The format line for column 1 stands after row 0 and before row 1: row 0 has 2 decimals, row
    // 1 still -1. The one for column 3 comes after row 1, so rows 0 and 1 have 1 decimal and row 2
    // has -1. Cell 0,3 takes the format although row 0 brought no text for it.
    EXPECT_EQ(cell(0, 1).decimals, 2);
    EXPECT_EQ(cell(0, 1).alignment, GridCell::kCentre);
    EXPECT_EQ(cell(1, 1).decimals, -1);
    EXPECT_EQ(cell(0, 3).decimals, 1);
    EXPECT_EQ(cell(0, 3).alignment, GridCell::kLeft);
    EXPECT_EQ(cell(1, 3).decimals, 1);
    EXPECT_EQ(cell(2, 3).decimals, -1);
    EXPECT_EQ(cell(2, 3).alignment, -1);
}

TEST_F(K5iniParserGridsTest, CellFormatTakesAlignmentWordsInAnyCaseAndRightForOthers)
{
    EXPECT_EQ(cell(0, 0).decimals, 3);
    EXPECT_EQ(cell(0, 0).alignment, GridCell::kRight);
    EXPECT_EQ(cell(1, 4).decimals, 1);
    // An alignment word that is not known counts as right, instead of leaving the field at -1.
    EXPECT_EQ(cell(1, 4).alignment, GridCell::kRight);
}

TEST_F(K5iniParserGridsTest, LinkSortsSymbolsArgsAndConditionAndDropsWhatFollowsTheCondition)
{
    ASSERT_EQ(cell(0, 1).links.size(), 1u);
    const GridLink& rpm = cell(0, 1).links[0];
    // After row, column and target, each parameter is sorted by what it is. In "rpm, 5, {rpm > 0},
    // extra", rpm is a known symbol, 5 becomes an argument and the braces give the condition. The
    // condition ends the list, so "extra" is dropped and reported.
    EXPECT_EQ(rpm.target, "rpmDialog");
    EXPECT_EQ(rpm.symbols, std::vector<wxString>{"rpm"});
    EXPECT_EQ(rpm.args, std::vector<wxString>{"5"});
    EXPECT_EQ(rpm.condition, "rpm > 0");
    // Asks the fixture file for the line number, so that lines may be added above it without
    // touching this check.
    const int line = lineOf("grids.ini", "link = 0, 1, rpmDialog, rpm, 5, {rpm > 0}, extra");
    EXPECT_EQ(loggedWithPrefix(wxString::Format("TOO MANY PARAMETERS! - m_lineNumber: %d", line)), 1u);

    ASSERT_EQ(cell(1, 1).links.size(), 1u);
    const GridLink& map = cell(1, 1).links[0];
    EXPECT_EQ(map.symbols, std::vector<wxString>{"map"});
    // A quoted parameter is an argument, stored without its quotes.
    EXPECT_EQ(map.args, std::vector<wxString>{"quoted"});
    EXPECT_EQ(map.condition, "");
}

TEST_F(K5iniParserGridsTest, DisableColumnRefusesValuesOutsideTheGrid)
{
    // With five columns the valid values are 0 to 4, and -1 is accepted as well. 5 and -2 are
    // refused with a log line each, and a refused value leaves the stored one alone, so 4 remains.
    EXPECT_EQ(grid().disableCol, 4);
    EXPECT_EQ(loggedWithPrefix("Invalid disableCol! [5]"), 1u);
    EXPECT_EQ(loggedWithPrefix("Invalid disableCol! [-2]"), 1u);
    EXPECT_EQ(loggedWithPrefix("Invalid disableCol! [-1]"), 0u);
}

TEST_F(K5iniParserGridsTest, HelpTextsAndColoursOfCellsOutsideTheGridAreIgnored)
{
    // A cell has a single help text and the later line replaces it, while texts, colours and links
    // add up.
    EXPECT_EQ(cell(0, 2).help, "Second help");
    ASSERT_EQ(cell(0, 0).texts.size(), 2u);
    EXPECT_EQ(cell(0, 0).texts[0].text, "Running");
    EXPECT_EQ(cell(0, 0).texts[0].condition, "rpm > 1");
    EXPECT_EQ(cell(0, 0).texts[1].text, "Fast");
    ASSERT_EQ(cell(2, 1).colours.size(), 1u);
    EXPECT_EQ(cell(2, 1).colours[0].fillColour, "red");
    EXPECT_EQ(cell(2, 1).colours[0].textColour, "white");
    EXPECT_EQ(cell(2, 1).colours[0].condition, "rpm > 3");
    // Counts over the whole grid to catch entries that landed in a wrong cell. The 5 are two links
    // in cells 0,1 and 1,1, two texts in 0,0 and one colour in 2,1.
    size_t extras = 0;
    for (const std::vector<GridCell>& row : grid().cells)
    {
        for (const GridCell& each : row)
            extras += each.colours.size() + each.texts.size() + each.links.size();
    }
    EXPECT_EQ(extras, 5u);
}

TEST_F(K5iniParserGridsTest, LineEnableIsStoredForAnyRow)
{
    // Row 7 lies outside this grid of three rows, yet its condition is kept: the map is keyed by
    // row number and not checked against the grid.
    EXPECT_EQ(grid().lineEnable, (std::map<uint32_t, wxString>{{1, "rpm > 200"}, {7, "rpm > 7000"}}));
}

TEST_F(K5iniParserGridsTest, LinesBeforeTheFirstGridAreReportedOnceAndDropped)
{
    EXPECT_EQ(logged("K5iniParser::parseExpressionGrid() - descriptor is null!"), 1u);
}

TEST_F(K5iniParserGridsTest, SecondGridOfTheSameNameIsKeptButLookupFindsTheFirst)
{
    ASSERT_EQ(m_data.m_expressionGrids.size(), 2u);
    // Both grids stay in the vector in reading order. A lookup by name stops at the first, so the
    // second can be reached by index alone.
    const ExpressionGridDescriptor& second = *m_data.m_expressionGrids[1];
    EXPECT_EQ(second.caption, "Second status");
    ASSERT_EQ(second.getRowCount(), 1u);
    EXPECT_EQ(second.cells[0][0].text, "second");
    EXPECT_EQ(m_data.findExpressionGrid("status"), &grid());
}

TEST_F(K5iniParserGridsTest, WidgetTakesAxesAndPointKindsFromTheValueToken)
{
    const InterpolationWidgetDescriptor& accel = *m_data.m_interpolationWidgets.at("accel");
    // The later line of the same name made a new widget.
    EXPECT_EQ(accel.title, "Acceleration again");
    // An empty realtime shows that the later line opened a fresh widget instead of changing the
    // title of the first.
    EXPECT_EQ(accel.realtime, "");
    EXPECT_EQ(m_data.m_editorIndex.at("accel")->descriptor, &accel);
    EXPECT_EQ(m_data.m_editorIndex.at("accel")->kind, "interpolationWidget");

    // The first accel widget was replaced, so its contents are checked through the text logged
    // while it was current. Number, symbol, expression and plain quoted text give the four point
    // types in turn.
    const wxString first = "id: accel\n"
                           "title: Acceleration\n"
                           "realtime: tps\n"
                           "x0: type: NUMBER, label: Start, value: 12.5, expression: \n"
                           "x1: type: VARIABLE, label: End, value: endSymbol, expression: x1 note\n"
                           "y0: type: EXPRESSION, label: Low, value: tps * 2, expression: \n"
                           "y1: type: INVALID, label: High, value: quoted, expression: \n";
    EXPECT_EQ(logged(first), 1u);
}

TEST_F(K5iniParserGridsTest, WidgetTextIsLoggedAfterY1WithLaterPointsStillEmpty)
{
    // The text is logged when the y1 line is read. In this widget y1 comes first, so the text
    // shows x0 as INVALID and empty, although x0 is a NUMBER with value 1 once the file has been
    // read.
    const wxString text = "id: order\n"
                          "title: Order\n"
                          "realtime: \n"
                          "x0: type: INVALID, label: , value: , expression: \n"
                          "x1: type: INVALID, label: , value: , expression: \n"
                          "y0: type: INVALID, label: , value: , expression: \n"
                          "y1: type: INVALID, label: Only, value: , expression: \n";
    EXPECT_EQ(logged(text), 1u);
    const InterpolationWidgetDescriptor& order = widget("order");
    EXPECT_EQ(order.x0.type, InterpolationPoint::NUMBER);
    EXPECT_EQ(order.x0.value, "1");
    EXPECT_EQ(order.x1.type, InterpolationPoint::INVALID);
    EXPECT_EQ(order.x1.label, "");
}

TEST_F(K5iniParserGridsTest, WidgetAxesStoreFractionsAndTruncatedGridLines)
{
    // The first accel widget is gone; read its lines alone to see the axes.
    MTConfigData data;
    // The data is local and the section reader is called directly, so no file is involved. The
    // reader remembers the open widget between calls, so the opening line must be fed before the
    // others.
    K5iniParser reader(&data, nullptr);
    Tokenizer open;
    open.tokenize("interpolationWidget = w, \"W\"");
    reader.parseInterpolationWidget(open);
    Tokenizer axis;
    // The third number is the count of grid lines and is cut to a whole number, 4.9 to 4, while
    // the limits keep their fraction.
    axis.tokenize("xAxis = 0, 6.5, 4.9, \"x text\", \"Time\", \"s\"");
    reader.parseInterpolationWidget(axis);
    Tokenizer other;
    // The key is matched with its case here: the capital R makes it unknown, and realtime stays
    // empty.
    other.tokenize("Realtime = ignored");
    reader.parseInterpolationWidget(other);
    const InterpolationWidgetDescriptor& w = *data.m_interpolationWidgets.at("w");
    EXPECT_DOUBLE_EQ(w.xAxisMin, 0.0);
    EXPECT_DOUBLE_EQ(w.xAxisMax, 6.5);
    EXPECT_EQ(w.xAxisGridLines, 4);
    EXPECT_EQ(w.xAxisText, "x text");
    EXPECT_EQ(w.xAxisLabel, "Time");
    EXPECT_EQ(w.xAxisUnit, "s");
    EXPECT_EQ(w.realtime, "");
}

TEST_F(K5iniParserGridsTest, WidgetLinesBeforeTheFirstWidgetCreateNothing)
{
    // The two are accel and order. A stray line that made a widget would raise the count or appear
    // under the empty name.
    EXPECT_EQ(m_data.m_interpolationWidgets.size(), 2u);
    EXPECT_EQ(m_data.m_interpolationWidgets.count(""), 0u);
    EXPECT_TRUE(m_messages.empty());
}

TEST(InterpolationWidgetDescriptorTest, UnknownPointCodeReadsAsInvalid)
{
    InterpolationWidgetDescriptor widget;
    widget.id = "w";
    // 7 is not one of the point types. The text must still name it, and does so as INVALID, just
    // like the untouched points x1 and y1.
    widget.x0.type = 7;
    widget.y0.type = InterpolationPoint::EXPRESSION;
    widget.y0.value = "a + b";
    EXPECT_EQ(widget.toString(), "id: w\n"
                                 "title: \n"
                                 "realtime: \n"
                                 "x0: type: INVALID, label: , value: , expression: \n"
                                 "x1: type: INVALID, label: , value: , expression: \n"
                                 "y0: type: EXPRESSION, label: , value: a + b, expression: \n"
                                 "y1: type: INVALID, label: , value: , expression: \n");
}

// Broken lines in every editor section cost only themselves: the good entries around them
// are read and nothing is reported for them.
using K5iniParserBrokenLinesTest = IniFixture;

// Runs on the fixture itself, so nothing has been read when the body starts and the log capture
// covers the whole reading.
TEST_F(K5iniParserBrokenLinesTest, BrokenEditorLinesCostOnlyThemselves)
{
    LogCapture log;
    ASSERT_EQ(read("malformed_sections.ini"), 0);
    // Each count is fatal because the at() behind it would throw and hide the checks of the other
    // sections.
    ASSERT_EQ(m_data.m_tableDescs.count("good"), 1u);
    EXPECT_EQ(m_data.m_tableDescs.at("good")->numberPrec, 2);
    ASSERT_EQ(m_data.m_tableMapperDescs.count("goodMap"), 1u);
    EXPECT_EQ(m_data.m_tableMapperDescs.at("goodMap")->tables.size(), 4u);
    ASSERT_EQ(m_data.m_superTableDescs.count("goodSuper"), 1u);
    EXPECT_EQ(m_data.m_superTableDescs.at("goodSuper")->entries.size(), 1u);
    ASSERT_EQ(m_data.m_curveDescs.count("goodCurve"), 1u);
    EXPECT_DOUBLE_EQ(m_data.m_curveDescs.at("goodCurve")->xAxisMin, 1.0);
    EXPECT_EQ(m_data.getMenuPath("goodCurve"), "Good:Curve");
    ASSERT_NE(m_data.m_userDialogs.findDialog("goodDialog"), nullptr);
    EXPECT_EQ(m_data.m_userDialogs.findDialog("goodDialog")->m_fields.size(), 1u);
    const ExpressionGridDescriptor* grid = m_data.findExpressionGrid("goodGrid");
    ASSERT_NE(grid, nullptr);
    // The two refused values at the ends of the int range leave the column at -1, which is also
    // its value when nothing was set.
    EXPECT_EQ(grid->disableCol, -1);
    EXPECT_EQ(grid->cells[0][0].links.size(), 1u);
    EXPECT_EQ(grid->cells[0][0].colours.size(), 1u);
    EXPECT_EQ(log.countContaining("Invalid disableCol! [2147483647]"), 1u);
    EXPECT_EQ(log.countContaining("Invalid disableCol! [-2147483648]"), 1u);
    // The broken lines must not lose the open grid: a missing descriptor would drop the good lines
    // after them as well.
    EXPECT_EQ(log.count("K5iniParser::parseExpressionGrid() - descriptor is null!"), 0u);
    ASSERT_EQ(m_data.m_interpolationWidgets.count("goodWidget"), 1u);
    // The point stays INVALID, so a broken y1 line costs the point but not the widget.
    EXPECT_EQ(m_data.m_interpolationWidgets.at("goodWidget")->y1.type, InterpolationPoint::INVALID);
    EXPECT_TRUE(m_messages.empty());
}
