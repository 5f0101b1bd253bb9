/*
 * Drives a table editor, shown as a grid or as a 3D view, by queued notifications and live values,
 * and checks the control, the working image, the sent commands and the registrations that result.
 * Notifications and live points are handled when the event loop runs, so the tests post, pump with
 * EventPump and then look. The display turns the rows round: control row r is table row kRows - 1
 * - r, here 11 - r. The fixture's cells hold ten times the table row plus the column. Since the
 * managers are shared within a test, loops delete their editor and revert their symbols before the
 * next pass.
 */
#include "tuning/tables/TableEditor.h"

#include "foundation/common/LiveValue.h"
#include "tuning/editors/StaticControlPanel.h"
#include "foundation/events/TableEditorEvent.h"
#include "shell/gui/UserDialogFrameIF.h"
#include "shell/gui/UserDialogManager.h"
#include "shell/gui/UserDialogStepIF.h"
#include "tuning/tables/QUORTableEditor.h"
#include "tuning/tables/STViewerTable.h"
#include "tuning/tables/STViewerTableColHeader.h"
#include "tuning/tables/STViewerTableRowHeader.h"
#include "tuning/tables/TableEditor3D.h"
#include "tuning/userdialogs/UserDialogFrame.h"
#include "tuning/userdialogs/UserDialogFrameFactory.h"

#include "support/NoDialogSteps.h"
#include "tuning/tables/TableEditorProbes.h"

#include <gtest/gtest.h>

#include <wx/menu.h>
#include <wx/minifram.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/weakref.h>

#include <algorithm>
#include <thread>

using namespace TableEditorDescription;

namespace
{
using TableEditorTest = TableEditorFixture;

// Queues a notification instead of handling it at once, so nothing has happened yet when this
// returns and the caller must pump the event loop. AddPendingEvent stores a clone, which is why
// the local event may go out of scope here. A row or column of -1 stands for an index the
// notification does not use.
void post(TableEditor* editor, int id, int row = -1, int column = -1, double value = 0.0)
{
    TableEditorEvent event(id, row, column, value);
    editor->GetEventHandler()->AddPendingEvent(event);
}

// Looks through the direct children of the frame and returns the first control panel, or null when
// there is none; a panel nested deeper is not found. Callers assert on the result before they use
// it.
StaticControlPanel* panelOf(wxWindow* frame)
{
    for (wxWindow* child : frame->GetChildren())
        if (auto* panel = dynamic_cast<StaticControlPanel*>(child))
            return panel;
    return nullptr;
}

// Works like panelOf for the editor: direct children, first match, null when nothing fits.
TableEditor* editorOf(wxWindow* frame)
{
    for (wxWindow* child : frame->GetChildren())
        if (auto* editor = dynamic_cast<TableEditor*>(child))
            return editor;
    return nullptr;
}
} // namespace

TEST_F(TableEditorTest, TableAndTwinAreBoundSizedConfiguredAndFilledFromTheWorkingImage)
{
    struct Case
    {
        const char* table;
        bool threeD;
    };
    // Both names describe the same symbols, so the expectations on size, values, limits and
    // viewers are shared and the two passes differ in the kind of control alone.
    for (const Case& c : {Case{"fuelTbl", false}, Case{"fuelMap", true}})
    {
        SCOPED_TRACE(c.table);
        auto* editor = makeEditor<TableEditor>(c.table);
        TableEditorControlBase* control = editor->getTableControl();
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(dynamic_cast<TableEditor3D*>(control) != nullptr, c.threeD);
        EXPECT_EQ(dynamic_cast<QUORTableEditor*>(control) != nullptr, !c.threeD);
        EXPECT_EQ(editor->is3D(), c.threeD);
        EXPECT_EQ(editor->getControl(), control);
        EXPECT_EQ(control->GetParent(), editor);
        EXPECT_EQ(control->getRowCount(), kRows);
        // The row check has to use unequal values to show that the order is turned. Control row 0
        // is table row 11, so column 3 holds 11 * 10 + 3 = 113, while the last control row is
        // table row 0 and holds 3.
        EXPECT_EQ(control->getColumnCount(), kColumns);
        // The control's first row is the table's last.
        EXPECT_DOUBLE_EQ(control->getCellValue(0, 3), 113);
        EXPECT_DOUBLE_EQ(control->getCellValue(kRows - 1, 3), 3);
        EXPECT_EQ(control->getColumnValue(2), 1500);
        // The row axis is turned together with the cells: its last value, 130, stands at control
        // row 0 and its first, 20, at the bottom. The column axis is not turned, so index 2 is the
        // third value, 1500.
        EXPECT_EQ(control->getRowValue(0), 130);
        EXPECT_EQ(control->getRowValue(kRows - 1), 20);
        // The limits of the three symbols.
        EXPECT_DOUBLE_EQ(control->getMinValue(), 0);
        EXPECT_DOUBLE_EQ(control->getMaxValue(), 200);
        EXPECT_DOUBLE_EQ(control->getRowAxisMin(), 10);
        EXPECT_DOUBLE_EQ(control->getRowAxisMax(), 250);
        EXPECT_DOUBLE_EQ(control->getColAxisMin(), 500);
        EXPECT_DOUBLE_EQ(control->getColAxisMax(), 9000);
        // Row axis, column axis and cells in the controller; the cells first at the manager,
        // also as an observer.
        const std::vector<STDataViewerBase*> own{editor->getRowHeader(), editor->getColHeader(),
                                                 editor->getTableViewer()};
        // Comparing whole vectors checks the order as well as the members. The controller and the
        // manager keep different orders, so a change in how the viewers are registered shows up
        // here even if the same three are present.
        EXPECT_EQ(editor->getViewers(), own);
        EXPECT_EQ(manager.getViewers(),
                  (std::vector<STDataViewerBase*>{editor->getTableViewer(), editor->getColHeader(),
                                                  editor->getRowHeader()}));
        EXPECT_EQ(manager.getObservers(), std::vector<STDataViewerBase*>{editor->getTableViewer()});
        EXPECT_EQ(editor->getTableViewer()->m_symbol.m_name, "fuel");
        EXPECT_EQ(editor->getColHeader()->m_symbol.m_name, "rpmBins");
        EXPECT_EQ(editor->getRowHeader()->m_symbol.m_name, "mapBins");
        EXPECT_EQ(editor->GetLabel(), "Fuel table");
        EXPECT_EQ(editor->getColumnLiveName(), "rpm");
        EXPECT_EQ(editor->getRowLiveName(), "map");
        EXPECT_EQ(editor->getLiveValueName(), "veCurr");
        if (auto* grid = dynamic_cast<QUORTableEditor*>(control))
        {
            // The start values differ from the expected 3 and 0, so the checks below fail if
            // getDigits leaves either one unwritten.
            int width = 0;
            int precision = -1;
            grid->getDigits(&width, &precision);
            EXPECT_EQ(width, 3);
            EXPECT_EQ(precision, 0);
            EXPECT_FLOAT_EQ(grid->getSmallStep(), 1);
            EXPECT_FLOAT_EQ(grid->getLargeStep(), 5);
        }
        else
        {
            // The 3D view keeps its keys: the panel must not take them for navigation.
            EXPECT_EQ(control->GetWindowStyleFlag() & (wxWANTS_CHARS | wxBORDER_MASK),
                      long(wxWANTS_CHARS | wxBORDER_NONE));
        }
        // The editor's viewers must be gone before the next pass, which expects exactly three
        // viewers at the manager.
        delete editor;
    }
    EXPECT_TRUE(modals.shown.empty());
}

TEST_F(TableEditorTest, UnknownNameOrMissingSymbolLeavesTheEditorEmptyWithoutAMessage)
{
    // Remembers the size because a lookup that inserts on an unknown key, as operator[] of a map
    // does, would quietly add a table to the shared description. It is compared after each name
    // and again at the end.
    const size_t tables = data.m_tableDescs.size();
    for (const char* name : {"brokenTbl", "brokenMap", "noSuchTable"})
    {
        SCOPED_TRACE(name);
        auto* editor = makeEditor<TableEditor>(name);
        EXPECT_EQ(editor->getTableControl(), nullptr);
        EXPECT_EQ(editor->getControl(), nullptr);
        EXPECT_TRUE(editor->getViewers().empty());
        EXPECT_TRUE(manager.getViewers().empty());
        EXPECT_TRUE(editor->GetLabel().empty());
        EXPECT_EQ(editor->getTableName(), name);
        live.purgeViewers();
        EXPECT_EQ(live.getViewerCount(), 0);
        EXPECT_EQ(live.getUseCount("rpm"), 0);
        // The kind of a table the description lacks is answered and adds nothing.
        EXPECT_EQ(editor->is3D(), wxString(name) == "brokenMap");
        EXPECT_EQ(data.m_tableDescs.size(), tables);
        // From here on the empty editor gets what a filled one would get: a cell store, an undo,
        // live values, focus and a size. There is no control behind it, so the test passes if none
        // of these calls relies on one.
        post(editor, 0, 0, 0, 1.0);
        post(editor, 10);
        DoubleHash values;
        values["rpm"] = 1000;
        editor->refresh(&values);
        editor->focusControl();
        editor->setControlSize(wxSize(100, 100));
        // Gives the two queued notifications time to be handled while the editor still exists.
        // Without it the delete would drop them and their handlers would not be tested on an empty
        // editor.
        EventPump::forMs(20);
        delete editor;
    }
    EXPECT_EQ(data.m_tableDescs.size(), tables);
    EXPECT_TRUE(modals.shown.empty());
    EXPECT_TRUE(receiver.taken.empty());
}

TEST_F(TableEditorTest, TitlesFindTablesOfTheirKindWithoutGrowingTheDescription)
{
    auto* editor = makeEditor<TableEditor>("fuelTbl");
    const size_t tables = data.m_tableDescs.size();
    const struct
    {
        const char* title;
        // Both twins carry the label "Fuel table", so the ending " 3D" decides which one is meant.
        // The blank belongs to it: "Fuel table3D" matches nothing. A title without a match gives
        // an empty name.
        const char* table;
    } cases[] = {{"Fuel table", "fuelTbl"},   {"Fuel table 3D", "fuelMap"}, {"No live value 3D", "plainMap"},
                 {"Fuel table3D", ""},        {"Nothing", ""},              {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(editor->findTableByTitle(c.title), c.table) << c.title;
    EXPECT_EQ(data.m_tableDescs.size(), tables);
    delete editor;
}

TEST_F(TableEditorTest, LiveNamesAndTheOperatingPointReachEachControlInItsOrder)
{
    struct Case
    {
        const char* table;
        bool threeD;
        bool liveValue;
    };
    // The four cases cross the kind of control with the presence of a live value symbol, because
    // the order of the coordinates depends on the first and the posted content on the second.
    for (const Case& c : {Case{"fuelTbl", false, true}, Case{"fuelMap", true, true}, Case{"plainTbl", false, false},
                          Case{"plainMap", true, false}})
    {
        SCOPED_TRACE(c.table);
        auto* editor = makeEditor(c.table);
        LiveCalls* calls = editor->liveCalls();
        ASSERT_NE(calls, nullptr);
        // The manager asks the editor for its names at its next update.
        live.purgeViewers();
        EXPECT_TRUE(editor->areSymbolsRegistered());
        EXPECT_EQ(live.getUseCount("rpm"), 1);
        EXPECT_EQ(live.getUseCount("map"), 1);
        EXPECT_EQ(live.getUseCount("veCurr"), c.liveValue ? 1 : 0);

        // The map holds veCurr in every case, also for the tables that name no live value. The
        // checks on loadValue below therefore show that the editor picks its own symbols and does
        // not pass on whatever arrives.
        DoubleHash values;
        values["rpm"] = 3000;
        values["map"] = 90;
        values["veCurr"] = 77;
        // Taken before the push, so that the later comparison shows a repaint caused by this
        // operating point and not by the building of the window.
        const int refreshes = editor->refreshes;
        editor->refresh(&values);
        // Nothing reaches the control before the event loop runs.
        EXPECT_TRUE(calls->markPoints.empty());
        ASSERT_EQ(editor->posted.size(), 1u);
        EXPECT_EQ(editor->posted[0].count("loadValue"), c.liveValue ? 1u : 0u);
        EXPECT_DOUBLE_EQ(editor->posted[0]["loadVValue"].GetDouble(), 90);
        EXPECT_DOUBLE_EQ(editor->posted[0]["loadHValue"].GetDouble(), 3000);
        ASSERT_TRUE(EventPump::until([&] { return calls->markPoints.size() == 1; }, 3000));
        // The grid takes (row value, column value), the 3D view (column value, row value).
        EXPECT_EQ(calls->markPoints[0], std::make_pair(90.0, 3000.0));
        EXPECT_EQ(calls->markXY[0], std::make_pair(3000.0, 90.0));
        EXPECT_EQ(calls->loadValues[0], c.liveValue ? 77.0 : 0.0);
        EXPECT_EQ(calls->follows, 1);
        EXPECT_GT(editor->refreshes, refreshes);

        // A map without the row symbol keeps the row position.
        DoubleHash columnOnly;
        columnOnly["rpm"] = 4000;
        editor->refresh(&columnOnly);
        ASSERT_TRUE(EventPump::until([&] { return calls->markPoints.size() == 2; }, 3000));
        EXPECT_EQ(calls->markPoints[1], std::make_pair(90.0, 4000.0));
        EXPECT_EQ(calls->markXY[1], std::make_pair(4000.0, 90.0));
        // The live value is kept like the row position: the second push brings neither, yet 77 is
        // still there for the tables that have one, and 0 for the others.
        EXPECT_EQ(calls->loadValues[1], c.liveValue ? 77.0 : 0.0);

        // No purge follows this delete, so the counts can fall to 0 only if the going editor gives
        // its live names back itself.
        delete editor;
        EXPECT_EQ(live.getUseCount("rpm"), 0);
        EXPECT_EQ(live.getUseCount("map"), 0);
        EXPECT_EQ(live.getUseCount("veCurr"), 0);
    }
}

// The link went: the manager withdraws its values and neither control shows an operating point,
// also where a point posted before was still waiting, nor after a push of the withdrawn map; the
// next live values show it again, an engine at rest (0 and 0) too.
TEST_F(TableEditorTest, WithdrawnLiveValuesTakeTheOperatingPointAwayUntilValuesCome)
{
    for (const char* table : {"fuelTbl", "fuelMap"})
    {
        SCOPED_TRACE(table);
        auto* editor = makeEditor(table);
        LiveCalls* calls = editor->liveCalls();
        ASSERT_NE(calls, nullptr);
        live.purgeViewers();
        // Asks whichever control the table has for its mark, so the steps below can be the same
        // for the grid and the 3D view. With no control at all the answer is false.
        const auto shown = [editor] {
            if (auto* grid = dynamic_cast<QUORTableEditor*>(editor->getTableControl()))
                return grid->hasMarkPoint();
            auto* view = dynamic_cast<TableEditor3D*>(editor->getTableControl());
            return view != nullptr && view->isMarkShown();
        };
        DoubleHash values;
        values["rpm"] = 3000;
        values["map"] = 90;
        values["veCurr"] = 77;
        editor->refresh(&values);
        ASSERT_TRUE(EventPump::until([&] { return calls->follows == 1; }, 3000));
        EXPECT_TRUE(shown());

        // The order matters: the event loop does not run between the refresh and the withdrawal,
        // so the point for 3500 is still queued when the values go. The wait then asks for both,
        // the second point handled and the mark gone, since either one alone could hold too early.
        values["rpm"] = 3500;
        editor->refresh(&values);
        live.withdrawValues();
        ASSERT_TRUE(EventPump::until([&] { return calls->follows == 2 && !shown(); }, 3000))
            << "the point waiting as the link went";
        DoubleHash withdrawn;
        withdrawn["rpm"] = LiveValue::kNone;
        withdrawn["map"] = LiveValue::kNone;
        editor->refresh(&withdrawn);
        // There is no event to wait for when nothing should happen, so the loop runs for a fixed
        // time before the mark and the count are checked.
        EventPump::forMs(50);
        EXPECT_FALSE(shown()) << "a push of no value";
        EXPECT_EQ(calls->follows, 2) << "no cursor follows a point that is not there";

        // Zero is a real reading and must not be taken for LiveValue::kNone. The third follow and
        // the visible mark show that the two are told apart.
        DoubleHash rest;
        rest["rpm"] = 0;
        rest["map"] = 0;
        rest["veCurr"] = 0;
        editor->refresh(&rest);
        EXPECT_TRUE(EventPump::until([&] { return calls->follows == 3; }, 3000));
        EXPECT_TRUE(shown()) << "an engine at rest";
        delete editor;
    }
}

TEST_F(TableEditorTest, LiveValuesFromAWorkerThreadReachTheControlOnlyOnTheGuiThread)
{
    auto* editor = makeEditor("fuelTbl");
    LiveCalls* calls = editor->liveCalls();
    ASSERT_NE(calls, nullptr);
    live.purgeViewers();
    constexpr int kPushes = 50;
    // The worker calls refresh itself, as a feeding thread would. The row symbol is in the first
    // push alone, so the row value 60 must last through the 49 pushes that follow it.
    std::thread feeder([editor] {
        for (int i = 0; i < kPushes; ++i)
        {
            DoubleHash values;
            values["rpm"] = 1000 + i;
            if (i == 0)
                values["map"] = 60;
            values["veCurr"] = i;
            editor->refresh(&values);
        }
    });
    // Joining before the first pump makes the next two checks certain: the 50 posts are complete
    // and can be read without a race, and no point can have reached the control because the event
    // loop has not run yet.
    feeder.join();
    EXPECT_TRUE(calls->markPoints.empty());
    EXPECT_EQ(editor->posted.size(), size_t(kPushes));
    ASSERT_TRUE(EventPump::until([&] { return calls->markPoints.size() == size_t(kPushes); }, 5000));
    const std::thread::id gui = std::this_thread::get_id();
    EXPECT_TRUE(
        std::all_of(calls->threads.begin(), calls->threads.end(), [gui](std::thread::id id) { return id == gui; }));
    // The posts arrive in the order they were made, so the last point belongs to i = 49: row 60,
    // column 1000 + 50 - 1 = 1049 and live value 49.
    EXPECT_EQ(calls->markPoints.back(), std::make_pair(60.0, 1000.0 + kPushes - 1));
    EXPECT_EQ(calls->loadValues.back(), kPushes - 1.0);
    delete editor;
}

TEST_F(TableEditorTest, CellAndAxisNotificationsStoreAndSendOneValueAtItsTableIndex)
{
    manager.setOnline(true);
    struct Case
    {
        const char* what;
        int id;
        int row;
        int column;
        double typed;
        int page;
        int offset;
        int byte;
    };
    // Offsets count in table order and bytes are raw values. Display row 0, column 2 gives 11 *
    // kColumns + 2; display row 0 of the row axis is entry 11 after kRowAxisOffset. The column
    // axis is scaled by 100, so a typed 2500 is sent as 25. The -1 marks the index that an axis
    // does not have.
    const Case cases[] = {
        // Display row 0 is table row 11.
        {"cell", 0, 0, 2, 99, kCellPage, 11 * kColumns + 2, 99},
        {"cell low", 0, kRows - 1, 0, 7, kCellPage, 0, 7},
        {"row axis", 1, 0, -1, 240, kAxisPage, kRowAxisOffset + 11, 240},
        {"column axis", 4, -1, 3, 2500, kAxisPage, 3, 25},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        receiver.taken.clear();
        auto* editor = makeEditor<TableEditor>("fuelTbl");
        // Counts the updates of the manager's viewers and so tells the test when the queued
        // notification has been carried out. It lives on the stack and has to be unregistered
        // before the pass ends, or the manager would keep a pointer to a dead object.
        CountingViewer watcher;
        manager.registerViewer(&watcher);
        TableEditorControlBase* control = editor->getTableControl();
        // Setting a value on the control does not reach the working image by itself; the
        // notification posted afterwards does that. Both are given the same value here, so control
        // and event agree.
        if (c.id == 0)
            control->setCellValue(c.row, c.column, c.typed);
        else if (c.id == 1)
            control->setRowValue(c.row, c.typed);
        else
            control->setColumnValue(c.column, c.typed);
        post(editor, c.id, c.row, c.column, c.typed);
        ASSERT_TRUE(EventPump::until([&] { return watcher.updates > 0; }, 3000));
        // The whole list is compared, so a second write, a read or a write of a neighbouring cell
        // fails as well as a wrong byte.
        EXPECT_EQ(receiver.taken, (std::vector<SentCommand>{writeOf(c.page, c.offset, c.byte)}));
        if (c.id == 0)
            EXPECT_DOUBLE_EQ(value(cells(), kRows - 1 - c.row, c.column), c.typed);
        else if (c.id == 1)
            EXPECT_DOUBLE_EQ(value(rowAxis(), 0, kRows - 1 - c.row), c.typed);
        else
            EXPECT_DOUBLE_EQ(value(columnAxis(), 0, c.column), c.typed);
        manager.unregisterViewer(&watcher);
        delete editor;
    }
}

TEST_F(TableEditorTest, StoreAllNotificationsStoreWithoutSending)
{
    manager.setOnline(true);
    // Each id stores the edited cells; the other two columns tell how many axis values go with
    // them. Ids 2 and 5 store the one axis value the event names, 3 and 6 store the second edited
    // one too, and 8 stores no axis value.
    const struct
    {
        int id;
        int rowAxisEdits;
        int columnAxisEdits;
    } cases[] = {{2, 1, 0}, {3, 2, 0}, {5, 0, 1}, {6, 0, 2}, {8, 0, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id);
        receiver.taken.clear();
        auto* editor = makeEditor<TableEditor>("fuelTbl");
        CountingViewer watcher;
        manager.registerViewer(&watcher);
        TableEditorControlBase* control = editor->getTableControl();
        control->setCellValue(0, 0, 55);
        control->setCellValue(5, 5, 66);
        // The event names the first edited axis value; "all" cases store the second as well.
        if (c.rowAxisEdits > 0)
            control->setRowValue(1, 200);
        if (c.rowAxisEdits > 1)
            control->setRowValue(2, 190);
        if (c.columnAxisEdits > 0)
            control->setColumnValue(1, 1200);
        if (c.columnAxisEdits > 1)
            control->setColumnValue(2, 1800);
        post(editor, c.id, c.rowAxisEdits > 0 ? 1 : -1, c.columnAxisEdits > 0 ? 1 : -1, 0);
        ASSERT_TRUE(EventPump::until([&] { return watcher.updates > 0; }, 3000));
        // Display indexes turned into table indexes: cell (0, 0) is stored at (11, 0) and cell (5,
        // 5) at (6, 5). Display rows 1 and 2 of the row axis are entries 10 and 9, which hold 120
        // and 110 when they are not edited.
        EXPECT_DOUBLE_EQ(value(cells(), 11, 0), 55);
        EXPECT_DOUBLE_EQ(value(cells(), 6, 5), 66);
        EXPECT_DOUBLE_EQ(value(rowAxis(), 0, 10), c.rowAxisEdits > 0 ? 200 : 120);
        EXPECT_DOUBLE_EQ(value(rowAxis(), 0, 9), c.rowAxisEdits > 1 ? 190 : 110);
        EXPECT_DOUBLE_EQ(value(columnAxis(), 0, 1), c.columnAxisEdits > 0 ? 1200 : 1000);
        EXPECT_DOUBLE_EQ(value(columnAxis(), 0, 2), c.columnAxisEdits > 1 ? 1800 : 1500);
        // The manager is online, so the empty list shows that these ids hold the values back. The
        // cells symbol is then listed as changed until the values are sent or reverted.
        EXPECT_TRUE(receiver.taken.empty());
        EXPECT_EQ(manager.getChangedCells().count("fuel"), 1u);
        manager.unregisterViewer(&watcher);
        delete editor;
        // Puts the three symbols back, since the next case expects the original 120, 110, 1000 and
        // 1500 wherever it edits no axis value.
        for (const Symbol* symbol : {&cells(), &rowAxis(), &columnAxis()})
            manager.revertSymbol(*symbol);
    }
}

TEST_F(TableEditorTest, UndoAllPutsCellsAndBothAxesBackToTheEcuMirror)
{
    auto* editor = makeEditor<TableEditor>("fuelTbl");
    // These edits go straight to the working image with table indexes, one in each symbol, so the
    // list of changed cells has three entries. The undo must clear them all, not just the cells.
    manager.setValue(cells(), 4, 4, 150);
    manager.setValue(rowAxis(), 0, 3, 200);
    manager.setValue(columnAxis(), 0, 5, 7000);
    ASSERT_EQ(manager.getChangedCells().size(), 3u);
    CountingViewer watcher;
    manager.registerViewer(&watcher);
    post(editor, 10);
    ASSERT_TRUE(EventPump::until([&] { return watcher.updates > 0; }, 3000));
    EXPECT_DOUBLE_EQ(value(cells(), 4, 4), 44);
    EXPECT_DOUBLE_EQ(value(rowAxis(), 0, 3), 50);
    EXPECT_DOUBLE_EQ(value(columnAxis(), 0, 5), 3000);
    EXPECT_TRUE(manager.getChangedCells().empty());
    // The refresh shows the mirror's values again.
    EXPECT_DOUBLE_EQ(editor->getTableControl()->getCellValue(kRows - 1 - 4, 4), 44);
    manager.unregisterViewer(&watcher);
    delete editor;
}

TEST_F(TableEditorTest, ChangedCellNotificationsStoreTheGridsCells)
{
    // Both ids are expected to do the same, so each runs through the whole sequence for the grid
    // and for the 3D view.
    for (int id : {12, 13})
    {
        SCOPED_TRACE(id);
        auto* grid = makeEditor<TableEditor>("fuelTbl");
        TableEditorControlBase* control = grid->getTableControl();
        // Also a value the grid counts as unchanged: a block put back by an undo must leave
        // the working values as the grid shows them.
        control->setCellValue(0, 0, 55);
        control->markCellUnchanged(0, 0);
        // Makes sure that the grid reports no modified cell before the notification goes out. If
        // 55 is stored nevertheless, the store does not depend on that mark.
        ASSERT_FALSE(control->hasModifiedCells());
        post(grid, id);
        ASSERT_TRUE(EventPump::until([&] { return value(cells(), 11, 0) == 55; }, 3000));
        control->setCellValue(0, 1, 56);
        post(grid, id);
        ASSERT_TRUE(EventPump::until([&] { return value(cells(), 11, 1) == 56; }, 3000));
        EXPECT_DOUBLE_EQ(value(cells(), 11, 0), 55);
        delete grid;
        // Without this the second id would find 56 already stored at (11, 1), and its wait would
        // succeed before the notification had been handled.
        manager.revertSymbol(cells());

        // The 3D view always reports changed cells.
        auto* view = makeEditor<TableEditor>("fuelMap");
        view->getTableControl()->setCellValue(0, 0, 57);
        post(view, id);
        ASSERT_TRUE(EventPump::until([&] { return value(cells(), 11, 0) == 57; }, 3000));
        delete view;
        manager.revertSymbol(cells());
    }
}

TEST_F(TableEditorTest, SendBurnAndRefreshNotificationsRunTheControllersCommands)
{
    manager.setOnline(true);
    auto* editor = makeEditor<TableEditor>("fuelTbl");
    editor->getTableControl()->setCellValue(0, 0, 77);
    post(editor, 14);
    ASSERT_TRUE(EventPump::until([&] { return !receiver.taken.empty(); }, 3000));
    // The wait above ends with the first command. The extra time lets the remaining ones arrive,
    // so the comparison sees the complete list and also anything sent too much.
    EventPump::forMs(30);
    // The edited cell is written first, at 11 * kColumns + 0, and both pages are read back
    // afterwards, the axis page before the cell page. A read ahead of the write would bring back
    // the old value.
    const std::vector<SentCommand> sent{writeOf(kCellPage, 11 * kColumns, 77), {"read", kAxisPage, -1, -1},
                                        {"read", kCellPage, -1, -1}};
    EXPECT_EQ(receiver.taken, sent);

    receiver.taken.clear();
    post(editor, 15);
    ASSERT_TRUE(EventPump::until([&] { return !receiver.taken.empty(); }, 3000));
    EventPump::forMs(30);
    // Counts the burn commands alone: exactly one is required, and other commands next to it are
    // not judged here.
    EXPECT_EQ(std::count(receiver.taken.begin(), receiver.taken.end(), SentCommand{"burn", -1, -1, -1}), 1);

    receiver.taken.clear();
    post(editor, 16);
    ASSERT_TRUE(EventPump::until([&] { return receiver.taken.size() == 2; }, 3000));
    EXPECT_EQ(receiver.taken, (std::vector<SentCommand>{{"read", kAxisPage, -1, -1}, {"read", kCellPage, -1, -1}}));
    delete editor;
}

TEST_F(TableEditorTest, OtherNotificationsChangeNothing)
{
    manager.setOnline(true);
    auto* editor = makeEditor<TableEditor>("fuelTbl");
    CountingViewer watcher;
    manager.registerViewer(&watcher);
    editor->getTableControl()->setCellValue(0, 0, 77);
    // The control shows 77 while the working image still has 110, so an id that wrongly stored the
    // cells would be seen in the value, in the watcher's count or in a sent command.
    for (int id : {9, 11, 19, 20, -1})
        post(editor, id, 0, 0, 77);
    EventPump::forMs(60);
    EXPECT_DOUBLE_EQ(value(cells(), 11, 0), 110);
    EXPECT_TRUE(receiver.taken.empty());
    EXPECT_EQ(watcher.updates, 0);
    EXPECT_TRUE(modals.shown.empty());
    manager.unregisterViewer(&watcher);
    delete editor;
}

TEST_F(TableEditorTest, ChangeTableRebuildsRetitlesAPlainFrameAndStoresTheSymbol)
{
    RecordingGroupManager groups;
    struct Case
    {
        const char* what;
        bool plainFrame;
    };
    for (const Case& c : {Case{"plain frame", true}, Case{"mini frame", false}})
    {
        SCOPED_TRACE(c.what);
        groups.symbols.clear();
        // A mini frame is a wxFrame too, so one pointer serves both cases. The expected difference
        // is that the plain frame takes the table's title and name, while the mini frame keeps its
        // own title.
        wxFrame* holder = c.plainFrame ? new wxFrame(frame, wxID_ANY, "holder")
                                       : new wxMiniFrame(frame, wxID_ANY, "holder");
        GaugeProperties properties = record("fuelTbl");
        properties.id = 42;
        auto* editor = makeEditor<TableEditor>("fuelTbl", holder, &groups, properties);
        live.purgeViewers();
        // The weak reference turns null when the window is destroyed. It shows that naming the
        // current table again keeps the very same control, and that a real change destroys the old
        // one and does not merely hide it.
        wxWeakRef<wxWindow> first(editor->getTableControl());

        editor->changeTable("fuelTbl");
        EXPECT_EQ(editor->getTableControl(), first.get());
        EXPECT_TRUE(groups.symbols.empty());
        EXPECT_EQ(holder->GetTitle(), "holder");

        editor->changeTable("plainMap");
        EXPECT_FALSE(first);
        ASSERT_NE(editor->getTableControl(), nullptr);
        EXPECT_NE(dynamic_cast<TableEditor3D*>(editor->getTableControl()), nullptr);
        EXPECT_EQ(editor->getTableName(), "plainMap");
        EXPECT_EQ(editor->GetLabel(), "No live value");
        EXPECT_EQ(holder->GetTitle(), c.plainFrame ? "No live value" : "holder");
        EXPECT_EQ(holder->GetName() == "plainMap", c.plainFrame);
        EXPECT_EQ(editor->getGroupProperties().name, "plainMap");
        // The new table is reported to the group manager once, under the id 42 given in the
        // properties. The earlier call with the unchanged name must have reported nothing.
        EXPECT_EQ(groups.symbols, (std::vector<std::pair<int, wxString>>{{42, "plainMap"}}));
        EXPECT_EQ(editor->getViewers().size(), 3u);
        EXPECT_EQ(manager.getViewers().size(), 3u);
        live.purgeViewers();
        EXPECT_EQ(live.getUseCount("rpm"), 1);
        EXPECT_EQ(live.getUseCount("veCurr"), 0);
        // A notification asks for it by title.
        TableEditorEvent change(7);
        change.setText("Fuel table");
        editor->GetEventHandler()->AddPendingEvent(change);
        ASSERT_TRUE(EventPump::until([&] { return editor->getTableName() == "fuelTbl"; }, 3000));
        EXPECT_NE(dynamic_cast<QUORTableEditor*>(editor->getTableControl()), nullptr);
        // Destroying a top-level window is put off until the event loop is idle. The pump lets the
        // frame and its editor go, so the next pass finds three viewers at the manager and not
        // six.
        holder->Destroy();
        EventPump::forMs(10);
    }
}

// A value stored and not sent (interpolated, imported) would leave the window with its
// table: the change of table asks first, and does what the answer says.
TEST_F(TableEditorTest, ChangeOfTableAsksAboutTheValuesNotSent)
{
    manager.setOnline(true);
    const struct
    {
        const char* what;
        int reply;
        const char* tableAfter;
        double cellAfter;
        size_t writes;
    } cases[] = {
        {"Cancel keeps the table and the value", wxID_CANCEL, "fuelTbl", 150, 0},
        {"Drop puts the ECU's value back", wxID_NO, "plainMap", 44, 0},
        {"Send writes the value", wxID_YES, "plainMap", 150, 1},
    };
    // The three replies cover both sides of the question: Cancel keeps table and value, No goes on
    // with the ECU's 44 and without a write, Yes goes on after one write of 150.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        receiver.taken.clear();
        auto* editor = makeEditor<TableEditor>("fuelTbl");
        manager.setValue(cells(), 4, 4, 150);
        // The grid shows it, as after an interpolation.
        manager.refreshViewers();
        ASSERT_TRUE(EventPump::until(
            [&] { return editor->getTableControl()->getCellValue(kRows - 1 - 4, 4) == 150; }, 3000));
        // Answers the dialogs and records them for as long as it lives, in place of the fixture's
        // recorder. That is why answer.shown holds the question while modals.shown is still empty
        // at the end.
        ModalRecorder answer(c.reply);
        editor->changeTable("plainMap");
        ASSERT_EQ(answer.shown.size(), 1u);
        EXPECT_EQ(answer.shown[0].caption, "Values not sent");
        EXPECT_EQ(editor->getTableName(), c.tableAfter);
        EXPECT_DOUBLE_EQ(value(cells(), 4, 4), c.cellAfter);
        // Counts writes alone, because commands of other kinds say nothing about what became of
        // the value.
        EXPECT_EQ(size_t(std::count_if(receiver.taken.begin(), receiver.taken.end(),
                                       [](const SentCommand& sent) { return sent.kind == "write"; })),
                  c.writes);
        // Nothing left to ask about: the next change goes without a question.
        if (c.reply == wxID_CANCEL)
        {
            manager.revertSymbol(cells());
            editor->changeTable("plainMap");
            EXPECT_EQ(editor->getTableName(), "plainMap");
            EXPECT_EQ(answer.shown.size(), 1u);
        }
        delete editor;
        manager.revertSymbol(cells());
    }
    EXPECT_TRUE(modals.shown.empty());
}

// Offline the values stay in the working image for a later Send or a saved file: a change of
// table takes them along unasked. A refresh puts the ECU copy's pages back, so it asks, with
// Drop (Yes) and Cancel (No) alone.
TEST_F(TableEditorTest, OfflineOnlyTheRefreshAsksAboutTheValuesNotSent)
{
    auto* editor = makeEditor<TableEditor>("fuelTbl");
    manager.setValue(cells(), 4, 4, 150);
    {
        // The reply is Cancel on purpose: if the question did come up, the table would stay
        // fuelTbl and the next check would fail. The block ends this recorder before the loop
        // below sets up its own.
        ModalRecorder answer(wxID_CANCEL);
        editor->changeTable("plainMap");
        EXPECT_EQ(editor->getTableName(), "plainMap");
        EXPECT_TRUE(answer.shown.empty());
        editor->changeTable("fuelTbl");
    }
    EXPECT_DOUBLE_EQ(value(cells(), 4, 4), 150);
    const struct
    {
        const char* what;
        int reply;
        double cellAfter;
    } cases[] = {{"Cancel keeps the value", wxID_NO, 150}, {"Drop puts the ECU's value back", wxID_YES, 44}};
    // Cancel has to come first, because it leaves the 150 in place for the second pass. After Drop
    // there would be nothing unsent left and no question to answer.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ModalRecorder answer(c.reply);
        post(editor, 16);
        ASSERT_TRUE(EventPump::until([&] { return !answer.shown.empty(); }, 3000));
        // The recorder notes the question before its answer has taken effect, so the loop runs on
        // for a moment before the value is checked. It would also bring out a second question.
        EventPump::forMs(50);
        EXPECT_EQ(answer.shown.size(), 1u);
        EXPECT_EQ(answer.shown[0].caption, "Values not sent");
        EXPECT_DOUBLE_EQ(value(cells(), 4, 4), c.cellAfter);
    }
    delete editor;
    EXPECT_TRUE(modals.shown.empty());
}

// Offline the window's Refresh asks before it puts the ECU copy's pages back. Cancel leaves no
// read to wait for: the button is there again at once, not after the read's time-out; Drop
// reads, and the read gives it back.
TEST_F(TableEditorTest, OfflineRefreshAnsweredCancelIsAtHandAgainAtOnce)
{
    // Declared outside the block so that the directory outlives the dialog manager, whose frame
    // factory keeps its layout file there.
    TempDir layouts;
    auto* bar = new wxMenuBar;
    frame->SetMenuBar(bar);
    {
        UserDialogManager dialogs(frame, &data, &manager, &live, nullptr, bar, nullptr, "1.0", -1);
        dialogs.setFrameFactory(new UserDialogFrameFactory(layouts.file("dialogLayout.db")));
        dialogs.showDialogByName("fuelTbl", wxString());
        auto* opened = dynamic_cast<UserDialogFrame*>(dialogs.getOpenFrame(dialogs.getMenuId("fuelTbl")));
        ASSERT_NE(opened, nullptr);
        StaticControlPanel* buttons = panelOf(opened);
        ASSERT_NE(buttons, nullptr);
        wxWindow* refresh = buttons->FindWindow(StaticControlPanel::BUTTON_REFRESH);
        ASSERT_NE(refresh, nullptr);
        manager.setValue(cells(), 4, 4, 150);
        const struct
        {
            const char* what;
            int reply;
            double cellAfter;
        } cases[] = {{"Cancel", wxID_NO, 150}, {"Drop", wxID_YES, 44}};
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.what);
            ASSERT_TRUE(refresh->IsEnabled());
            ModalRecorder answer(c.reply);
            wxCommandEvent click(wxEVT_BUTTON, StaticControlPanel::BUTTON_REFRESH);
            click.SetEventObject(refresh);
            // ProcessEvent runs the handler before it returns, unlike a queued event. The question
            // has therefore been asked and answered by the next line, and the state of the button
            // can be checked at once.
            refresh->GetEventHandler()->ProcessEvent(click);
            ASSERT_EQ(answer.shown.size(), 1u);
            EXPECT_EQ(answer.shown[0].caption, "Values not sent");
            if (c.reply == wxID_NO)
            {
                EXPECT_TRUE(refresh->IsEnabled());
            }
            // After Drop the button may stay disabled until the read is done, so up to a second is
            // allowed. After Cancel the check above has already required it without any pumping.
            EXPECT_TRUE(EventPump::until([&] { return refresh->IsEnabled(); }, 1000));
            EXPECT_DOUBLE_EQ(value(cells(), 4, 4), c.cellAfter);
        }
    }
    EXPECT_TRUE(modals.shown.empty());
}

TEST_F(TableEditorTest, GoingAwayTakesViewersAndLiveRegistrationWithIt)
{
    // Before a carrier removes it, it leaves the live data alone.
    auto* leaving = makeEditor<TableEditor>("fuelTbl");
    live.purgeViewers();
    ASSERT_EQ(live.getUseCount("rpm"), 1);
    // Gives up the live registration while the editor itself still exists. The purge lets the live
    // manager notice it: the use count falls from 1 to 0 and no viewer is left.
    leaving->unregisterViewer();
    live.purgeViewers();
    EXPECT_EQ(live.getUseCount("rpm"), 0);
    EXPECT_EQ(live.getViewerCount(), 0);
    delete leaving;

    auto* editor = makeEditor<TableEditor>("fuelTbl");
    live.purgeViewers();
    ASSERT_EQ(manager.getViewers().size(), 3u);
    ASSERT_EQ(live.getUseCount("veCurr"), 1);
    // Destroying a child window deletes it at once, unlike a top-level frame, so the manager must
    // be empty without a pump and the editor pointer may not be used from here on.
    editor->Destroy();
    EXPECT_TRUE(manager.getViewers().empty());
    EXPECT_TRUE(manager.getObservers().empty());
    live.purgeViewers();
    EXPECT_EQ(live.getViewerCount(), 0);
    for (const char* name : {"rpm", "map", "veCurr"})
        EXPECT_EQ(live.getUseCount(name), 0) << name;
    // A refresh or a push after it reaches nothing that is gone.
    manager.refreshViewers();
    live.pushValues();
    EventPump::forMs(20);
}

TEST_F(TableEditorTest, DialogEditorTakesThePanelsKeysAndSitsInItsSizer)
{
    NoDialogSteps steps;
    auto* panel = new wxPanel(frame, wxID_ANY);
    panel->SetSizer(new wxBoxSizer(wxVERTICAL));
    const QuorTableDesc& table = *data.m_tableDescs.at("fuelTbl");
    // The editor sits directly in a dialog's panel here and not in a frame of its own, so isFramed
    // is false. The panel needs its sizer beforehand, since the editor is expected as the single
    // item in it.
    TableEditor* editor =
        TableEditor::createForDialog(panel, table, &manager, &live, &data, nullptr, nullptr, &steps);
    ASSERT_NE(editor->getTableControl(), nullptr);
    EXPECT_EQ(editor->GetParent(), panel);
    EXPECT_EQ(editor->getTableName(), "fuelTbl");
    EXPECT_EQ(editor->m_dialogName, "fuelTbl");
    EXPECT_EQ(editor->getDialogManager(), &steps);
    EXPECT_EQ(editor->getGroupProperties().name, "fuelTbl");
    EXPECT_FALSE(editor->isFramed());
    EXPECT_EQ(editor->GetSize(), wxSize(400, 300));
    ASSERT_EQ(panel->GetSizer()->GetItemCount(), 1u);
    EXPECT_EQ(panel->GetSizer()->GetItem(size_t(0))->GetWindow(), editor);
    EXPECT_EQ(panel->GetSizer()->GetItem(size_t(0))->GetProportion(), 1);
    EXPECT_TRUE(panel->GetSizer()->GetItem(size_t(0))->GetFlag() & wxEXPAND);

    std::vector<int> reached;
    // Skip passes the key on to the control's other handlers, so the recorder only listens and
    // does not swallow it.
    editor->getTableControl()->Bind(wxEVT_KEY_DOWN, [&](wxKeyEvent& event) {
        reached.push_back(event.GetKeyCode());
        event.Skip();
    });
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = 'K';
    key.SetEventObject(panel);
    // The key goes to the panel and not to the control. Exactly one 'K' must arrive at the
    // control: none would mean the keys are not forwarded, two that they are forwarded twice.
    panel->GetEventHandler()->ProcessEvent(key);
    EXPECT_EQ(reached, std::vector<int>{'K'});
}

TEST_F(TableEditorTest, UserDialogManagerOpensTheTableInTheGridAndTheTwinInThe3DView)
{
    TempDir layouts;
    auto* bar = new wxMenuBar;
    frame->SetMenuBar(bar);
    {
        UserDialogManager dialogs(frame, &data, &manager, &live, nullptr, bar, nullptr, "1.0", -1);
        dialogs.setFrameFactory(new UserDialogFrameFactory(layouts.file("dialogLayout.db")));
        ASSERT_NE(bar->FindMenu("Tuning"), wxNOT_FOUND);
        struct Case
        {
            const char* name;
            const char* title;
            bool threeD;
            bool mapper;
        };
        for (const Case& c : {Case{"fuelTbl", "Fuel table", false, false}, Case{"fuelMap", "Fuel table", true, false},
                              Case{"plainTbl", "No live value", false, true}})
        {
            SCOPED_TRACE(c.name);
            dialogs.showDialogByName(c.name, wxString());
            const int menuId = dialogs.getMenuId(c.name);
            auto* opened = dynamic_cast<UserDialogFrame*>(dialogs.getOpenFrame(menuId));
            ASSERT_NE(opened, nullptr);
            EXPECT_TRUE(opened->IsShown());
            EXPECT_EQ(opened->GetTitle(), c.title);
            TableEditor* editor = editorOf(opened);
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(opened->getViewersController(), editor);
            EXPECT_EQ(dynamic_cast<TableEditor3D*>(editor->getTableControl()) != nullptr, c.threeD);
            EXPECT_EQ(dynamic_cast<QUORTableEditor*>(editor->getTableControl()) != nullptr, !c.threeD);
            EXPECT_EQ(editor->getDialogManager(), &dialogs);
            // The three tables show the same cells: display (0, 0) is table row 11, column 0,
            // which holds 110.
            EXPECT_EQ(editor->getTableControl()->getCellValue(0, 0), 110);
            EXPECT_EQ(editor->m_dialogName, c.name);
            StaticControlPanel* buttons = panelOf(opened);
            ASSERT_NE(buttons, nullptr);
            // Refresh, Send, Burn, Close, "<" and ">"; Import for the grid only; the mapper's Remap
            // where the table asks for the mapper.
            for (int bit : {0x1, 0x2, 0x4, 0x10, 0x400, 0x800})
                EXPECT_NE(buttons->FindWindow(bit), nullptr) << bit;
            EXPECT_EQ(buttons->FindWindow(0x80) != nullptr, !c.threeD);
            EXPECT_EQ(buttons->FindWindow(0x20) != nullptr, c.mapper);
            for (int bit : {0x8, 0x40, 0x100, 0x200})
                EXPECT_EQ(buttons->FindWindow(bit), nullptr) << bit;
        }
        // Both editors' viewers, side by side at the manager.
        for (const char* name : {"fuelTbl", "fuelMap", "plainTbl"})
        {
            TableEditor* editor = editorOf(dynamic_cast<wxWindow*>(dialogs.getOpenFrame(dialogs.getMenuId(name))));
            ASSERT_NE(editor, nullptr);
            for (const STDataViewerBase* viewer : editor->getViewers())
                EXPECT_EQ(std::count(manager.getViewers().begin(), manager.getViewers().end(), viewer), 1);
        }
    }
    // The dialog manager is gone by now and the table viewers must have left with its frames. The
    // loop looks for that type and does not demand an empty list, so a viewer of another kind
    // would not fail the test.
    for (const STDataViewerBase* viewer : manager.getViewers())
        EXPECT_EQ(dynamic_cast<const STViewerTable*>(viewer), nullptr);
    EXPECT_TRUE(modals.shown.empty());
}
