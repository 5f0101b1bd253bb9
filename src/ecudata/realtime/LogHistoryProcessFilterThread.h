#pragma once

#include "foundation/common/DoubleHash.h"
#include "foundation/common/Observable.h"
#include "foundation/common/ProcessBase.h"

class LogHistoryMgr;

// Runs one filter pass of a log history per start on a worker thread. The owner registers
// its filters at the history, observes the history (progress, on the worker thread) and this
// thread (the end: "LogHistoryProcessFilterThreadFinished", on the worker thread too) and
// starts the pass on the GUI thread, which also shows the pass's first record before the
// worker begins.
class LogHistoryProcessFilterThread : public ProcessBase, public Observable
{
public:
    static constexpr int kPriority = 50;

    // The history is not owned. Records first to last, both included; 0 and 0: the whole log.
    LogHistoryProcessFilterThread(LogHistoryMgr* history, int first, int last);
    ~LogHistoryProcessFilterThread() override;

    // True when a worker was started for the pass, though it may have ended already.
    bool startFiltering();
    bool process() override;
    void finished() override;
    // Ends a running pass after the record it decodes; the object can be started again.
    void stop() override;
    void reset() override {}

    int getFirst() const { return m_first; }
    int getLast() const { return m_last; }

private:
    LogHistoryMgr* m_history;
    int m_first;
    int m_last;
    bool m_done = false;
    // The names the pass decodes, taken on the thread that starts it.
    DoubleHash m_requested;
};
