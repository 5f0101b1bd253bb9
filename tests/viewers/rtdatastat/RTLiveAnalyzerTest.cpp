/*
 * Drives a live VE analyzer window through gtest cases: settings are set, maps with speed, load
 * and a measured value are delivered, and the window's matrices, counters, panels and messages are
 * compared with worked values. A sample passes the checks on its place in the table, the filter
 * and the value expression before it counts in a cell. After a full round of samples the cell
 * proposes its mean, which is taken only within the allowed change and written to the table only
 * with AutoTune on. Rows are display rows, with the highest load at the top, so table row r
 * appears at kRows - 1 - r. Counts and cell means live on across a stop and a new start; they end
 * with a reset or a new window.
 */
#include "LiveAnalyzerFixture.h"

#include "viewers/rtdatastat/RTLiveAnalyzerHelpPanel.h"

#include "support/ModalRecorder.h"
#include "support/WindowLookup.h"

#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/wfstream.h>

#include <array>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
// kBlue is compared with the colour of the message text; the other colours here are compared with
// cell fills.
const wxColour kCollecting(224, 0, 0);
const wxColour kBlue(0, 0, 180);
const wxColour kTooHigh(90, 0, 0);
const wxColour kCorrected(180, 180, 0);
const wxColour kTuned(0, 180, 0);
const wxColour kAhead(135, 197, 226);

// The static functions are presets handed to start(), which applies them to the settings before
// the analysis runs. A test that needs other limits calls a preset first and then overrides single
// fields, because the preset would overwrite values set before it.
class RTLiveAnalyzerTest : public LiveAnalyzerFixture
{
protected:
    // Min. data 1 and room to change: every admitted sample is an accepted proposal.
    static void everySample(RTLiveAnalyzerSettings& s)
    {
        s.m_minData = 1;
        // The limits count from the loaded value. With a model of 50, a limit of 100 each way
        // admits proposals from -50 to 150, so the values fed by the tests that keep this preset
        // are not refused.
        s.m_maxChangePos = 100;
        s.m_maxChangeNeg = 100;
    }
    // No proposal at all: only placement and counting.
    static void countOnly(RTLiveAnalyzerSettings& s) { s.m_minData = 100000; }
    void autoTune(bool on)
    {
        // Turning AutoTune on opens a question, so the recorder must exist before the click and
        // answer it; otherwise the modal dialog would wait for a user.
        ModalRecorder yes(wxID_YES);
        click(control().m_autoTuneToggle, on);
    }
};
} // namespace

TEST_F(RTLiveAnalyzerTest, TheWindowHoldsTheTableUpsideDownAndTruncated)
{
    // Toward zero: a rounding would give 46 and -4.
    both("veTable", kRows - 1, 0, 45.5);
    // Table row 0 is the lowest load and so the bottom display row: this value is expected at (11,
    // 15), and the one set above for the last table row at (0, 0).
    both("veTable", 0, kCols - 1, -3.5);
    open();
    EXPECT_EQ(analyzer->GetTitle(), "VE Live Analyze");
    EXPECT_TRUE(analyzer->isUsable());
    ASSERT_EQ(analyzer->m_tableRows, 12u);
    ASSERT_EQ(analyzer->m_tableCols, 16u);
    for (const auto* m : {analyzer->m_modelVe, analyzer->m_proposedVe, analyzer->m_previousProposal,
                          analyzer->m_hitCounts})
    {
        EXPECT_EQ(m->getRows(), 12u);
        EXPECT_EQ(m->getColumns(), 16u);
    }
    EXPECT_EQ(analyzer->m_differences->getRows() * analyzer->m_differences->getColumns(), 192u);
    // Rows and columns are packed into one number, rows * 100 + columns, so 12 by 16 gives 1216.
    // Unlike the product 192 this also tells a swapped shape apart, which would give 1612.
    for (const auto* m : {analyzer->m_cellSkipped, analyzer->m_cellCorrected, analyzer->m_cellNoData})
        EXPECT_EQ(m->getRows() * 100 + m->getColumns(), 1216u);
    EXPECT_EQ(analyzer->m_vePanel->m_rowCount * 100 + analyzer->m_vePanel->m_columnCount, 1216);
    EXPECT_EQ(analyzer->m_countPanel->m_rowCount * 100 + analyzer->m_countPanel->m_columnCount, 1216);
    EXPECT_EQ(analyzer->m_diffPanel->m_rowCount * 100 + analyzer->m_diffPanel->m_columnCount, 1216);
    // 303 is 3 rows by 3 columns: the neighbourhood has a fixed size, whatever the table's.
    EXPECT_EQ(analyzer->m_zoomPanel->m_rowCount * 100 + analyzer->m_zoomPanel->m_columnCount, 303);
    // The top row is the table's last: the highest load.
    EXPECT_EQ(analyzer->m_vePanel->m_yAxis[0], 240);
    EXPECT_EQ(analyzer->m_vePanel->m_yAxis[11], 20);
    EXPECT_EQ(analyzer->m_vePanel->m_xAxis[15], 8000);
    EXPECT_EQ(proposed(0, 0), 45);
    EXPECT_EQ(proposed(11, 15), -3);
    EXPECT_EQ(proposed(5, 5), 50);
    for (unsigned r = 0; r < 12; ++r)
        for (unsigned c = 0; c < 16; ++c)
        {
            EXPECT_EQ(analyzer->m_modelVe->getValue(r, c), analyzer->m_proposedVe->getValue(r, c));
            // -100 marks a cell that has made no proposal yet. The first proposal is recognised by
            // it and not compared with anything.
            EXPECT_EQ(analyzer->m_previousProposal->getValue(r, c), -100);
            EXPECT_TRUE(analyzer->m_cellNoData->getValue(r, c));
        }
    std::vector<wxString> pages;
    for (size_t i = 0; i < analyzer->m_notebook->GetPageCount(); ++i)
        pages.push_back(analyzer->m_notebook->GetPageText(i));
    EXPECT_EQ(pages, (std::vector<wxString>{"Control", "Settings", "Statistics", "Help"}));
    EXPECT_FALSE(control().m_liveAnalyzerToggle->GetValue());
    EXPECT_FALSE(control().m_autoTuneToggle->GetValue());
    EXPECT_EQ(control().m_autoTuneToggle->GetLabel(), "AutoTune - OFF");
    EXPECT_FALSE(control().m_resetButton->IsShown());
    EXPECT_FALSE(control().m_refreshButton->IsShown());
    EXPECT_FALSE(control().m_expressionCombo->IsEnabled());
    EXPECT_EQ(control().m_expressionCombo->GetValue(), "ego");
    EXPECT_TRUE(analyzer->m_timer.IsRunning());
    EXPECT_EQ(analyzer->m_timer.GetInterval(), 320);

    // Both managers know it until it goes; a map delivered after that reaches nothing.
    const auto viewers = manager.getViewers();
    // The manager must list the window before it is destroyed, or the empty list expected further
    // down would prove nothing.
    EXPECT_NE(std::find(viewers.begin(), viewers.end(), analyzer), viewers.end());
    start(countOnly);
    feedCell(3, 3, 60);
    EXPECT_EQ(analyzer->m_totalCount, 1);
    // Destroying a top-level window in wxWidgets only queues it for deletion; the object lives
    // until the event loop is idle. The window therefore has to leave the manager within this call
    // and not first in its destructor.
    analyzer->Destroy();
    analyzer = nullptr;
    // This map arrives while the window still waits for its deletion.
    feedCell(3, 3, 60);
    EXPECT_TRUE(manager.getViewers().empty());
    // Running the event loop lets the queued deletion happen, so the next map is delivered after
    // the object is gone. That last feed has no check of its own: a registration left behind would
    // show as a crash.
    EventPump::forMs(20);
    feedCell(3, 3, 60);
}

// The speed bins run from 500 to 8000 in steps of 500 and the loads from 20 to 240 in steps of 20.
// Cell borders lie midway between bins: 740 rpm belongs to 500 and 750 already to 1000. The
// outermost cells reach one full step beyond their bin, hence 0 and 8500 rpm and loads 0 and 260
// as the last accepted values.
TEST_F(RTLiveAnalyzerTest, SamplesFallIntoCellsByBoundsEdgesLimitsAndTolerance)
{
    open();
    struct Case
    {
        // Percent of the distance from the bin value to the cell's border. At 50, the 1000 rpm
        // column with its border 250 away accepts up to 1000 + 125 = 1125; 1126 is an outlier. It
        // is applied to speed and load alike.
        int tolerance;
        // -1 leaves a limit unset. A limit that is set includes its own value: with 1000 and 100,
        // the sample at 1000 rpm and load 100 counts, while 999 rpm or load 101 does not.
        int minRpm, maxLoad;
        int rpm, load;
        // -1: an outlier.
        int row, column;
        // An empty text means the message is not checked for this case, not that it must be empty.
        const char* message;
    };
    const Case cases[] = {
        {100, -1, -1, 740, 100, 7, 0, ""},
        // On a boundary: the higher speed's column, the lower load's row.
        {100, -1, -1, 750, 100, 7, 1, ""},
        {100, -1, -1, 1000, 230, 1, 1, ""},
        // The outer edges are inside, one beyond is not.
        {100, -1, -1, 8500, 100, 7, 15, ""},
        {100, -1, -1, 8501, 100, -1, -1, ""},
        {100, -1, -1, 0, 100, 7, 0, ""},
        {100, -1, -1, -1, 100, -1, -1, ""},
        {100, -1, -1, 1000, 0, 11, 1, ""},
        {100, -1, -1, 1000, -1, -1, -1, ""},
        {100, -1, -1, 1000, 260, 0, 1, ""},
        {100, -1, -1, 1000, 261, -1, -1, ""},
        // Limits, where set.
        {100, 1000, 100, 999, 100, -1, -1, ""},
        {100, 1000, 100, 1000, 100, 7, 1, ""},
        {100, 1000, 100, 1000, 101, -1, -1, ""},
        // Tolerance 0: only the bin values themselves.
        {0, -1, -1, 1000, 100, 7, 1, ""},
        {0, -1, -1, 1001, 100, -1, -1, "NOT IN CENTER!"},
        {0, -1, -1, 1000, 99, -1, -1, "NOT IN CENTER!"},
        {50, -1, -1, 1125, 100, 7, 1, ""},
        {50, -1, -1, 1126, 100, -1, -1, "NOT IN CENTER!"},
    };
    for (const Case& c : cases)
    {
        const std::string what = std::to_string(c.rpm) + " rpm " + std::to_string(c.load) + " load, tolerance " +
                                 std::to_string(c.tolerance);
        // The analysis is started anew for each case because the settings are locked while it
        // runs. The counters are not cleared by this, so the checks below compare with the values
        // read just before the sample.
        start([&](RTLiveAnalyzerSettings& s) {
            countOnly(s);
            s.m_rpmTolerance = c.tolerance;
            s.m_loadTolerance = c.tolerance;
            s.m_minRpm = c.minRpm;
            s.m_maxLoad = c.maxLoad;
        });
        // Without clearing, the text left by the case before could satisfy the check of this one.
        control().setMessage("", *wxBLACK);
        const int outliers = analyzer->m_outlierCount;
        // The hit count is read only for a real cell; an outlier case has -1 as row and column,
        // which is no valid index.
        const int before = c.row >= 0 ? hits(c.row, c.column) : 0;
        feed(c.rpm, c.load, 60);
        EXPECT_EQ(analyzer->m_outlierCount, outliers + (c.row < 0 ? 1 : 0)) << what;
        if (c.row >= 0)
        {
            EXPECT_EQ(hits(c.row, c.column), before + 1) << what;
            EXPECT_EQ(analyzer->m_lastRow, c.row) << what;
            EXPECT_EQ(analyzer->m_lastCol, c.column) << what;
        }
        if (*c.message)
        {
            EXPECT_EQ(message(), c.message) << what;
        }
    }
    EXPECT_EQ(stat("outliers"), wxString::Format("%d", analyzer->m_outlierCount));
    // An outlier is also part of the total: the total equals the number of cases although several
    // of them land in no cell.
    EXPECT_EQ(stat("total"), wxString::Format("%zu", std::size(cases)));
}

TEST_F(RTLiveAnalyzerTest, CountersShownWithTheOperatingPointIncludeTheSampleThatMovedIt)
{
    open();
    start(countOnly);
    stop();
    control().m_expressionCombo->SetValue("ego");
    for (const wxString& filter : {wxString(), wxString("rpm > 5000")})
    {
        // The filter list is locked while the analysis runs, so a running analysis is stopped
        // before start() chooses another filter.
        if (control().m_liveAnalyzerToggle->GetValue())
            stop();
        start(countOnly, filter);
        // The shown labels are read, not the members: the point is that the text on the page
        // already includes the very sample that triggered its update.
        const wxString outliers = stat("outliers");
        const wxString filtered = stat("filtered");
        // Long enough for the operating point to move with the next sample.
        wxMilliSleep(400);
        if (filter.empty())
            feed(-1, 100, 60);
        else
            feed(1000, 100, 60);
        // Without a filter, -1 rpm lies below the table and raises the outliers only. With "rpm >
        // 5000" the sample at 1000 rpm is inside the table but rejected, so only the filtered
        // count goes up by one.
        EXPECT_EQ(stat("outliers"), filter.empty() ? wxString::Format("%ld", std::stol(outliers.ToStdString()) + 1)
                                                   : outliers);
        EXPECT_EQ(stat("filtered"), filter.empty() ? filtered
                                                   : wxString::Format("%ld", std::stol(filtered.ToStdString()) + 1));
    }
}

TEST_F(RTLiveAnalyzerTest, ACellProposesEveryMinDataSamplesAndTellsItsState)
{
    struct Case
    {
        const char* what;
        double first, second;
        int proposal;
        const char* state;
        wxColour fill;
    };
    const Case cases[] = {
        {"steady", 52, 52, 52, "TUNED", kTuned},
        {"still moving", 52, 58, 55, "Tuning in progress", kCorrected},
    };
    // Each case opens a new window, so the cell starts with no samples and the hit count equals
    // the loop index.
    for (const Case& c : cases)
    {
        open();
        // 15 samples make one round. The proposal changes at sample 15 and again at 30; between
        // those the cell only gathers.
        start([](RTLiveAnalyzerSettings& s) { s.m_minData = 15; });
        for (int i = 1; i <= 14; ++i)
        {
            feedCell(4, 6, c.first);
            ASSERT_EQ(hits(4, 6), i) << c.what;
            ASSERT_EQ(message(), "Collecting data") << c.what << " " << i;
        }
        EXPECT_EQ(messageColour(), kBlue);
        EXPECT_EQ(fill(4, 6), kCollecting);
        EXPECT_EQ(analyzer->m_vePanel->m_cellColourMatrix->getValue(4, 6), *wxWHITE);
        EXPECT_EQ(proposed(4, 6), 50);
        // A marker text that the analyzer never produces here, so a message that stays "-" proves
        // that nothing was written.
        control().setMessage("-", *wxBLACK);
        feedCell(4, 6, c.first);
        // The first proposal says nothing: there is no earlier one to compare.
        EXPECT_EQ(message(), "-") << c.what;
        EXPECT_EQ(proposed(4, 6), 52) << c.what;
        EXPECT_EQ(analyzer->m_previousProposal->getValue(4, 6), 52);
        EXPECT_EQ(fill(4, 6), kCorrected);
        EXPECT_DOUBLE_EQ(analyzer->m_differences->getValue(4, 6), 2.0);
        // Samples 16 to 29 belong to an unfinished second round. The proposal stays at 52, and
        // "Collecting data" does not come back, since that text belongs to the time before the
        // first proposal.
        for (int i = 16; i <= 29; ++i)
            feedCell(4, 6, c.second);
        EXPECT_EQ(hits(4, 6), 29);
        EXPECT_EQ(proposed(4, 6), 52) << c.what;
        EXPECT_EQ(message(), "-") << c.what;
        feedCell(4, 6, c.second);
        // The mean covers all samples of the cell, not just the last round: (15 * 52 + 15 * 58) /
        // 30 = 55. The state compares it with the previous proposal of 52: equal means tuned,
        // different means still in progress.
        EXPECT_EQ(proposed(4, 6), c.proposal) << c.what;
        EXPECT_EQ(message(), c.state) << c.what;
        EXPECT_EQ(fill(4, 6), c.fill) << c.what;
        EXPECT_TRUE(analyzer->m_cellCorrected->getValue(4, 6));
        EXPECT_FALSE(analyzer->m_cellNoData->getValue(4, 6));
        // Offline and without AutoTune nothing reached the image.
        EXPECT_DOUBLE_EQ(image(4, 6), kModelVe);
        EXPECT_TRUE(manager.getChangedCells().empty());
    }
}

TEST_F(RTLiveAnalyzerTest, AProposalBeyondTheAllowedChangeIsShownButNotTaken)
{
    open();
    start([](RTLiveAnalyzerSettings& s) {
        s.m_minData = 3;
        s.m_maxChangePos = 10;
        s.m_maxChangeNeg = 10;
    });
    // AutoTune is on so that the empty list of changed cells at the end shows the refusal itself;
    // with it off nothing would be written anyway.
    autoTune(true);
    for (double ego : {70.0, 71.0, 72.0})
        feedCell(2, 2, ego);
    // The mean of 70, 71 and 72 is 71, which is 21 above the model's 50 and beyond the limit of
    // 10.
    EXPECT_EQ(message(), "Too high difference!");
    EXPECT_EQ(messageColour(), wxColour(250, 0, 0));
    EXPECT_EQ(fill(2, 2), kTooHigh);
    EXPECT_EQ(proposed(2, 2), 50);
    // A refused proposal leaves the marker in place, so it does not serve as the earlier value for
    // a later comparison.
    EXPECT_EQ(analyzer->m_previousProposal->getValue(2, 2), -100);
    EXPECT_FALSE(analyzer->m_cellCorrected->getValue(2, 2));
    // The difference is stored even for a refused proposal, and the cell is queued for repainting
    // so that the user sees how far off it was. Its index is 2 * 16 + 2 = 34.
    EXPECT_DOUBLE_EQ(analyzer->m_differences->getValue(2, 2), 21.0);
    EXPECT_EQ(analyzer->m_dirtyDiffCells.count(2 * kCols + 2), 1u);
    for (double ego : {29.0, 30.0, 31.0})
        feedCell(3, 3, ego);
    EXPECT_EQ(message(), "Too high difference!");
    // 29, 30 and 31 average 30, which is 20 below the model: the limit works downwards too.
    EXPECT_DOUBLE_EQ(analyzer->m_differences->getValue(3, 3), -20.0);
    // Far below: white on the blue end of the scale.
    EXPECT_EQ(analyzer->m_diffPanel->m_cellColourMatrix->getValue(3, 3), *wxWHITE);
    EXPECT_TRUE(manager.getChangedCells().empty());
}

TEST_F(RTLiveAnalyzerTest, MinDataZeroOrEmptyMakesEverySampleAProposal)
{
    for (int minData : {0, -1, 1})
    {
        open();
        start([&](RTLiveAnalyzerSettings& s) {
            everySample(s);
            // Must come after everySample(), which sets the minimum to 1 itself.
            s.m_minData = minData;
        });
        control().setMessage("-", *wxBLACK);
        feedCell(5, 5, 61);
        EXPECT_EQ(proposed(5, 5), 61) << minData;
        EXPECT_NE(message(), "Collecting data") << minData;
        feedCell(5, 5, 65);
        // The mean of 61 and 65. A minimum of 0 or -1 has to behave exactly like 1, which runs as
        // the last value for comparison.
        EXPECT_EQ(proposed(5, 5), 63) << minData;
        EXPECT_EQ(message(), "Tuning in progress") << minData;
    }
}

TEST_F(RTLiveAnalyzerTest, FilterAndValueExpressionAdmitRejectOrDrop)
{
    open();
    // The expression list opens for choosing once the analysis has run.
    start(countOnly);
    stop();
    struct Case
    {
        const char* filter;
        const char* expression;
        double ego;
        bool counted;
        bool filtered;
        const char* message;
    };
    // NaN as the result of a filter is neither true nor false and has to reject the sample. An
    // infinite value would spoil the cell's mean for good, so it is dropped before it is added.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"", "ego", 60, true, false, ""},
        {"ego > 55", "ego", 60, true, false, ""},
        {"ego > 55", "ego", 50, false, true, "Filter failed!"},
        // A filter that fails or gives no number admits nothing.
        {"nosuch > 1", "ego", 60, false, true, "Filter failed!"},
        {"ego", "ego", nan, false, true, "Filter failed!"},
        {"ego", "ego", 60, true, false, ""},
        // A value that cannot be had adds nothing, not 0.
        {"", "nosuch + 1", 60, false, false, "Expression failed!"},
        {"", "ego", inf, false, false, "Expression failed!"},
    };
    for (const Case& c : cases)
    {
        const std::string what = std::string(c.filter) + " / " + c.expression + " / " + std::to_string(c.ego);
        if (control().m_liveAnalyzerToggle->GetValue())
            stop();
        ASSERT_TRUE(control().m_expressionCombo->IsEnabled());
        control().m_expressionCombo->SetValue(c.expression);
        // The expression list is read-only, and such a combo box ignores a text that is not among
        // its entries. Without this check a case could run with the previous expression and still
        // pass.
        ASSERT_EQ(control().m_expressionCombo->GetValue(), c.expression);
        start(countOnly, c.filter);
        control().setMessage("", *wxBLACK);
        const int filtered = analyzer->m_filteredCount;
        const int before = hits(6, 6);
        // A rejected sample raises the filtered count; a sample whose value cannot be computed
        // raises neither that count nor the cell's hits.
        feedCell(6, 6, c.ego);
        EXPECT_EQ(hits(6, 6), before + (c.counted ? 1 : 0)) << what;
        EXPECT_EQ(analyzer->m_filteredCount, filtered + (c.filtered ? 1 : 0)) << what;
        if (*c.message)
        {
            EXPECT_EQ(message(), c.message) << what;
        }
    }
    // The counts run on over all starts: three of the cases end with "Filter failed!".
    EXPECT_EQ(stat("filtered"), "3");
    // The mean holds the admitted values only.
    EXPECT_DOUBLE_EQ(boost::accumulators::weighted_mean(*analyzer->m_cellStats->getCell(6, 6)), 60.0);
}

TEST_F(RTLiveAnalyzerTest, WhileTheAnalysisRunsItsSettingsAndListsAreLocked)
{
    open();
    EXPECT_TRUE(settingsPage().IsEnabled());
    start();
    EXPECT_EQ(control().m_liveAnalyzerToggle->GetLabel(), "Live Analyzer - ON");
    EXPECT_FALSE(settingsPage().IsEnabled());
    EXPECT_FALSE(control().m_filterCombo->IsEnabled());
    EXPECT_FALSE(control().m_expressionCombo->IsEnabled());
    EXPECT_FALSE(control().m_resetButton->IsEnabled());
    // It asks the manager for the expression's and the two axes' values.
    EXPECT_GT(live.getUseCount("ego"), 0);
    EXPECT_GT(live.getUseCount("rpm"), 0);
    EXPECT_GT(live.getUseCount("map"), 0);
    stop();
    EXPECT_EQ(control().m_liveAnalyzerToggle->GetLabel(), "Live Analyzer - OFF");
    EXPECT_TRUE(settingsPage().IsEnabled());
    EXPECT_TRUE(control().m_expressionCombo->IsEnabled());
    EXPECT_TRUE(control().m_filterCombo->IsEnabled());
    // Off, a map changes nothing.
    feedCell(1, 1, 60);
    // A map that arrives while the analysis is off is not even part of the total.
    EXPECT_EQ(analyzer->m_totalCount, 0);
    EXPECT_EQ(hits(1, 1), 0);
}

TEST_F(RTLiveAnalyzerTest, AutoTuneAsksOnceAndWritesAcceptedProposalsOnly)
{
    open();
    // Online, a written cell also leads to a command at the receiver, so both the image and the
    // traffic can be checked.
    manager.setOnline(true);
    start(everySample);
    feedCell(3, 4, 57);
    EXPECT_EQ(proposed(3, 4), 57);
    // Off: nothing written, nothing sent.
    EXPECT_DOUBLE_EQ(image(3, 4), kModelVe);
    EXPECT_TRUE(receiver.taken.empty());

    {
        ModalRecorder no(wxID_NO);
        // Answering No puts the toggle back to off. The answer is not remembered: the next click
        // asks again, as the single dialog of the following block shows.
        click(control().m_autoTuneToggle, true);
        ASSERT_EQ(no.shown.size(), 1u);
        EXPECT_EQ(no.shown[0].caption, "AutoTune");
    }
    EXPECT_FALSE(control().m_autoTuneToggle->GetValue());
    EXPECT_EQ(control().m_autoTuneToggle->GetLabel(), "AutoTune - OFF");
    feedCell(3, 4, 57);
    EXPECT_TRUE(receiver.taken.empty());
    {
        ModalRecorder yes(wxID_YES);
        click(control().m_autoTuneToggle, true);
        // Off and on again after a Yes must not ask a second time, so only one dialog is recorded
        // for the three clicks.
        click(control().m_autoTuneToggle, false);
        click(control().m_autoTuneToggle, true);
        EXPECT_EQ(yes.shown.size(), 1u);
    }
    EXPECT_EQ(control().m_autoTuneToggle->GetLabel(), "AutoTune - ON");
    // The samples taken while AutoTune was off still count: (57 + 57 + 60) / 3 = 58. A mean begun
    // at the switch would give 60.
    feedCell(3, 4, 60);
    const int p = proposed(3, 4);
    EXPECT_EQ(p, 58);
    EXPECT_DOUBLE_EQ(image(3, 4), 58.0);
    EXPECT_DOUBLE_EQ(double(manager.getEcuValue(symbol("veTable"), kRows - 1 - 3, 4)), 58.0);
    // The cell's byte went to the page of the table, at its table row; nothing burned.
    const int offset = 32 + (kRows - 1 - 3) * kCols + 4;
    // For display row 3 the offset is 32 + 8 * 16 + 4 = 164. Other commands may be among those
    // taken, so one write at this offset is enough, but none of them may be a burn.
    bool wrote = false;
    for (const SentCommand& sent : receiver.taken)
    {
        EXPECT_NE(sent.kind, "burn");
        wrote = wrote || (sent.kind == "write" && sent.offset == offset);
    }
    EXPECT_TRUE(wrote);
    // The model keeps the loaded value: the change limits stay relative to it.
    EXPECT_EQ(analyzer->m_modelVe->getValue(3, 4), 50);

    // A proposal the table cannot hold is not written.
    both("veTable", kRows - 1 - 8, 8, 120.0);
    {
        wxCommandEvent reload(wxEVT_BUTTON, RTLiveAnalyzer::RTLA_ID_REFRESH_FROM_MODEL);
        analyzer->ProcessWindowEvent(reload);
    }
    const size_t sent = receiver.taken.size();
    // 126 is only 6 above the reloaded 120 and well within the change limit, so the proposal is
    // accepted and shown. It is the table's own range that stops the write, which the message, the
    // unchanged image and the unchanged number of commands confirm.
    feedCell(8, 8, 126);
    EXPECT_EQ(proposed(8, 8), 126);
    EXPECT_EQ(message(), "Not written: outside the table's range");
    EXPECT_DOUBLE_EQ(image(8, 8), 120.0);
    EXPECT_EQ(receiver.taken.size(), sent);
}

TEST_F(RTLiveAnalyzerTest, TuneAheadExtrapolatesIntoEmptyNeighboursOnly)
{
    struct Case
    {
        const char* what;
        // Bits that choose the directions in which values may be extrapolated.
        int mask;
        bool autoTune;
        // Cells sampled in turn (display rows), each with its value.
        std::vector<std::array<int, 3>> samples;
        int targetRow, targetCol;
        // -1: the target stays untouched.
        int expected;
    };
    const int up = RTLiveAnalyzerSettings::TUNE_AHEAD_UP;
    const int right = RTLiveAnalyzerSettings::TUNE_AHEAD_RIGHT;
    // The first rule applies when the neighbour ahead already has data: the line through it and
    // the sampled cell gives the cell beyond it. The second uses the neighbour behind: 60 at row 6
    // and 70 at row 5 give 80 at row 4. In the case that goes too far, 60 and 79 lead to 98, 48
    // above the model's 50; 79 itself is only 29 above and is accepted.
    const Case cases[] = {
        // From below and the cell: the line through both, one row further up.
        {"up, second rule", up, false, {{6, 5, 60}, {5, 5, 70}}, 4, 5, 80},
        {"up, first rule", up, true, {{4, 5, 70}, {5, 5, 60}}, 3, 5, 80},
        {"right, second rule", right, true, {{5, 3, 60}, {5, 4, 64}}, 5, 5, 68},
        {"right, first rule", right, false, {{5, 5, 66}, {5, 4, 60}}, 5, 6, 72},
        {"up bit off", right, true, {{6, 5, 60}, {5, 5, 70}}, 4, 5, -1},
        // Beyond the allowed change (here 30) nothing is done.
        {"too far", up, true, {{6, 5, 60}, {5, 5, 79}}, 4, 5, -1},
        // A target with data is not overwritten.
        {"target has data", up, true, {{4, 5, 40}, {6, 5, 60}, {5, 5, 70}}, 4, 5, -1},
    };
    for (const Case& c : cases)
    {
        close();
        receiver.taken.clear();
        // AutoTune in an earlier case has changed cells of the table, and these values outlast the
        // window. The table is made level again before the next window loads it.
        for (int r = 0; r < kRows; ++r)
            for (int col = 0; col < kCols; ++col)
                both("veTable", r, col, kModelVe);
        open();
        manager.setOnline(true);
        start([&](RTLiveAnalyzerSettings& s) {
            everySample(s);
            // Set after everySample(), which would otherwise put the limits back to 100.
            s.m_maxChangePos = 30;
            s.m_maxChangeNeg = 30;
            s.m_tuneAhead = c.mask;
        });
        if (c.autoTune)
            autoTune(true);
        for (const auto& s : c.samples)
            feedCell(s[0], s[1], s[2]);
        const int tr = c.targetRow;
        const int tc = c.targetCol;
        if (c.expected < 0)
        {
            // An untouched target shows no text and does not carry the fill of extrapolated cells.
            EXPECT_EQ(cellText(tr, tc), "") << c.what;
            EXPECT_NE(fill(tr, tc), kAhead) << c.what;
            continue;
        }
        // The extrapolated value goes into the model matrix, not into the proposal, so the base
        // for the target's change limits moves with it. Its no-data flag stays set, and its first
        // real sample still meets an empty cell.
        EXPECT_EQ(analyzer->m_modelVe->getValue(static_cast<unsigned>(tr), static_cast<unsigned>(tc)), c.expected)
            << c.what;
        EXPECT_EQ(cellText(tr, tc), wxString::Format("%d", c.expected)) << c.what;
        EXPECT_EQ(fill(tr, tc), kAhead) << c.what;
        // The target stays empty: its proposal and flags are its own.
        EXPECT_TRUE(analyzer->m_cellNoData->getValue(static_cast<unsigned>(tr), static_cast<unsigned>(tc)));
        EXPECT_EQ(proposed(tr, tc), 50) << c.what;
        // Like an accepted proposal, the extrapolated value reaches the image only with AutoTune
        // on.
        EXPECT_DOUBLE_EQ(image(tr, tc), c.autoTune ? c.expected : kModelVe) << c.what;
    }
}

TEST_F(RTLiveAnalyzerTest, TuneAheadStopsAtTheEdgesAndAtEqualBins)
{
    // Table rows 5 and 6 (display rows 6 and 5) share their load: no line through them.
    both("mapBins", 0, 5, 130.0);
    both("mapBins", 0, 6, 130.0);
    open();
    start([](RTLiveAnalyzerSettings& s) {
        everySample(s);
        s.m_tuneAhead = RTLiveAnalyzerSettings::TUNE_AHEAD_UP | RTLiveAnalyzerSettings::TUNE_AHEAD_RIGHT;
    });
    autoTune(true);
    // Both rows have the bin 130, so their shared border is 130 too, and a sample on a border goes
    // to the lower row, display row 6. The next one at 135 lies above it and reaches row 5. The
    // slope between them would divide by 130 - 130 = 0.
    feed(rpmOf(5), 130, 60);
    ASSERT_EQ(analyzer->m_lastRow, 6);
    feed(rpmOf(5), 135, 70);
    ASSERT_EQ(analyzer->m_lastRow, 5);
    EXPECT_EQ(cellText(4, 5), "");
    EXPECT_DOUBLE_EQ(image(4, 5), kModelVe);

    // Row 0 has nothing above it, the last column nothing to its right.
    feedCell(1, 15, 60);
    // With row 1 filled, the line upwards would lead to row -1. The sample that follows in column
    // 14 finds column 15 filled, and its line would lead to column 16.
    feedCell(0, 15, 70);
    feedCell(0, 14, 60);
    // Extrapolated cells are the ones that get a text, so any entry here is a value that should
    // not have been produced.
    for (const auto& text : analyzer->m_vePanel->m_cellTexts)
        ADD_FAILURE() << "text " << text.second << " at " << text.first;
    // Only the two sampled cells of the top row were written, each with its own proposal.
    for (int c = 0; c < kCols; ++c)
        EXPECT_DOUBLE_EQ(image(0, c), c >= 14 ? proposed(0, c) : kModelVe) << c;
}

TEST_F(RTLiveAnalyzerTest, TheTickRepaintsChangedCellsOnlyAndShowsTheChangeFigures)
{
    open();
    start([](RTLiveAnalyzerSettings& s) {
        everySample(s);
        // Two samples per round, so each cell fed twice below makes exactly one proposal.
        s.m_minData = 2;
    });
    // Once the first tick has shown its figures, the ticks ask no panel for a repaint while
    // nothing changes: what a panel was last asked to repaint stays as it was. (Paints alone
    // would not tell: other windows on the display expose the panels.)
    ASSERT_TRUE(EventPump::until(
        [&] { return analyzer->m_statPanel->row(3).valueText->GetLabel() == "--"; }, 5000));
    EventPump::forMs(100);
    // -5 is no cell index, so a repaint request, which sets or extends the list, cannot leave the
    // marker looking the same.
    const CellIndexSet marker{-5};
    for (TablePanelBase<int>* panel : {static_cast<TablePanelBase<int>*>(analyzer->m_vePanel),
                                       static_cast<TablePanelBase<int>*>(analyzer->m_countPanel)})
        panel->m_dirtyCells = marker;
    analyzer->m_diffPanel->m_dirtyCells = marker;
    const int ticks = 3;
    for (int i = 0; i < ticks; ++i)
    {
        // Ticks sent by hand run at once; the wait after them also lets the real timer fire at
        // least twice, since its interval is 320 ms.
        wxTimerEvent quiet(analyzer->m_timer);
        analyzer->ProcessWindowEvent(quiet);
    }
    EventPump::forMs(700);
    EXPECT_EQ(analyzer->m_vePanel->m_dirtyCells, marker);
    EXPECT_EQ(analyzer->m_countPanel->m_dirtyCells, marker);
    EXPECT_EQ(analyzer->m_diffPanel->m_dirtyCells, marker);
    EXPECT_FALSE(analyzer->m_vePanel->m_fullRedraw);

    feedCell(2, 3, 60);
    feedCell(2, 3, 62);
    feedCell(7, 9, 40);
    feedCell(7, 9, 40);
    const CellIndexSet dirty = analyzer->m_dirtyVeCells;
    // The cells (2, 3) and (7, 9) become 2 * 16 + 3 = 35 and 7 * 16 + 9 = 121. A cell sampled
    // twice is listed once.
    EXPECT_EQ(dirty, (CellIndexSet{2 * kCols + 3, 7 * kCols + 9}));
    wxTimerEvent tick(analyzer->m_timer);
    analyzer->ProcessWindowEvent(tick);
    EXPECT_TRUE(analyzer->m_dirtyVeCells.empty());
    EXPECT_TRUE(analyzer->m_dirtyCountCells.empty());
    EXPECT_TRUE(analyzer->m_dirtyDiffCells.empty());
    // The VE panel may also have the operating point's cells still to paint.
    for (int index : dirty)
        EXPECT_EQ(analyzer->m_vePanel->m_dirtyCells.count(index), 1u) << index;
    EXPECT_EQ(analyzer->m_countPanel->m_dirtyCells, dirty);
    EXPECT_EQ(analyzer->m_diffPanel->m_dirtyCells, dirty);
    // A later request before the paint keeps these; the paint takes them all.
    wxMilliSleep(60);
    const int moves = analyzer->m_outlierCount;
    // 9999 rpm is an outlier: it moves the operating point without changing a cell, which gives
    // the VE panel a further reason to repaint.
    feed(9999, 100, 60);
    ASSERT_EQ(analyzer->m_outlierCount, moves + 1);
    for (int index : dirty)
        EXPECT_EQ(analyzer->m_vePanel->m_dirtyCells.count(index), 1u) << index;
    // Only here does the event loop run again and the paint take the pending cells.
    ASSERT_TRUE(EventPump::until([&] { return analyzer->m_vePending.empty(); }, 3000));
    EXPECT_TRUE(analyzer->m_countPending.empty());
    // AutoTune off: no figures of changes, whatever changed.
    EXPECT_EQ(stat("altered"), "--");
    EXPECT_EQ(stat("avg_cellchange"), "--");
    EXPECT_EQ(stat("max_cellchange"), "--");
    autoTune(true);
    // The figures come from the cells already gathered, so no new sample is needed after the
    // switch. (60 + 62) / 2 = 61 is +11 and 40 is -10 from the model; their average is 0.5 and the
    // highest is 11.
    analyzer->ProcessWindowEvent(tick);
    // Cells with a whole round of samples: +11 and -10.
    EXPECT_EQ(stat("altered"), "2");
    EXPECT_EQ(stat("avg_cellchange"), "0.5");
    EXPECT_EQ(stat("max_cellchange"), "11.0");
}

TEST_F(RTLiveAnalyzerTest, TheNeighbourhoodFollowsTheLastCellAndStaysInsideTheTable)
{
    open();
    struct Case
    {
        int row, column;
        // The window's first row and column after the call.
        int r0, c0;
    };
    // The order matters, since each case starts from the window the one before left. The distance
    // counts from the cell the window was last placed for, not from its middle: after (11, 15) the
    // window is held at 9, 13 with its middle at (10, 14). Cell (9, 13) is next to that middle,
    // yet two rows from 11, so the window moves to 8, 12.
    const Case cases[] = {
        {5, 5, 4, 4},
        // Within one cell of the centre the window stays.
        {6, 6, 4, 4},
        {4, 4, 4, 4},
        // Two away it moves.
        {7, 5, 6, 4},
        {0, 0, 0, 0},
        {11, 15, 9, 13},
        {11, 14, 9, 13},
        {9, 13, 8, 12},
        {0, 15, 0, 13},
        {5, 0, 4, 0},
    };
    for (const Case& c : cases)
    {
        const std::string what = std::to_string(c.row) + "," + std::to_string(c.column);
        // A different number is put into the window's first cell each time, so the text check also
        // shows that the values are refreshed when the window itself stays where it is.
        analyzer->m_proposedVe->setValue(static_cast<unsigned>(c.r0), static_cast<unsigned>(c.c0), 10 * c.row + c.column);
        analyzer->updateZoom(static_cast<unsigned>(c.row), static_cast<unsigned>(c.column), rpmOf(c.column),
                             loadOf(c.row));
        EXPECT_EQ(analyzer->m_zoomPanel->m_xAxis[0], rpmOf(c.c0)) << what;
        EXPECT_EQ(analyzer->m_zoomPanel->m_xAxis[2], rpmOf(c.c0 + 2)) << what;
        EXPECT_EQ(analyzer->m_zoomPanel->m_yAxis[0], loadOf(c.r0)) << what;
        EXPECT_EQ(analyzer->m_zoomPanel->m_yAxis[2], loadOf(c.r0 + 2)) << what;
        EXPECT_EQ(analyzer->m_zoomPanel->m_cellTexts.at(0), wxString::Format("%d", 10 * c.row + c.column)) << what;
        EXPECT_EQ(analyzer->m_zoomPanel->m_cellTexts.size(), 9u);
    }
    // The first sample before any cell: nothing.
    analyzer->m_zoomRow = -10;
    // -1 as unsigned becomes the largest possible value, so the call must return before it is used
    // as a row or column.
    analyzer->updateZoom(static_cast<unsigned>(-1), static_cast<unsigned>(-1), 1000, 100);
    EXPECT_EQ(analyzer->m_zoomRow, -10);
}

TEST_F(RTLiveAnalyzerTest, ResetStartsTheCountsAfreshAndKeepsSkipMarks)
{
    open();
    start(everySample);
    feedCell(2, 2, 60);
    // Adds an outlier, so that more than one of the counters has something to lose.
    feed(9000, 100, 60);
    // The mark is set directly in the matrix, on a cell without samples, to see that the reset
    // leaves this matrix alone.
    analyzer->m_cellSkipped->setValue(3, 3, true);
    // The reset button is disabled while the analysis runs, so the event is sent only after a
    // stop, as a user would have to do it.
    stop();
    wxCommandEvent reset(wxEVT_BUTTON, RTLiveAnalyzer::RTLA_ID_RESET_TABLES);
    analyzer->ProcessWindowEvent(reset);
    EXPECT_EQ(analyzer->m_totalCount + analyzer->m_outlierCount + analyzer->m_filteredCount, 0);
    EXPECT_EQ(hits(2, 2), 0);
    EXPECT_EQ(proposed(2, 2), 50);
    // The cell's statistics must exist and be empty; the null check comes first so that a missing
    // cell fails the test instead of crashing it.
    EXPECT_EQ(analyzer->m_cellStats->getCell(2, 2) != nullptr &&
                  boost::accumulators::count(*analyzer->m_cellStats->getCell(2, 2)) == 0,
              true);
    EXPECT_TRUE(analyzer->m_cellNoData->getValue(2, 2));
    EXPECT_FALSE(analyzer->m_cellCorrected->getValue(2, 2));
    EXPECT_TRUE(analyzer->m_cellSkipped->getValue(3, 3));
    EXPECT_DOUBLE_EQ(analyzer->m_differences->getValue(2, 2), 0.0);
}

TEST_F(RTLiveAnalyzerTest, TheCountScaleFollowsMinDataOfTheSettingsFile)
{
    open();
    settingsPage().m_minData = 30;
    {
        // The inner block closes the stream, and with it the file, before the next window reads
        // the settings from it.
        wxFileOutputStream out(settingsPage().getSettingsFile());
        ASSERT_TRUE(settingsPage().save(out));
    }
    open();
    EXPECT_EQ(settingsPage().m_minData.get(), 30);
    const DoubleObjArray& scale = analyzer->m_countPanel->m_scaleValues;
    ASSERT_EQ(scale.GetCount(), 3u);
    // The scale is spread over the minimum: its middle point is half of 30, its last point 30
    // itself.
    EXPECT_DOUBLE_EQ(scale[1], 15.0);
    EXPECT_DOUBLE_EQ(scale[2], 30.0);
    EXPECT_DOUBLE_EQ(analyzer->m_countPanel->m_scaleRgb[2], 160.0 * 256);
    EXPECT_DOUBLE_EQ(analyzer->m_diffPanel->m_scaleValues[0], -10.0);
}

TEST_F(RTLiveAnalyzerTest, TheThrottleTableNamesItsLoadTps)
{
    // Both descriptions use the same bins and channels, so the name alone decides whether the
    // limit is labelled TPS or MAP.
    for (const char* name : {"veTableTblTPS", "veTableTbl"})
    {
        QuorTableDesc desc;
        desc.name = name;
        desc.xSTSymbol = "rpmBins";
        desc.xRTSymbol = "rpm";
        desc.ySTSymbol = "mapBins";
        desc.yRTSymbol = "map";
        close();
        analyzer = new RTLiveAnalyzer(nullptr, &live, &manager, &data.getSymbolMgr(), &desc);
        std::vector<wxStaticText*> texts;
        WindowLookup::collect(analyzer->m_settings, texts);
        wxString labels;
        for (wxStaticText* t : texts)
            labels += t->GetLabel() + "|";
        const bool tps = wxString(name) == "veTableTblTPS";
        EXPECT_EQ(labels.Contains("Min.TPS"), tps) << labels;
        EXPECT_EQ(labels.Contains("Min.MAP"), !tps) << labels;
        EXPECT_TRUE(analyzer->isUsable());
        // Closed inside the loop because the analyzer was given the address of desc, which ends
        // with this pass.
        close();
    }
}

TEST_F(RTLiveAnalyzerTest, TheControlPageListsTheStoreAndRecolours)
{
    struct Case
    {
        std::vector<wxString> names;
        int selected;
    };
    const Case cases[] = {
        {{}, 0},
        {{"a", "b"}, 0},
        {{"a", "default_filter", "c"}, 1},
        // The later of two wins; the name must match exactly.
        {{"default_filter", "x", "default_filter"}, 2},
        {{"Default_filter", "y"}, 0},
    };
    // Without an exact match the first entry is chosen, and an empty list gives 0 as well, so the
    // caller must not take the result as proof that an entry exists.
    for (const Case& c : cases)
        EXPECT_EQ(RTLiveAnalyzerControlPanel::defaultIndex(c.names, "default_filter"), c.selected) << c.names.size();

    // Saved in the reverse of their name order, so that the order in the list cannot come from the
    // order of saving.
    ExpressionSQL::saveFilter("b warm", "clt > 70");
    ExpressionSQL::saveFilter("a fast", "rpm > 3000");
    open();
    // In the order of their names, the default chosen; typed text is taken as it is.
    ASSERT_EQ(control().m_filterCombo->GetCount(), 3u);
    EXPECT_EQ(control().m_filterCombo->GetString(0), "rpm > 3000");
    EXPECT_EQ(control().m_filterCombo->GetString(1), "clt > 70");
    EXPECT_EQ(control().m_filterCombo->GetString(2), "");
    // The selected entry is neither of the two saved above but the one with an empty expression,
    // which means no filter.
    EXPECT_EQ(control().m_filterCombo->GetSelection(), 2);
    EXPECT_TRUE(control().m_expressionCombo->HasFlag(wxCB_READONLY));
    EXPECT_FALSE(control().m_filterCombo->HasFlag(wxCB_READONLY));
    control().setMessage("TUNED", wxColour(0, 160, 0));
    // The same text in another colour: an early return for an unchanged text must still apply the
    // new colour.
    control().setMessage("TUNED", wxColour(250, 0, 0));
    EXPECT_EQ(message(), "TUNED");
    EXPECT_EQ(messageColour(), wxColour(250, 0, 0));
    EXPECT_EQ(control().m_messageText->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(control().m_messageText->GetFont().GetPointSize(), 15);
}

TEST_F(RTLiveAnalyzerTest, AMapDeliveredOnAnotherThreadIsLeftAlone)
{
    open();
    start(everySample);
    std::thread worker([&] { feedCell(4, 4, 70); });
    // Joining first means the checks read the counters after the worker has finished, without a
    // race in the test itself.
    worker.join();
    EXPECT_EQ(analyzer->m_totalCount, 0);
    EXPECT_EQ(hits(4, 4), 0);
    // The same map on the main thread counts, so it was the thread and not the sample that kept
    // the first one out.
    feedCell(4, 4, 70);
    EXPECT_EQ(hits(4, 4), 1);
}

TEST_F(RTLiveAnalyzerTest, ADescriptionWithoutTheTableGivesAWindowThatDoesNotAnalyse)
{
    // An empty description names no table and no axes. The window still opens, but the toggle goes
    // back to off and the message gives the reason.
    QuorTableDesc empty;
    analyzer = new RTLiveAnalyzer(nullptr, &live, &manager, &data.getSymbolMgr(), &empty);
    analyzer->Show();
    EventPump::forMs(30);
    EXPECT_FALSE(analyzer->isUsable());
    click(control().m_liveAnalyzerToggle, true);
    EXPECT_FALSE(control().m_liveAnalyzerToggle->GetValue());
    EXPECT_EQ(message(), "The firmware description lacks the VE table or its axes");
    feed(1000, 100, 60);
    EXPECT_EQ(analyzer->m_totalCount, 0);
    wxTimerEvent tick(analyzer->m_timer);
    // The tick and the zoom update have no result to compare: in a window without a table they
    // must simply return without reaching for a cell.
    analyzer->ProcessWindowEvent(tick);
    analyzer->updateZoom(1, 1, 1000, 100);
}
