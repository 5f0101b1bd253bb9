/*
 * Tests the statistics window, which sorts logged records into the cells of an rpm by map grid,
 * works out statistics for each cell and, in VE tune mode, writes cell means into the VE table.
 * Analysis tests load records into the rig's history, set the window's controls, press Evaluate
 * and wait for the pass, which runs on a worker thread, before reading results. Control tests skip
 * the pass: they feed points straight into cells, compute the statistics and then drive the
 * buttons and grid notices. The window works on the rig's history and tables, so it has to close
 * before the rig is destroyed.
 */
#include "StatisticsHistoryRig.h"

#include "viewers/rtdatastat/RTCellInfo.h"
#include "viewers/rtdatastat/RTCellStatGrid.h"
#include "viewers/rtdatastat/RTDataStatTable.h"

#include "support/ModalRecorder.h"

#include <wx/button.h>
#include <wx/wxsqlite3.h>
#include <wx/combobox.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <thread>

namespace ba = boost::accumulators;

namespace
{
// Hands the click straight to the button's event handler, so the bound handler has finished when
// this returns. Work that the handler starts on another thread may still be running.
void press(wxButton* button)
{
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

// A window that is closed as a user closes it when the test ends.
struct ClosedAtEnd
{
    // May be null, in which case only the pending events are run. Declare the guard after the rig
    // it depends on: locals are destroyed in reverse order, so the window then goes first.
    RTDataStat* window;
    ~ClosedAtEnd()
    {
        if (window != nullptr)
            window->Close(true);
        // Closing can leave events and the deletion of the window to the event loop, so the loop
        // gets a turn here before the next test starts.
        wxTheApp->Yield(true);
    }
};

// Holds the pass inside its first progress report once armed, for longer than a closing window
// once waited before it gave the worker up; counts the reports.
class HeldProgress : public ObserverBase
{
public:
    using ObserverBase::notify;
    // Runs on the thread that reports the progress, so the sleep stalls the pass itself. The
    // report is counted before the hold, so the held one is already included in the count.
    void notify(int) override
    {
        ++reports;
        // The exchange disarms in the same step as it tests, so one arming holds exactly one
        // report and later reports pass through.
        if (armed.exchange(false))
        {
            releasedAt = std::chrono::steady_clock::now() + std::chrono::seconds(7);
            // This store publishes releasedAt. The test reads the plain time point only after it
            // has seen held become true, so the two threads do not race on it.
            held = true;
            std::this_thread::sleep_until(releasedAt);
        }
    }

    // Written before held is set.
    std::chrono::steady_clock::time_point releasedAt;
    std::atomic<int> reports{0};
    std::atomic<bool> armed{false};
    std::atomic<bool> held{false};
};

// Three bins on each axis give a 3 by 3 grid. Columns run upwards from 500 rpm, while rows run
// from the top down, so row 0 is map 60, row 1 is 40 and row 2 is 20.
const std::vector<int> kRpmBins = {500, 1000, 1500};
const std::vector<int> kMapBins = {20, 40, 60};
}

TEST(RTDataStatAxes, BoundariesLieHalfWayAndTheRangeOneSpacingBeyond)
{
    // The boundaries are (500 + 1000) / 2 = 750 and (1000 + 1500) / 2 = 1250. The edges lie one
    // bin spacing out: 500 - 500 = 0 and 1500 + 500 = 2000.
    const RTDataStat::Axis x = RTDataStat::makeAxis(kRpmBins, false);
    EXPECT_EQ(x.boundaries, (std::vector<double>{750, 1250}));
    EXPECT_EQ(x.lower, 0);
    EXPECT_EQ(x.upper, 2000);
    // A value on a boundary belongs to the higher column, so 750 is in column 1 and 749 in column
    // 0. Both edges, 0 and 2000, still count as inside.
    const struct
    {
        int x;
        int column;
    } columns[] = {{749, 0}, {750, 1}, {1249, 1}, {1250, 2}, {2000, 2}, {0, 0}};
    for (const auto& c : columns)
        EXPECT_EQ(RTDataStat::columnOf(x, c.x), c.column) << c.x;

    // Reversing turns round the labels and boundaries but not the edges: the boundaries fall from
    // (60 + 40) / 2 = 50 to (40 + 20) / 2 = 30, while lower stays below upper at 20 - 20 = 0 and
    // 60 + 20 = 80.
    const RTDataStat::Axis y = RTDataStat::makeAxis(kMapBins, true);
    ASSERT_EQ(y.labels.size(), 3u);
    EXPECT_EQ(y.labels[0], "60");
    EXPECT_EQ(y.labels[1], "40");
    EXPECT_EQ(y.labels[2], "20");
    EXPECT_EQ(y.boundaries, (std::vector<double>{50, 30}));
    EXPECT_EQ(y.lower, 0);
    EXPECT_EQ(y.upper, 80);
    // Rows from the top: a value on a boundary goes to the lower bin.
    EXPECT_EQ(RTDataStat::rowOf(y, 50), 1);
    EXPECT_EQ(RTDataStat::rowOf(y, 51), 0);
    EXPECT_EQ(RTDataStat::rowOf(y, 30), 2);

    // One bin: no spacing to take, a unit either side instead of unset edges.
    for (bool reversed : {false, true})
    {
        const RTDataStat::Axis single = RTDataStat::makeAxis({700}, reversed);
        EXPECT_TRUE(single.boundaries.empty());
        EXPECT_EQ(single.lower, 699);
        EXPECT_EQ(single.upper, 701);
    }
}

// The statistics and the acquisition window place a record by these values.
TEST(RTDataStatAxes, ARecordsAxisValueIsWholeTowardZeroAndClampedBeyondInt)
{
    // Converting a double that int cannot hold is undefined in C++, so such values have to be
    // clamped before the cast. NaN becomes the smallest int, which lies below the lower edge of
    // the axes used here, so it cannot pass for a real reading.
    const struct
    {
        const char* what;
        double value;
        int expected;
    } cases[] = {
        {"fraction", 7.9, 7},
        {"negative fraction", -7.9, -7},
        {"beyond int", 3e9, INT32_MAX},
        {"below int", -3e9, INT32_MIN},
        {"no number", std::nan(""), INT32_MIN},
    };
    for (const auto& c : cases)
    {
        DoubleHash values;
        values["rpm"] = c.value;
        EXPECT_EQ(RTDataStat::axisValueOf(values, "rpm"), c.expected) << c.what;
        EXPECT_EQ(RTDataStat::axisValueOf(values, "map"), 0) << c.what << ": a symbol the record lacks";
    }
}

TEST(RTDataStatAxes, TheSymbolMenuBreaksIntoFiveColumnsFromFourItemsOn)
{
    // The breaks fit a step of n / 4 in whole numbers. Ten items give a step of 2 and breaks at 2,
    // 4, 6 and 8; a hundred give 25 and only three breaks; three items give a step of 0, which has
    // to mean no break at all.
    const struct
    {
        size_t n;
        std::vector<size_t> breaks;
    } menus[] = {{10, {2, 4, 6, 8}}, {100, {25, 50, 75}}, {3, {}}, {4, {1, 2, 3}}, {0, {}}};
    for (const auto& m : menus)
    {
        std::vector<size_t> breaks;
        for (size_t i = 0; i < m.n; ++i)
            if (RTDataStat::breaksBefore(i, m.n))
                breaks.push_back(i);
        EXPECT_EQ(breaks, m.breaks) << m.n;
    }
}

TEST(RTDataStatAnalysis, AFilterPassOverTheHistoryFillsTheCellsAndRejectsOutliers)
{
    StatisticsHistoryRig rig(kRpmBins, kMapBins);
    // Column 1 (1000 rpm), row "40": throttle 10, 12, 14, 40; one more there that the filter
    // rejects; one off the axes that it rejects too; one in row "60" with a lambda to keep.
    ASSERT_TRUE(rig.load({{1000, 40, 10, 100},
                          {1000, 40, 12, 100},
                          {1010, 41, 14, 100},
                          {990, 39, 40, 100},
                          {1000, 40, 250, 100},
                          {2001, 40, 250, 100},
                          {1000, 55, 98, 98}}));
    RTDataStat* window = rig.openWindow(false);
    ClosedAtEnd closer{window};
    EXPECT_EQ(window->getFilterBox()->GetValue(), "None") << "no stored default filter";
    EXPECT_EQ(window->getXAxis().upper, 2000);
    EXPECT_EQ(window->getYAxis().upper, 80);

    window->getExpressionBox()->SetValue("throttle");
    window->getFilterBox()->SetValue("throttle < 200");
    // The multiplier sets how many spreads a value may lie from its cell's mean before it is
    // dropped as an outlier.
    window->getMultiplierField()->SetValue("1");
    press(window->getEvaluateButton());
    ASSERT_TRUE(StatisticsHistoryRig::waitForPass(window));
    EXPECT_EQ(window->cellValues(1, 1), (std::vector<double>{10, 12, 14, 40}));
    const RTCellAccumulator& cell = *window->getStatGrid()->getCell(1, 1);
    // The raw mean is (10 + 12 + 14 + 40) / 4 = 19 and the spread, dividing by n - 1, is sqrt(596
    // / 3) = 14.095. Values from about 4.9 to 33.1 are kept, so 40 goes and the mean of the other
    // three is 12.
    EXPECT_EQ(ba::count(cell), 3u) << "40 lies beyond one spread of the mean";
    EXPECT_DOUBLE_EQ(ba::weighted_mean(cell), 12.0);
    // The raw figures cover every value that passed the filter, outliers included, so the maximum
    // is still 40 although the cell's accumulator no longer holds it.
    EXPECT_EQ(window->rawMin(1, 1), 10);
    EXPECT_EQ(window->rawMax(1, 1), 40);
    EXPECT_DOUBLE_EQ(window->rawMean(1, 1), 19.0);
    EXPECT_NEAR(window->rawSpread(1, 1), 14.095, 0.001);
    // The counts are indexed row by row with three columns, so cell (1, 1) is index 4. Records
    // rejected by the filter and outliers are counted separately.
    EXPECT_EQ(window->getDroppedCounts().get(1 * 3 + 1), 1);
    EXPECT_EQ(window->getOutlierCounts().get(1 * 3 + 1), 1);
    EXPECT_EQ(window->getOutOfRange(), 1) << "off the axes counts there, rejected or not";
    // Dropped adds the one filtered record inside the axes to the one outlier. The filtered record
    // at 2001 rpm appears only under Out of Range, so no record is counted twice.
    EXPECT_EQ(window->getInfoText()->GetValue(), "Total: 7\nDropped: 2 (Filter+outliers)\nOut of Range: 1");
    EXPECT_EQ(window->getGridPanel()->getRows(), 3);
    EXPECT_EQ(window->getVariableNames(), (std::set<wxString>{"throttle"}));

    // Multiplier 0: no outlier test. The lambda keeps its fraction.
    window->getExpressionBox()->SetValue("lambda");
    // The filter is still set here, so the record with throttle 250 stays out and four values
    // remain in cell (1, 1). The stored lambda figure is in hundredths: 98 reads back as 0.98.
    window->getMultiplierField()->SetValue("0");
    press(window->getEvaluateButton());
    ASSERT_TRUE(StatisticsHistoryRig::waitForPass(window));
    EXPECT_EQ(window->cellValues(0, 1), (std::vector<double>{0.98}));
    EXPECT_EQ(window->cellValues(1, 1), (std::vector<double>{1, 1, 1, 1}));
    window->getExpressionBox()->SetValue("throttle");
    press(window->getEvaluateButton());
    ASSERT_TRUE(StatisticsHistoryRig::waitForPass(window));
    EXPECT_EQ(ba::count(*window->getStatGrid()->getCell(1, 1)), 4u);
    EXPECT_EQ(window->getOutlierCounts().sum(), 0);
    EXPECT_EQ(window->getOutOfRange(), 1) << "counted afresh for every pass";

    // A stretch of the history: the total is the stretch's length.
    window->analyzeRange(0, 100);
    ASSERT_TRUE(StatisticsHistoryRig::waitForPass(window));
    // Both ends belong to the stretch, so 0 to 100 gives 101. The total comes from the bounds, not
    // from the seven records that were loaded.
    EXPECT_TRUE(window->getInfoText()->GetValue().StartsWith("Total: 101\n"));
}

TEST(RTDataStatAnalysis, RecordsAreSortedByTheirWholeAxisValues)
{
    StatisticsHistoryRig rig(kRpmBins, kMapBins);
    RTDataStat* window = rig.openWindow(false);
    ClosedAtEnd closer{window};
    // The bins as the configuration holds them.
    EXPECT_EQ(window->getXAxis().boundaries, (std::vector<double>{750, 1250}));
    EXPECT_EQ(window->getYAxis().boundaries, (std::vector<double>{50, 30}));
    // Row and column -1 mark a record that must be refused. 749.9 is cut to 749 before it is
    // placed, which keeps it below the boundary at 750 and therefore in column 0.
    const struct
    {
        double rpm, map;
        int row, column;
    } records[] = {{749.9, 40, 1, 0}, {750, 40, 1, 1}, {2000, 40, 1, 2}, {1000, 50, 1, 1},
                   {1000, 51, 0, 1},  {0, 0, 2, 0},    {2001, 40, -1, -1}, {-1, 40, -1, -1}};
    for (const auto& r : records)
    {
        DoubleHash values;
        values["rpm"] = r.rpm;
        values["map"] = r.map;
        // addRecord takes the value to collect from this key; here the test supplies it in place
        // of an evaluated expression.
        values["_exprvalue_"] = 7.5;
        // The counter and the cells keep growing over the loop, so each step compares with the
        // count just before it and looks only at the last value in the cell.
        const int before = window->getOutOfRange();
        window->addRecord(values, true);
        if (r.row < 0)
        {
            EXPECT_EQ(window->getOutOfRange(), before + 1) << r.rpm;
            continue;
        }
        ASSERT_FALSE(window->cellValues(r.row, r.column).empty()) << r.rpm << " " << r.map;
        EXPECT_EQ(window->cellValues(r.row, r.column).back(), 7.5);
    }
}

TEST(RTDataStatAnalysis, ReEvaluatingAndClosingDuringAPassLeaveNoWorkerBehind)
{
    StatisticsHistoryRig rig(kRpmBins, kMapBins);
    // Long enough that the replaced pass's end arrives well before the new pass ends.
    std::vector<StatisticsHistoryRig::Row> rows;
    for (int i = 0; i < 150000; ++i)
        rows.push_back({500 + i % 1500, 20 + i % 60, i % 100, 100});
    ASSERT_TRUE(rig.load(rows));
    for (int round = 0; round < 3; ++round)
    {
        // The last round opens the window in VE tune mode. The expression box is disabled there,
        // but setting its text from code still works.
        RTDataStat* window = rig.openWindow(round == 2);
        window->getExpressionBox()->SetValue("throttle");
        press(window->getEvaluateButton());
        // Again while the first pass runs, as "(Re-)Evaluate" and as the acquisition window
        // does: the first one's events and values must not count.
        if (round == 0)
            window->analyzeRange(0, -1);
        else
            press(window->getEvaluateButton());
        if (round == 0)
        {
            ASSERT_TRUE(StatisticsHistoryRig::waitForPass(window));
            size_t collected = 0;
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c)
                    collected += window->cellValues(r, c).size();
            // The rows span rpm 500 to 1999 and map 20 to 79, all inside the axes, and cellValues
            // includes outliers. Each record therefore counts once, and anything left over from
            // the replaced pass would push the sum above 150000.
            EXPECT_EQ(collected + static_cast<size_t>(window->getOutOfRange()), rows.size());
        }
        // Closed or deleted while a pass may still run.
        if (round == 1)
            delete window;
        else
            window->Close(true);
        wxTheApp->Yield(true);
        // The history's filter list and the symbol's use count outlive the window. Both have to be
        // back at nothing however the window went away, or the next round would start with
        // leftovers.
        EXPECT_TRUE(rig.history->getLogFilters().empty()) << round;
        EXPECT_EQ(rig.rt.getUseCount("throttle"), 0) << round;
    }
}

TEST(RTDataStatAnalysis, ClosingWaitsForAWorkerHeldUpInItsPass)
{
    StatisticsHistoryRig rig(kRpmBins, kMapBins);
    std::vector<StatisticsHistoryRig::Row> rows;
    for (int i = 0; i < 20000; ++i)
        rows.push_back({500 + i % 1500, 20 + i % 60, i % 100, 100});
    ASSERT_TRUE(rig.load(rows));
    HeldProgress progress;
    rig.history->addObserver(&progress);
    RTDataStat* window = rig.openWindow(false);
    window->getExpressionBox()->SetValue("throttle");
    progress.armed = true;
    press(window->getEvaluateButton());
    // Sleeps without running the event loop, so no window event is handled while the worker
    // approaches its hold. The bound of roughly a minute turns a pass that never reports into a
    // failure instead of a hang.
    for (int ms = 0; ms < 60000 && !progress.held; ++ms)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(progress.held);

    // Returns once the worker has left the pass: after it nothing reports, nothing is filled.
    window->Close(true);
    const int reports = progress.reports;
    // The count was taken right after Close returned. Waiting until 300 ms past the end of the
    // hold gives a worker that had outlived the window time to wake and report, which would change
    // the count.
    std::this_thread::sleep_until(progress.releasedAt + std::chrono::milliseconds(300));
    EXPECT_EQ(progress.reports, reports) << "a worker still ran the pass";
    wxTheApp->Yield(true);
    EXPECT_TRUE(rig.history->getLogFilters().empty());
    rig.history->removeObserver(&progress);
}

TEST(RTDataStatAnalysis, ASecondWindowWaitsForTheRunningPassOfTheFirst)
{
    StatisticsHistoryRig rig(kRpmBins, kMapBins);
    std::vector<StatisticsHistoryRig::Row> rows;
    for (int i = 0; i < 20000; ++i)
        rows.push_back({500 + i % 1500, 20 + i % 60, i % 100, 100});
    ASSERT_TRUE(rig.load(rows));
    RTDataStat* first = rig.openWindow(false);
    ClosedAtEnd closeFirst{first};
    RTDataStat* second = rig.openWindow(false);
    ClosedAtEnd closeSecond{second};
    // Records the message boxes, so that they can be checked here without anyone having to dismiss
    // them.
    ModalRecorder boxes;
    press(first->getEvaluateButton());
    ASSERT_TRUE(first->isCollecting());
    // The second window is refused with one message, not queued: nothing starts by itself when the
    // first pass ends, and the button has to be pressed again.
    press(second->getEvaluateButton());
    EXPECT_FALSE(second->isCollecting());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "Information");
    ASSERT_TRUE(StatisticsHistoryRig::waitForPass(first));
    size_t collected = 0;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            collected += first->cellValues(r, c).size();
    EXPECT_EQ(collected + static_cast<size_t>(first->getOutOfRange()), rows.size()) << "each record once";
    // Once it has ended the second one runs.
    press(second->getEvaluateButton());
    EXPECT_TRUE(StatisticsHistoryRig::waitForPass(second));
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST(RTDataStatAnalysis, TheExpressionsScaleColoursTheGridOnceThePassHasEnded)
{
    StatisticsHistoryRig rig(kRpmBins, kMapBins);
    ASSERT_TRUE(rig.load({{1000, 40, 10, 100}, {1000, 40, 12, 100}}));
    // The row has to exist before the UPDATE below can give it a scale. The window later finds it
    // by its text, "throttle", not by the name "thr".
    ASSERT_TRUE(ExpressionSQL::saveExpression("thr", "throttle"));
    {
        // The inner scope closes this connection before the window is opened and looks up the
        // scale.
        wxSQLite3Database db;
        db.Open(ExpressionSQL::getDatabasePath());
        db.ExecuteUpdate("UPDATE expressions SET coloring_type = 7 WHERE expression_name = 'thr';");
        db.ExecuteUpdate("INSERT INTO expression_colors VALUES (7, 0, '0000ff'), (7, 10, 'ff0000');");
    }
    RTDataStat* window = rig.openWindow(false);
    ClosedAtEnd closer{window};
    const wxColour before = window->getGridPanel()->cellColour(5);
    window->getExpressionBox()->SetValue("throttle");
    press(window->getEvaluateButton());
    ASSERT_TRUE(StatisticsHistoryRig::waitForPass(window));
    // The value 5 is halfway between blue at 0 and red at 10, a change of 127.5 in each channel.
    // Cut to 127, this gives red 0 + 127 = 127 and blue 255 - 127 = 128.
    EXPECT_EQ(window->getGridPanel()->cellColour(5), wxColour(127, 0, 128));
    // Beyond the last colour point the scale does not extrapolate: 12 takes the colour set for 10.
    EXPECT_EQ(window->getGridPanel()->cellColour(12), wxColour(255, 0, 0));
    EXPECT_NE(before, wxColour(127, 0, 128));
    // An expression without a scale goes back to the palette.
    window->getExpressionBox()->SetValue("map");
    press(window->getEvaluateButton());
    ASSERT_TRUE(StatisticsHistoryRig::waitForPass(window));
    EXPECT_EQ(window->getGridPanel()->cellColour(5), before);
}

class RTDataStatControlsTest : public ::testing::Test
{
protected:
    // 12 rows (map 10..120) by 4 columns (rpm 100..400).
    RTDataStatControlsTest() : rig({100, 200, 300, 400}, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120}) {}

    // n values of `value` in the cell.
    void fill(RTDataStat* window, int row, int column, int n, double value)
    {
        // These are the exact bin values of the fixture's axes. Rows count from the top, so row 0
        // is map 120 and row 11 is map 10; the 12 ties this helper to the twelve-row rig.
        const int rpm = 100 * (column + 1);
        const int map = 10 * (12 - row);
        for (int i = 0; i < n; ++i)
            window->collectPoint(rpm, map, value, true);
    }
    static void select(RTDataStat* window, int r1, int c1, int r2, int c2)
    {
        // A range travels as one int: index of the first cell times the number of cells, plus the
        // index of the last. In the 12 by 4 grid, (0, 2) to (1, 3) is 2 * 48 + 7 = 103.
        const int columns = window->getColumns();
        const int cells = window->getRows() * columns;
        window->notify(STATTABLE_RANGE_SELECTED, (r1 * columns + c1) * cells + (r2 * columns + c2));
    }

    // GoogleTest builds a new fixture for each test, so table values and changed cells do not
    // carry over from one test to the next.
    StatisticsHistoryRig rig;
};

TEST_F(RTDataStatControlsTest, VeTuneModeHasItsOwnButtonsAndNoExpressionChoice)
{
    for (bool veTune : {false, true})
    {
        RTDataStat* window = rig.openWindow(veTune);
        ClosedAtEnd closer{window};
        EXPECT_EQ(window->GetTitle(), veTune ? "VE Tune by statistics" : "Real-time data statistics");
        EXPECT_EQ(window->getExpressionBox()->IsEnabled(), !veTune);
        EXPECT_EQ(window->getEditButton()->IsEnabled(), !veTune);
        EXPECT_EQ(window->getTuneButton() != nullptr, veTune);
        EXPECT_EQ(window->getSelectAllButton() != nullptr, veTune);
        EXPECT_EQ(window->getRatioToggle() != nullptr, veTune);
        if (veTune)
        {
            // No symbol menu in this mode.
            wxMouseEvent right(wxEVT_RIGHT_DOWN);
            // Sent directly to the window; in this mode the click must leave the menu uncreated.
            window->ProcessWindowEvent(right);
            EXPECT_EQ(window->getSymbolMenu(), nullptr);
            EXPECT_EQ(window->getTuneButton()->GetLabel(), "Tune VE Table");
            EXPECT_EQ(window->getRatioToggle()->GetLabel(), "Show VEcorr/VE ratio (in %)");
        }
        EXPECT_EQ(window->getFilterBox()->GetValue(), "None");
        EXPECT_EQ(window->getMultiplierField()->GetValue(), "2.0");
        EXPECT_EQ(window->getMinCountSpin()->GetValue(), 15);
    }
}

TEST_F(RTDataStatControlsTest, GridNoticesSetTheSelectionTheStatisticAndTheLegend)
{
    StatisticsHistoryRig small({100, 200, 300, 400}, {10, 20, 30});
    RTDataStat* window = small.openWindow(false);
    ClosedAtEnd closer{window};
    ASSERT_EQ(window->getRows(), 3);
    ASSERT_EQ(window->getColumns(), 4);
    // With 3 by 4 = 12 cells, 23 is 1 * 12 + 11: the first cell is index 1, at (0, 1), and the
    // last is index 11, at (2, 3).
    window->notify(STATTABLE_RANGE_SELECTED, 23);
    int r1, c1, r2, c2;
    window->getSelection(r1, c1, r2, c2);
    EXPECT_EQ((std::vector<int>{r1, c1, r2, c2}), (std::vector<int>{0, 1, 2, 3}));

    // A number that stands for no statistic, here 7, falls back to the mean instead of being
    // passed on to the grid.
    for (const auto& [value, statistic] : std::vector<std::pair<int, int>>{{0, 0}, {4, 4}, {7, STAT_MEAN}, {2, 2}})
    {
        window->notify(STATTABLE_STATISTIC, value);
        EXPECT_EQ(window->getGridPanel()->getStatistic(), statistic) << value;
    }
    window->notify(STATTABLE_STATISTIC, 3);

    // 14 values against a minimum of 15: grey on white; coloured once the minimum is 10.
    for (int i = 0; i < 14; ++i)
        window->collectPoint(200, 20, 50 + i % 2, true);
    // collectPoint only stores the values; the accumulators that the legend and the colours read
    // are filled by this call.
    window->computeStatistics();
    const int cell = 1 * 4 + 1;
    window->notify(STATTABLE_CELL_SELECTED, cell);
    EXPECT_EQ(window->getCurrentRow(), 1);
    EXPECT_EQ(window->getCurrentColumn(), 1);
    EXPECT_EQ(window->getLegend()->cellColour(), wxColour(255, 255, 255));
    EXPECT_EQ(window->getLegend()->textColour(), wxColour(160, 160, 160));
    window->getMinCountSpin()->SetValue(10);
    // Setting a spin control from code sends no event, so the notice that makes the window take
    // over the new minimum has to be sent by hand.
    wxSpinEvent spun(wxEVT_SPINCTRL, window->getMinCountSpin()->GetId());
    window->ProcessWindowEvent(spun);
    EXPECT_EQ(window->getMinCount(), 10);
    window->notify(STATTABLE_CELL_SELECTED, cell);
    // The values alternate between 50 and 51, seven of each, so the mean is 50.5, and the legend
    // has to show the grid's own colour for it.
    const double mean = ba::weighted_mean(*window->getStatGrid()->getCellAt(cell));
    EXPECT_EQ(window->getLegend()->cellColour(), window->getGridPanel()->cellColour(mean));
    EXPECT_NE(window->getLegend()->cellColour(), wxColour(255, 255, 255));
    EXPECT_EQ(window->getLegend()->textColour(), wxColour(0, 0, 0));
}

TEST_F(RTDataStatControlsTest, TuningWritesTheMeansOfTheSelectedCellsIntoTheVeTable)
{
    RTDataStat* window = rig.openWindow(true);
    ClosedAtEnd closer{window};
    const Symbol* ve = rig.table.find("veTable");
    ASSERT_NE(ve, nullptr);
    ModalRecorder boxes;

    // Nothing is selected yet, so the press must end in an error message and leave the table
    // untouched.
    press(window->getTuneButton());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].message, "Select cells first!");
    EXPECT_EQ(boxes.shown[0].caption, "Error");
    EXPECT_TRUE(rig.st.getChangedCells().empty());

    // Rows 0-1, columns 2-3: (0,2) is fixed already and (1,3) has too few values; the values
    // stand for those of an expression.
    fill(window, 0, 2, 20, 80);
    // The default minimum is 15 values, so a cell with 20 qualifies and the one with 10 does not.
    // All values in a cell are equal, which makes its mean exact and easy to recognise in the
    // table.
    fill(window, 0, 3, 20, 81);
    fill(window, 1, 2, 20, 82);
    fill(window, 1, 3, 10, 83);
    window->computeStatistics();
    // No pass runs in this test, so the grid panel is given the computed statistics by hand.
    window->getGridPanel()->setStatGrid(window->getStatGrid());
    window->getGridPanel()->markCellFixed(0, 2);
    select(window, 0, 2, 1, 3);
    // No expression: every record counted 0, which must never reach the table.
    press(window->getTuneButton());
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].caption, "Error");
    EXPECT_TRUE(rig.st.getChangedCells().empty());
    window->m_valueExpression = "throttle";
    press(window->getTuneButton());
    ASSERT_EQ(boxes.shown.size(), 3u);
    EXPECT_EQ(boxes.shown[2].message, "2 cells have been fixed");
    EXPECT_EQ(boxes.shown[2].caption, "Information");
    // Window rows count from the top and table rows from the bottom: window row 0 is table row 11
    // and window row 1 is table row 10.
    EXPECT_EQ(static_cast<double>(rig.st.getValue(*ve, 11, 3)), 81);
    EXPECT_EQ(static_cast<double>(rig.st.getValue(*ve, 10, 2)), 82);
    EXPECT_EQ(static_cast<double>(rig.st.getValue(*ve, 11, 2)), 0) << "fixed before: skipped";
    EXPECT_EQ(static_cast<double>(rig.st.getValue(*ve, 10, 3)), 0) << "too few values: skipped";
    EXPECT_TRUE(window->getGridPanel()->isCellFixed(0, 3));
    EXPECT_TRUE(window->getGridPanel()->isCellFixed(1, 2));

    // Select/unselect all: the whole table, then the current cell.
    window->notify(STATTABLE_CELL_SELECTED, 0 * 4 + 3);
    // The button toggles. The second press falls back to the current cell, which the notice just
    // above set to (0, 3).
    press(window->getSelectAllButton());
    int r1, c1, r2, c2;
    window->getSelection(r1, c1, r2, c2);
    EXPECT_EQ((std::vector<int>{r1, c1, r2, c2}), (std::vector<int>{0, 0, 11, 3}));
    press(window->getSelectAllButton());
    window->getSelection(r1, c1, r2, c2);
    EXPECT_EQ((std::vector<int>{r1, c1, r2, c2}), (std::vector<int>{0, 3, 0, 3}));
}

TEST_F(RTDataStatControlsTest, TheRatioViewComparesWholeMeansWithWholeTableValues)
{
    RTDataStat* window = rig.openWindow(true);
    ClosedAtEnd closer{window};
    const Symbol* ve = rig.table.find("veTable");
    ASSERT_NE(ve, nullptr);
    // Window row r is table row 11 - r.
    // (104 / 100 - 1) * 100 = 4; (95 / 100 - 1) * 100 = -5; 0.5 is a whole 0, so 50 over it is
    // infinite; a table value of 0 leaves the cell empty.
    const double infinite = std::numeric_limits<double>::infinity();
    // The means are chosen to tell cutting from rounding: rounded, 104.6 and 95.9 would give 5 and
    // -4. The last two rows show that the test for an empty cell looks at the table value before
    // it is cut, since 0.5 still gives a ratio and 0 does not.
    const struct
    {
        int row, column;
        double mean, table;
        bool shown;
        double ratio;
    } cells[] = {{0, 0, 104.6, 100, true, 4.0},
                 {0, 1, 95.9, 100, true, -5.0},
                 {1, 0, 50, 0.5, true, infinite},
                 {1, 1, 50, 0, false, 0}};
    for (const auto& c : cells)
    {
        rig.st.setValue(*ve, 11 - c.row, c.column, c.table);
        fill(window, c.row, c.column, 15, c.mean);
    }
    window->computeStatistics();
    window->getRatioToggle()->SetValue(true);
    // Setting a toggle button from code sends no event either, so the handler that builds the
    // ratio grid is reached through this one.
    wxCommandEvent on(wxEVT_TOGGLEBUTTON, window->getRatioToggle()->GetId());
    window->getRatioToggle()->ProcessWindowEvent(on);
    ASSERT_NE(window->getRatioGrid(), nullptr);
    EXPECT_EQ(window->getGridPanel()->m_formatOverride, "%0.2f");
    for (const auto& c : cells)
    {
        const RTCellAccumulator& ratio = *window->getRatioGrid()->getCell(c.row, c.column);
        SCOPED_TRACE(c.table);
        if (!c.shown)
        {
            EXPECT_EQ(ba::count(ratio), 0u) << "a table value of 0 gives no ratio";
            continue;
        }
        EXPECT_EQ(ba::count(ratio), 15u);
        // Infinity needs an exact comparison: the difference of two infinities is NaN, which fails
        // every tolerance check.
        if (std::isinf(c.ratio))
        {
            EXPECT_EQ(ba::weighted_mean(ratio), c.ratio);
            EXPECT_EQ(ba::max(ratio), c.ratio);
            continue;
        }
        EXPECT_NEAR(ba::weighted_mean(ratio), c.ratio, 1e-9) << c.mean;
        EXPECT_EQ(wxString::Format("%0.2f", ba::weighted_mean(ratio)), wxString::Format("%0.2f", c.ratio));
    }
    // The infinite cell selected: the legend takes it without a curve to draw.
    window->notify(STATTABLE_CELL_SELECTED, 1 * 4 + 0);
    EXPECT_EQ(window->getCurrentRow(), 1);
    window->getRatioToggle()->SetValue(false);
    wxCommandEvent off(wxEVT_TOGGLEBUTTON, window->getRatioToggle()->GetId());
    window->getRatioToggle()->ProcessWindowEvent(off);
    EXPECT_EQ(window->getRatioGrid(), nullptr);
    EXPECT_EQ(window->getGridPanel()->m_formatOverride, "%.0f");
}

TEST_F(RTDataStatControlsTest, AWindowOverAnotherTableStillTunesTheVeTableWithinItsShape)
{
    // 14 window rows over the 12-row veTable: window rows 12 and 13 have no table row.
    StatisticsHistoryRig tall({100, 200, 300, 400}, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140});
    // Has to be set before the window opens. The tuning below must still go to veTable and not to
    // the table named here.
    tall.desc.zSTSymbol = "otherTable";
    const Symbol* ve = tall.table.find("veTable");
    ASSERT_NE(ve, nullptr);
    RTDataStat* window = tall.openWindow(true);
    ClosedAtEnd closer{window};
    ASSERT_EQ(window->getRows(), 14);
    ModalRecorder boxes;
    // Window row r sits at map 10 * (14 - r).
    const auto fillTall = [&](int row, int column, double value) {
        for (int i = 0; i < 20; ++i)
            window->collectPoint(100 * (column + 1), 10 * (14 - row), value, true);
    };
    fillTall(0, 0, 90);
    fillTall(11, 1, 70);
    fillTall(12, 0, 60);
    fillTall(13, 0, 50);
    window->computeStatistics();
    window->m_valueExpression = "throttle";
    // The selection covers 28 cells, of which four hold enough values. Only the two that have a
    // matching table row may be written and counted.
    select(window, 0, 0, 13, 1);
    press(window->getTuneButton());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].message, "2 cells have been fixed");
    // Window row 0 is table row 12 - 1 - 0 = 11; window row 11 is table row 0.
    EXPECT_EQ(static_cast<double>(tall.st.getValue(*ve, 11, 0)), 90);
    EXPECT_EQ(static_cast<double>(tall.st.getValue(*ve, 0, 1)), 70);
    // Rows 12 and 13 would land before the table's first byte, row 13 on the map bins at
    // offset 64 + 12: nothing there is written.
    EXPECT_FALSE(window->getGridPanel()->isCellFixed(12, 0));
    EXPECT_FALSE(window->getGridPanel()->isCellFixed(13, 0));
    const Symbol* yb = tall.table.find("yb");
    // The map bins must still read 10 to 140, which shows that the cells without a table row did
    // not write over them.
    for (int bin = 0; bin < 14; ++bin)
        EXPECT_EQ(static_cast<double>(tall.st.getValue(*yb, 0, bin)), 10 * (bin + 1)) << bin;
    // Counts on past the window's four columns, so a stray write beyond the one expected value of
    // 70 would show up as well.
    for (int column = 0; column < 12; ++column)
        EXPECT_EQ(static_cast<double>(tall.st.getValue(*ve, 0, column)), column == 1 ? 70 : 0) << column;
}
