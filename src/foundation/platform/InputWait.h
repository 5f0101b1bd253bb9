#pragma once

// A worker's wait for input on a descriptor that another thread can cut short: it ends when
// the descriptor has something to read, the time runs out, or wake was called.
// A wake that comes while nobody waits ends the next wait at once, so none is lost. Without
// the system's wake object (very unlikely) a wait lasts at most 1 ms, as a plain pause would.
class InputWait
{
public:
    InputWait();
    ~InputWait();

    InputWait(const InputWait&) = delete;
    InputWait& operator=(const InputWait&) = delete;

    // True when the descriptor has input; false after a wake, when ms ran out, or (after at
    // most 1 ms) when the descriptor hung up or failed. A negative descriptor only waits for
    // the wake or the time.
    bool wait(int fd, int ms);
    // Any thread; never blocks.
    void wake();

private:
    int m_wakeFd;
};
