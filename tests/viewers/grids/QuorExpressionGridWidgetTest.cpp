/*
 * Checks what the cells hold rather than how they look: texts, symbols, links and disabled marks.
 * A widget built by makeGrid turns its descriptor into cells and is then fed from two sides.
 * refresh takes a frame of live values and fills the placeholders, marking repeated values, while
 * update evaluates the configuration conditions that pick text variants, links and enabled rows.
 * Most tests run a table of cases on one widget, so the order of the cases also shows that nothing
 * is left over from the case before.
 */
#include "ExpressionGridFixture.h"

#include "toolkit/bitmapcanvas/WindowTipper.h"

#include "support/LogCapture.h"

#include <wx/menu.h>

#include <cmath>
#include <numeric>
#include <set>

namespace
{
using ExpressionGridTest = ExpressionGridFixture;

// Copies the names into a sorted set, so a comparison does not depend on the order in which the
// source hands them out.
std::set<wxString> names(const PlaceholderNameSet& set)
{
    std::set<wxString> result;
    for (PlaceholderNameSet::const_iterator it = set.begin(); it != set.end(); ++it)
        result.insert(*it);
    return result;
}

// Builds a live frame from name and value pairs. If a name is given twice, the later value stays.
DoubleHash values(std::initializer_list<std::pair<const char*, double>> entries)
{
    DoubleHash map;
    for (const auto& entry : entries)
        map[entry.first] = entry.second;
    return map;
}
} // namespace

TEST_F(ExpressionGridTest, CellsComeFromTheDescriptorWithoutItsEmptyColumn)
{
    QuorExpressionGridWidget* grid = makeGrid("status");
    ASSERT_NE(grid->getGridDescriptor(), nullptr);
    ASSERT_EQ(grid->getRows(), 3u);
    // The empty column is already gone from this count, so the column indexes below are the
    // widget's and not the descriptor's.
    ASSERT_EQ(grid->getColumns(), 3u);
    EXPECT_EQ(grid->getCell(0, 0).text, "Speed");
    EXPECT_EQ(grid->getCell(0, 2).text, "note");
    EXPECT_EQ(grid->getCell(0, 2).note, "Note text");
    // The short rows are padded with empty cells.
    EXPECT_EQ(grid->getCell(1, 2).text, "");
    EXPECT_EQ(grid->getCell(2, 2).text, "");

    const ExpressionGridCell& speed = grid->getCell(0, 1);
    // No frame has arrived yet, so the cell shows N/A while its template keeps the placeholder for
    // later.
    EXPECT_EQ(speed.text, "N/A");
    EXPECT_EQ(speed.sourceText, "${rpm} rpm");
    EXPECT_EQ(speed.templateText, "${rpm} rpm");
    EXPECT_EQ(names(speed.variables), std::set<wxString>{"rpm"});
    EXPECT_EQ(speed.digits, 5);
    EXPECT_EQ(speed.decimals, 1);
    EXPECT_EQ(speed.alignment, 512);
    // A text without placeholders gets no template, which is what sets it apart from the cells
    // refilled with each frame.
    EXPECT_TRUE(grid->getCell(0, 0).templateText.empty());
    EXPECT_EQ(names(grid->getVariables()), (std::set<wxString>{"rpm", "map"}));
    // Pairs of row and column: here column 1 of all three rows.
    EXPECT_EQ(grid->getPlaceholderCells(), (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {2, 1}}));
    // The number is replaced by seven zeros and the unit stays. The sizing text thus depends on
    // the digits and decimals and not on the shown value, which is still N/A.
    EXPECT_EQ(QuorExpressionGridWidget::getSizingText(speed), "0000000 rpm");
}

TEST_F(ExpressionGridTest, PlaceholdersShowTheLiveValues)
{
    QuorExpressionGridWidget* grid = makeGrid("status");
    struct Case
    {
        DoubleHash frame;
        const char* shown;
    };
    // One decimal is shown, so 2500.46 rounds to 2500.5. The value -1e7 appears as NA, and a frame
    // without "rpm" leaves the placeholder itself in the text.
    const Case cases[] = {{values({{"rpm", 850}}), "850.0 rpm"},
                          {values({{"rpm", -1e7}}), "NA rpm"},
                          {values({{"map", 3}}), "${rpm} rpm"},
                          {values({{"rpm", 2500.46}}), "2500.5 rpm"}};
    for (const Case& c : cases)
    {
        // refresh takes a pointer to a frame it may change, so the const case is copied first.
        DoubleHash frame = c.frame;
        const int before = grid->getFrameRefreshCount();
        grid->refresh(&frame);
        EXPECT_EQ(grid->getCell(0, 1).text, c.shown);
        // The frame counts even when it holds no value for this cell.
        EXPECT_EQ(grid->getFrameRefreshCount(), before + 1);
    }
    // A variant text naming a symbol the source text does not is not requested.
    EXPECT_EQ(m_live.getUseCount("clt"), 0);
}

TEST_F(ExpressionGridTest, SymbolsAreRequestedOnceAndReleased)
{
    QuorExpressionGridWidget* grid = makeGrid("status");
    m_live.purgeViewers();
    EXPECT_TRUE(grid->areSymbolsRegistered());
    EXPECT_EQ(m_live.getUseCount("rpm"), 1);
    EXPECT_EQ(m_live.getUseCount("map"), 1);
    // The mark is already set, so a second call must not raise the count to 2.
    grid->registerSymbols();
    EXPECT_EQ(m_live.getUseCount("rpm"), 1);
    grid->unregisterSymbols();
    EXPECT_EQ(m_live.getUseCount("rpm"), 0);
    EXPECT_EQ(m_live.getUseCount("map"), 0);
    // Only the grid change clears the mark.
    EXPECT_TRUE(grid->areSymbolsRegistered());
}

TEST_F(ExpressionGridTest, TextVariantsFollowTheConfiguration)
{
    QuorExpressionGridWidget* grid = makeGrid("status");
    struct Case
    {
        double mode;
        const char* shown;
    };
    // With both variants true the later one shows; with none the source text again.
    const Case cases[] = {{1, "Fast"}, {2, "Faster"}, {0, "Speed"}, {9, "Faster"}};
    // Mode 0 comes after two modes with a variant, so "Speed" shows that the source text was kept
    // and not overwritten.
    for (const Case& c : cases)
    {
        setConfig("mode", c.mode);
        grid->update();
        EXPECT_EQ(grid->getCell(0, 0).text, c.shown) << c.mode;
    }
    EXPECT_EQ(grid->getCell(1, 0).text, "Load %d");
}

TEST_F(ExpressionGridTest, TextsWithPercentSignsGoToTheLogAsTheyAre)
{
    QuorExpressionGridWidget* grid = makeGrid("status");
    setConfig("mode", 8);
    // Capturing starts after makeGrid, so the update done while the widget was built is not
    // counted.
    LogCapture log;
    grid->update();
    // The percent signs must pass as plain data. Used as a format string, this text would ask for
    // an argument that was not given.
    EXPECT_EQ(grid->getCell(1, 0).text, "Load %d");
    EXPECT_EQ(log.countContaining(" Load 100%s, Load 100%s"), 1u);
    setConfig("mode", 0);
    grid->update();
    EXPECT_EQ(grid->getCell(1, 0).text, "Load 100%s");
    EXPECT_EQ(log.countContaining(" Load 100%s, Load 100%s"), 2u);
    // One line per cell with variants and update.
    EXPECT_EQ(log.countContaining("void QuorExpressionGridWidget::setActiveText() in line:"), 4u);
}

TEST_F(ExpressionGridTest, TheFirstLinkThatHoldsApplies)
{
    QuorExpressionGridWidget* grid = makeGrid("status");
    struct Case
    {
        double mode;
        const char* target;
        std::vector<wxString> symbols;
        bool lockedActive;
    };
    // With mode 0 the first link fails and the second one is taken. With 1 and 6 the first holds
    // and the later one is not looked at, as its target does not appear.
    const Case cases[] = {{0, "otherDialog", {}, false},
                          {1, "fixtureDialog", {"a", "b"}, false},
                          {6, "fixtureDialog", {"a", "b"}, true}};
    for (const Case& c : cases)
    {
        setConfig("mode", c.mode);
        grid->update();
        const ExpressionGridCell& load = grid->getCell(1, 0);
        EXPECT_TRUE(load.linkActive) << c.mode;
        EXPECT_EQ(load.linkTarget, c.target) << c.mode;
        EXPECT_EQ(load.linkSymbols, c.symbols) << c.mode;
        const ExpressionGridCell& locked = grid->getCell(2, 0);
        EXPECT_EQ(locked.linkActive, c.lockedActive) << c.mode;
        // An inactive link leaves its target empty, so a click has no dialog name to use.
        EXPECT_EQ(locked.linkTarget, c.lockedActive ? "lockedDialog" : "") << c.mode;
    }
    // A cell without links keeps its mark and names nothing.
    EXPECT_TRUE(grid->getCell(0, 0).linkActive);
    EXPECT_TRUE(grid->getCell(0, 0).linkTarget.empty());
}

TEST_F(ExpressionGridTest, RowConditionsDisableAndEnableTheirRows)
{
    // Capturing starts before makeGrid here, because the messages come from the update during
    // creation.
    LogCapture log;
    QuorExpressionGridWidget* grid = makeGrid("status");
    EXPECT_EQ(log.countContaining("virtual void QuorExpressionGridWidget::update() in line:"), 1u);
    // One condition names row 9, but the grid has 3 rows. It is logged and the other conditions
    // still apply.
    EXPECT_EQ(log.countContaining(" INVALID LINE IDX: 9"), 1u);
    // flag is 0: row 1 starts disabled.
    EXPECT_FALSE(grid->isRowEnabled(1));
    for (unsigned c = 0; c < grid->getColumns(); ++c)
        EXPECT_TRUE(grid->getCell(1, c).disabled) << c;

    const int before = grid->getFullRefreshCount();
    setConfig("flag", 1);
    grid->update();
    EXPECT_TRUE(grid->isRowEnabled(1));
    for (unsigned c = 0; c < grid->getColumns(); ++c)
        EXPECT_FALSE(grid->getCell(1, c).disabled) << c;
    // All cells of the row change together, yet one full refresh is counted and not one per cell.
    EXPECT_EQ(grid->getFullRefreshCount(), before + 1);
    EXPECT_TRUE(grid->needsFullRedraw());

    // Nothing changed: no full repaint.
    grid->update();
    EXPECT_EQ(grid->getFullRefreshCount(), before + 1);

    setConfig("flag", 0);
    grid->update();
    EXPECT_FALSE(grid->isRowEnabled(1));
    EXPECT_TRUE(grid->getCell(1, 0).disabled);
    // Rows 0 and 2 stay enabled whatever the flag of row 1 does.
    EXPECT_TRUE(grid->isRowEnabled(0));
    EXPECT_TRUE(grid->isRowEnabled(2));
}

TEST_F(ExpressionGridTest, ARepeatedValueInTheDisableColumnIsMarked)
{
    QuorExpressionGridWidget* grid = makeGrid("status");
    // Enables row 1, so that a disabled mark in the checks below can come only from the comparison
    // of values.
    setConfig("flag", 1);
    grid->update();
    struct Case
    {
        DoubleHash frame;
        bool secondDisabled;
        bool thirdDisabled;
    };
    // The descriptor's column 2 is the widget's column 1 once the empty column is gone.
    const Case cases[] = {{values({{"rpm", 5}, {"map", 5}}), false, true},
                          {values({{"rpm", 5}, {"map", 7}}), false, true}};
    for (const Case& c : cases)
    {
        DoubleHash frame = c.frame;
        grid->refresh(&frame);
        EXPECT_FALSE(grid->getCell(0, 1).disabled);
        EXPECT_EQ(grid->getCell(1, 1).disabled, c.secondDisabled);
        EXPECT_EQ(grid->getCell(2, 1).disabled, c.thirdDisabled);
    }
    // Row 0 is never compared, even when its text equals the next row's.
    EXPECT_EQ(grid->getCell(1, 1).text, grid->getCell(2, 1).text);
    EXPECT_FALSE(grid->getCell(0, 1).disabled);
}

TEST_F(ExpressionGridTest, ADroppedDisableColumnDisablesNothing)
{
    QuorExpressionGridWidget* grid = makeGrid("dropped");
    ASSERT_EQ(grid->getColumns(), 2u);
    DoubleHash frame = values({{"rpm", 5}, {"map", 5}});
    grid->refresh(&frame);
    // The mark must not slip to a neighbouring column once its own column has been removed, so all
    // four cells are checked.
    for (unsigned r = 0; r < 2; ++r)
        for (unsigned c = 0; c < 2; ++c)
            EXPECT_FALSE(grid->getCell(r, c).disabled) << r << "," << c;
}

TEST_F(ExpressionGridTest, AGridThatIsNotThereShowsOneCellAndARedTitle)
{
    QuorExpressionGridWidget* grid = makeGrid("nosuchgrid");
    EXPECT_EQ(grid->getGridDescriptor(), nullptr);
    ASSERT_EQ(grid->getRows(), 1u);
    ASSERT_EQ(grid->getColumns(), 1u);
    EXPECT_EQ(grid->getCell(0, 0).text, "N/A");
    // This N/A is a plain text and not a placeholder waiting for a value, so frames have nothing
    // to fill in.
    EXPECT_FALSE(grid->getCell(0, 0).isPlaceholderCell());
    DoubleHash frame = values({{"rpm", 5}});
    const int frames = grid->getFrameRefreshCount();
    grid->refresh(&frame);
    grid->update();
    // Neither call may count a frame or touch the text when there is no descriptor.
    EXPECT_EQ(grid->getFrameRefreshCount(), frames);
    EXPECT_EQ(grid->getCell(0, 0).text, "N/A");

    grid->SetSize(300, 80);
    const wxBitmap shown = paint(grid);
    EXPECT_TRUE(holdsColour(shown, wxRect(0, 0, 300, 20), *wxRED));
    QuorExpressionGridWidget* found = makeGrid("status", wxSize(300, 120));
    // The counter-check: the same strip of a grid that exists holds no red, so the red above comes
    // from the missing grid.
    EXPECT_FALSE(holdsColour(paint(found), wxRect(0, 0, 300, 20), *wxRED));
}

TEST_F(ExpressionGridTest, AGridWithoutTextsGetsNoSizeFromADivision)
{
    QuorExpressionGridWidget* grid = makeGrid("empty", wxSize(200, 100));
    EXPECT_EQ(grid->getColumns(), 0u);
    // A scale is the available width divided by this natural width, so 0 has to be caught before
    // the division.
    EXPECT_EQ(grid->getNaturalWidth(), 0);
    grid->calculateSize(false);
    // With no text to measure, the font ends at its lower limit of 8.
    EXPECT_EQ(grid->getCellFont().GetPointSize(), 8);
    paint(grid);
    // Without columns nothing is added to the overhead, even though the window itself is 200 wide.
    EXPECT_EQ(grid->getTotalWidth(), grid->getHorizontalOverhead());
}
