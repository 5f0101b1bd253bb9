#pragma once

#include "ecudata/realtime/GUIConsumerThread.h"

#include <future>

// The spark tester's consumer thread: a detached consumer that says when it is gone, so the
// tester can free the chain it walks only after it has left.
class TesterConsumerThread : public GUIConsumerThread
{
public:
    // Not owned.
    explicit TesterConsumerThread(RTDataMgrBase* manager);

    // Before Run, once: ready when the thread has left its body for good.
    std::future<void> whenGone() { return m_gone.get_future(); }

protected:
    void OnExit() override;

private:
    std::promise<void> m_gone;
};
