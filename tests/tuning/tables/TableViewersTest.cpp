/*
 * Checks the viewers that stand between a configuration image and table controls, using a fake
 * grid, real text fields and a receiver that records page writes. A typical test puts values into
 * the working model and the ECU mirror, lets a viewer update its control, edits the control and
 * stores back, then compares the image or the commands sent. A difference between the two models
 * is what marks a cell as changed. Viewers live on the stack, so those registered directly with
 * the manager are unregistered before they go out of scope.
 */
#include "tuning/editors/StaticViewersController.h"
#include "tuning/tables/STArrayViewerPanel.h"
#include "tuning/tables/STMapperViewer.h"
#include "tuning/tables/STViewerTable.h"
#include "tuning/tables/STViewerTableColHeader.h"
#include "tuning/tables/STViewerTableRowHeader.h"

#include "FakeTableGrid.h"
#include "ecudata/staticdata/ManagerTestSupport.h"
#include "support/EventPump.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

namespace
{
// The array panel with its message box replaced by a record of the messages.
class QuietArrayPanel : public STArrayViewerPanel
{
public:
    using STArrayViewerPanel::STArrayViewerPanel;
    std::vector<wxString> shown;

protected:
    // Takes the place of a message box, which would hold up the test until somebody closed it.
    void showError(const wxString& message) override { shown.push_back(message); }
};

// The real configuration image (both models, the page I/O over a recording receiver) with a
// 2 by 3 table, its axes, an 8-element axis and a 40-column table, on a frame for the controls.
class TableViewersTest : public ManagerFixture
{
protected:
    TableViewersTest()
    {
        // Byte cells: the axes in tenths from 1240, the rpm axis in steps of 50.
        for (Symbol* axis : {&tenths, &columnsAxis, &rowsAxis})
            axis->setScaling(0.1, 12400, 0, 10000, 1);
        // A stored byte b stands for 50 * b here and for 0.1 * (b + 12400) on the tenths axes:
        // 1253 is stored as 12530 - 12400 = 130.
        rpm.setScaling(50, 0, 0, 12750, 0);
        frame = new wxFrame(nullptr, wxID_ANY, "viewers");
    }
    ~TableViewersTest() override { frame->Destroy(); }

    // The same value in the working model and the ECU mirror.
    void both(const Symbol& symbol, int row, int column, double value)
    {
        // Equal sides leave the cell unchanged; a test that wants a pending edit then sets the
        // working side alone.
        working.setCellValue(symbol, row, column, value);
        ecu.setCellValue(symbol, row, column, value);
    }
    double value(const Symbol& symbol, int row, int column)
    {
        return double(manager.getValue(symbol, row, column));
    }

    // The arguments after the name are page, offset, columns and rows, so t23 takes bytes 40 to 45
    // of page 3, and cell (0, 1) is byte 41.
    const Symbol& t23 = symbols.array("t23", 3, 40, 3, 2);
    Symbol& columnsAxis = symbols.array("t23_x", 3, 50, 3, 1);
    Symbol& rowsAxis = symbols.array("t23_y", 3, 56, 2, 1);
    Symbol& rpm = symbols.array("rpm_axis", 3, 60, 8, 1);
    Symbol& tenths = symbols.array("fine_axis", 3, 70, 8, 1);
    const Symbol& huge = symbols.array("huge", 3, 100, 40, 2);
    wxFrame* frame;
};
}

TEST_F(TableViewersTest, TableRowZeroIsTheBottomGridRowBothWays)
{
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            both(t23, r, c, 10 * r + c);
    FakeTableGrid grid(frame, 2, 3);
    STViewerTable viewer(&grid);
    viewer.m_symbol = t23;
    manager.registerViewer(&viewer);
    viewer.update();
    for (int c = 0; c < 3; ++c)
    {
        // The grid counts rows from the top: with two rows, table row r is grid row 1 - r.
        EXPECT_DOUBLE_EQ(grid.getCellValue(1, c), c) << c;
        EXPECT_DOUBLE_EQ(grid.getCellValue(0, c), 10 + c) << c;
        EXPECT_FALSE(grid.isCellModified(0, c));
    }
    grid.setCellValue(0, 2, 55);
    // storeCell takes grid coordinates, so (0, 2) lands in table cell (1, 2) and leaves table cell
    // (0, 2) at 2.
    viewer.storeCell(0, 2);
    EXPECT_DOUBLE_EQ(value(t23, 1, 2), 55);
    EXPECT_DOUBLE_EQ(value(t23, 0, 2), 2);
    grid.setCellValue(1, 0, 66);
    viewer.storeValues();
    EXPECT_DOUBLE_EQ(value(t23, 0, 0), 66);
    EXPECT_DOUBLE_EQ(value(t23, 1, 2), 55);
    // The manager belongs to the fixture and outlives this local viewer, whose pointer it would
    // otherwise keep.
    manager.unregisterViewer(&viewer);
}

TEST_F(TableViewersTest, DifferingCellShowsChangedUntilSendAndReadBack)
{
    both(t23, 0, 1, 3);
    working.setCellValue(t23, 0, 1, 7);
    FakeTableGrid grid(frame, 2, 3);
    STViewerTable viewer(&grid);
    viewer.m_symbol = t23;
    // Declared after the viewer, so it is destroyed first and does not outlive the viewer added to
    // it.
    StaticViewersController controller;
    controller.setDataMgr(&manager);
    controller.addViewer(&viewer);
    viewer.update();
    EXPECT_DOUBLE_EQ(grid.getCellValue(1, 1), 7);
    EXPECT_TRUE(grid.isCellModified(1, 1));
    EXPECT_FALSE(grid.isCellModified(1, 0));

    manager.setOnline(true);
    controller.send();
    // The cell went out, at its place in the page.
    EXPECT_NE(std::find(receiver.taken.begin(), receiver.taken.end(), writeOf(3, 41, 7)), receiver.taken.end());
    // The pump gives a refresh that is delivered as an event time to reach the grid.
    manager.refreshViewers();
    EventPump::forMs(50);
    EXPECT_DOUBLE_EQ(grid.getCellValue(1, 1), 7);
    EXPECT_FALSE(grid.isCellModified(1, 1));
    manager.setOnline(false);
}

TEST_F(TableViewersTest, TableWritesEveryCellAndReadsItsPageOnce)
{
    FakeTableGrid grid(frame, 2, 3);
    STViewerTable viewer(&grid);
    viewer.m_symbol = t23;
    manager.registerViewer(&viewer);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            working.setCellValue(t23, r, c, 1 + r * 3 + c);
    manager.setOnline(true);
    viewer.commitValues();
    // One command per byte cell: 2 rows of 3 cells give 6.
    EXPECT_EQ(receiver.taken.size(), 6u);
    EXPECT_DOUBLE_EQ(double(manager.getEcuValue(t23, 1, 2)), 6);
    // The pages wait in a set, so a second request for the same page adds nothing.
    viewer.requestRead();
    viewer.requestRead();
    EXPECT_EQ(manager.getPagesToRead(), std::set<int>{3});
    // The column comes first, and the row goes to the grid as given, without the flip that cells
    // get.
    viewer.moveCursorToPosition(2, 1);
    EXPECT_EQ(grid.cursorColumn, 2);
    EXPECT_EQ(grid.cursorRow, 1);
    EXPECT_EQ(viewer.getName(), "STViewerTable - t23");
    manager.setOnline(false);
    manager.unregisterViewer(&viewer);
}

TEST_F(TableViewersTest, AxisHeadersFollowTheGridAndStoreOnlyWhatTheUserChanged)
{
    both(rowsAxis, 0, 0, 1245);
    both(rowsAxis, 0, 1, 1250.6);
    working.setCellValue(rowsAxis, 0, 0, 1260);
    both(columnsAxis, 0, 0, 1242);
    both(columnsAxis, 0, 2, 1250.6);
    FakeTableGrid grid(frame, 2, 3);
    STViewerTableRowHeader rows(&grid);
    rows.m_symbol = rowsAxis;
    STViewerTableColHeader columns(&grid);
    columns.m_symbol = columnsAxis;
    manager.registerViewer(&rows);
    manager.registerViewer(&columns);
    rows.update();
    columns.update();
    // Element 0 is the bottom grid row; the edited element shows as changed.
    EXPECT_EQ(grid.getRowValue(1), 1260);
    EXPECT_TRUE(grid.isRowAxisValueModified(1));
    EXPECT_EQ(grid.getRowValue(0), 1251);
    EXPECT_FALSE(grid.isRowAxisValueModified(0));
    EXPECT_EQ(grid.getColumnValue(0), 1242);
    EXPECT_EQ(grid.getColumnValue(2), 1251);

    // The grid shows 1250.6 as 1251. Storing what is shown would turn byte 106 into 110, so an
    // axis value that the user did not touch has to stay out of the store.
    rows.storeValues();
    columns.storeValues();
    EXPECT_NEAR(value(rowsAxis, 0, 1), 1250.6, 1e-9);
    EXPECT_NEAR(value(columnsAxis, 0, 2), 1250.6, 1e-9);
    EXPECT_TRUE(manager.isCellUnchanged(rowsAxis, 0, 1));
    EXPECT_TRUE(manager.isCellUnchanged(columnsAxis, 0, 2));

    grid.setRowValue(0, 1255);
    rows.storeRow(0);
    grid.setColumnValue(1, 1248);
    columns.storeValues();
    EXPECT_NEAR(value(rowsAxis, 0, 1), 1255, 1e-9);
    EXPECT_NEAR(value(columnsAxis, 0, 1), 1248, 1e-9);
    EXPECT_NEAR(value(columnsAxis, 0, 2), 1250.6, 1e-9);
    EXPECT_EQ(rows.getName(), "STViewerTableRowHeader - t23_y");
    EXPECT_EQ(columns.getName(), "STViewerTableColHeader - t23_x");
    manager.unregisterViewer(&rows);
    manager.unregisterViewer(&columns);
}

TEST_F(TableViewersTest, ArrayPanelHasTwoFieldsPerElementOrANoticeForOtherShapes)
{
    QuietArrayPanel axis(frame, rpm, "RPM");
    EXPECT_EQ(axis.getCurrentFields().size(), 8u);
    ASSERT_EQ(axis.getNewFields().size(), 8u);
    EXPECT_FALSE(axis.getCurrentFields()[0]->IsEnabled());
    EXPECT_EQ(axis.getNewFields()[5]->GetId(), 5);
    EXPECT_EQ(axis.getName(), "STArrayViewerPanel - rpm_axis");

    QuietArrayPanel table(frame, t23, "Table");
    EXPECT_TRUE(table.getNewFields().empty());
    bool notice = false;
    for (wxWindow* child : table.GetChildren())
        if (auto* text = dynamic_cast<wxStaticText*>(child))
            notice = notice || text->GetLabel() == "t23 is not an 1-dimension array!!!";
    EXPECT_TRUE(notice);
    table.setDataMgr(&manager);
    // With no fields, update and store have nothing to work on, and validation passes because
    // there is nothing to refuse.
    table.update();
    table.storeValues();
    EXPECT_TRUE(table.validateNewValues());
    EXPECT_TRUE(manager.getChangedCells().empty());
}

TEST_F(TableViewersTest, ArrayPanelValidatesTheNewAxisAgainstTheCurrentOne)
{
    const std::vector<double> current = {500, 1000, 1500, 2000, 2500, 3000, 3500, 4000};
    struct Case
    {
        const char* name;
        // Index of the field to edit; -1 leaves the panel as loaded.
        int element;
        wxString typed;
        bool valid;
        wxString message;
    };
    const Case cases[] = {
        {"as they are", -1, "", true, ""},
        {"equal neighbours", 1, "1500", true, ""},
        {"first below the first", 0, "400", false, "Value( 400 ) is lesser than minimum( 500 )!!!"},
        {"last above the last", 7, "4100", false, "Value( 4100 ) is greater than maximum( 4000 )!!!"},
        {"descending", 3, "2700", false, "Value( 2700 ) is greater than next( 2500 )!!!"},
        {"not a number", 4, "12a", false, "Value( 12a ) is not a number!!!"},
        {"empty", 6, "", false, "Value(  ) is not a number!!!"},
    };
    for (size_t i = 0; i < current.size(); ++i)
        both(rpm, 0, int(i), current[i]);
    for (const Case& c : cases)
    {
        QuietArrayPanel axis(frame, rpm, "RPM");
        axis.setDataMgr(&manager);
        axis.update();
        if (c.element >= 0)
            axis.getNewFields()[size_t(c.element)]->ChangeValue(c.typed);
        // The checks allow equal neighbours but no descent. In the descending case 2700 in element
        // 3 exceeds the 2500 after it, so element 3 is the one reported and put back to 2000. The
        // ends are held to the current range, 500 to 4000.
        EXPECT_EQ(axis.validateNewValues(), c.valid) << c.name;
        if (c.valid)
        {
            EXPECT_TRUE(axis.shown.empty()) << c.name;
            continue;
        }
        EXPECT_EQ(axis.shown, std::vector<wxString>{c.message}) << c.name;
        // The offending field is back at its current value.
        EXPECT_EQ(axis.getNewFields()[size_t(c.element)]->GetValue(),
                  axis.getCurrentFields()[size_t(c.element)]->GetValue())
            << c.name;
    }
    // Wider than a matrix: the values are refused rather than cut.
    Symbol wide40 = rpm;
    wide40.setArrayShape(true, 1, 40, 1);
    QuietArrayPanel long40(frame, wide40, "wide");
    QuorMatrix<double> untouched(1, 3, 7);
    // The matrix passed in must keep its 1 by 3 shape, so a refusal leaves the caller's data as it
    // was.
    EXPECT_FALSE(long40.getNewValues(untouched));
    EXPECT_FALSE(long40.getCurrentValues(untouched));
    EXPECT_EQ(untouched.getColumns(), 3u);
    Symbol none = rpm;
    none.setArrayShape(true, 1, 0, 1);
    QuietArrayPanel empty(frame, none, "none");
    EXPECT_TRUE(empty.validateNewValues());
}

TEST_F(TableViewersTest, ArrayPanelStoresOnlyEditedNumbersAndWritesEveryElement)
{
    for (int i = 0; i < 8; ++i)
        both(tenths, 0, i, 1241 + i);
    both(tenths, 0, 2, 1250.6);
    QuietArrayPanel axis(frame, tenths, "Load");
    axis.setDataMgr(&manager);
    axis.update();
    EXPECT_EQ(axis.getCurrentFields()[2]->GetValue(), "1251");
    EXPECT_EQ(axis.getNewFields()[2]->GetValue(), "1251");
    axis.getNewFields()[3]->ChangeValue("1253");
    axis.getNewFields()[4]->ChangeValue("x");
    // Field 3 holds a number that differs from its current value, so it is stored. The x in field
    // 4 is skipped, and field 2 still shows the rounded text, so its 1250.6 stays.
    axis.storeValues();
    EXPECT_NEAR(value(tenths, 0, 2), 1250.6, 1e-9);
    EXPECT_NEAR(value(tenths, 0, 3), 1253, 1e-9);
    EXPECT_NEAR(value(tenths, 0, 4), 1245, 1e-9);

    QuorMatrix<double> before;
    QuorMatrix<double> after;
    ASSERT_TRUE(axis.getCurrentValues(before));
    ASSERT_TRUE(axis.getNewValues(after));
    EXPECT_EQ(before.getColumns(), 8u);
    EXPECT_EQ(before.getRows(), 1u);
    // The current fields have not been updated since the store, so they still give the old 1244
    // beside the new 1253. A remap needs both, the old axis and the new one.
    EXPECT_DOUBLE_EQ(before.getValue(0, 3), 1244);
    EXPECT_DOUBLE_EQ(after.getValue(0, 3), 1253);

    manager.setOnline(true);
    axis.commitValues();
    // Only the edited element differs from the ECU.
    EXPECT_EQ(receiver.taken, std::vector<SentCommand>{writeOf(3, 73, 130)});
    manager.setOnline(false);
}

TEST_F(TableViewersTest, MapperResamplesItsTableOntoNewAxesAndStoresIt)
{
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            both(t23, r, c, 10 * r + 5 * c);
    STMapperViewer mapper(t23);
    mapper.setDataMgr(&manager);
    mapper.update();
    EXPECT_DOUBLE_EQ(mapper.getValues().getValue(1, 2), 20);
    QuorMatrix<double> oldX(1, 3, 0), newX(1, 3, 0), oldY(1, 2, 0), newY(1, 2, 0);
    for (unsigned c = 0; c < 3; ++c)
    {
        oldX.setValue(0, c, 10.0 * c);
        newX.setValue(0, c, 5.0 * c);
    }
    oldY.setValue(0, 0, 0);
    oldY.setValue(0, 1, 10);
    newY.setValue(0, 0, 0);
    newY.setValue(0, 1, 5);
    // The new cell (1, 2) lies at x 10, y 5 of the old axes. There the old column 1 holds 5 and
    // 15, whose mean is 10. The new cell (0, 2) lies at x 10, y 0, which is the old 5.
    mapper.remap(oldX, oldY, newX, newY);
    mapper.storeValues();
    // Half way along both axes: half the values.
    EXPECT_DOUBLE_EQ(value(t23, 1, 2), 10);
    EXPECT_DOUBLE_EQ(value(t23, 0, 2), 5);
    EXPECT_EQ(mapper.getName(), "STMapperViewer - t23");
}

TEST_F(TableViewersTest, MapperRefusesSymbolsLargerThanATableHoldsAndLeavesScalarsAlone)
{
    for (int c = 0; c < 40; ++c)
        both(huge, 1, c, 1 + c);
    STMapperViewer big(huge);
    big.setDataMgr(&manager);
    // A refused mapper ignores update and store, so the image is not overwritten with a table cut
    // off at the matrix size.
    EXPECT_TRUE(big.isRefused());
    big.update();
    big.storeValues();
    EXPECT_TRUE(manager.getChangedCells().empty());
    EXPECT_DOUBLE_EQ(value(huge, 1, 39), 40);

    both(wide, 0, 0, 300);
    STMapperViewer scalar(wide);
    scalar.setDataMgr(&manager);
    scalar.update();
    // A scalar is spread over the matrix as far as its last cell, (31, 31).
    EXPECT_DOUBLE_EQ(scalar.getValues().getValue(31, 31), 300);
    // Both bins are 1, so the interval between them has no width; a scalar has to come through
    // without being interpolated over it.
    const QuorMatrix<double> axis(1, 2, 1);
    scalar.remap(axis, axis, axis, axis);
    scalar.storeValues();
    EXPECT_DOUBLE_EQ(value(wide, 0, 0), 300);
    EXPECT_TRUE(manager.getChangedCells().empty());
}
