/*
 * Drives int and double table panels of three rows by four columns in a shown frame and checks the
 * state each call leaves behind. Mouse and key events are made by hand and given straight to a
 * panel's event handler, so its fields can be read on the next line. Table events and requested
 * paints arrive only while EventPump runs the event loop, so tests that need them wait there
 * first. Cells are written row first, and in sets and maps as the index row * 4 + column, so {1,
 * 2} is 6.
 */
#include "TablePanelFixture.h"

#include "toolkit/drawing/wxAgg2.h"
#include "foundation/events/TableEvent.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct HitCase
{
    bool headers;
    int x;
    int y;
    TableCell expected;
};

// Marks its own destruction, so a test sees whether the panel deleted a matrix it was lent.
template <typename T>
class WatchedMatrix : public QuorMatrix<T>
{
public:
    // The flag is held by reference and written in the destructor, so it must outlive the matrix.
    WatchedMatrix(unsigned rows, unsigned columns, bool& deleted) : QuorMatrix<T>(rows, columns, T()), m_deleted(deleted)
    {
    }
    ~WatchedMatrix() override { m_deleted = true; }

private:
    bool& m_deleted;
};

// Each event is copied, because the handler's reference is good only during the call. The vector
// is captured by reference and must still exist whenever the owner receives an event.
void collectTableEvents(wxWindow* owner, std::vector<TableEvent>& events)
{
    owner->Bind(wxEVT_TABLE, [&events](TableEvent& event) { events.push_back(event); });
}

// ProcessEvent runs the handlers before it returns, so a selection can be checked without running
// the event loop. The coordinates are relative to the panel.
void press(wxWindow* panel, wxEventType type, int x, int y)
{
    wxMouseEvent event(type);
    event.m_x = x;
    event.m_y = y;
    event.SetEventObject(panel);
    panel->GetEventHandler()->ProcessEvent(event);
}

// A new event starts out not skipped, so true means that a handler ran and let the key travel on.
bool key(wxWindow* panel, int code)
{
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.m_keyCode = code;
    event.SetEventObject(panel);
    panel->GetEventHandler()->ProcessEvent(event);
    return event.GetSkipped();
}
} // namespace

// With headers the cells have a pitch of 50 starting one pitch in; without, 62 x 66 from 0.
TEST_F(TablePanelTest, HitTestFindsCellsAndNothingOnHeadersOrBeyondTheGrid)
{
    // Both panels are 250 x 200. Headers add a column and a row, so the pitch is 250 / 5 = 50 and
    // 200 / 4 = 50. Without them it is 250 / 4 = 62 and 200 / 3 = 66 in whole pixels, which leaves
    // a strip from x 248 and y 198 that is on the panel but in no cell. A cell is its pitch less a
    // margin of 1 on both sides.
    auto* withHeaders = makePanel<int>(true);
    auto* without = makePanel<int>(false);
    show();
    // The coordinates in the table below hold only for these sizes, so a mismatch ends the test
    // here.
    ASSERT_EQ(withHeaders->m_cellWidth, 48);
    ASSERT_EQ(withHeaders->m_cellHeight, 48);
    ASSERT_EQ(without->m_cellWidth, 60);
    ASSERT_EQ(without->m_cellHeight, 64);
    const HitCase cases[] = {
        {true, 10, 10, NO_TABLE_CELL},  // corner header
        {true, 75, 20, NO_TABLE_CELL},  // column header
        {true, 20, 75, NO_TABLE_CELL},  // row header
        {true, 49, 49, NO_TABLE_CELL},  // last header pixel
        {true, 50, 50, {0, 0}},
        {true, 99, 99, {0, 0}},
        {true, 100, 50, {0, 1}},
        {true, 249, 199, {2, 3}},
        {true, 250, 60, NO_TABLE_CELL}, // right of the last column
        {true, 60, 200, NO_TABLE_CELL}, // below the last row
        {false, 0, 0, {0, 0}},
        {false, 61, 65, {0, 0}},
        {false, 62, 66, {1, 1}},
        {false, 247, 197, {2, 3}},
        {false, 248, 10, NO_TABLE_CELL},
        {false, 10, 198, NO_TABLE_CELL},
        {false, -1, 10, NO_TABLE_CELL},
        {false, 10, -1, NO_TABLE_CELL},
    };
    for (const HitCase& c : cases)
    {
        TablePanel<int>* panel = c.headers ? withHeaders : without;
        EXPECT_EQ(panel->hitTest(c.x, c.y), c.expected) << c.headers << " " << c.x << "," << c.y;
    }
    // The rectangle inside the margins.
    const wxRealRect rect = withHeaders->getCellRect(1, 2);
    // Column 2 comes after the header column and two others, so its left edge is 3 * 50 and the
    // margin makes it 151. Row 1 gives 2 * 50 + 1 = 101 in the same way.
    EXPECT_DOUBLE_EQ(rect.x, 3 * 50 + 1);
    EXPECT_DOUBLE_EQ(rect.y, 2 * 50 + 1);
    EXPECT_DOUBLE_EQ(rect.width, 48);
    EXPECT_DOUBLE_EQ(rect.height, 48);
}

TEST_F(TablePanelTest, RightClickPostsTheCellAndItsValueToTheOwner)
{
    auto* ints = makePanel<int>(true);
    auto* doubles = makePanel<double>(false);
    ints->getValues()->setValue(2, 1, 42);
    doubles->getValues()->setValue(1, 3, 12.75);
    std::vector<TableEvent> events;
    collectTableEvents(m_panel, events);
    show();

    press(ints, wxEVT_RIGHT_DOWN, 20, 20); // header: nothing
    // x is 110 and y is 160, the third column and fourth row of pitches. Taking off the headers
    // leaves row 2, column 1, where 42 was stored.
    press(ints, wxEVT_RIGHT_DOWN, 2 * 50 + 10, 3 * 50 + 10);
    // With no headers to take off, 191 / 62 gives column 3 and 71 / 66 gives row 1.
    press(doubles, wxEVT_RIGHT_DOWN, 3 * 62 + 5, 66 + 5);
    ASSERT_TRUE(EventPump::until([&] { return events.size() >= 2; }, 3000));
    // The extra wait gives a surplus event, such as one from the header press, time to arrive
    // before the count is checked.
    EventPump::forMs(30);
    ASSERT_EQ(events.size(), 2u);

    EXPECT_EQ(events[0].getKind(), 3);
    EXPECT_EQ(events[0].getCellX(), 2); // the row
    EXPECT_EQ(events[0].getCellY(), 1); // the column
    // The int panel reports value type 1 and carries its value as a long; the double panel below
    // reports 2 and carries a double.
    EXPECT_EQ(events[0].getValueType(), 1);
    EXPECT_EQ(events[0].getVariant().GetType(), "long");
    EXPECT_EQ(events[0].getVariant().GetLong(), 42);
    EXPECT_EQ(events[0].getSender(), static_cast<void*>(ints));

    EXPECT_EQ(events[1].getKind(), 3);
    EXPECT_EQ(events[1].getCell(), (TableCell{1, 3}));
    EXPECT_EQ(events[1].getValueType(), 2);
    EXPECT_EQ(events[1].getVariant().GetType(), "double");
    EXPECT_DOUBLE_EQ(events[1].getVariant().GetDouble(), 12.75);
    EXPECT_EQ(events[1].getSender(), static_cast<void*>(doubles));

    // Without an owner nothing is posted.
    events.clear();
    ints->m_owner = nullptr;
    // This point lies in cell {0, 0}, so the silence comes from the missing owner and not from a
    // missed cell.
    press(ints, wxEVT_RIGHT_DOWN, 60, 60);
    EventPump::forMs(50);
    EXPECT_TRUE(events.empty());
}

TEST_F(TablePanelTest, LeftClickSelectsACellAndRepaintsTheOldAndTheNewOne)
{
    auto* panel = makePanel<int>(true);
    show();
    press(panel, wxEVT_LEFT_DOWN, 20, 75); // row header
    EXPECT_EQ(panel->m_currentCell, NO_TABLE_CELL);

    // 160 / 50 is 3 and 110 / 50 is 2; less the headers that is column 2, row 1.
    press(panel, wxEVT_LEFT_DOWN, 160, 110);
    EXPECT_EQ(panel->m_currentCell, (TableCell{1, 2}));
    EXPECT_EQ(panel->m_lastCell, (TableCell{1, 2}));
    // No cell was selected before, and that old cell enters the set as -1 beside the new index 6.
    EXPECT_EQ(panel->m_dirtyCells, (CellIndexSet{-1, 1 * 4 + 2}));

    press(panel, wxEVT_LEFT_DOWN, 60, 60);
    EXPECT_EQ(panel->m_currentCell, (TableCell{0, 0}));
    // The set now holds the latest pair alone: the -1 of the press before is gone.
    EXPECT_EQ(panel->m_dirtyCells, (CellIndexSet{6, 0}));
    // Beyond the grid the selection stays.
    press(panel, wxEVT_LEFT_DOWN, 300, 60);
    EXPECT_EQ(panel->m_currentCell, (TableCell{0, 0}));
}

TEST_F(TablePanelTest, KeysMoveTheCurrentCellInsideTheGridAndOthersPassOn)
{
    auto* panel = makePanel<int>(false);
    show();
    // With no cell each of the six keys selects the first one.
    for (int code : {WXK_END, WXK_HOME, WXK_LEFT, WXK_UP, WXK_RIGHT, WXK_DOWN})
    {
        // Cleared for each key, so that every one of them starts with no cell.
        panel->m_currentCell = NO_TABLE_CELL;
        // The key is passed on even though the panel has acted on it.
        EXPECT_TRUE(key(panel, code));
        EXPECT_EQ(panel->m_currentCell, (TableCell{0, 0})) << code;
    }
    // Each step starts from the cell the step before it left, so the order of the table matters.
    // The first one starts from {0, 0}, where the loop above ended.
    struct Step
    {
        int code;
        TableCell expected;
    };
    const Step steps[] = {
        {WXK_END, {2, 3}},   {WXK_RIGHT, {2, 3}}, {WXK_DOWN, {2, 3}}, {WXK_LEFT, {2, 2}},
        {WXK_UP, {1, 2}},    {WXK_HOME, {0, 0}},  {WXK_LEFT, {0, 0}}, {WXK_UP, {0, 0}},
        {WXK_RIGHT, {0, 1}}, {WXK_DOWN, {1, 1}},  {'A', {1, 1}},      {WXK_PAGEDOWN, {1, 1}},
        {WXK_DELETE, {1, 1}},
    };
    for (const Step& step : steps)
    {
        EXPECT_TRUE(key(panel, step.code)) << step.code;
        EXPECT_EQ(panel->m_currentCell, step.expected) << step.code;
    }
    // The last move repainted the cell left and the one reached.
    EXPECT_EQ(panel->m_dirtyCells, (CellIndexSet{1, 5}));
}

TEST_F(TablePanelTest, SetValuesOwnsCopiesAndResamplesButNeverDeletesALentMatrix)
{
    auto* panel = makePanel<int>(false);
    show();
    // Both flags are set to the opposite of what setValues must leave, so that the change can be
    // seen.
    panel->m_fullRedraw = false;
    panel->m_minMaxValid = true;

    // Null makes the panel hold a matrix of its own, filled with 0 in the grid's shape, whatever
    // the copy flag says.
    EXPECT_TRUE(panel->setValues(nullptr, false));
    EXPECT_TRUE(panel->m_ownsValues);
    EXPECT_TRUE(panel->m_fullRedraw);
    EXPECT_FALSE(panel->m_minMaxValid);
    ASSERT_EQ(panel->getValues()->getRows(), 3u);
    ASSERT_EQ(panel->getValues()->getColumns(), 4u);
    EXPECT_EQ(panel->getValues()->getValue(2, 3), 0);

    // Another shape: the overlap is copied, the rest is 0.
    QuorMatrix<int> wide(2, 6, 7);
    wide.setValue(1, 3, 9);
    // False reports that the shape did not fit. Two rows of six columns overlap the grid in rows 0
    // and 1, columns 0 to 3, so row 2 becomes 0. The result is the panel's own matrix although no
    // copy was asked for.
    EXPECT_FALSE(panel->setValues(&wide, false));
    EXPECT_TRUE(panel->m_ownsValues);
    EXPECT_NE(panel->getValues(), &wide);
    EXPECT_EQ(panel->getValues()->getValue(0, 0), 7);
    EXPECT_EQ(panel->getValues()->getValue(1, 3), 9);
    EXPECT_EQ(panel->getValues()->getValue(2, 0), 0);

    // A copy does not follow the caller's matrix.
    QuorMatrix<int> same(3, 4, 5);
    EXPECT_TRUE(panel->setValues(&same, true));
    same.setValue(0, 0, 99);
    EXPECT_EQ(panel->getValues()->getValue(0, 0), 5);

    // A lent matrix shows its later changes and outlives the panel.
    bool deleted = false;
    auto* lent = new WatchedMatrix<int>(3, 4, deleted);
    EXPECT_TRUE(panel->setValues(lent, false));
    EXPECT_FALSE(panel->m_ownsValues);
    lent->setValue(2, 2, 31);
    EXPECT_EQ(panel->getValues()->getValue(2, 2), 31);
    // Handing it back in again keeps it.
    EXPECT_TRUE(panel->setValues(lent, false));
    EXPECT_EQ(panel->getValues(), lent);
    // Replacing a lent matrix must only let go of it. It is then lent once more, so that
    // destroying the panel is tested with the matrix still in use.
    EXPECT_TRUE(panel->setValues(nullptr, false));
    EXPECT_FALSE(deleted);
    EXPECT_TRUE(panel->setValues(lent, false));
    panel->Destroy();
    EventPump::forMs(20);
    EXPECT_FALSE(deleted);
    // The test deletes its matrix itself, which also shows that the flag does change when a
    // deletion happens.
    delete lent;
    EXPECT_TRUE(deleted);
}

TEST_F(TablePanelTest, SetWeightsLeavesTheValueStateAlone)
{
    auto* panel = makePanel<double>(false);
    show();
    // These values must survive setWeights, unlike in setValues, which changes both.
    panel->m_fullRedraw = false;
    panel->m_minMaxValid = true;
    QuorMatrix<double> weights(3, 4, 2.0);
    EXPECT_TRUE(panel->setWeights(&weights, false));
    EXPECT_FALSE(panel->m_ownsWeights);
    EXPECT_FALSE(panel->m_fullRedraw);
    EXPECT_TRUE(panel->m_minMaxValid);
    const QuorMatrix<double> small(1, 1, 3.0);
    QuorMatrix<double> resampled(small);
    // A single cell does not fit the grid, so the panel makes its own matrix with 3 at {0, 0} and
    // 0 elsewhere. After this it uses neither of the local matrices, which end with the test.
    EXPECT_FALSE(panel->setWeights(&resampled, false));
    EXPECT_TRUE(panel->m_ownsWeights);
    EXPECT_DOUBLE_EQ(panel->getWeights()->getValue(0, 0), 3.0);
    EXPECT_DOUBLE_EQ(panel->getWeights()->getValue(0, 1), 0.0);
}

TEST_F(TablePanelTest, MinimumAndMaximumCoverEveryCell)
{
    auto* ints = makePanel<int>(false);
    auto* doubles = makePanel<double>(false);
    show();
    ASSERT_EQ(ints->updateMinMax(), ints->getValues());
    EXPECT_EQ(ints->m_minValue, 0);
    EXPECT_EQ(ints->m_maxValue, 0);
    EXPECT_TRUE(ints->m_minMaxValid);
    doubles->getValues()->fill(4.5);
    doubles->updateMinMax();
    EXPECT_DOUBLE_EQ(doubles->m_minValue, 4.5);
    EXPECT_DOUBLE_EQ(doubles->m_maxValue, 4.5);
    // The extremes go into the last and the first cell, so a scan that misses either end fails.
    // The values change through the matrix, not through setValues, so the second updateMinMax has
    // to scan again.
    doubles->getValues()->setValue(2, 3, -1.5);
    doubles->getValues()->setValue(0, 0, 8.25);
    doubles->updateMinMax();
    EXPECT_DOUBLE_EQ(doubles->m_minValue, -1.5);
    EXPECT_DOUBLE_EQ(doubles->m_maxValue, 8.25);
}

TEST_F(TablePanelTest, RepaintRequestsOfNothingOrWrongAxesAskForNoPaint)
{
    auto* panel = makePanel<int>(true);
    show();
    // The first paint must be over before the counters are read, or its requests and its redraw
    // flag would blur the checks below.
    ASSERT_TRUE(EventPump::until([&] { return panel->paints > 0 && !panel->m_fullRedraw; }));
    const int refreshes = panel->refreshes;

    panel->refreshCells(CellIndexSet());
    // Three x values do not fit four columns, and in the next call two y values do not fit three
    // rows. Either mismatch rejects both axes, so the good x list of the second call is not taken
    // and m_xAxis[0] stays 1000.
    panel->setAxes(axisOf({1, 2, 3}), axisOf({3, 2, 1}));
    panel->setAxes(axisOf({1, 2, 3, 4}), axisOf({2, 1}));
    // Row 3 and column 4 are the first ones outside the grid.
    panel->refreshCell(3, 0);
    panel->refreshCell(0, 4);
    EXPECT_EQ(panel->refreshes, refreshes);
    EXPECT_TRUE(panel->m_dirtyCells.empty());
    EXPECT_FALSE(panel->m_fullRedraw);
    EXPECT_EQ(panel->m_xAxis[0], 1000);

    const int paints = panel->paints;
    panel->refreshCell(2, 3);
    EXPECT_EQ(panel->refreshes, refreshes + 1);
    // 2 * 4 + 3 is 11. This is read before the event loop runs, so no paint has come between.
    EXPECT_EQ(panel->m_dirtyCells, (CellIndexSet{11}));
    ASSERT_TRUE(EventPump::until([&] { return panel->paints > paints; }));

    const int before = panel->paints;
    panel->setAxes(axisOf({1, 2, 3, 4}), axisOf({30, 20, 10}));
    EXPECT_TRUE(panel->m_fullRedraw);
    EXPECT_EQ(panel->m_yAxis[2], 10);
    ASSERT_TRUE(EventPump::until([&] { return panel->paints > before && !panel->m_fullRedraw; }));
}

TEST_F(TablePanelTest, EmptyTextsAndNullColoursRemoveCellEntries)
{
    auto* panel = makePanel<int>(false);
    show();
    panel->setCellText(1, 2, "SKIP");
    panel->setCellText(1, 2, "TUNED");
    panel->setCellFill(2, 0, wxColour(0, 180, 0));
    panel->setCellFill(2, 0, wxColour(90, 0, 0));
    // The count comes first because operator[] would itself insert a missing entry.
    ASSERT_EQ(panel->m_cellTexts.count(6), 1u);
    EXPECT_EQ(panel->m_cellTexts[6], "TUNED");
    ASSERT_EQ(panel->m_cellFillColours.count(8), 1u);
    EXPECT_EQ(panel->m_cellFillColours[8], wxColour(90, 0, 0));
    panel->setCellText(1, 2, "");
    panel->setCellFill(2, 0, wxNullColour);
    EXPECT_TRUE(panel->m_cellTexts.empty());
    EXPECT_TRUE(panel->m_cellFillColours.empty());
    // Removing what is not there is harmless.
    panel->setCellText(0, 0, "");
    panel->setCellFill(0, 0, wxNullColour);
    EXPECT_TRUE(panel->m_cellTexts.empty());

    // Text colours stay inside the grid.
    panel->setCellColour(0, 1, *wxWHITE);
    // One row and one column too far: both calls must be ignored.
    panel->setCellColour(3, 0, *wxRED);
    panel->setCellColour(0, 4, *wxRED);
    EXPECT_EQ(panel->m_cellColourMatrix->getValue(0, 1), *wxWHITE);
    EXPECT_EQ(panel->m_cellColourMatrix->getValue(0, 0), wxColour(0, 0, 0, 255));
}

// x 1000..4000 reach from 500 to 4500; y 90, 60, 30 from 105 down to 15.
TEST_F(TablePanelTest, OperatingPointsAreLocatedOnTheExtendedAxes)
{
    // Positions count in cells, with an axis value at the middle of its cell: 1000 is 0.5 and 2500
    // is 2.0. The column is not the position rounded down. It is the number of axis values
    // reached, at most 3, so 1000 gives column 1 at position 0.5. Points outside the extended axis
    // are held at its ends, 0 and 4.
    auto* panel = makePanel<int>(true);
    show();
    struct XCase
    {
        int x;
        unsigned column;
        double position;
    };
    const XCase xs[] = {
        {400, 0, 0.0},   {500, 0, 0.0},  {750, 0, 0.25},  {1000, 1, 0.5}, {2500, 2, 2.0},
        {3999, 3, 3.4990}, {4000, 3, 3.5}, {4250, 3, 3.75}, {4500, 3, 4.0}, {9000, 3, 4.0},
    };
    for (const XCase& c : xs)
    {
        // 99 is no valid index, so an output that is not written fails the check.
        unsigned row = 99;
        unsigned column = 99;
        panel->locateOperatingPoint(c.x, 60, row, column);
        EXPECT_EQ(column, c.column) << c.x;
        EXPECT_NEAR(panel->m_cursorColumnPos, c.position, 1e-3) << c.x;
        EXPECT_EQ(row, 2u); // 60 itself lies in the row after it
        EXPECT_DOUBLE_EQ(panel->m_cursorRowPos, 1.5);
    }
    struct YCase
    {
        int y;
        unsigned row;
        double position;
    };
    // The y axis falls, so positions grow as y shrinks, one row per 30: 100 is (105 - 100) / 30 =
    // 1 / 6 and 20 is 85 / 30, or 2 + 5 / 6.
    const YCase ys[] = {
        {200, 0, 0.0}, {105, 0, 0.0}, {100, 0, 1.0 / 6}, {90, 1, 0.5}, {75, 1, 1.0},
        {30, 2, 2.5},  {20, 2, 2.0 + 5.0 / 6}, {15, 2, 3.0}, {-40, 2, 3.0},
    };
    for (const YCase& c : ys)
    {
        unsigned row = 99;
        unsigned column = 99;
        panel->locateOperatingPoint(1000, c.y, row, column);
        EXPECT_EQ(row, c.row) << c.y;
        EXPECT_NEAR(panel->m_cursorRowPos, c.position, 1e-9) << c.y;
    }
    // Only the positions move.
    panel->setCursorPosition(4000, 30);
    EXPECT_DOUBLE_EQ(panel->m_cursorColumnPos, 3.5);
    EXPECT_DOUBLE_EQ(panel->m_cursorRowPos, 2.5);
    EXPECT_EQ(panel->m_cursorCells[0], NO_TABLE_CELL);
}

TEST_F(TablePanelTest, CursorCellsKeepMinusOneNeighboursAndClampThoseBeyond)
{
    auto* panel = makePanel<int>(true);
    show();
    panel->setOperatingPoint(100, 500); // top-left corner
    // The middle cell comes first, then its neighbours clockwise from the one above. On this side,
    // rows and columns of -1 are kept.
    const TableCell topLeft[9] = {{0, 0}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(panel->m_cursorCells[i], topLeft[i]) << i;
    EXPECT_DOUBLE_EQ(panel->m_cursorColumnPos, 0.0);
    EXPECT_DOUBLE_EQ(panel->m_cursorRowPos, 0.0);

    panel->setOperatingPoint(9000, 0); // bottom-right corner
    // Past the last row or column the index is pulled back instead: the upper right neighbour {1,
    // 4} becomes {1, 3} and the lower left {3, 2} becomes {2, 2}. Cells can therefore occur more
    // than once.
    const TableCell bottomRight[9] = {{2, 3}, {1, 3}, {1, 3}, {2, 3}, {2, 3}, {2, 3}, {2, 2}, {2, 2}, {1, 2}};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(panel->m_cursorCells[i], bottomRight[i]) << i;
    // Old and new block are repainted; the cells in range are these.
    for (int index : {0, 1, 4, 5, 6, 7, 10, 11})
        EXPECT_EQ(panel->m_dirtyCells.count(index), 1u) << index;
    // Painting the block with its -1 parts draws only cells of the grid.
    panel->setOperatingPoint(100, 500);
    const wxImage shown = paint(panel);
    EXPECT_TRUE(shown.IsOk());
}

TEST_F(TablePanelTest, FontSizeFitsTheBoxEndsForAnyTextAndHonoursAFixedSize)
{
    auto* panel = makePanel<int>(true);
    show();
    // Fitting measures text with m_agg, so a paint comes first and the pointer is checked after
    // it.
    paint(panel);
    ASSERT_NE(panel->m_agg, nullptr);
    const wxRealRect cell(0, 0, 48, 48);
    const double fitted = panel->fitFontSize(cell, "4000");
    EXPECT_GT(fitted, 5);
    EXPECT_LT(fitted, 48);
    // One size serves both axes, so the label that fits worst decides.
    EXPECT_DOUBLE_EQ(panel->m_fontSize, std::min(panel->fitFontSize(cell, "4000"), panel->fitFontSize(cell, "90")));
    EXPECT_DOUBLE_EQ(panel->fitFontSize(wxRealRect(0, 0, 1, 1), "4000"), 0);
    const double empty = panel->fitFontSize(cell, "");
    EXPECT_GE(empty, 0);
    EXPECT_LT(empty, 100);
    // Without a face nothing measures: the fitting still ends.
    delete panel->m_agg;
    panel->m_agg = new wxAgg2(250, 200, wxColour(0, 0, 0, 0));
    // The new canvas has no font loaded and this path names no file, so the text cannot be
    // measured and the result is 0.
    panel->m_fontFace = m_tree.writable().file("nosuch.ttf");
    EXPECT_DOUBLE_EQ(panel->fitFontSize(cell, "4000"), 0);

    panel->m_fixedFontSize = 14;
    // The fixed size wins over a box that gave 0 before, and over the missing font.
    EXPECT_DOUBLE_EQ(panel->fitFontSize(wxRealRect(0, 0, 1, 1), "4000"), 14);
    panel->m_fullRedraw = true;
    paint(panel);
    EXPECT_DOUBLE_EQ(panel->m_fontSize, 14);
}
