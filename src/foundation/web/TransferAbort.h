#pragma once

#include <atomic>

// The way a worker that sits in an HTTP transfer is ended: the owner raises the flag, which
// the transfer reads within a fraction of a second even while nothing arrives, and waits for
// the pass to return. A thread is never killed inside libcurl.
class TransferAbort
{
public:
    // Around the worker's pass.
    void passBegins() { m_passRunning = true; }
    void passEnds() { m_passRunning = false; }
    // Raises the flag and waits up to the time for the running pass to return; whether it did.
    bool abortAndWait(int timeoutMs = 10000);
    // Before a new start.
    void clear() { m_abort = false; }

    bool isRaised() const { return m_abort.load(); }
    const std::atomic<bool>* flag() const { return &m_abort; }

private:
    std::atomic<bool> m_abort{false};
    std::atomic<bool> m_passRunning{false};
};
