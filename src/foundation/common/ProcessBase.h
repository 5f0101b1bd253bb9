#pragma once

#include <wx/object.h>
#include <wx/thread.h>

#include <chrono>
#include <memory>

class CommunicationThread;

// A worker process: owns at most one detached worker thread at a time, which calls process()
// pass after pass until it returns false or the thread is asked to end.
//
// Owners stop a process before they delete it. A thread is never cancelled: kill() abandons
// it instead, so a pass that does not return keeps no lock and never reaches the owner again.
class ProcessBase : public wxObject
{
public:
    ProcessBase();
    ~ProcessBase() override;

    ProcessBase(const ProcessBase&) = delete;
    ProcessBase& operator=(const ProcessBase&) = delete;

    // One pass of the work, on the worker thread, without the process lock. It must not call
    // isRunning, Pause, Resume, stop or kill of its own process.
    virtual bool process() = 0;
    // Priority on the 0 to 100 scale of the thread library (50 is normal).
    virtual void start(int priority);
    // Asks the thread to end after its pass; kills it when it is still there after 100 polls
    // of 1 ms. Returns once the thread has ended too (up to 5 s).
    virtual void stop();
    // Puts the derived process back to its initial state; runs before every start.
    virtual void reset() = 0;
    virtual bool isRunning() const;
    // The threads this process has started so far. A short pass can end before its starter
    // looks at isRunning: a start is told by this count having grown.
    unsigned getStartCount() const;
    // Ends the thread: it runs no further pass and is forgotten. Returns once the pass under
    // way has returned, or after 5 s with the pass left behind as stuck.
    virtual void kill();
    // Told once per thread, under the process lock, after the thread has ended.
    virtual void finished() = 0;

    // A paused thread runs no further pass until it is resumed.
    void Pause();
    void Resume();

private:
    // What the process shares with its threads. A killed thread keeps it alive, so the
    // thread may still take the lock after its process is gone.
    struct Shared
    {
        wxCriticalSection lock;
        // Killed threads whose pass has not returned yet.
        int abandonedPasses = 0;
        // Threads made for this process that have not ended; a thread ends after its object.
        int liveThreads = 0;
        unsigned startCount = 0;
    };
    friend class CommunicationThread;

    // Under the lock: the thread's end as the process sees it.
    void tearDown(CommunicationThread* thread, bool callFinished);
    void killThread(bool derivedAlive, std::chrono::steady_clock::time_point passDeadline);
    // Until every thread of this process has ended but the registered one and those abandoned
    // in a pass; bounded.
    void waitForThreadsToEnd(const char* caller);

    std::shared_ptr<Shared> m_shared;

protected:
    bool m_stopped;
    CommunicationThread* m_thread;
    // Re-entrant: the thread's teardown can run on the thread that holds it.
    wxCriticalSection& m_critSect;
};
