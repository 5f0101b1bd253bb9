/*
 * Runs filter passes over logs written to a temporary folder and checks what the registered
 * filters are fed, what progress is told and what state is left behind. The fixture loads a log
 * into a history and listens to its progress; a pass then runs either directly through
 * processFilter() or on a worker thread whose end is awaited. Filters are registered by pointer,
 * so each test unregisters its own before they go out of scope.
 */
#include "ecudata/realtime/LogHistoryProcessFilterThread.h"

#include "LogHistoryTestSupport.h"

#include "ecudata/realtime/LogHistoryMgr.h"
#include "ecudata/realtime/RTDataViewerBase.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

using namespace LogHistoryTestSupport;

namespace
{
const wxString kFinished = "text LogHistoryProcessFilterThreadFinished";

// Notes the thread of every push.
class ThreadViewer : public RTDataViewerBase
{
public:
    void reserved() override {}
    void refresh(DoubleHash*) override { threads.push_back(std::this_thread::get_id()); }
    void registerSymbols() override {}
    void unregisterSymbols() override {}
    void SetValueIdx(int) override {}
    // Not guarded by a lock, so read it only once the pass has ended.
    std::vector<std::thread::id> threads;
};

// Both ends are included: (0, 24) gives 25 lines, (0, 0) just "0".
std::vector<wxString> percentages(int from, int to)
{
    std::vector<wxString> told;
    for (int p = from; p <= to; ++p)
        told.push_back(wxString::Format("%d", p));
    return told;
}

class LogHistoryFilterTest : public ::testing::Test
{
protected:
    LogHistoryFilterTest() { rig.history.addObserver(&progress); }
    // progress is declared after rig and so destroyed before it; the history must let go of it
    // first.
    ~LogHistoryFilterTest() override { rig.history.removeObserver(&progress); }

    void load(const std::vector<VORUPacket>& packets)
    {
        const wxString path = dir.file("log.quorlog");
        writeLog(path, packets);
        rig.request({"rpm", "lambda"});
        ASSERT_TRUE(rig.history.loadFromFile(path));
        // Drops whatever was told up to here, so that a test compares only the lines of its own
        // passes.
        progress.clear();
    }
    // One pass on the worker, waited for.
    void runOnWorker(int first, int last)
    {
        LogHistoryProcessFilterThread thread(&rig.history, first, last);
        Told ended;
        thread.addObserver(&ended);
        EXPECT_TRUE(thread.startFiltering()) << "a started pass says so, though it may be over already";
        ASSERT_TRUE(ended.waitFor(kFinished)) << "the pass never ended";
        // The finished notice can arrive while the thread still counts as running, so this polls
        // for about a second before looking at what the pass left.
        for (int i = 0; i < 1000 && thread.isRunning(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(ended.lines(), std::vector<wxString>{kFinished});
        // The range falls back to 0, 0 after a pass, whatever it was started with; as a range, 0,
        // 0 stands for the whole log.
        EXPECT_EQ(thread.getFirst(), 0);
        EXPECT_EQ(thread.getLast(), 0);
        thread.removeObserver(&ended);
    }

    TempDir dir;
    HistoryRig rig;
    Told progress;
};
}

TEST_F(LogHistoryFilterTest, AWholeLogPassRunsOnItsWorkerAndReportsEachNewPercentage)
{
    load(evenLog(500, 10));
    ThreadViewer viewer;
    rig.rt.registerViewer(&viewer);
    KeepingFilter filter;
    rig.history.registerLogFilter(&filter);
    LogCapture log;
    runOnWorker(0, 0);
    rig.history.unregisterLogFilter(&filter);
    rig.rt.unregisterViewer(&viewer);

    ASSERT_EQ(filter.records.size(), 500u);
    for (size_t i = 0; i < 500; ++i)
    {
        ASSERT_EQ(filter.at(i, "rtidx"), static_cast<double>(i));
        ASSERT_TRUE(filter.matches[i]);
    }
    EXPECT_EQ(filter.at(499, "rpm"), 1000 + 10 * 499);
    // A leading "0", one line for each percentage reached and a closing "100" of its own: 102
    // lines for 500 records, since five records share a percentage and it is told only when it
    // changes.
    std::vector<wxString> told = percentages(0, 0);
    const std::vector<wxString> steps = percentages(1, 100);
    told.insert(told.end(), steps.begin(), steps.end());
    told.push_back("100");
    EXPECT_EQ(progress.lines(), told);
    // The first record was shown once, here, before the worker began.
    EXPECT_EQ(viewer.threads, std::vector<std::thread::id>{std::this_thread::get_id()});
    EXPECT_EQ(rig.history.getCursor(), 0) << "the cursor is put back";
    const int requested = static_cast<int>(rig.rt.getValueMap()->size());
    EXPECT_EQ(log.count(wxString::Format("LogHistoryMgr::processFilter() -  requiredH.size() = %d", requested)), 1u);
}

TEST_F(LogHistoryFilterTest, AStopHandsOnTheRecordsDecodedSoFarAndStillEndsAtAHundred)
{
    load(evenLog(500, 10));
    KeepingFilter filter;
    // Called during the pass, on the worker. The record that raises the stop still counts, so
    // records 0 to 119 make 120.
    filter.onRecord = [&](const DoubleHash& values) {
        if (values.find("rtidx")->second == 119)
            rig.history.m_stopFilter = true;
    };
    rig.history.registerLogFilter(&filter);
    runOnWorker(0, 499);
    rig.history.unregisterLogFilter(&filter);
    ASSERT_EQ(filter.records.size(), 120u);
    EXPECT_EQ(filter.at(119, "rtidx"), 119);
    // Progress counts finished records: 120 of 500 is 24 percent. The closing "100" follows even
    // though the pass was cut short.
    std::vector<wxString> told = percentages(0, 24);
    told.push_back("100");
    EXPECT_EQ(progress.lines(), told);
    EXPECT_FALSE(rig.history.m_stopFilter) << "the pass takes the request back";
}

TEST_F(LogHistoryFilterTest, ALambdaDelayTakesTheLambdaOfTheRecordThatLateAndNothingOffTheLog)
{
    load(evenLog(20, 100));
    // The record found lies `shift` records away; it needs a record `reach` away to be found
    // at all, or the record keeps its own lambda.
    const struct
    {
        // Records lie 100 ms apart and record i has lambda i * 0.01. A delay of 240 ms falls
        // between the second and third record away: the value comes from the second, but the third
        // has to exist. Record 16 therefore takes 0.18 from record 18, while record 17 would need
        // record 20 and keeps 0.17.
        int delay;
        int shift;
        int reach;
    } delays[] = {{300, 3, 3}, {-300, -3, 3}, {240, 2, 3}, {-240, -2, 3}, {0, 0, 0}};
    for (const auto& row : delays)
    {
        KeepingFilter filter;
        rig.history.registerLogFilter(&filter);
        rig.history.setLambdaDelay(row.delay);
        rig.history.processFilter(0, 19);
        rig.history.unregisterLogFilter(&filter);
        ASSERT_EQ(filter.records.size(), 20u) << row.delay;
        for (int i = 0; i < 20; ++i)
        {
            // A delay of 0 goes through the second branch, where reach 0 holds for every record
            // and the source is the record itself.
            const bool found = row.delay > 0 ? i + row.reach <= 19 : i - row.reach >= 0;
            const int source = found ? i + row.shift : i;
            EXPECT_NEAR(filter.at(static_cast<size_t>(i), "lambda"), source * 0.01, 1e-9)
                << "delay " << row.delay << " record " << i;
        }
    }

    // Within a part of the log only the records of that part count.
    KeepingFilter part;
    rig.history.registerLogFilter(&part);
    rig.history.setLambdaDelay(300);
    rig.history.processFilter(5, 9);
    rig.history.unregisterLogFilter(&part);
    ASSERT_EQ(part.records.size(), 5u);
    // Records 5 and 6 take the lambda of 8 and 9. Record 7 would need record 10, which is in the
    // log but outside the part, so 7 to 9 keep their own.
    const double expected[] = {0.08, 0.09, 0.07, 0.08, 0.09};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_NEAR(part.at(i, "lambda"), expected[i], 1e-9) << i;
    EXPECT_EQ(rig.history.findRecordAtOffset(19, 300), -1);
    // A zero offset hands the index back even one past the last record, 19; with a real offset the
    // same index finds nothing.
    EXPECT_EQ(rig.history.findRecordAtOffset(20, 0), 20);
    EXPECT_EQ(rig.history.findRecordAtOffset(20, 100), -1);
}

TEST_F(LogHistoryFilterTest, FiltersTakeTurnsPerRecordAndTheirExpressionsDecide)
{
    load(evenLog(10, 100));
    std::vector<wxString> order;
    KeepingFilter a("A", &order);
    KeepingFilter b("B", &order);
    a.m_filterExpression = "rpm > 1050";
    a.m_valueExpression = "rpm * 2";
    b.m_filterExpression = "(rpm +";
    b.m_valueExpression = "nosuchname * 3";
    // Has no expressions, so every record matches. Being registered last, it also shows that the
    // _exprvalue_ worked out for the other two does not leak into its records.
    KeepingFilter plain;
    rig.history.registerLogFilter(&a);
    rig.history.registerLogFilter(&b);
    rig.history.registerLogFilter(&plain);
    rig.history.processFilter(0, 9);
    std::vector<wxString> expected;
    for (int i = 0; i < 10; ++i)
    {
        expected.push_back(wxString::Format("A%d", i));
        expected.push_back(wxString::Format("B%d", i));
    }
    EXPECT_EQ(order, expected);
    for (size_t i = 0; i < 10; ++i)
    {
        // Record 5 has rpm of exactly 1050, which the strict comparison rejects; record 6 is the
        // first match.
        EXPECT_EQ(a.matches[i], i > 5) << i;
        EXPECT_EQ(a.at(i, "_exprvalue_"), 2.0 * (1000 + 10 * static_cast<double>(i))) << i;
        EXPECT_FALSE(b.matches[i]) << "an expression that does not evaluate matches nothing";
        EXPECT_EQ(b.at(i, "_exprvalue_"), 0.0) << i;
        EXPECT_TRUE(plain.matches[i]);
        EXPECT_FALSE(plain.has(i, "_exprvalue_"));
        EXPECT_TRUE(plain.has(i, "rpm"));
    }
    rig.history.unregisterLogFilter(&a);
    rig.history.unregisterLogFilter(&b);
    rig.history.unregisterLogFilter(&plain);
}

TEST_F(LogHistoryFilterTest, AStoppedThreadEndsItsPassAndCanRunAgain)
{
    load(evenLog(2000, 10));
    KeepingFilter filter;
    // Atomic because the worker counts while the test polls it.
    std::atomic<int> fed{0};
    filter.onRecord = [&](const DoubleHash&) {
        ++fed;
        // Stretches the pass to at least 0.4 s for 2000 records, so that the stop lands in the
        // middle of it.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    };
    rig.history.registerLogFilter(&filter);
    LogHistoryProcessFilterThread thread(&rig.history, 0, 0);
    Told ended;
    thread.addObserver(&ended);
    thread.startFiltering();
    for (int i = 0; i < 5000 && fed < 10; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    thread.stop();
    // No waiting here: stop() returns only after the thread has ended and its finished notice has
    // been told.
    EXPECT_FALSE(thread.isRunning());
    EXPECT_LT(fed.load(), 2000);
    EXPECT_EQ(ended.lines(), std::vector<wxString>{kFinished});
    // A request left standing would cut the next pass short.
    EXPECT_FALSE(rig.history.m_stopFilter);

    // Reusable: the next start covers the whole log again.
    fed = 0;
    // Swapped only while no pass is running, as the worker calls it.
    filter.onRecord = [&](const DoubleHash&) { ++fed; };
    ended.clear();
    thread.startFiltering();
    ASSERT_TRUE(ended.waitFor(kFinished));
    for (int i = 0; i < 1000 && thread.isRunning(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(fed.load(), 2000);
    thread.removeObserver(&ended);
    rig.history.unregisterLogFilter(&filter);
}

TEST_F(LogHistoryFilterTest, APassOverAnEmptyLogStillEnds)
{
    // A configuration block alone loads as a log but holds no records.
    load({configBlock({1})});
    KeepingFilter filter;
    rig.history.registerLogFilter(&filter);
    runOnWorker(0, 0);
    rig.history.unregisterLogFilter(&filter);
    EXPECT_TRUE(filter.records.empty());
    EXPECT_EQ(progress.lines(), (std::vector<wxString>{"0", "100"}));
}

TEST_F(LogHistoryFilterTest, WithoutAHistoryNoPassStartsAndTheStartSaysSo)
{
    LogHistoryProcessFilterThread thread(nullptr, 0, 0);
    Told ended;
    thread.addObserver(&ended);
    EXPECT_FALSE(thread.startFiltering());
    EXPECT_FALSE(thread.isRunning());
    EXPECT_EQ(thread.getStartCount(), 0u);
    // No finished notice comes from a start that was refused, so a caller has to check the result
    // before waiting for one.
    EXPECT_TRUE(ended.lines().empty());
    thread.removeObserver(&ended);
}
