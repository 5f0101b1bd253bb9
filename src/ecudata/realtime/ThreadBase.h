#pragma once

#include <wx/thread.h>

#include <atomic>

// A detached worker with an enable gate and a stop flag. The worker calls waitEnable at the
// top of every pass and leaves its loop once stopped; the thread object deletes itself when
// Entry returns, so the creator drops its pointer then and never deletes it.
//
// A stopped worker may end at once, while stop is still waking it: stop holds the parked
// mutex from the flag to its last wake-up, and the thread takes that mutex in OnExit before
// it deletes itself, so stop never touches a thread that is gone.
class ThreadBase : public wxThread
{
public:
    ThreadBase();
    ~ThreadBase() override;

    // Worker side: parks while the gate is closed; a stopped worker passes at once.
    void waitEnable();
    // Closing waits until the worker is parked (or stopped).
    void setEnable(bool enable);
    void setEnable(bool enable, bool wait);
    bool isEnable();
    // Sets the flag and wakes the worker wherever it sleeps: at its gate, in a closing
    // setEnable's wait, and on its ring (wakeWorker).
    virtual void stop();

    bool isStopped() const { return m_stopped.load(); }
    bool isParked() const { return m_parked.load(); }

protected:
    // Waits for a stop or a closing setEnable still under way; a subclass that overrides it
    // calls it.
    void OnExit() override;
    // Called by stop under the parked mutex, after the flag is set: a worker asleep elsewhere
    // is woken here.
    virtual void wakeWorker() {}

    wxMutex m_enableMutex;
    wxMutex m_parkedMutex;
    wxCondition m_enableCondition;
    wxCondition m_parkedCondition;
    std::atomic<bool> m_disabled{false};
    std::atomic<bool> m_parked{false};
    std::atomic<bool> m_stopped{false};
    // Closing setEnable calls waiting for the worker to park; guarded by the parked mutex.
    int m_closingWaiters = 0;
};
