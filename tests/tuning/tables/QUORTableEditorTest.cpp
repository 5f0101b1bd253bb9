/*
 * Drives a table editor control through its public methods and through a probing subclass that
 * exposes protected state, and checks stored values, flags, geometry, scrolling, undo, colours and
 * reports. Most tests share a fixture that builds a 12 by 16 editor inside a panel on a frame that
 * is never shown. The editor posts its reports as queued events; the panel's handler copies them
 * into a list, so a test must pump the event loop before it looks there. Values pass through the
 * display format on their way in, which is why many expected numbers are rounded. The resampling
 * test needs no window and stands outside the fixture.
 */
#include "tuning/tables/QUORTableEditor.h"

#include "foundation/common/EditManagerIF.h"
#include "foundation/events/TableEditorEvent.h"
#include "toolkit/hotkeymanager/wxHotKeyManager.h"
#include "viewers/widgets/FocusParentSinkerBase.h"

#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include "NoEditMode.h"
#include "QUORTableEditorKeysProbe.h"
#include "RecordingSink.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A flat copy of one report, taken inside the handler because the event object does not outlive
// its dispatch. The handler fills it by position, so the order of the fields must match the braces
// in SetUp.
struct PostedEvent
{
    int code;
    // Filled from the event's X coordinate: for reports X is the row and Y the column, the reverse
    // of the column-first pair that moveCursorToPosition takes.
    int row;
    int col;
    double value;
    wxString text;
    // True when either of the event's two flags is set, so a test that expects false rules out
    // both at once.
    bool flag;
};

// The control with more of its inner state in view: scroll position, anchor, steps, repaint list.
class ProbedEditor : public KeysProbedEditor
{
public:
    using KeysProbedEditor::KeysProbedEditor;

    // Writes the scroll members directly, with no clamping, layout or repaint. A test can
    // therefore start from a position that the control itself might not choose.
    void scrollTo(int firstRow, int firstCol)
    {
        m_firstRow = firstRow;
        m_firstCol = firstCol;
    }
    int firstRow() const { return m_firstRow; }
    int firstCol() const { return m_firstCol; }
    // Sets the anchor without going through key or mouse handling, so that tests can see which
    // operations put it back to -1, the value for no anchor.
    void setAnchor(int row, int col)
    {
        m_anchorRow = row;
        m_anchorCol = col;
    }
    double smallStep() const { return m_smallStep; }
    double largeStep() const { return m_largeStep; }
    size_t dirtyCount() const { return m_dirtyCells.GetCount(); }
    // Empties the repaint list so that a later dirtyCount() measures just the calls made after
    // this point.
    void forgetDirty() { m_dirtyCells.Empty(); }
    // Gives an empty string when there is no hot key manager, so a missing manager shows up as a
    // failed comparison and not as a crash.
    wxString hotKeyTarget() const { return m_hotKeyManager ? m_hotKeyManager->getTarget() : wxString(); }
};

// These ids go straight into popupCommand(), so the undo tests run without opening a menu. They
// have to equal the ids the control handles.
const int kPopupUndoCell = 2006;
const int kPopupUndoAllCells = 2007;

// A hidden frame holding the owner window that receives the control's reports.
class TableEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "table editor model", wxDefaultPosition, wxSize(600, 500));
        m_owner = new wxPanel(m_frame);
        // The handler captures the fixture and appends to m_events, so the panel must not dispatch
        // events after the fixture is gone; TearDown sees to that.
        m_owner->Bind(wxEVT_TABLE_EDITOR, [this](TableEditorEvent& event) {
            m_events.push_back({event.GetId(), event.getCellX(), event.getCellY(), event.getValue(), event.getText(),
                                event.isFlag1() || event.isFlag2()});
        });
        // The raw pointers are owned by the window tree: the frame deletes the panel and the panel
        // deletes the editor. The edit manager is a member of the fixture and is lent by address,
        // so it has to outlive the editor.
        m_editor = new ProbedEditor(m_owner, &m_editManager);
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on 12
        // rows and 16 columns.
        ASSERT_TRUE(m_editor->setTableSize(12, 16));
    }
    void TearDown() override
    {
        // wxWidgets defers the deletion of a top-level window to the event loop. Pumping for a
        // moment lets it happen while m_editManager and m_events still exist, and keeps windows
        // from piling up between tests.
        m_frame->Destroy();
        EventPump::forMs(10);
    }
    // The layout of a control of that client size.
    void layOut(int width, int height)
    {
        // Sizing and layout are separate steps: updateLayout() derives the cell size from the
        // current client size, so it has to come second. The scroll test uses SetSize alone to
        // keep the old cell size.
        m_editor->SetSize(width, height);
        m_editor->updateLayout();
    }
    // Writes the rows from the top left cell onwards; cells not covered by the lists keep their
    // values. The assertion aborts this helper only, not the test that called it, although the
    // test is still marked as failed.
    void fill(std::initializer_list<std::initializer_list<double>> rows)
    {
        int r = 0;
        for (const auto& row : rows)
        {
            int c = 0;
            for (double v : row)
                ASSERT_TRUE(m_editor->setCellValue(r, c++, v));
            ++r;
        }
    }

    NoEditMode m_editManager;
    wxFrame* m_frame = nullptr;
    wxPanel* m_owner = nullptr;
    ProbedEditor* m_editor = nullptr;
    std::vector<PostedEvent> m_events;
};
} // namespace

TEST_F(TableEditorTest, SetTableSizeGivesAnEmptyTableWithTheAxesAtTheirNewLength)
{
    // Puts a non-default value into each piece of state checked below, so that a reset that
    // forgets one of them is noticed. The size set afterwards is the same as before, which shows
    // that even an unchanged size clears the table.
    m_editor->setRowValue(0, 500);
    m_editor->setColumnValue(1, 1200);
    m_editor->setCellValue(3, 4, 77);
    m_editor->lockCell(3, 3);
    m_editor->highlightCell(4, 4);
    m_editor->placeCursor(5, 5);
    m_editor->scrollTo(2, 2);
    m_editor->setAnchor(1, 1);
    m_editor->setMarkPoint(100, 1000);

    ASSERT_TRUE(m_editor->setTableSize(12, 16));
    EXPECT_EQ(m_editor->getRowCount(), 12);
    EXPECT_EQ(m_editor->getColumnCount(), 16);
    for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 16; ++c)
        {
            EXPECT_EQ(m_editor->getCellValue(r, c), 0.0);
            EXPECT_FALSE(m_editor->isCellModified(r, c));
            EXPECT_FALSE(m_editor->isCellLocked(r, c));
            EXPECT_FALSE(m_editor->isCellHighlighted(r, c));
        }
    // The axis getters hand over a heap matrix, hence the unique_ptr. An axis is a single row: 12
    // values for the table's rows and 16 for its columns.
    std::unique_ptr<QuorMatrix<double>> rows(m_editor->getRowAxisValues());
    std::unique_ptr<QuorMatrix<double>> cols(m_editor->getColAxisValues());
    EXPECT_EQ(rows->getRows(), 1u);
    EXPECT_EQ(rows->getColumns(), 12u);
    EXPECT_EQ(cols->getRows(), 1u);
    EXPECT_EQ(cols->getColumns(), 16u);
    // The axes keep their values.
    EXPECT_EQ(m_editor->getRowValue(0), 500);
    EXPECT_EQ(m_editor->getColumnValue(1), 1200);
    EXPECT_EQ(m_editor->cursorRow(), 0);
    EXPECT_EQ(m_editor->cursorCol(), 0);
    EXPECT_EQ(m_editor->firstRow(), 0);
    EXPECT_EQ(m_editor->firstCol(), 0);
    EXPECT_EQ(m_editor->anchorRow(), -1);
    EXPECT_EQ(m_editor->anchorCol(), -1);
}

TEST_F(TableEditorTest, FlagsOfTheLargestTableDoNotOverlap)
{
    ASSERT_TRUE(m_editor->setTableSize(32, 32));
    // With a row length of 16, (0, 16) and (1, 0) would be one flag.
    m_editor->lockCell(0, 16);
    m_editor->highlightCell(31, 31);
    EXPECT_TRUE(m_editor->isCellLocked(0, 16));
    EXPECT_FALSE(m_editor->isCellLocked(1, 0));
    EXPECT_TRUE(m_editor->isCellHighlighted(31, 31));
    // Column 15 is column 31 modulo 16, so this catches a column index cut down to 16 values, just
    // as the pair above catches a short row length.
    EXPECT_FALSE(m_editor->isCellHighlighted(31, 15));
    ASSERT_TRUE(m_editor->setCellValue(31, 31, 5.5));
    EXPECT_EQ(m_editor->getCellValue(31, 31), 5.5);

    // Beyond what the matrices hold the size is refused and the table stays.
    EXPECT_FALSE(m_editor->setTableSize(33, 4));
    EXPECT_FALSE(m_editor->setTableSize(4, 33));
    EXPECT_FALSE(m_editor->setTableSize(-1, 4));
    EXPECT_EQ(m_editor->getRowCount(), 32);
    EXPECT_EQ(m_editor->getCellValue(31, 31), 5.5);
}

TEST_F(TableEditorTest, DefaultsAndTheirSetters)
{
    EXPECT_EQ(m_editor->getMinValue(), 0.0);
    EXPECT_EQ(m_editor->getMaxValue(), 200.0);
    // This is 0.1 in single precision widened to double, so comparing with the literal 0.1 would
    // fail.
    EXPECT_EQ(m_editor->smallStep(), 0.10000000149011612);
    EXPECT_EQ(m_editor->largeStep(), 0.10000000149011612);
    EXPECT_EQ(m_editor->getValueFormat(), "%3.1f");
    EXPECT_EQ(m_editor->getRowAxisMin(), 0.0);
    EXPECT_EQ(m_editor->getColAxisMax(), 0.0);

    // Steps must be greater than zero. NaN is in the list because a plain "step <= 0" check is
    // false for it and would let it through.
    for (double step : {0.0, -1.0, std::nan("")})
    {
        EXPECT_FALSE(m_editor->setSmallStep(step));
        EXPECT_FALSE(m_editor->setLargeStep(step));
    }
    EXPECT_EQ(m_editor->smallStep(), 0.10000000149011612);
    EXPECT_TRUE(m_editor->setSmallStep(0.5));
    EXPECT_TRUE(m_editor->setLargeStep(5.0));
    EXPECT_EQ(m_editor->smallStep(), 0.5);
    EXPECT_EQ(m_editor->largeStep(), 5.0);

    // Width must be at least 1 and precision must not be negative. A refused pair changes neither
    // number, so the format below is still the default one.
    EXPECT_FALSE(m_editor->setDigits(0, 1));
    EXPECT_FALSE(m_editor->setDigits(3, -1));
    EXPECT_EQ(m_editor->getValueFormat(), "%3.1f");
    EXPECT_TRUE(m_editor->setDigits(4, 2));
    EXPECT_EQ(m_editor->getValueFormat(), "%4.2f");
    int width = 0;
    int precision = 0;
    m_editor->getDigits(&width, &precision);
    EXPECT_EQ(width, 4);
    EXPECT_EQ(precision, 2);
    // Either output may be left out by passing null; the other one is still written.
    m_editor->getDigits(nullptr, &precision);
    EXPECT_EQ(precision, 2);

    m_editor->setRowAxisMin(500);
    m_editor->setRowAxisMax(7000);
    m_editor->setColAxisMin(-40);
    m_editor->setColAxisMax(120);
    EXPECT_EQ(m_editor->getRowAxisMin(), 500.0);
    EXPECT_EQ(m_editor->getRowAxisMax(), 7000.0);
    EXPECT_EQ(m_editor->getColAxisMin(), -40.0);
    EXPECT_EQ(m_editor->getColAxisMax(), 120.0);
}

// setCellValue() first checks the limits, then stores the number that the display format prints.
// With "%3.1f", 12.34 becomes the text 12.3 and that is what is read back. The return value tells
// whether the value was stored.
TEST_F(TableEditorTest, CellValuesKeepWhatTheDisplayFormatShowsAndStayInsideTheLimits)
{
    // The limits apply to the value as given, before rounding. 199.96 is inside and rounds up to
    // exactly 200.0, while 200.01 is refused although it would also print as 200.0. NaN needs its
    // own row because it compares false with both limits.
    const struct
    {
        int row;
        int col;
        double value;
        bool taken;
        double stored;
    } cases[] = {
        {0, 0, 12.34, true, 12.3},
        {0, 1, 3.14159, true, 3.1},
        {0, 2, 199.96, true, 200.0},
        {0, 3, 0.0, true, 0.0},
        {1, 0, 250.0, false, 0.0},
        {1, 1, 200.01, false, 0.0},
        {1, 2, -0.01, false, 0.0},
        {1, 3, std::nan(""), false, 0.0},
        {1, 4, std::numeric_limits<double>::infinity(), false, 0.0},
        // Outside the table nothing is stored, so nothing is reported as stored.
        {12, 0, 5.0, false, 0.0},
        {0, 16, 5.0, false, 0.0},
        {-1, 0, 5.0, false, 0.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.col << " " << c.value);
        EXPECT_EQ(m_editor->setCellValue(c.row, c.col, c.value), c.taken);
        // Reading a cell outside the table gives 0.0, so the last three cases can share this check
        // with the refused ones inside it.
        EXPECT_DOUBLE_EQ(m_editor->getCellValue(c.row, c.col), c.stored);
    }

    // A refused value leaves the old one.
    ASSERT_TRUE(m_editor->setCellValue(2, 2, 50));
    EXPECT_FALSE(m_editor->setCellValue(2, 2, 250));
    EXPECT_EQ(m_editor->getCellValue(2, 2), 50.0);

    // Other limits and another precision.
    m_editor->setMinValue(-50);
    m_editor->setMaxValue(50);
    ASSERT_TRUE(m_editor->setDigits(5, 2));
    EXPECT_TRUE(m_editor->setCellValue(2, 2, -12.345678));
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(2, 2), -12.35);
    EXPECT_FALSE(m_editor->setCellValue(2, 3, 60));
}

// Positive values round to the nearest integer with halves going up, so 2.5 gives 3 and 0.49 gives
// 0. Negative values just lose their fraction: -0.7 gives 0, -2.5 gives -2 and -3.9 gives -3.
// Neither floor() nor an ordinary round() would satisfy the whole list.
TEST_F(TableEditorTest, AxisValuesAreWholeNumbersHalvesUpFromZero)
{
    const struct
    {
        double value;
        int stored;
    } cases[] = {{1499.5, 1500}, {-0.7, 0}, {2.5, 3}, {-2.5, -2}, {0.49, 0}, {-3.9, -3}, {6000.4, 6000}};
    // The last case leaves 6000 in row 3 and column 15, and the check on modified values further
    // down starts from that number.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        EXPECT_TRUE(m_editor->setRowValue(3, c.value));
        EXPECT_EQ(m_editor->getRowValue(3), c.stored);
        EXPECT_TRUE(m_editor->setColumnValue(15, c.value));
        EXPECT_EQ(m_editor->getColumnValue(15), c.stored);
    }
    for (int index : {-1, 12})
        EXPECT_FALSE(m_editor->setRowValue(index, 10)) << index;
    for (int index : {-1, 16})
        EXPECT_FALSE(m_editor->setColumnValue(index, 10)) << index;

    // Modified while current and accepted integers differ; outside the axis never.
    m_editor->markRowUnchanged(3);
    m_editor->markColumnUnchanged(15);
    EXPECT_FALSE(m_editor->isRowAxisValueModified(3));
    EXPECT_FALSE(m_editor->isColAxisValueModified(15));
    // The comparison is between rounded integers. 6000.6 becomes 6001 and differs from the
    // accepted 6000, while 6000.3 becomes 6000 again and so does not count as a change.
    m_editor->setRowValue(3, 6000.6);
    m_editor->setColumnValue(15, 6000.3);
    EXPECT_TRUE(m_editor->isRowAxisValueModified(3));
    EXPECT_FALSE(m_editor->isColAxisValueModified(15));
    EXPECT_FALSE(m_editor->isRowAxisValueModified(12));
    EXPECT_FALSE(m_editor->isColAxisValueModified(-1));
}

TEST_F(TableEditorTest, AxesAndCellsAsMatrices)
{
    QuorMatrix<double> axis(1, 12, 0.0);
    for (unsigned i = 0; i < 12; ++i)
        axis.setValue(i, 500.0 * i + 0.5);
    m_editor->setRowAxisValues(axis);
    QuorMatrix<double> columns(1, 16, 0.0);
    for (unsigned i = 0; i < 16; ++i)
        columns.setValue(i, -10.0 * i);
    m_editor->setColAxisValues(columns);

    std::unique_ptr<QuorMatrix<double>> first(m_editor->getRowAxisValues());
    std::unique_ptr<QuorMatrix<double>> second(m_editor->getRowAxisValues());
    // A new matrix each call, the caller's to delete.
    EXPECT_NE(first.get(), second.get());
    for (unsigned i = 0; i < 12; ++i)
        EXPECT_EQ(first->getValue(i), 500.0 * i + 1) << i;
    std::unique_ptr<QuorMatrix<double>> cols(m_editor->getColAxisValues());
    std::unique_ptr<QuorMatrix<double>> colsAgain(m_editor->getColAxisValues());
    EXPECT_NE(cols.get(), colsAgain.get());
    for (unsigned i = 0; i < 16; ++i)
        EXPECT_EQ(cols->getValue(i), -10.0 * i) << i;

    // Single precision first, then the display format; refused values keep the old one.
    ASSERT_TRUE(m_editor->setCellValue(1, 1, 9.0));
    QuorMatrix<double> cells(2, 2, 0.0);
    // 0.25 is exactly representable, so printing it with one decimal is a true tie, and it
    // resolves to the even digit, 0.2 and not 0.3.
    cells.setValue(0, 0, 0.25);
    cells.setValue(0, 1, 123.456);
    // Below the half in double precision, at it in single precision.
    cells.setValue(1, 0, 150.04999999);
    // Above the default maximum of 200, so cell (1, 1) keeps its 9.0 while the other three cells
    // are still taken.
    cells.setValue(1, 1, 900.0);
    m_editor->setCellValues(cells);
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(0, 0), 0.2);
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(0, 1), 123.5);
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(1, 0), 150.1);
    EXPECT_EQ(m_editor->getCellValue(1, 1), 9.0);
}

TEST_F(TableEditorTest, ACellIsModifiedWhenItsPrintedTextDiffers)
{
    ASSERT_TRUE(m_editor->setCellValue(0, 0, 10.0));
    m_editor->markCellUnchanged(0, 0);
    EXPECT_FALSE(m_editor->isCellModified(0, 0));
    EXPECT_FALSE(m_editor->hasModifiedCells());

    // 10.04 prints as 10.0, the same text as the accepted value, so the edit does not count as
    // one. 10.06 below prints as 10.1 and does.
    ASSERT_TRUE(m_editor->setCellValue(0, 0, 10.04));
    EXPECT_FALSE(m_editor->isCellModified(0, 0));
    EXPECT_FALSE(m_editor->hasModifiedCells());

    ASSERT_TRUE(m_editor->setCellValue(0, 0, 10.06));
    EXPECT_TRUE(m_editor->isCellModified(0, 0));
    EXPECT_TRUE(m_editor->hasModifiedCells());

    // A second change in the last cell makes sure that accepting covers the table to its far
    // corner and not just the first cell.
    ASSERT_TRUE(m_editor->setCellValue(11, 15, 1.0));
    m_editor->acceptAllCells();
    EXPECT_FALSE(m_editor->hasModifiedCells());
    EXPECT_FALSE(m_editor->isCellModified(0, 0));
    EXPECT_FALSE(m_editor->isCellModified(11, 15));
    // Accepting makes the current value the new reference; it does not bring the old one back.
    EXPECT_EQ(m_editor->getCellValue(0, 0), 10.1);
}

// The C formatting and parsing functions follow LC_NUMERIC, so under a comma locale a value could
// print as 12,3 and read back as 12. The test changes process-wide state, so it gathers its
// results first, restores the locale and the environment, and asserts afterwards; a fatal
// assertion in between would leave the comma in force for later tests.
TEST_F(TableEditorTest, ValuesPrintAndReadBackWithADecimalPointInACommaLocale)
{
    // A locale that writes 12,3 is made here when the system has none.
    TempDir dir;
    const char* names[] = {"de_DE.UTF-8", "fr_FR.UTF-8"};
    // Copied into a string at once, because later setlocale() calls may overwrite the buffer that
    // the returned pointer refers to. The same holds for the getenv() result and setenv().
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    const char* previousPath = std::getenv("LOCPATH");
    const std::string savedPath = previousPath ? previousPath : "";
    bool comma = false;
    for (const char* name : names)
        if (std::setlocale(LC_NUMERIC, name) != nullptr)
        {
            comma = true;
            break;
        }
    if (!comma)
    {
        const std::string target = dir.path().ToStdString() + "/de_DE.UTF-8";
        const std::string command = "localedef -i de_DE -f UTF-8 '" + target + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) == 0)
        {
            // LOCPATH tells glibc where to look for compiled locales, so it has to be set before
            // setlocale() is asked for the new one.
            setenv("LOCPATH", dir.path().ToStdString().c_str(), 1);
            comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
        }
    }
    char probe[16];
    // A successful setlocale() does not prove that the separator changed, so the test prints a
    // number and looks. Without the comma the checks would pass for the wrong reason, and the test
    // is skipped instead.
    std::snprintf(probe, sizeof probe, "%3.1f", 12.34);
    const bool commaActive = comma && std::string(probe) == "12,3";

    // Each result starts at the opposite of what is expected, so a step that never ran cannot look
    // like a success.
    bool taken = false;
    double stored = 0;
    bool nearModified = true;
    bool farModified = false;
    if (commaActive)
    {
        taken = m_editor->setCellValue(0, 0, 12.34);
        stored = m_editor->getCellValue(0, 0);
        m_editor->setCellValue(1, 1, 10.0);
        m_editor->markCellUnchanged(1, 1);
        m_editor->setCellValue(1, 1, 10.04);
        nearModified = m_editor->isCellModified(1, 1);
        m_editor->setCellValue(1, 1, 10.06);
        farModified = m_editor->isCellModified(1, 1);
    }
    std::setlocale(LC_NUMERIC, saved.c_str());
    if (previousPath)
        setenv("LOCPATH", savedPath.c_str(), 1);
    else
        unsetenv("LOCPATH");
    if (!commaActive)
        GTEST_SKIP() << "no locale with a decimal comma could be made";
    EXPECT_TRUE(taken);
    EXPECT_EQ(stored, 12.3);
    EXPECT_FALSE(nearModified);
    EXPECT_TRUE(farModified);
}

TEST(TableEditorResampleTest, CopiesSamplesOrPlacesAsTheSizesCompare)
{
    // Each element encodes its own source position as row * 10 + column, so a number in the target
    // tells where it was taken from: 23 is row 2, column 3. The targets start at -1, which no
    // source holds, to show untouched elements.
    auto numbered = [](unsigned rows, unsigned cols) {
        QuorMatrix<double> m(rows, cols, 0.0);
        for (unsigned r = 0; r < rows; ++r)
            for (unsigned c = 0; c < cols; ++c)
                m.setValue(r, c, r * 10.0 + c);
        return m;
    };
    {
        SCOPED_TRACE("4x4 into 2x2: rows and columns 0 and 3");
        QuorMatrix<double> target(2, 2, -1.0);
        EXPECT_TRUE(QUORTableEditor::copyMatrixResampled(numbered(4, 4), target));
        EXPECT_EQ(target.getValue(0, 0), 0.0);
        EXPECT_EQ(target.getValue(0, 1), 3.0);
        EXPECT_EQ(target.getValue(1, 0), 30.0);
        EXPECT_EQ(target.getValue(1, 1), 33.0);
    }
    {
        SCOPED_TRACE("6x4 into 3x2: stepped rows, last row and column from the last");
        QuorMatrix<double> target(3, 2, -1.0);
        // Six rows into three gives a step of 2, so target rows 0 and 1 read source rows 0 and 2.
        // The last target row would get row 4 by stepping but takes row 5, which gives 53 in the
        // corner.
        QUORTableEditor::copyMatrixResampled(numbered(6, 4), target);
        EXPECT_EQ(target.getValue(0, 0), 0.0);
        EXPECT_EQ(target.getValue(1, 0), 20.0);
        EXPECT_EQ(target.getValue(1, 1), 23.0);
        EXPECT_EQ(target.getValue(2, 1), 53.0);
    }
    {
        SCOPED_TRACE("2x3 into 3x2: the same count, copied by flat index");
        QuorMatrix<double> target(3, 2, -1.0);
        QUORTableEditor::copyMatrixResampled(numbered(2, 3), target);
        // With equal counts the shape is ignored: the values run on in source order, so 10, the
        // start of the source's second row, lands at flat index 3.
        const double flat[] = {0, 1, 2, 10, 11, 12};
        for (unsigned i = 0; i < 6; ++i)
            EXPECT_EQ(target.getValue(i), flat[i]) << i;
    }
    {
        SCOPED_TRACE("2x2 into 3x3: the same positions, the rest untouched");
        QuorMatrix<double> target(3, 3, -1.0);
        QUORTableEditor::copyMatrixResampled(numbered(2, 2), target);
        EXPECT_EQ(target.getValue(0, 0), 0.0);
        EXPECT_EQ(target.getValue(0, 1), 1.0);
        EXPECT_EQ(target.getValue(1, 0), 10.0);
        EXPECT_EQ(target.getValue(1, 1), 11.0);
        EXPECT_EQ(target.getValue(0, 2), -1.0);
        EXPECT_EQ(target.getValue(2, 2), -1.0);
    }
}

TEST_F(TableEditorTest, AHighlightedBlockIsInterpolatedFromItsCornersAndReported)
{
    ASSERT_TRUE(m_editor->setTableSize(3, 3));
    for (int i = 0; i < 3; ++i)
    {
        // Evenly spaced axes put the middle row and column exactly halfway, so the expected
        // results are plain averages of the corners.
        m_editor->setRowValue(i, 100.0 * (i + 1));
        m_editor->setColumnValue(i, 1000.0 * (i + 1));
    }
    fill({{10, 0, 20}, {0, 0, 0}, {30, 0, 40}});
    // The corners are given from bottom right to top left, so the range has to be put in order by
    // the control.
    ASSERT_TRUE(m_editor->highlightRange(2, 2, 0, 0));

    m_editor->interpolateHighlightedCells();
    EXPECT_TRUE(m_events.empty()) << "handled before the call returned";
    // The centre is the mean of the four corners, (10 + 20 + 30 + 40) / 4 = 25. Each edge cell
    // depends on its own two corners, such as (10 + 20) / 2 = 15 at the top, and the corners stay
    // as they were.
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(1, 1), 25.0);
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(0, 1), 15.0);
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(1, 0), 20.0);
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(2, 1), 35.0);
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(0, 0), 10.0);
    ASSERT_TRUE(EventPump::until([this] { return !m_events.empty(); }, 2000));
    EXPECT_EQ(m_events[0].code, 12);
    // The report concerns the table as a whole, so it carries -1 for row and column and no value.
    EXPECT_EQ(m_events[0].row, -1);
    EXPECT_EQ(m_events[0].col, -1);
    EXPECT_EQ(m_events[0].value, 0.0);

    // Nothing highlighted: nothing changes, and the report comes all the same.
    m_editor->clearHighlight();
    m_events.clear();
    m_editor->setCellValue(1, 1, 99);
    m_editor->interpolateHighlightedCells();
    EXPECT_EQ(m_editor->getCellValue(1, 1), 99.0);
    ASSERT_TRUE(EventPump::until([this] { return !m_events.empty(); }, 2000));
    EXPECT_EQ(m_events[0].code, 12);
}

TEST_F(TableEditorTest, PopupUndoAllRestoresUnlockedCellsOnly)
{
    ASSERT_TRUE(m_editor->setTableSize(2, 2));
    fill({{1, 2}, {3, 4}});
    // Accepting stores 1 to 4 as the values undo goes back to; the second fill then makes each
    // cell differ from them.
    m_editor->acceptAllCells();
    fill({{11, 12}, {13, 14}});
    m_editor->lockCell(0, 1);
    m_editor->highlightCell(1, 1);

    m_editor->popupCommand(kPopupUndoAllCells);
    EXPECT_EQ(m_editor->getCellValue(0, 0), 1.0);
    // The locked cell keeps its edited 12 while its three neighbours return to their accepted
    // values.
    EXPECT_EQ(m_editor->getCellValue(0, 1), 12.0);
    EXPECT_EQ(m_editor->getCellValue(1, 0), 3.0);
    EXPECT_EQ(m_editor->getCellValue(1, 1), 4.0);
    EXPECT_FALSE(m_editor->hasHighlight());
    // As the key does: the owner puts its table back too.
    ASSERT_TRUE(EventPump::until([this] { return !m_events.empty(); }, 2000));
    // Pumping on after the first report gives surplus ones time to arrive; without it the count of
    // one could be right merely because the test looked too early.
    EventPump::forMs(50);
    ASSERT_EQ(m_events.size(), 1u);
    EXPECT_EQ(m_events[0].code, 10);
}

TEST_F(TableEditorTest, PopupUndoCellRestoresTheHighlightedBlockLockedOrNotElseTheCursorCell)
{
    ASSERT_TRUE(m_editor->setTableSize(2, 2));
    fill({{1, 2}, {3, 4}});
    m_editor->acceptAllCells();
    fill({{11, 12}, {13, 14}});
    m_editor->highlightRange(0, 0, 0, 1);
    // Locked after it was highlighted, so still in the block.
    m_editor->lockCell(0, 1);

    m_editor->popupCommand(kPopupUndoCell);
    EXPECT_EQ(m_editor->getCellValue(0, 0), 1.0);
    EXPECT_EQ(m_editor->getCellValue(0, 1), 2.0);
    EXPECT_EQ(m_editor->getCellValue(1, 0), 13.0);
    EXPECT_FALSE(m_editor->hasHighlight());

    // Without a block only the cursor cell goes back.
    m_editor->placeCursor(1, 0);
    m_editor->popupCommand(kPopupUndoCell);
    EXPECT_EQ(m_editor->getCellValue(1, 0), 3.0);
    // This cell was edited too but lay neither in the block nor under the cursor, so it keeps 14.
    EXPECT_EQ(m_editor->getCellValue(1, 1), 14.0);
    // The owner hears of every cell put back with its value, so its working values (and the
    // ECU, where an edit had gone there) follow: the two of the block, then the cursor cell.
    ASSERT_TRUE(EventPump::until([this] { return m_events.size() >= 3; }, 2000));
    EventPump::forMs(50);
    ASSERT_EQ(m_events.size(), 3u);
    const int cells[3][2] = {{0, 0}, {0, 1}, {1, 0}};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(m_events[i].code, 0);
        EXPECT_EQ(m_events[i].row, cells[i][0]);
        EXPECT_EQ(m_events[i].col, cells[i][1]);
    }
    EXPECT_DOUBLE_EQ(m_events[0].value, 1.0);
    EXPECT_DOUBLE_EQ(m_events[1].value, 2.0);
    EXPECT_DOUBLE_EQ(m_events[2].value, 3.0);
}

TEST_F(TableEditorTest, MoveCursorToPositionIgnoresCellsOutsideAndTheCursorCell)
{
    m_editor->placeCursor(2, 3);
    m_editor->highlightRange(4, 4, 5, 5);
    m_editor->setAnchor(4, 4);
    m_editor->forgetDirty();
    // Column first, then row.
    int ignored[][2] = {{3, 2}, {16, 0}, {-1, 0}, {0, 12}, {0, -1}};
    for (auto& position : ignored)
    {
        SCOPED_TRACE(testing::Message() << position[0] << "," << position[1]);
        m_editor->moveCursorToPosition(position);
        EXPECT_EQ(m_editor->cursorRow(), 2);
        EXPECT_EQ(m_editor->cursorCol(), 3);
        EXPECT_EQ(m_editor->dirtyCount(), 0u);
        EXPECT_TRUE(m_editor->isCellHighlighted(4, 4));
    }
    // A null position is ignored like a cell outside the table.
    m_editor->moveCursorToPosition(nullptr);
    EXPECT_EQ(m_editor->cursorRow(), 2);
}

TEST_F(TableEditorTest, MoveCursorToPositionClearsTheBlockAndItsAnchorAndLogs)
{
    m_editor->highlightRange(4, 4, 5, 5);
    m_editor->setAnchor(4, 4);
    // Has to exist before the move, since it can only hold messages written during its lifetime.
    LogCapture log;
    // Column 15 and row 11 form the last cell of the table, the furthest position that is still
    // accepted.
    int position[2] = {15, 11};
    m_editor->moveCursorToPosition(position);
    EXPECT_EQ(m_editor->cursorRow(), 11);
    EXPECT_EQ(m_editor->cursorCol(), 15);
    EXPECT_FALSE(m_editor->hasHighlight());
    EXPECT_EQ(m_editor->anchorRow(), -1);
    EXPECT_EQ(m_editor->anchorCol(), -1);
    EXPECT_GT(m_editor->dirtyCount(), 0u);
    EXPECT_TRUE(log.contains("QUORTableEditor::moveCursorToPosition"));
}

TEST_F(TableEditorTest, ReportsAreQueuedWithTheirPayload)
{
    ASSERT_TRUE(m_editor->setCellValue(2, 5, 42.5));
    m_editor->placeCursor(2, 5);
    m_editor->postCursorCellEvent();
    // An empty list here shows that the report was queued and not handled inside the call, so the
    // owner never runs in the middle of the editor's own work.
    EXPECT_TRUE(m_events.empty());
    ASSERT_TRUE(EventPump::until([this] { return !m_events.empty(); }, 2000));
    ASSERT_EQ(m_events.size(), 1u);
    EXPECT_EQ(m_events[0].code, 0);
    EXPECT_EQ(m_events[0].row, 2);
    EXPECT_EQ(m_events[0].col, 5);
    EXPECT_EQ(m_events[0].value, 42.5);
    EXPECT_TRUE(m_events[0].text.empty());
    EXPECT_FALSE(m_events[0].flag);
}

TEST_F(TableEditorTest, FollowLoadStaysWhileAutoFollowIsOff)
{
    m_editor->placeCursor(3, 3);
    m_editor->highlightCell(5, 5);
    m_editor->setMarkPoint(1000, 2000);
    // Auto-follow has not been switched on, so even with a mark point set the cursor and the
    // highlight must stay where they are.
    m_editor->followLoad();
    EXPECT_EQ(m_editor->cursorRow(), 3);
    EXPECT_TRUE(m_editor->isCellHighlighted(5, 5));
    m_editor->clearMarkPoint();
}

TEST_F(TableEditorTest, SmoothingTakesTheMeanOfTheDiagonalNeighbours)
{
    ASSERT_TRUE(m_editor->setTableSize(3, 3));
    fill({{1, 0, 3}, {0, 9, 0}, {5, 0, 7}});
    EXPECT_TRUE(m_editor->smoothCell(1, 1));
    // (1 + 3 + 5 + 7) / 4 = 4. The cell's own 9 and the zeros beside it take no part; with the 9
    // included the mean would be 5.
    EXPECT_EQ(m_editor->getCellValue(1, 1), 4.0);
    // Neighbours outside count as 0.
    EXPECT_TRUE(m_editor->smoothCell(0, 0));
    // This builds on the step above: the one diagonal neighbour inside the table is (1, 1), now 4,
    // and the divisor stays 4, so the result is 4 / 4 = 1.
    EXPECT_EQ(m_editor->getCellValue(0, 0), 1.0);
    EXPECT_FALSE(m_editor->smoothCell(3, 0));
}

TEST_F(TableEditorTest, CellAndHeaderGeometryFollowTheScrollPosition)
{
    // The header band takes one cell in each direction, so 340 / (16 + 1) and 260 / (12 + 1) both
    // give 20-pixel cells. Cell (2, 3) then starts at x = 20 + 3 * 20 = 80 and y = 20 + 2 * 20 =
    // 60.
    layOut(340, 260);
    EXPECT_EQ(m_editor->cellRect(0, 0), wxRect(20, 20, 20, 20));
    EXPECT_EQ(m_editor->cellRect(2, 3), wxRect(80, 60, 20, 20));
    EXPECT_EQ(m_editor->rowHeaderRect(2), wxRect(0, 60, 20, 20));
    EXPECT_EQ(m_editor->columnHeaderRect(3), wxRect(80, 0, 20, 20));
    EXPECT_EQ(m_editor->getBestSize(), wxSize(342, 262));

    int row = -1;
    int col = -1;
    EXPECT_TRUE(m_editor->cellAt(wxPoint(85, 65), &row, &col));
    EXPECT_EQ(row, 2);
    EXPECT_EQ(col, 3);
    EXPECT_FALSE(m_editor->cellAt(wxPoint(5, 5), &row, &col));
    EXPECT_TRUE(m_editor->isInCorner(wxPoint(5, 5)));
    EXPECT_FALSE(m_editor->isInCorner(wxPoint(25, 5)));

    m_editor->scrollTo(2, 3);
    EXPECT_EQ(m_editor->cellRect(2, 3), wxRect(20, 20, 20, 20));
    EXPECT_TRUE(m_editor->cellAt(wxPoint(25, 25), &row, &col));
    EXPECT_EQ(row, 2);
    EXPECT_EQ(col, 3);
    // Both outputs may be null when the caller only wants to know whether a cell was hit. The
    // point is the first pixel of the cell area, so the upper left edge belongs to the cell.
    EXPECT_TRUE(m_editor->cellAt(wxPoint(20, 20), nullptr, nullptr));
    // Scrolled-out cells lie under the header bands and cannot be hit there.
    EXPECT_FALSE(m_editor->cellAt(wxPoint(25, 5), &row, &col));
    EXPECT_FALSE(m_editor->cellAt(wxPoint(5, 25), &row, &col));
    // Headers are not clipped.
    EXPECT_TRUE(m_editor->rowHeaderAt(wxPoint(5, 25), &row));
    EXPECT_EQ(row, 2);
    EXPECT_TRUE(m_editor->columnHeaderAt(wxPoint(25, 5), &col));
    EXPECT_EQ(col, 3);
    EXPECT_FALSE(m_editor->rowHeaderAt(wxPoint(25, 25), &row));

    EXPECT_DOUBLE_EQ(m_editor->getColumnRowRatio(), 16.0 / 12.0);
    ASSERT_TRUE(m_editor->setTableSize(0, 5));
    // The ratio is columns divided by rows, so a table without rows needs its own answer, 0, in
    // place of a division by zero.
    EXPECT_EQ(m_editor->getColumnRowRatio(), 0.0);
    EXPECT_FALSE(m_editor->cellAt(wxPoint(25, 25), &row, &col));
}

// Checks the smallest scroll that shows a cell. Moving on to a later cell puts it at the far edge:
// column 15 with five visible gives 15 - 5 + 1 = 11, and row 11 with four visible gives 8. Moving
// back puts the cell first. Each direction is decided separately, so {4, 7} to cell (5, 0) keeps
// row 4 and changes just the column.
TEST_F(TableEditorTest, ScrollPositionShowsTheCellAndRightAlignsTheLastColumn)
{
    // Laid out for 20-pixel cells, then shown narrower than the table: five columns and four
    // rows fit beside and below the headers.
    layOut(340, 260);
    m_editor->SetSize(120, 100);
    // The expected positions depend on exactly (120 - 20) / 20 = 5 columns and (100 - 20) / 20 = 4
    // rows, so a border that took pixels away would make the cases below meaningless.
    ASSERT_EQ(m_editor->GetClientSize(), wxSize(120, 100));

    const struct
    {
        int firstRow, firstCol;
        int row, col;
        bool moves;
        int newRow, newCol;
    } cases[] = {
        {0, 0, 0, 15, true, 0, 11},
        {0, 0, 11, 0, true, 8, 0},
        {4, 7, 0, 0, true, 0, 0},
        {4, 7, 5, 0, true, 4, 0},
        {0, 0, 1, 2, false, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.col << " from " << c.firstRow << "," << c.firstCol);
        m_editor->scrollTo(c.firstRow, c.firstCol);
        // -7 is no possible scroll position, so it shows whether the outputs were written. They
        // are written even when the answer is that nothing moves, as the last case expects 0, 0.
        int newRow = -7;
        int newCol = -7;
        EXPECT_EQ(m_editor->scrollPositionFor(c.row, c.col, &newRow, &newCol), c.moves);
        EXPECT_EQ(newRow, c.newRow);
        EXPECT_EQ(newCol, c.newCol);
    }

    // A cell left of or beyond the view ends up inside it.
    const wxRect view(20, 20, 100, 80);
    for (const auto& [firstCol, col] : {std::pair<int, int>{7, 5}, {0, 7}, {0, 12}})
    {
        SCOPED_TRACE(testing::Message() << col << " from " << firstCol);
        m_editor->scrollTo(0, firstCol);
        EXPECT_TRUE(m_editor->ensureCellVisible(1, col));
        EXPECT_TRUE(view.Contains(m_editor->cellRect(1, col))) << m_editor->cellRect(1, col).x;
        // A second call has nothing left to do and says so; a true here would mean that the view
        // keeps shifting for a cell already in sight.
        EXPECT_FALSE(m_editor->ensureCellVisible(1, col));
    }

    // With no cell size yet there is nothing to answer.
    QUORTableEditor fresh(m_owner, &m_editManager);
    int untouched = -7;
    EXPECT_FALSE(fresh.scrollPositionFor(0, 0, &untouched, &untouched));
    EXPECT_EQ(untouched, -7);
}

TEST_F(TableEditorTest, RampEndsAreReplacedAroundTheMiddleColours)
{
    ASSERT_EQ(m_editor->getRampSize(), 5u);
    EXPECT_EQ(m_editor->getFirstRampColour(), wxColour(32, 64, 255));
    m_editor->setRampEnds(*wxWHITE, *wxBLACK);
    ASSERT_EQ(m_editor->getRampSize(), 5u);
    // The three inner colours belong to the default ramp and must survive the replacement of the
    // ends.
    const wxColour expected[] = {*wxWHITE, wxColour(32, 128, 32), wxColour(224, 224, 32), wxColour(128, 64, 0),
                                 *wxBLACK};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(m_editor->getRampColour(i), expected[i]) << i;
    wxColour first;
    wxColour last;
    m_editor->getRampEnds(&first, &last);
    EXPECT_EQ(first, *wxWHITE);
    EXPECT_EQ(last, *wxBLACK);
    m_editor->getRampEnds(nullptr, &last);

    // Unlike setRampEnds(), these two make the ramp longer, from 5 to 7 colours. The ends reported
    // afterwards are the new outermost ones.
    m_editor->prependRampColour(*wxBLUE);
    m_editor->appendRampColour(*wxGREEN);
    EXPECT_EQ(m_editor->getRampSize(), 7u);
    EXPECT_EQ(m_editor->getFirstRampColour(), *wxBLUE);
    m_editor->getRampEnds(&first, &last);
    EXPECT_EQ(last, *wxGREEN);
}

TEST_F(TableEditorTest, ColoursAndFontsAreStoredAsGiven)
{
    // No two of these colours share a component, so a setter that writes into the wrong member
    // shows up in the getters.
    m_editor->setLockedColour(wxColour(1, 2, 3));
    m_editor->setChangedColour(wxColour(4, 5, 6));
    m_editor->setGridColour(wxColour(7, 8, 9));
    m_editor->setMarkColour(wxColour(10, 11, 12));
    m_editor->setControlFillColour(wxColour(13, 14, 15));
    m_editor->setCursorColour(wxColour(16, 17, 18));
    EXPECT_EQ(m_editor->getLockedColour(), wxColour(1, 2, 3));
    EXPECT_EQ(m_editor->getChangedColour(), wxColour(4, 5, 6));
    EXPECT_EQ(m_editor->getGridColour(), wxColour(7, 8, 9));
    EXPECT_EQ(m_editor->getMarkColour(), wxColour(10, 11, 12));
    EXPECT_EQ(m_editor->getControlFillColour(), wxColour(13, 14, 15));
    EXPECT_EQ(m_editor->getCursorColour(), wxColour(16, 17, 18));
    EXPECT_EQ(m_editor->getChangedColour(), wxColour(4, 5, 6));
    m_editor->setColourPair(*wxRED, *wxBLUE);
    wxColour a;
    wxColour b;
    m_editor->getColourPair(&a, &b);
    EXPECT_EQ(a, *wxRED);
    EXPECT_EQ(b, *wxBLUE);

    // A default-constructed wxFont is not valid. It is refused, and the check on getCellFont()
    // below confirms that the usable font stayed in place.
    EXPECT_FALSE(m_editor->setCellFont(wxFont()));
    const wxFont font(17, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    EXPECT_TRUE(m_editor->setHeaderFont(font));
    EXPECT_EQ(m_editor->getHeaderFont().GetPointSize(), 17);
    EXPECT_TRUE(m_editor->getCellFont().IsOk());
    EXPECT_EQ(m_editor->getBoldFont().GetWeight(), wxFONTWEIGHT_BOLD);

    const struct
    {
        int size;
        wxFontWeight weight;
    } weights[] = {{9, wxFONTWEIGHT_BOLD}, {10, wxFONTWEIGHT_NORMAL}, {19, wxFONTWEIGHT_NORMAL}, {20, wxFONTWEIGHT_LIGHT}};
    for (const auto& w : weights)
    {
        wxFont sized(w.size, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
        QUORTableEditor::setFontWeightBySize(sized, 10, 20);
        EXPECT_EQ(sized.GetWeight(), w.weight) << w.size;
    }
}

TEST_F(TableEditorTest, TheWindowIsTheHotKeyTargetAndTakesEveryKey)
{
    QUORTableEditor plain(m_owner, &m_editManager);
    EXPECT_EQ(wxString(plain.GetClassInfo()->GetClassName()), "QUORTableEditor");
    EXPECT_TRUE(plain.IsKindOf(wxCLASSINFO(wxControl)));
    EXPECT_TRUE(plain.HasFlag(wxWANTS_CHARS));
    EXPECT_EQ(plain.GetBorder(), wxBORDER_NONE);
    EXPECT_EQ(m_editor->hotKeyTarget(), "QUORTableEditor");

    // Made by name for dynamic creation: no window.
    std::unique_ptr<wxObject> made(wxCreateDynamicObject("QUORTableEditor"));
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<QUORTableEditor*>(made.get()), nullptr);
    EXPECT_EQ(static_cast<QUORTableEditor*>(made.get())->GetHandle(), nullptr);
}

TEST_F(TableEditorTest, FocusEventsReachTheSinkOnlyWhenOneIsSet)
{
    // Hands a made-up focus event straight to the editor's handler. This runs synchronously and
    // does not depend on the hidden frame getting real focus, which a window system may not grant.
    auto focus = [this](wxEventType type) {
        wxFocusEvent event(type, m_editor->GetId());
        event.SetEventObject(m_editor);
        m_editor->GetEventHandler()->ProcessEvent(event);
    };
    // Without a sink nothing is reported and nothing fails.
    focus(wxEVT_SET_FOCUS);
    focus(wxEVT_KILL_FOCUS);

    RecordingSink sink;
    m_editor->setFocusParentSink(&sink);
    focus(wxEVT_SET_FOCUS);
    focus(wxEVT_KILL_FOCUS);
    EXPECT_EQ(sink.reports, (std::vector<bool>{true, false}));

    // The sink lives on this test's stack while the editor lasts until TearDown, so it has to be
    // detached before the test ends. The unchanged count afterwards shows that reporting has
    // stopped.
    m_editor->setFocusParentSink(nullptr);
    focus(wxEVT_SET_FOCUS);
    EXPECT_EQ(sink.reports.size(), 2u);
}
