#include "foundation/common/ThreadProcess.h"
#include "foundation/common/CommunicationThread.h"
#include "foundation/common/ThreadProcessFunc.h"

#include <gtest/gtest.h>

#include <wx/utils.h>

#include <atomic>
#include <chrono>
#include <functional>

namespace
{
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(5))
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        wxMilliSleep(1);
    }
    return true;
}

// A worker thread that ended on its own is, for a moment after its process saw it end, still
// leaving the toolkit, whose clean-up at the program's exit does not wait for it: the thread
// then took a lock the clean-up had deleted. The program waits for the last thread first.
class WorkerThreadsGone : public ::testing::Environment
{
public:
    void TearDown() override
    {
        EXPECT_TRUE(waitUntil([] { return CommunicationThread::getObjectCount() == 0; }));
    }
};
::testing::Environment* const g_workerThreadsGone = ::testing::AddGlobalTestEnvironment(new WorkerThreadsGone);

// One run of the worker, started and waited for until its thread has ended.
template <class Worker>
bool runToItsEnd(Worker& worker)
{
    worker.start(50);
    return waitUntil([&] { return !worker.isRunning(); });
}

// An owner whose worker method runs a given number of passes.
struct Counter
{
    std::atomic<int> calls{0};
    int passes = 1;
    std::atomic<bool> slow{false};
    bool threadProcess()
    {
        if (slow)
            wxMilliSleep(30);
        return ++calls < passes;
    }
};

struct Statistics
{
    std::atomic<int> calls{0};
    std::atomic<long> lastSeen{-1};
    bool compute(wxVariantHash& params)
    {
        lastSeen = params["startidx"].GetLong();
        params["startidx"] = params["startidx"].GetLong() + 10;
        return ++calls < 3;
    }
};
}

TEST(ThreadProcessTest, FalseOnTheFirstPassEndsTheThreadAfterOneCall)
{
    Counter owner;
    ThreadProcess<Counter> worker(&owner);
    ASSERT_TRUE(runToItsEnd(worker));
    EXPECT_EQ(owner.calls, 1);
}

TEST(ThreadProcessTest, RunsUntilTheOwnerSaysStopAndCanStartAgain)
{
    Counter owner;
    owner.passes = 5;
    ThreadProcess<Counter> worker(&owner);
    ASSERT_TRUE(runToItsEnd(worker));
    EXPECT_EQ(owner.calls, 5);

    owner.calls = 0;
    owner.passes = 2;
    ASSERT_TRUE(runToItsEnd(worker));
    EXPECT_EQ(owner.calls, 2);
}

TEST(ThreadProcessTest, StopLetsTheRunningPassComplete)
{
    Counter owner;
    owner.passes = 1000000;
    owner.slow = true;
    ThreadProcess<Counter> worker(&owner);
    worker.start(50);
    ASSERT_TRUE(waitUntil([&] { return owner.calls > 0; }));
    worker.stop();
    EXPECT_FALSE(worker.isRunning());
    const int seen = owner.calls;
    wxMilliSleep(100);
    EXPECT_EQ(owner.calls, seen);
}

TEST(ThreadProcessTest, StartingWhileRunningDoesNothing)
{
    Counter owner;
    owner.passes = 1000000;
    owner.slow = true;
    ThreadProcess<Counter> worker(&owner);
    worker.start(50);
    ASSERT_TRUE(waitUntil([&] { return owner.calls > 0; }));
    worker.start(50);
    worker.stop();
    // One thread only: a second one would have counted twice as fast.
    EXPECT_LT(owner.calls, 20);
}

TEST(ThreadProcessFuncTest, PassesSeeTheirOwnRecordAndTheCallersStaysAsItWas)
{
    Statistics owner;
    wxVariantHash params;
    params["startidx"] = 5L;
    params["target_symbol"] = "rpm";
    ThreadProcessFunc<Statistics> worker(&owner, &Statistics::compute, params);
    ASSERT_TRUE(runToItsEnd(worker));
    EXPECT_EQ(owner.calls, 3);
    EXPECT_EQ(owner.lastSeen, 25);
    EXPECT_EQ(worker.getParameters().find("startidx")->second.GetLong(), 35);
    EXPECT_EQ(params["startidx"].GetLong(), 5);
    EXPECT_EQ(params["target_symbol"].GetString(), "rpm");
}

TEST(ThreadProcessFuncTest, DestroyingARunningWorkerEndsItFirst)
{
    Counter owner;
    owner.passes = 1000000;
    struct Wrapper
    {
        Counter* counter;
        bool work(wxVariantHash&) { return counter->threadProcess(); }
    } wrapper{&owner};
    {
        ThreadProcessFunc<Wrapper> worker(&wrapper, &Wrapper::work, wxVariantHash());
        worker.start(50);
        ASSERT_TRUE(waitUntil([&] { return owner.calls > 10; }));
    }
    const int seen = owner.calls;
    wxMilliSleep(50);
    EXPECT_EQ(owner.calls, seen);
}
