#pragma once

#include <signal.h>
#include <sys/types.h>

#include <cstdlib>

// Holds the window manager of the test's own display up, as a loaded machine does, until
// released or gone: the toolkit then stops waiting for the frame and shows the window with the
// one it guessed. Needs the display started with a manager whose pid own-display.sh exports.
class HeldWindowManager
{
public:
    HeldWindowManager()
    {
        const char* pid = std::getenv("TUNEBENCH_OWN_DISPLAY_WM_PID");
        m_pid = pid != nullptr ? std::atoi(pid) : 0;
        if (m_pid > 0 && kill(m_pid, SIGSTOP) != 0)
            m_pid = 0;
    }
    ~HeldWindowManager() { release(); }
    HeldWindowManager(const HeldWindowManager&) = delete;
    HeldWindowManager& operator=(const HeldWindowManager&) = delete;
    bool held() const { return m_pid > 0; }
    void release()
    {
        if (m_pid > 0)
            kill(m_pid, SIGCONT);
        m_pid = 0;
    }

private:
    pid_t m_pid = 0;
};
