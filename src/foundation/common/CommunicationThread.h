#pragma once

#include "foundation/common/ProcessBase.h"

#include <wx/thread.h>

#include <memory>

// The detached worker thread of a ProcessBase; only ProcessBase::start creates one.
class CommunicationThread : public wxThread
{
public:
    explicit CommunicationThread(ProcessBase* owner);
    ~CommunicationThread() override;

    // Worker threads that have begun their loop and not yet been torn down.
    static int getThreadCount();
    // Threads made and not yet ended (their objects gone and the library done with them),
    // killed ones whose pass has not returned included.
    static int getObjectCount();

protected:
    ExitCode Entry() override;
    void OnExit() override {}

private:
    friend class ProcessBase;

    // Under the process lock. Null when the thread should not call process().
    ProcessBase* beginPass();
    // Under the process lock. False when the thread was killed during the pass.
    bool endPass();
    // Under the process lock: the new count.
    int countDown();
    // Under the process lock, once per thread.
    static void countOut(ProcessBase::Shared& shared);

    std::shared_ptr<ProcessBase::Shared> m_shared;
    // The rest is guarded by the process lock. The owner is null once the thread has been
    // torn down, killed or never started; the thread does not touch its process after that.
    ProcessBase* m_owner;
    bool m_counted;
    bool m_inPass;
    bool m_abandonedInPass;
    // Set once the thread runs: it counts itself out as it ends, not in the destructor.
    bool m_countedOutAtExit;
};
