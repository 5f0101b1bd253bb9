#include "foundation/common/CommunicationThread.h"
#include "foundation/common/ProcessBase.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

#include <wx/event.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(5))
{
    const auto end = Clock::now() + timeout;
    while (!done())
    {
        if (Clock::now() > end)
            return false;
        wxMilliSleep(1);
    }
    return true;
}

// A pass that blocks until the test opens the gate: a pass that "never returns".
class Gate
{
public:
    void pass()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_entered = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
    }
    void open()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    bool entered()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_entered;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_entered = false;
    bool m_open = false;
};

// Counts every hook and runs a pass body that each test chooses.
class CountingProcess : public ProcessBase
{
public:
    explicit CountingProcess(std::function<bool(int)> body) : m_body(std::move(body)) {}
    ~CountingProcess() override { stop(); }

    bool process() override
    {
        const int n = ++passes;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_passThread = std::this_thread::get_id();
        }
        return m_body(n);
    }
    void reset() override { ++resets; }
    void finished() override
    {
        ++finishes;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_finishThread = std::this_thread::get_id();
    }
    void setStopped(bool stopped) { m_stopped = stopped; }

    std::thread::id passThread()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_passThread;
    }
    std::thread::id finishThread()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_finishThread;
    }

    std::atomic<int> passes{0};
    std::atomic<int> resets{0};
    std::atomic<int> finishes{0};

private:
    std::function<bool(int)> m_body;
    std::mutex m_mutex;
    std::thread::id m_passThread;
    std::thread::id m_finishThread;
};

// Passes of about a millisecond, forever.
bool endless(int)
{
    wxMilliSleep(1);
    return true;
}

Gate* g_gate = nullptr;

// Its pass touches nothing of the object once the gate opens, so the object may be deleted
// while the pass waits.
class GatedProcess : public ProcessBase
{
public:
    bool process() override
    {
        g_gate->pass();
        return true;
    }
    void reset() override { ++resets; }
    void finished() override { ++finishes; }

    std::atomic<int> resets{0};
    std::atomic<int> finishes{0};
};

class ProcessBaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(waitFor([] { return CommunicationThread::getObjectCount() == 0; }));
        m_threadsBefore = liveThreads();
        wxLog::FlushActive();
        m_log = std::make_unique<LogCapture>();
    }
    void TearDown() override
    {
        EXPECT_TRUE(waitFor([] { return CommunicationThread::getObjectCount() == 0; }))
            << "a worker thread outlived its test";
        EXPECT_EQ(CommunicationThread::getThreadCount(), 0);
        // A detached worker still runs the library's last lines after its object is gone; one
        // left running when the program ends meets statics already destroyed.
        EXPECT_TRUE(waitFor([this] { return liveThreads() <= m_threadsBefore; }))
            << liveThreads() << " threads, " << m_threadsBefore << " before the test";
        wxLog::FlushActive();
        m_log.reset();
    }

    // The threads of this process as the system lists them.
    static size_t liveThreads()
    {
        std::error_code error;
        size_t count = 0;
        for (std::filesystem::directory_iterator it("/proc/self/task", error), end; !error && it != end;
             it.increment(error))
            ++count;
        return count;
    }

    size_t m_threadsBefore = 0;

    // Lines logged on worker threads wait for the main thread to pass them on.
    const LogCapture& log()
    {
        wxLog::FlushActive();
        return *m_log;
    }
    std::vector<wxString> linesStartingWith(const wxString& prefix)
    {
        std::vector<wxString> found;
        for (const LogCapture::Line& line : log().lines())
            if (line.text.StartsWith(prefix))
                found.push_back(line.text);
        return found;
    }

    std::unique_ptr<LogCapture> m_log;
};
}

TEST_F(ProcessBaseTest, PassesRunOnTheWorkerThreadUntilOneReturnsFalse)
{
    CountingProcess p([](int n) { return n < 5; });
    EXPECT_FALSE(p.isRunning());
    p.start(50);
    ASSERT_TRUE(waitFor([&] { return p.finishes == 1; }));
    EXPECT_TRUE(waitFor([&] { return !p.isRunning(); }));
    EXPECT_EQ(p.passes, 5);
    EXPECT_EQ(p.resets, 1);
    EXPECT_NE(p.passThread(), std::this_thread::get_id());
    // The thread that ended its loop tears itself down.
    EXPECT_EQ(p.finishThread(), p.passThread());
    EXPECT_EQ(linesStartingWith("CommunicationThread Entry THREAD COUNT=").size(), 1u);
    EXPECT_EQ(log().count("CommunicationThread Entry THREAD COUNT=1"), 1u);
    EXPECT_EQ(log().count("CommunicationThread dtor THREAD COUNT=0"), 1u);
}

TEST_F(ProcessBaseTest, AProcessThatEndedCanBeStartedAgain)
{
    CountingProcess p([](int) { return false; });
    for (int round = 1; round <= 3; ++round)
    {
        p.start(50);
        ASSERT_TRUE(waitFor([&] { return p.finishes == round && !p.isRunning(); })) << round;
        EXPECT_EQ(p.passes, round);
        EXPECT_EQ(p.resets, round);
        EXPECT_EQ(p.getStartCount(), static_cast<unsigned>(round)) << "counted, though the thread is gone";
        ASSERT_TRUE(waitFor([] { return CommunicationThread::getObjectCount() == 0; }));
    }
}

TEST_F(ProcessBaseTest, StartOnARunningProcessCreatesNoSecondThread)
{
    CountingProcess p(endless);
    p.start(50);
    ASSERT_TRUE(waitFor([&] { return p.passes > 0; }));
    p.start(50);
    p.start(25);
    EXPECT_EQ(p.resets, 1);
    EXPECT_EQ(p.getStartCount(), 1u);
    EXPECT_EQ(CommunicationThread::getThreadCount(), 1);
    EXPECT_EQ(CommunicationThread::getObjectCount(), 1);
    p.stop();
    EXPECT_EQ(p.finishes, 1);
}

TEST_F(ProcessBaseTest, StartWhileTheStoppedFlagIsSetDoesNothing)
{
    CountingProcess p(endless);
    p.setStopped(true);
    p.start(50);
    EXPECT_FALSE(p.isRunning());
    EXPECT_EQ(p.resets, 0);
    EXPECT_EQ(p.getStartCount(), 0u);
    EXPECT_EQ(CommunicationThread::getObjectCount(), 0);
    p.setStopped(false);
    p.start(50);
    EXPECT_TRUE(p.isRunning());
    EXPECT_EQ(p.getStartCount(), 1u);
    p.stop();
}

TEST_F(ProcessBaseTest, PrioritiesOutsideTheScaleAreClampedNotAsserted)
{
    for (int priority : {-5, 0, 25, 100, 250})
    {
        CountingProcess p([](int) { return false; });
        p.start(priority);
        EXPECT_TRUE(waitFor([&] { return p.finishes == 1; })) << priority;
    }
}

TEST_F(ProcessBaseTest, StopOrKillOnAnIdleProcessOnlyLogs)
{
    CountingProcess p(endless);
    p.stop();
    p.kill();
    std::vector<wxString> texts;
    for (const LogCapture::Line& line : log().lines())
        texts.push_back(line.text);
    EXPECT_EQ(texts, (std::vector<wxString>{"ProcessBase::stop() STARTED!", "ProcessBase::stop() thread already stopped!",
                                            "ProcessBase::kill() thread already stopped!"}));
    EXPECT_EQ(p.resets, 0);
    EXPECT_EQ(p.finishes, 0);
}

TEST_F(ProcessBaseTest, PauseAndResumeOnAnIdleProcessDoNothing)
{
    CountingProcess p(endless);
    p.Pause();
    p.Resume();
    EXPECT_TRUE(log().lines().empty());
    EXPECT_FALSE(p.isRunning());
}

TEST_F(ProcessBaseTest, StopEndsTheThreadAfterThePassUnderWay)
{
    CountingProcess p(endless);
    p.start(50);
    ASSERT_TRUE(waitFor([&] { return p.passes >= 3; }));
    p.stop();
    EXPECT_FALSE(p.isRunning());
    EXPECT_EQ(p.finishes, 1);
    EXPECT_EQ(p.resets, 2);
    EXPECT_TRUE(log().contains("ProcessBase::stop() TRY to delete!"));
    EXPECT_TRUE(log().contains("ProcessBase::stop() DELETED!"));
    EXPECT_TRUE(log().contains("ProcessBase::stop() FINISH"));
    EXPECT_FALSE(log().contains("ProcessBase::stop() KILL the thread!"));
    const int passes = p.passes;
    wxMilliSleep(20);
    EXPECT_EQ(p.passes, passes);
}

TEST_F(ProcessBaseTest, StopKillsAPassThatNeverReturnsAfterAHundredPollsAndLeavesItBehindAfterFiveSeconds)
{
    Gate gate;
    CountingProcess p([&gate](int) {
        gate.pass();
        return true;
    });
    p.start(50);
    ASSERT_TRUE(waitFor([&] { return gate.entered(); }));

    const auto before = Clock::now();
    p.stop();
    const auto took = Clock::now() - before;

    EXPECT_FALSE(p.isRunning());
    EXPECT_GE(took, std::chrono::seconds(5));
    EXPECT_LT(took, std::chrono::seconds(8));
    EXPECT_EQ(log().count("ProcessBase::stop() WAIT TO thread destroy"), 101u);
    EXPECT_EQ(log().count("ProcessBase::stop() KILL the thread!"), 1u);
    EXPECT_TRUE(log().contains("ProcessBase::kill() thread killed"));
    // The polls are logged only until the wait turns into one for the pass.
    EXPECT_EQ(log().count("ProcessBase::kill() WAIT TO thread destroy"), 100u);
    EXPECT_EQ(log().count("ProcessBase::kill() WAIT for the killed pass to return"), 1u);
    EXPECT_TRUE(log().contains("ProcessBase::kill() the killed pass has not returned: it is left behind!"));
    EXPECT_FALSE(log().contains("ProcessBase::kill() thread destroyed"));
    EXPECT_TRUE(log().contains("ProcessBase::stop() FINISH"));
    // Once by start, once after the kill, once after FINISH.
    EXPECT_EQ(p.resets, 3);
    EXPECT_EQ(p.finishes, 1);
    EXPECT_EQ(p.finishThread(), std::this_thread::get_id());
    EXPECT_EQ(CommunicationThread::getThreadCount(), 0);

    // When the pass returns at last it runs no other and tells nobody.
    gate.open();
    ASSERT_TRUE(waitFor([] { return CommunicationThread::getObjectCount() == 0; }));
    EXPECT_EQ(p.passes, 1);
    EXPECT_EQ(p.finishes, 1);
}

namespace
{
// Tells the pass's thread when the kill has begun to wait for it. The kill runs on the test's
// thread, and logs there.
class KillWaitSeen : public LogCapture
{
public:
    std::atomic<bool> waiting{false};

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info) override
    {
        LogCapture::DoLogRecord(level, msg, info);
        if (msg.Contains("ProcessBase::kill() WAIT for the killed pass to return"))
            waiting = true;
    }
};
}

// A pass still under way when its kill returned wrote into the client its owner freed next.
TEST_F(ProcessBaseTest, AKilledPassThatReturnsLateEndsBeforeTheStopOrTheDeleteReturns)
{
    const struct
    {
        const char* name;
        bool byDelete;
    } cases[] = {{"stop", false}, {"delete", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        wxLog::FlushActive();
        m_log.reset();
        auto capture = std::make_unique<KillWaitSeen>();
        KillWaitSeen* seen = capture.get();
        m_log = std::move(capture);
        std::atomic<bool> entered{false};
        std::atomic<bool> returned{false};
        // What the owner frees once the process is stopped; the pass writes into it as it ends.
        auto client = std::make_unique<std::atomic<int>>(0);
        auto* written = client.get();
        auto* p = new CountingProcess([&, written, seen](int) {
            entered = true;
            // Outlasts the kill's own polls on any machine: it returns once the kill waits for
            // it (or after 3 s, when it never does). A fixed 500 ms ended within them under load.
            waitFor([seen] { return seen->waiting.load(); }, std::chrono::seconds(3));
            wxMilliSleep(50);
            written->store(1);
            returned = true;
            return true;
        });
        p->start(50);
        ASSERT_TRUE(waitFor([&] { return entered.load(); }));

        const auto before = Clock::now();
        if (c.byDelete)
        {
            delete p;
            p = nullptr;
        }
        else
        {
            p->stop();
        }
        const auto took = Clock::now() - before;

        EXPECT_TRUE(returned) << "the kill returned while the pass still ran";
        client.reset();
        EXPECT_LT(took, std::chrono::seconds(3));
        EXPECT_TRUE(log().contains("ProcessBase::kill() thread abandoned in its pass"));
        EXPECT_TRUE(log().contains("ProcessBase::kill() WAIT for the killed pass to return"));
        EXPECT_TRUE(log().contains("ProcessBase::kill() thread destroyed"));
        EXPECT_FALSE(log().contains("ProcessBase::kill() the killed pass has not returned: it is left behind!"));
        EXPECT_FALSE(log().contains("ProcessBase::~ProcessBase() a killed thread is still in a pass!"));
        if (p)
        {
            EXPECT_EQ(p->passes, 1);
            EXPECT_EQ(p->finishes, 1);
            delete p;
        }
        ASSERT_TRUE(waitFor([] { return CommunicationThread::getObjectCount() == 0; }));
    }
}

TEST_F(ProcessBaseTest, KillEndsARunningThreadAtOnce)
{
    CountingProcess p(endless);
    p.start(50);
    ASSERT_TRUE(waitFor([&] { return p.passes >= 2; }));
    p.kill();
    EXPECT_FALSE(p.isRunning());
    EXPECT_EQ(p.finishes, 1);
    EXPECT_EQ(p.resets, 2);
    EXPECT_TRUE(log().contains("ProcessBase::kill() thread killed"));
    EXPECT_TRUE(log().contains("ProcessBase::kill() thread destroyed"));
    ASSERT_TRUE(waitFor([] { return CommunicationThread::getObjectCount() == 0; }));
    const int passes = p.passes;
    wxMilliSleep(10);
    EXPECT_EQ(p.passes, passes);
    EXPECT_EQ(p.finishes, 1);
}

TEST_F(ProcessBaseTest, StartIsRefusedWhileAKilledPassStillRuns)
{
    Gate gate;
    CountingProcess p([&gate](int n) {
        if (n == 1)
            gate.pass();
        return false;
    });
    p.start(50);
    ASSERT_TRUE(waitFor([&] { return gate.entered(); }));
    p.kill();

    // A second thread would run process() beside the first.
    p.start(50);
    EXPECT_FALSE(p.isRunning());
    EXPECT_TRUE(log().contains("ProcessBase::start() a killed thread is still in a pass!"));
    EXPECT_EQ(p.resets, 2);
    EXPECT_EQ(p.getStartCount(), 1u) << "a refused start is not counted";

    gate.open();
    ASSERT_TRUE(waitFor([] { return CommunicationThread::getObjectCount() == 0; }));
    p.start(50);
    ASSERT_TRUE(waitFor([&] { return p.finishes == 2; }));
    EXPECT_EQ(p.passes, 2);
}

TEST_F(ProcessBaseTest, APausedThreadRunsNoPassUntilResumed)
{
    CountingProcess p(endless);
    p.start(50);
    ASSERT_TRUE(waitFor([&] { return p.passes >= 2; }));
    p.Pause();
    // The pause takes hold at the next stop check, after the pass under way.
    int paused = p.passes;
    ASSERT_TRUE(waitFor([&] {
        const int before = p.passes;
        wxMilliSleep(10);
        paused = p.passes;
        return paused == before;
    }));
    wxMilliSleep(50);
    EXPECT_EQ(p.passes, paused);
    EXPECT_TRUE(p.isRunning());

    p.Resume();
    EXPECT_TRUE(waitFor([&] { return p.passes > paused + 2; }));
    p.stop();
    EXPECT_FALSE(log().contains("ProcessBase::Pause() an't pause the thread!"));
}

TEST_F(ProcessBaseTest, StopWakesAPausedThreadAndEndsItWithoutAKill)
{
    CountingProcess p(endless);
    p.start(50);
    ASSERT_TRUE(waitFor([&] { return p.passes >= 1; }));
    p.Pause();
    wxMilliSleep(20);
    p.stop();
    EXPECT_FALSE(p.isRunning());
    EXPECT_EQ(p.finishes, 1);
    EXPECT_FALSE(log().contains("ProcessBase::stop() KILL the thread!"));
}

TEST_F(ProcessBaseTest, PausingTwiceReportsTheSecondPause)
{
    CountingProcess p(endless);
    p.start(50);
    ASSERT_TRUE(waitFor([&] { return p.passes >= 1; }));
    p.Pause();
    p.Pause();
    EXPECT_EQ(log().count("ProcessBase::Pause() an't pause the thread!"), 1u);
    p.Resume();
    p.stop();
}

TEST_F(ProcessBaseTest, FinishedRunsExactlyOnceWhenStopMeetsTheLoopsOwnEnd)
{
    for (int round = 0; round < 40; ++round)
    {
        CountingProcess p([round](int n) {
            if (round % 2)
                wxMilliSleep(1);
            return n < 2;
        });
        p.start(50);
        if (round % 3)
            std::this_thread::yield();
        p.stop();
        ASSERT_TRUE(waitFor([] { return CommunicationThread::getObjectCount() == 0; })) << round;
        EXPECT_EQ(p.finishes, 1) << round;
        EXPECT_FALSE(p.isRunning());
    }
}

TEST_F(ProcessBaseTest, TwoProcessesCountTheirThreadsUpAndDown)
{
    CountingProcess a(endless);
    CountingProcess b(endless);
    a.start(50);
    ASSERT_TRUE(waitFor([&] { return a.passes > 0; }));
    b.start(50);
    ASSERT_TRUE(waitFor([&] { return b.passes > 0; }));
    EXPECT_EQ(CommunicationThread::getThreadCount(), 2);
    a.stop();
    EXPECT_EQ(CommunicationThread::getThreadCount(), 1);
    b.stop();
    EXPECT_EQ(CommunicationThread::getThreadCount(), 0);
    EXPECT_EQ(linesStartingWith("CommunicationThread "),
              (std::vector<wxString>{"CommunicationThread Entry THREAD COUNT=1", "CommunicationThread Entry THREAD COUNT=2",
                                     "CommunicationThread dtor THREAD COUNT=1", "CommunicationThread dtor THREAD COUNT=0"}));
}

TEST_F(ProcessBaseTest, DeletingAProcessWhoseThreadRunsKillsItWithoutTheDerivedHooks)
{
    Gate gate;
    g_gate = &gate;
    auto* p = new GatedProcess;
    p->start(50);
    ASSERT_TRUE(waitFor([&] { return gate.entered(); }));
    EXPECT_EQ(p->resets, 1);
    const auto before = Clock::now();
    delete p;
    const auto took = Clock::now() - before;
    EXPECT_TRUE(log().contains("ProcessBase::kill() thread killed"));
    EXPECT_TRUE(log().contains("ProcessBase::~ProcessBase() a killed thread is still in a pass!"));
    // The kill and the destructor's own wait share one bound.
    EXPECT_GE(took, std::chrono::seconds(5));
    EXPECT_LT(took, std::chrono::seconds(8));
    EXPECT_EQ(CommunicationThread::getThreadCount(), 0);
    gate.open();
    ASSERT_TRUE(waitFor([] { return CommunicationThread::getObjectCount() == 0; }));
    g_gate = nullptr;
}

namespace
{
// Hands every line to the hook as it is logged, on the thread that logs it.
class HookedLog : public LogCapture
{
public:
    explicit HookedLog(std::function<void(const wxString&)> hook) : m_hook(std::move(hook)) {}

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info) override
    {
        LogCapture::DoLogRecord(level, msg, info);
        m_hook(msg);
    }

private:
    std::function<void(const wxString&)> m_hook;
};
}

TEST_F(ProcessBaseTest, DeletingAProcessWaitsForAKilledPassToReturn)
{
    Gate gate;
    g_gate = &gate;
    auto* p = new GatedProcess;
    p->start(50);
    ASSERT_TRUE(waitFor([&] { return gate.entered(); }));

    // The pass ends between two polls of the wait: the first poll still found it in, the
    // second must find it gone. The hook lets the wait go on only once the thread has ended,
    // so no poll can come too early.
    int polls = 0;
    bool ended = false;
    HookedLog hooked([&](const wxString& line) {
        if (line != "ProcessBase::kill() WAIT TO thread destroy" || ++polls != 2)
            return;
        gate.open();
        ended = waitFor([] { return CommunicationThread::getObjectCount() == 0; });
    });
    delete p;

    EXPECT_TRUE(ended) << "no second poll, or the pass never ended";
    EXPECT_EQ(hooked.count("ProcessBase::kill() WAIT TO thread destroy"), 2u);
    EXPECT_TRUE(hooked.contains("ProcessBase::kill() thread destroyed"));
    EXPECT_FALSE(hooked.contains("ProcessBase::~ProcessBase() a killed thread is still in a pass!"));
    gate.open();
    ASSERT_TRUE(waitFor([] { return CommunicationThread::getObjectCount() == 0; }));
    g_gate = nullptr;
}

namespace
{
class PassHandler : public wxEvtHandler
{
public:
    PassHandler() { Bind(wxEVT_THREAD, &PassHandler::onPass, this); }
    void onPass(wxThreadEvent& event)
    {
        values.push_back(event.GetInt());
        threads.push_back(std::this_thread::get_id());
    }
    std::vector<int> values;
    std::vector<std::thread::id> threads;
};
}

TEST_F(ProcessBaseTest, AWorkerReportsToTheOwnersThreadByPostedEvents)
{
    PassHandler handler;
    CountingProcess p([&handler](int n) {
        wxThreadEvent event;
        event.SetInt(n);
        handler.AddPendingEvent(event);
        return n < 3;
    });
    p.start(50);
    ASSERT_TRUE(waitFor([&] { return p.finishes == 1; }));
    EXPECT_TRUE(handler.values.empty());
    // The owner's loop handles one queued event per call.
    for (int i = 0; i < 3; ++i)
        handler.ProcessPendingEvents();
    EXPECT_EQ(handler.values, (std::vector<int>{1, 2, 3}));
    for (const std::thread::id& id : handler.threads)
        EXPECT_EQ(id, std::this_thread::get_id());
}

namespace
{
// Keeps the calling thread, and the threads it starts, on one processor until destroyed.
class OneProcessor
{
public:
    OneProcessor()
    {
        m_saved = pthread_getaffinity_np(pthread_self(), sizeof(m_before), &m_before) == 0;
        if (!m_saved)
            return;
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        {
            if (CPU_ISSET(cpu, &m_before))
            {
                CPU_SET(cpu, &one);
                break;
            }
        }
        m_pinned = pthread_setaffinity_np(pthread_self(), sizeof(one), &one) == 0;
    }
    ~OneProcessor()
    {
        if (m_saved)
            pthread_setaffinity_np(pthread_self(), sizeof(m_before), &m_before);
    }
    bool pinned() const { return m_pinned; }

private:
    cpu_set_t m_before;
    bool m_saved = false;
    bool m_pinned = false;
};

// One pass that runs its thread at the lowest priority, then a teardown that holds the process
// lock for a while.
class EndingProcess : public ProcessBase
{
public:
    bool process() override
    {
        sched_param param{};
        idle = pthread_setschedparam(pthread_self(), SCHED_IDLE, &param) == 0;
        return false;
    }
    void reset() override {}
    void finished() override
    {
        inFinished = true;
        wxMilliSleep(50);
    }

    std::atomic<bool> idle{false};
    std::atomic<bool> inFinished{false};
};
}

// Stop returned once the process had seen its thread end, while the thread was still on its
// way out of the library; one that ended on its own as the program ended then took a lock the
// library's clean-up at exit had already deleted.
TEST_F(ProcessBaseTest, StopOfAThreadEndingOnItsOwnReturnsOnlyOnceTheThreadHasLeft)
{
    // The worker shares the test's processor at the lowest priority: it runs only while the
    // test waits, so nothing it has left to do can happen behind the back of a stop that
    // returned.
    OneProcessor processor;
    EndingProcess p;
    p.start(50);
    ASSERT_TRUE(waitFor([&] { return p.inFinished.load(); }));
    EXPECT_TRUE(processor.pinned());
    EXPECT_TRUE(p.idle);
    // The stop waits for the lock the teardown holds and finds the thread ended.
    p.stop();
    EXPECT_EQ(CommunicationThread::getObjectCount(), 0);
    EXPECT_TRUE(log().contains("ProcessBase::stop() thread already stopped!"));
    EXPECT_TRUE(linesStartingWith("ProcessBase::stop() a worker thread").empty());
}

// The same on the destructor's road, for a process deleted without a stop.
TEST_F(ProcessBaseTest, DeletingAProcessWhoseThreadEndsOnItsOwnReturnsOnlyOnceTheThreadHasLeft)
{
    OneProcessor processor;
    auto p = std::make_unique<EndingProcess>();
    p->start(50);
    ASSERT_TRUE(waitFor([&] { return p->inFinished.load(); }));
    // Deleted once the process has seen its thread end.
    ASSERT_TRUE(waitFor([&] { return !p->isRunning(); }));
    p.reset();
    EXPECT_EQ(CommunicationThread::getObjectCount(), 0);
}

namespace
{
Gate* g_exitGate = nullptr;

// Holds its thread at the thread's very end until the gate opens.
struct HeldAtThreadExit
{
    ~HeldAtThreadExit() { g_exitGate->pass(); }
};

class StuckOnTheWayOutProcess : public ProcessBase
{
public:
    bool process() override
    {
        thread_local HeldAtThreadExit held;
        static_cast<void>(held);
        return false;
    }
    void reset() override {}
    void finished() override {}
};
}

TEST_F(ProcessBaseTest, StopGivesUpOnAThreadStuckOnItsWayOutAfterFiveSecondsAndSaysSo)
{
    Gate gate;
    g_exitGate = &gate;
    StuckOnTheWayOutProcess p;
    p.start(50);
    ASSERT_TRUE(waitFor([&] { return gate.entered(); }));
    EXPECT_FALSE(p.isRunning());

    const auto before = Clock::now();
    p.stop();
    const auto took = Clock::now() - before;
    EXPECT_GE(took, std::chrono::seconds(5));
    EXPECT_LT(took, std::chrono::seconds(8));
    EXPECT_EQ(log().count("ProcessBase::stop() a worker thread is still on its way out after 5 s!"), 1u);
    EXPECT_EQ(CommunicationThread::getObjectCount(), 1);

    gate.open();
    ASSERT_TRUE(waitFor([] { return CommunicationThread::getObjectCount() == 0; }));
    g_exitGate = nullptr;
}
