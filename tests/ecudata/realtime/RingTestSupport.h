#pragma once

#include "ecudata/realtime/RTDataMgrBase.h"
#include "ecudata/realtime/RTDataViewerBase.h"

#include <gtest/gtest.h>

#include <wx/log.h>
#include <wx/thread.h>
#include <wx/string.h>
#include <wx/utils.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

// What the ring and worker-thread tests share: bounded waits, numbered slots, a viewer that
// checks the numbers it is pushed, and threads that say when they are gone.
namespace RingTestSupport
{
inline bool waitFor(const std::function<bool()>& done, int ms = 10000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Slot numbers go in as 4 bytes, most significant first, like a symbol of the description.
inline void putNumber(uint8_t* slot, uint32_t number)
{
    slot[0] = static_cast<uint8_t>(number >> 24);
    slot[1] = static_cast<uint8_t>(number >> 16);
    slot[2] = static_cast<uint8_t>(number >> 8);
    slot[3] = static_cast<uint8_t>(number);
}

inline uint32_t getNumber(const uint8_t* slot)
{
    return (uint32_t(slot[0]) << 24) | (uint32_t(slot[1]) << 16) | (uint32_t(slot[2]) << 8) | uint32_t(slot[3]);
}

// Sees "seq" on the thread that refreshes it and keeps count of numbers out of order.
class SequenceViewer : public RTDataViewerBase
{
public:
    explicit SequenceViewer(RTDataMgrBase& manager) { m_manager = &manager; }

    void reserved() override {}
    void refresh(DoubleHash* values) override
    {
        const auto found = values->find("seq");
        if (found == values->end())
        {
            ++missing;
            return;
        }
        const auto number = static_cast<int64_t>(found->second);
        if (number != next)
            ++outOfOrder;
        next = number + 1;
        ++seen;
    }
    void registerSymbols() override
    {
        if (!requested)
            m_manager->requestSymbol("seq");
        requested = true;
    }
    void unregisterSymbols() override {}
    void SetValueIdx(int) override {}

    bool requested = false;
    int64_t next = 0;
    std::atomic<uint64_t> seen{0};
    std::atomic<uint64_t> outOfOrder{0};
    std::atomic<uint64_t> missing{0};
};

// A thread of the family that raises a flag when it deletes itself.
template <typename Thread>
class Tracked : public Thread
{
public:
    template <typename... Args>
    explicit Tracked(std::shared_ptr<std::atomic<bool>> gone, Args&&... args)
        : Thread(std::forward<Args>(args)...), m_gone(std::move(gone))
    {
    }
    ~Tracked() override { m_gone->store(true); }

private:
    std::shared_ptr<std::atomic<bool>> m_gone;
};

// The thread created and running, or a fatal failure.
template <typename Thread> void startThread(Thread* thread)
{
    ASSERT_EQ(thread->Create(), wxTHREAD_NO_ERROR);
    ASSERT_EQ(thread->Run(), wxTHREAD_NO_ERROR);
}

inline std::shared_ptr<std::atomic<bool>> newFlag()
{
    return std::make_shared<std::atomic<bool>>(false);
}

// Detached threads are never joined, so nothing orders their ends before the library's
// exit-time teardown of its thread bookkeeping. One joined thread that goes through the same
// start and end does: the tool then sees the order that really holds.
class JoinedLogger : public wxThread
{
public:
    JoinedLogger() : wxThread(wxTHREAD_JOINABLE) {}

protected:
    ExitCode Entry() override
    {
        wxLogMessage("last worker");
        return 0;
    }
};

class ThreadLogDrain : public ::testing::Environment
{
public:
    void TearDown() override
    {
        wxMilliSleep(50);
        JoinedLogger last;
        if (last.Create() == wxTHREAD_NO_ERROR && last.Run() == wxTHREAD_NO_ERROR)
            last.Wait();
        wxLog::FlushActive();
    }
};
// One per program, whichever of its files include this.
inline const ::testing::Environment* const g_threadLogDrain = ::testing::AddGlobalTestEnvironment(new ThreadLogDrain);

// Lines that worker threads logged reach the main thread's target only when flushed.
inline void flushThreadLogs()
{
    wxLog::FlushActive();
}
}
