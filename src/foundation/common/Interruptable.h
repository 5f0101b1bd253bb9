#pragma once

#include <atomic>

// Lets the owner of a long-running reader, parser or client ask it to stop early. The owner
// sets the flag from its own thread while the worker reads it at its checkpoints.
class Interruptable
{
public:
    // Implementers set the flag (setInterrupted) and may also move their own state to a
    // stopping state.
    virtual void interrupt() = 0;
    virtual bool isInterrupted() const { return m_interrupted.load(std::memory_order_acquire); }
    virtual void resetInterrupt() { m_interrupted.store(false, std::memory_order_release); }

protected:
    Interruptable() = default;
    // Not virtual: nobody owns an object through this interface, so it cannot be deleted
    // through it either.
    ~Interruptable() = default;
    Interruptable(const Interruptable&) = delete;
    Interruptable& operator=(const Interruptable&) = delete;

    void setInterrupted() { m_interrupted.store(true, std::memory_order_release); }

private:
    std::atomic<bool> m_interrupted{false};
};
