#pragma once

#include <chrono>
#include <map>
#include <string>
#include <vector>
#include <sys/types.h>

// A program started for a test, with its own environment changes and its output in files.
class ChildProcess
{
public:
    struct Options
    {
        std::vector<std::string> args;                 // after the program
        std::map<std::string, std::string> setEnv;      // set for the child
        std::vector<std::string> unsetEnv;              // removed for the child
        std::string workingDir;                         // empty: unchanged
        std::string stdoutPath;                         // empty: /dev/null
        std::string stderrPath;                         // empty: /dev/null
    };

    ChildProcess(const std::string& program, const Options& options);
    ~ChildProcess();

    pid_t pid() const { return m_pid; }
    bool running();
    // Waits up to the time; true when the process ended, with its exit status in status
    // (-1 when it was ended by a signal).
    bool wait(std::chrono::milliseconds timeout, int& status);
    void kill();

private:
    pid_t m_pid = -1;
    bool m_reaped = false;
};
