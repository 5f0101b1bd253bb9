/*
 * Runs spark viewers against a real consumer thread and checks that values arrive, that windows
 * can go at any moment, and that leaving the manager is synchronous. A queued input stands at the
 * start of the chain: the consumer's pass blocks in it until a test gives a set, lets it run
 * freely or closes it. The manager then passes the values to the registered viewers, whose windows
 * change on the GUI thread while the test pumps events. TearDown has to end the consumer before
 * the input and manager are destroyed.
 */
#include "ecudata/realtime/GUIConsumerThread.h"
#include "ecudata/realtime/RTDataInputBase.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "ecudata/realtime/RingTestSupport.h"
#include "tuning/sparktest/GridByTime.h"
#include "tuning/sparktest/ShowSparkPhaseWidget.h"

#include "support/EventPump.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/grid.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace
{
using namespace RingTestSupport;
using SparkSet = std::map<std::string, double>;

// The spark tester's input as the consumer thread sees it: each pass waits for the next
// value set the test hands over, or, once let run, makes one at once.
class QueuedSparkInput : public RTDataInputBase
{
public:
    static constexpr int ID = 11;

    void prepare() override {}
    // Runs on the consumer thread. Closing takes precedence over running, and running over queued
    // sets; a closed input returns with the values untouched.
    int updateViewerModel() override
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_ready.wait(lock, [&] { return m_closed || m_running || !m_sets.empty(); });
        if (m_closed)
            return 0;
        // Names from the previous set must not linger: after {"phase", 1} the map starts out with
        // phase alone.
        m_values->clear();
        if (m_running)
        {
            // Phase wraps at 720 and every ninth set is a missing one: set 9 has phase 9 and
            // missing 1, set 720 has phase 0 and missing 1.
            ++m_made;
            (*m_values)["phase"] = double(m_made % 720);
            (*m_values)["rpm"] = 3000;
            (*m_values)["dwell"] = 2500;
            (*m_values)["missing"] = m_made % 9 == 0 ? 1 : 0;
            // Unlocked before the pause, so that give(), run() and close() on the test's thread
            // are not held up by it.
            lock.unlock();
            std::this_thread::sleep_for(std::chrono::microseconds(50));
            return 0;
        }
        for (const auto& entry : m_sets.front())
            (*m_values)[entry.first] = entry.second;
        // One set is used per pass, so sets given in a burst still reach the viewers one by one.
        m_sets.pop_front();
        return 0;
    }
    int poll() override { return 0; }
    double getValue(const wxString&) override { return 0; }
    bool accepts(int) override { return true; }
    bool isReady() override { return true; }
    int getId() override { return ID; }
    void reset() override {}

    void give(const SparkSet& set)
    {
        const std::lock_guard<std::mutex> guard(m_mutex);
        m_sets.push_back(set);
        m_ready.notify_all();
    }
    void run()
    {
        const std::lock_guard<std::mutex> guard(m_mutex);
        m_running = true;
        m_ready.notify_all();
    }
    // Final, as nothing clears the flag: a waiting pass wakes and every later one returns at once,
    // so the consumer can no longer be stuck here.
    void close()
    {
        const std::lock_guard<std::mutex> guard(m_mutex);
        m_closed = true;
        m_ready.notify_all();
    }

private:
    // Guards the queue, both flags and the counter, which the consumer thread and the test's
    // thread share.
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<SparkSet> m_sets;
    bool m_running = false;
    bool m_closed = false;
    uint64_t m_made = 0;
};

// The spark tester's own chain: a live-data manager on the queued input, driven by a consumer
// thread.
class SparkViewersPipelineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        input = new QueuedSparkInput;
        ownInput.reset(input);
        manager.setInput(input);
        consumer = new Tracked<GUIConsumerThread>(gone, &manager);
        // The input is already set, since the thread may start a pass at once. The macro is needed
        // because a fatal failure inside a helper returns only from that helper, not from SetUp.
        ASSERT_NO_FATAL_FAILURE(startThread(consumer));
    }
    void TearDown() override
    {
        // The stop is requested first, and close() then wakes a consumer waiting for a set, so
        // that it can notice the request.
        consumer->Delete();
        input->close();
        // The consumer uses the manager and the input, so neither may be destroyed before it has
        // gone.
        EXPECT_TRUE(waitFor([&] { return gone->load(); }));
        EventPump::forMs(20);
    }

    // The consumer is already running and may call the viewer as soon as it is registered, so
    // m_manager is set before that.
    template <typename Viewer> Viewer* attach(Viewer* viewer)
    {
        viewer->m_manager = &manager;
        manager.registerViewer(viewer);
        return viewer;
    }

    RTDataMgrFacade manager;
    QueuedSparkInput* input = nullptr;
    // The manager never deletes its inputs.
    std::unique_ptr<RTDataInputBase> ownInput;
    std::shared_ptr<std::atomic<bool>> gone = newFlag();
    Tracked<GUIConsumerThread>* consumer = nullptr;
};

TEST_F(SparkViewersPipelineTest, TheConsumerThreadFeedsBothViewersInTheirWindows)
{
    auto* grid = attach(new GridByTime(nullptr, wxID_ANY, "GridByTime"));
    auto* frame = new wxFrame(nullptr, wxID_ANY, "new widget test", wxPoint(50, 50), wxSize(900, 800));
    auto* plot = attach(new ShowSparkPhaseWidget(frame, wxID_ANY));
    frame->Show();
    for (double phase : {10.0, 12.0, 20.0, 21.0})
        input->give({{"phase", phase}, {"rpm", 2000}, {"dwell", 3000}, {"missing", phase == 21.0 ? 1 : 0}});
    // Window changes assert that they run on the GUI thread.
    ASSERT_TRUE(EventPump::until([&] { return grid->getGrid()->GetNumberRows() == 5; }));
    // Waited for separately, as the grid having its rows does not mean that the plot has caught
    // up.
    ASSERT_TRUE(EventPump::until([&] { return plot->getColumn() == 1; }));
    // Paints what is still pending now rather than at some later event.
    plot->Update();
    EventPump::forMs(50);
    // The third set, phase 20, is in row 3. The fourth, phase 21 with missing set, is in row 4
    // with the word in place of its phase.
    EXPECT_EQ(grid->getGrid()->GetCellValue(3, 0), "20");
    EXPECT_EQ(grid->getGrid()->GetCellBackgroundColour(3, 0), wxColour(255, 0, 0));
    EXPECT_EQ(grid->getGrid()->GetCellValue(4, 0), "missing");
    EXPECT_EQ(grid->getGrid()->GetCellValue(4, 2), "3000");
    EXPECT_EQ(plot->getMissingCount(1), 1);
    // 10 is the lowest of the four phases given.
    EXPECT_EQ(plot->getPrevious(ShowSparkPhaseWidget::PHASE1).min, 10);
    // The grid read the names the plot's first read would otherwise have had to add.
    EXPECT_EQ(manager.getValueMap()->count("pulse_width"), 1u);
    grid->Destroy();
    frame->Destroy();
    EventPump::forMs(20);
    // The next pass drops the emptied slots.
    input->give({{"phase", 1}});
    // The consumer may already be waiting inside a pass begun before the windows went; the first
    // set ends that pass, and this one completes another.
    input->give({{"phase", 1}});
    EXPECT_TRUE(waitFor([&] { return manager.getViewerCount() == 0; }));
}

TEST_F(SparkViewersPipelineTest, ViewersComeAndGoWhileTheConsumerPushes)
{
    input->run();
    for (int round = 0; round < 15; ++round)
    {
        auto* grid = attach(new GridByTime(nullptr, wxID_ANY, "GridByTime"));
        auto* frame = new wxFrame(nullptr, wxID_ANY, "new widget test", wxPoint(50, 50), wxSize(900, 800));
        attach(new ShowSparkPhaseWidget(frame, wxID_ANY));
        frame->Show();
        // More than three rows show that values are really flowing before the windows are taken
        // away.
        ASSERT_TRUE(EventPump::until([&] { return grid->getGrid()->GetNumberRows() > 3; }));
        // Pauses of 0, 10 and 20 ms alternate with the two ways of closing, so the first six
        // rounds cover each pairing once.
        EventPump::forMs(round % 3 * 10);
        if (round % 2 == 0)
        {
            // Even rounds run the destructors at once, amid the pushes; odd rounds leave the
            // deletion to the event loop.
            delete grid;
            delete frame;
        }
        else
        {
            grid->Destroy();
            frame->Destroy();
            EventPump::forMs(5);
        }
    }
    EventPump::forMs(20);
    EXPECT_FALSE(gone->load()) << "the consumer keeps running";
}

// A viewer that takes its time in refresh, as one on a loaded machine does.
class SlowViewer : public RTSignalViewerBase
{
public:
    // Called on the consumer thread and watched from the test's thread, hence the atomics. A call
    // is counted on entry, so even an unfinished one shows.
    void refresh(DoubleHash*) override
    {
        inside = true;
        ++calls;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        inside = false;
    }
    std::atomic<bool> inside{false};
    std::atomic<int> calls{0};
};

TEST_F(SparkViewersPipelineTest, LeavingTheManagerWaitsForTheRefreshUnderWay)
{
    SlowViewer viewer;
    attach(&viewer);
    for (int round = 0; round < 5; ++round)
    {
        input->give({{"phase", 1}});
        ASSERT_TRUE(waitFor([&] { return viewer.inside.load(); }));
        // Called while refresh is sleeping, so it has to block until that call ends; returning
        // early would leave inside true for the next check.
        manager.unregisterViewer(&viewer);
        EXPECT_FALSE(viewer.inside.load()) << "round " << round;
        const int calls = viewer.calls.load();
        input->give({{"phase", 2}});
        // Gives the consumer time to handle the second set, so that a call made after leaving
        // would show in the count.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(viewer.calls.load(), calls) << "no call after leaving";
        manager.registerViewer(&viewer);
    }
    // The viewer lives on the stack and the last round registered it again, so it must leave
    // before the test returns.
    manager.unregisterViewer(&viewer);
}
}
