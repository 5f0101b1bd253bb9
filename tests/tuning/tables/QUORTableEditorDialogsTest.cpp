/*
 * Drives the table editor's dialogs without a user. A test queues the answers, selects cells or a
 * header, runs a command, and then checks cells, axes, locks, the texts the dialogs showed and the
 * events sent. The owner panel collects those events in m_events, and tests call settle() before
 * reading them so that queued ones have arrived. SetUp() ends with accepted cells and an empty
 * event list, so a test sees only what it caused itself.
 */
#include "QUORTableEditorKeysProbe.h"

#include "CellDialogAnswer.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>

#include <vector>

namespace
{
// Adds what the header tests need: choosing a row or column label and reading back the stored axis
// values.
class DialogsProbedEditor : public KeysProbedEditor
{
public:
    using KeysProbedEditor::KeysProbedEditor;
    // The header dialogs work on the selected label. Only one of the two may be set, with -1 for
    // none, so picking a column drops the row and the other way round.
    void pickColumn(int column)
    {
        m_selectedColLabel = column;
        m_selectedRowLabel = -1;
    }
    void pickRow(int row)
    {
        m_selectedRowLabel = row;
        m_selectedColLabel = -1;
    }
    int colAxis(int column) const { return m_colAxis.getValue(unsigned(column)); }
    int rowAxis(int row) const { return m_rowAxis.getValue(unsigned(row)); }
};

// A 4 x 4 table, columns 500..2000, rows 100 down to 40, cell (r, c) = 10 r + c.
class TableEditorDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "table editor dialogs", wxDefaultPosition, wxSize(500, 400));
        m_owner = new wxPanel(m_frame);
        // Copies the fields out, since the event object does not outlive its handling.
        m_owner->Bind(wxEVT_TABLE_EDITOR, [this](TableEditorEvent& event) {
            m_events.push_back({event.GetId(), event.getCellX(), event.getCellY(), event.getValue(), event.isFlag1()});
        });
        m_editor = new DialogsProbedEditor(m_owner, &m_editMode, wxID_ANY, wxPoint(0, 0), wxSize(340, 260));
        ASSERT_TRUE(m_editor->setTableSize(4, 4));
        QuorMatrix<double> cols(1, 4, 0.0);
        QuorMatrix<double> rows(1, 4, 0.0);
        QuorMatrix<double> cells(4, 4, 0.0);
        for (unsigned i = 0; i < 4; ++i)
        {
            cols.setValue(i, 500.0 * (i + 1));
            // Rows fall from top to bottom: 100, 80, 60, 40. The neighbour above is therefore the
            // upper bound when a row is moved or inserted, while for columns the upper bound is on
            // the right.
            rows.setValue(i, 100.0 - 20.0 * i);
            for (unsigned j = 0; j < 4; ++j)
                cells.setValue(i, j, 10.0 * i + j);
        }
        m_editor->setColAxisValues(cols);
        m_editor->setRowAxisValues(rows);
        m_editor->setCellValues(cells);
        // Makes the loaded values the accepted ones, against which later changes are judged.
        m_editor->acceptAllCells();
        // The axis limits are the range for a plain header edit, and the outer bound when a line
        // at the edge is moved and has no neighbour on that side.
        m_editor->setColAxisMin(0);
        m_editor->setColAxisMax(8000);
        m_editor->setRowAxisMin(0);
        m_editor->setRowAxisMax(250);
        // Anything the loading posted has to arrive before the list is emptied, or it would show
        // up in the test.
        settle();
        m_events.clear();
    }
    void TearDown() override
    {
        m_frame->Destroy();
        EventPump::forMs(10);
    }
    void settle() { EventPump::forMs(20); }

    CellDialogAnswer m_answer;
    // Handed to the editor by pointer; as a fixture member it outlives the frame that TearDown()
    // destroys.
    SwitchableEditMode m_editMode;
    wxFrame* m_frame = nullptr;
    wxPanel* m_owner = nullptr;
    DialogsProbedEditor* m_editor = nullptr;
    std::vector<PostedTableEvent> m_events;
};
} // namespace

TEST_F(TableEditorDialogsTest, CellValueToItsAcceptedValuePostsNothingAndKeepsTheAnchor)
{
    m_editor->placeCursor(1, 1);
    // With one decimal 11.04 becomes 11.0, which cell (1, 1) already holds as 10 * 1 + 1, so there
    // is no change to report.
    m_answer.answerWith({"11.04"});
    m_editor->editCursorValue(wxString());
    settle();
    ASSERT_EQ(m_answer.asked.size(), 1u);
    EXPECT_EQ(m_answer.asked[0].title, "Enter a value between 0.0 and 200.0");
    EXPECT_EQ(m_answer.asked[0].shownText, "11.0");
    EXPECT_TRUE(m_events.empty());

    // A new value posts code 0 with the cell; the anchor goes.
    m_answer.answerWith({"42"});
    m_editor->editCursorValue(wxString());
    settle();
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(1, 1), 42.0);
    ASSERT_EQ(m_events.size(), 1u);
    EXPECT_EQ(m_events[0].code, 0);
    EXPECT_EQ(m_events[0].row, 1);
    EXPECT_EQ(m_events[0].col, 1);
    EXPECT_DOUBLE_EQ(m_events[0].value, 42.0);
    EXPECT_EQ(m_editor->anchorRow(), -1);
}

TEST_F(TableEditorDialogsTest, ValueGoesToHighlightedUnlockedCellsAndRefusalsTellTheUser)
{
    m_editor->highlightRange(0, 0, 1, 1);
    m_editor->lockCell(0, 1);
    // One answer for each dialog: 200.01 is over the limit, "1,5" is no number, and 200 is the
    // limit itself and passes.
    m_answer.answerWith({"200.01", "1,5", "200"});
    m_editor->editCursorValue(wxString());
    m_editor->editCursorValue(wxString());
    ASSERT_EQ(m_answer.boxes.size(), 2u);
    for (const auto& box : m_answer.boxes)
    {
        // The limits 0 and 200 in the table's format of one decimal.
        EXPECT_EQ(box.message, "Value is incorrect or out of range\n\nEnter a value between 0.0 and 200.0.");
        EXPECT_EQ(box.caption, "Error");
        EXPECT_TRUE(box.style & wxICON_ERROR);
    }
    // A refusal leaves the highlight in place, so the third try still goes to the same cells.
    EXPECT_TRUE(m_editor->isCellHighlighted(0, 0));
    m_editor->editCursorValue(wxString());
    settle();
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(0, 0), 200.0);
    // The locked cell keeps 10 * 0 + 1 = 1, and (2, 2), outside the highlight, keeps 22.
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(0, 1), 1.0);
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(1, 1), 200.0);
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(2, 2), 22.0);
    ASSERT_EQ(m_events.size(), 1u);
    // Filling several cells sends a single event with code 13, not one for each cell.
    EXPECT_EQ(m_events[0].code, 13);
    EXPECT_FALSE(m_editor->hasHighlight());
}

TEST_F(TableEditorDialogsTest, MultiplyAndDivideCarryTheFactorAndSkipLockedCells)
{
    m_editor->highlightRange(1, 0, 2, 1);
    m_editor->lockCell(2, 1);
    m_editor->placeCursor(1, 0);
    m_answer.answerWith({"0"});
    // 2014 brings up the Multiply dialog, 2015 further down the Divide dialog.
    m_editor->popupCommand(2014);
    settle();
    ASSERT_EQ(m_answer.asked.size(), 1u);
    EXPECT_EQ(m_answer.asked[0].title, "Multiply");
    EXPECT_EQ(m_answer.asked[0].shownText, "1.00");
    // The factor 0 turns 10 and 20 into 0, while the locked cell keeps its 21.
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(1, 0), 0.0);
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(2, 0), 0.0);
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(2, 1), 21.0);
    ASSERT_EQ(m_events.size(), 1u);
    EXPECT_EQ(m_events[0].code, 13);

    // One cell: code 0 carries the divisor, also where the cell could not change.
    m_events.clear();
    m_editor->placeCursor(3, 3);
    // Neither divisor can change the cell: 0 divides nothing, and 33 / -2 = -16.5 lies below the
    // cell minimum of 0. Both events go out all the same.
    m_answer.answerWith({"0", "-2"});
    m_editor->popupCommand(2015);
    m_editor->popupCommand(2015);
    settle();
    EXPECT_EQ(m_answer.asked.back().title, "Divide");
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(3, 3), 33.0);
    ASSERT_EQ(m_events.size(), 2u);
    EXPECT_EQ(m_events[0].code, 0);
    EXPECT_DOUBLE_EQ(m_events[0].value, 0.0);
    EXPECT_DOUBLE_EQ(m_events[1].value, -2.0);

    // Out of the factor range: the box, nothing posted.
    m_events.clear();
    // The range of -1000 to 1000 belongs to the factor, not to the cell, and is shown with two
    // decimals where cell limits have one.
    m_answer.answerWith({"1000.1"});
    m_editor->multiplyCells();
    settle();
    EXPECT_TRUE(m_events.empty());
    ASSERT_EQ(m_answer.boxes.size(), 1u);
    EXPECT_EQ(m_answer.boxes[0].message, "Value is incorrect or out of range\n\nEnter a value between -1000.00 and 1000.00.");
}

TEST_F(TableEditorDialogsTest, MultiplyOnALockedCursorOpensNoDialogButClearsTheHighlight)
{
    m_editor->highlightRange(0, 0, 1, 1);
    m_editor->lockCell(3, 3);
    // The cursor cell decides whether the dialog opens, even though three other cells are
    // highlighted and unlocked.
    m_editor->placeCursor(3, 3);
    m_editor->multiplyCells();
    settle();
    EXPECT_TRUE(m_answer.asked.empty());
    // The command cleared it, not placeCursor(), which left the highlight standing in the multiply
    // test above.
    EXPECT_FALSE(m_editor->hasHighlight());
    EXPECT_TRUE(m_events.empty());
}

TEST_F(TableEditorDialogsTest, HeaderEditTruncatesColumnsAndRoundsRows)
{
    m_editor->pickColumn(2);
    // Cut to 1500, the value the column already has; the event is sent even so.
    m_answer.answerWith({"1500.9"});
    // The command 2011 changes the header alone. 2012 moves a line and recalculates its cells, and
    // 2013 inserts one.
    m_editor->ShowColHeaderDialog(2011);
    m_editor->pickRow(1);
    m_answer.answerWith({"150.5"});
    m_editor->ShowRowHeaderDialog(2011);
    settle();
    ASSERT_EQ(m_answer.asked.size(), 2u);
    EXPECT_EQ(m_answer.asked[0].title, "Enter a value between 0 and 8000");
    EXPECT_EQ(m_answer.asked[0].shownText, "1500");
    EXPECT_EQ(m_editor->colAxis(2), 1500);
    EXPECT_EQ(m_editor->rowAxis(1), 151);
    ASSERT_EQ(m_events.size(), 2u);
    EXPECT_EQ(m_events[0].code, 4);
    // A column event has no row, hence -1.
    EXPECT_EQ(m_events[0].row, -1);
    EXPECT_EQ(m_events[0].col, 2);
    EXPECT_DOUBLE_EQ(m_events[0].value, 1500.0);
    EXPECT_EQ(m_events[1].code, 1);
    EXPECT_EQ(m_events[1].row, 1);
    // The row event carries the number as entered, although the axis stores 151; the column event
    // above carries the cut value.
    EXPECT_DOUBLE_EQ(m_events[1].value, 150.5);
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(1, 2), 12.0);
}

TEST_F(TableEditorDialogsTest, UnsetAxisLimitsAcceptOnlyZeroAndRefusalsSayRangeWithAMark)
{
    m_editor->setColAxisMin(0);
    m_editor->setColAxisMax(0);
    m_editor->pickColumn(1);
    // With both limits at 0 the range is the single value 0, so 1 is refused and the column keeps
    // its 1000 until the second call.
    m_answer.answerWith({"1", "0"});
    m_editor->ShowColHeaderDialog(2011);
    EXPECT_EQ(m_editor->colAxis(1), 1000);
    ASSERT_EQ(m_answer.boxes.size(), 1u);
    // Header refusals carry an exclamation mark that cell refusals lack, and show the limits as
    // whole numbers.
    EXPECT_EQ(m_answer.boxes[0].message, "Value is incorrect or out of range!\n\nEnter a value between 0 and 0.");
    EXPECT_EQ(m_answer.boxes[0].caption, "Error");
    m_editor->ShowColHeaderDialog(2011);
    EXPECT_EQ(m_editor->colAxis(1), 0);
}

TEST_F(TableEditorDialogsTest, MoveTakesNeighboursAsBoundsAndInterpolatesInnerLines)
{
    // Column 0: lower bound is the axis minimum, its cells stay.
    m_editor->pickColumn(0);
    m_answer.answerWith({"100"});
    m_editor->ShowColHeaderDialog(2012);
    EXPECT_EQ(m_answer.asked.back().title, "Enter a value between 0 and 1000");
    EXPECT_EQ(m_editor->colAxis(0), 100);
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(1, 0), 10.0);

    // Column 1 onto its neighbour's value takes that neighbour's cells.
    m_editor->pickColumn(1);
    // The bounds are the moved column 0, now at 100, and column 2 at 1500. At 1500 all the weight
    // is on column 2, so row 1 gets 10 + 2 = 12.
    m_answer.answerWith({"1500"});
    m_editor->ShowColHeaderDialog(2012);
    EXPECT_EQ(m_answer.asked.back().title, "Enter a value between 100 and 1500");
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(1, 1), 12.0);

    // Row 0: upper bound is the axis maximum.
    m_editor->pickRow(0);
    // The lower bound is row 1 at 80, since rows fall from top to bottom. An edge row has no
    // neighbours on both sides to interpolate between, so its cells stay.
    m_answer.answerWith({"250"});
    m_editor->ShowRowHeaderDialog(2012);
    EXPECT_EQ(m_answer.asked.back().title, "Enter a value between 80 and 250");
    EXPECT_EQ(m_editor->rowAxis(0), 250);
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(0, 3), 3.0);

    // Row 2 halfway between 80 and 40.
    m_editor->pickRow(2);
    // Row 2 is at 60 already, so interpolating between 13 and 33 gives 23 again.
    m_answer.answerWith({"60"});
    m_editor->ShowRowHeaderDialog(2012);
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(2, 3), 23.0);
    settle();
    std::vector<int> codes;
    for (const auto& e : m_events)
        codes.push_back(e.code);
    // Column moves send code 5 and row moves code 2, in the order they were made.
    EXPECT_EQ(codes, (std::vector<int>{5, 5, 2, 2}));
}

TEST_F(TableEditorDialogsTest, ColumnInsertDropsTheLastColumnAndMovesLocksWithTheirValues)
{
    // Has to exist before the insert to catch the line logged during it.
    LogCapture log;
    m_editor->lockCell(1, 2);
    m_editor->pickColumn(1);
    // The new column goes to the right of the selected one, between 1000 and 1500. The old last
    // column, 2000, falls out, so the count stays 4.
    m_answer.answerWith({"1250"});
    m_editor->ShowColHeaderDialog(2013);
    settle();
    EXPECT_EQ(m_answer.asked.back().title, "Enter a value between 1000 and 1500");
    EXPECT_EQ(m_editor->colAxis(1), 1000);
    EXPECT_EQ(m_editor->colAxis(2), 1250);
    EXPECT_EQ(m_editor->colAxis(3), 1500);
    // 1250 is halfway, so the new cell is (11 + 12) / 2 = 11.5.
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(1, 2), 11.5);
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(1, 3), 12.0);
    EXPECT_EQ(m_editor->getColumnCount(), 4);
    // The lock went with its value 12, the new column is neither locked nor changed.
    EXPECT_TRUE(m_editor->isCellLocked(1, 3));
    EXPECT_FALSE(m_editor->isCellLocked(1, 2));
    // Column 3 held 13 before and holds 12 now, so it counts as unmodified only because the
    // accepted values moved along.
    EXPECT_FALSE(m_editor->isCellModified(1, 3));
    ASSERT_EQ(m_events.size(), 1u);
    EXPECT_EQ(m_events[0].code, 6);
    // The event names the selected column 1, not the new one at 2.
    EXPECT_EQ(m_events[0].col, 1);
    EXPECT_DOUBLE_EQ(m_events[0].value, 1250.0);
    EXPECT_TRUE(log.contains("QUORTableEditor::ShowColHeaderDialog() - QUOR_TABLE_EDITOR_PM_INSERT_HEADER"));
}

TEST_F(TableEditorDialogsTest, RowInsertAtOneDropsRowZeroAndPutsTheNewRowOnTop)
{
    m_editor->lockCell(1, 0);
    m_editor->pickRow(1);
    // 90 lies between row 1 at 80 and row 0 at 100. Row 0 falls out, so the new row takes index 0
    // and the rows from 1 on stay where they are, locks included.
    m_answer.answerWith({"90"});
    m_editor->ShowRowHeaderDialog(2013);
    settle();
    EXPECT_EQ(m_answer.asked.back().title, "Enter a value between 80 and 100");
    EXPECT_EQ(m_editor->rowAxis(0), 90);
    EXPECT_EQ(m_editor->rowAxis(1), 80);
    // Halfway between 2 in the old row 0 and 12 in row 1: the dropped row still counts in the
    // interpolation.
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(0, 2), 7.0);
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(1, 2), 12.0);
    EXPECT_TRUE(m_editor->isCellLocked(1, 0));
    EXPECT_FALSE(m_editor->isCellLocked(0, 0));
    ASSERT_EQ(m_events.size(), 1u);
    EXPECT_EQ(m_events[0].code, 3);
    EXPECT_EQ(m_events[0].row, -1);
}

TEST_F(TableEditorDialogsTest, InsertIntoThirtyTwoColumnsIsRefusedSilently)
{
    ASSERT_TRUE(m_editor->setTableSize(4, 32));
    QuorMatrix<double> cols(1, 32, 0.0);
    for (unsigned i = 0; i < 32; ++i)
        cols.setValue(i, 100.0 * i);
    m_editor->setColAxisValues(cols);
    m_editor->setCellValues(QuorMatrix<double>(4, 32, 5.0));
    settle();
    // Drops whatever the resizing and loading posted, so that an empty list later speaks for the
    // insert alone.
    m_events.clear();
    m_editor->pickColumn(3);
    // Valid between the neighbours 300 and 400, so it is the column count that stops the insert.
    m_answer.answerWith({"350"});
    m_editor->ShowColHeaderDialog(2013);
    settle();
    EXPECT_TRUE(m_events.empty());
    EXPECT_TRUE(m_answer.boxes.empty());
    // Still the old value; an insert would have put 350 here.
    EXPECT_EQ(m_editor->colAxis(4), 400);
}
