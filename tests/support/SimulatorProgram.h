#pragma once

#include "support/ChildProcess.h"
#include "support/TestPaths.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// The simulator program on a pty of its own, with its state file; its first line tells the
// pty's path. It ends on TERM as a user ends it (killed when it does not), at the latest when
// the test lets it go.
class SimulatorProgram
{
public:
    // The link arguments ("--pty", or "--tcp" and a port) and more of the simulator's options
    // may be given; a pty without them.
    SimulatorProgram(const std::string& stateFile, const std::string& outFile,
                     const std::vector<std::string>& link = {"--pty"}, const std::vector<std::string>& more = {})
        : m_out(outFile)
    {
        ChildProcess::Options options;
        options.args = link;
        options.args.insert(options.args.end(), {"--state", stateFile});
        options.args.insert(options.args.end(), more.begin(), more.end());
        options.stdoutPath = m_out;
        options.stderrPath = m_out + ".err";
        m_process = std::make_unique<ChildProcess>(TestPaths::ecuSimProgram(), options);
    }
    ~SimulatorProgram() { stop(); }
    SimulatorProgram(const SimulatorProgram&) = delete;
    SimulatorProgram& operator=(const SimulatorProgram&) = delete;

    // The pty's path once the simulator printed it; empty when it did not within the time.
    std::string waitForPty(std::chrono::milliseconds most = std::chrono::seconds(10)) const
    {
        const auto until = std::chrono::steady_clock::now() + most;
        for (;;)
        {
            std::ifstream in(m_out);
            std::string word, pty;
            if (in >> word && word == "pty" && in >> pty && in.get() == '\n')
                return pty;
            if (std::chrono::steady_clock::now() >= until)
                return std::string();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    // The TCP port once the simulator printed it ("tcp 127.0.0.1:PORT"); 0 when it did not.
    int waitForTcpPort(std::chrono::milliseconds most = std::chrono::seconds(10)) const
    {
        const auto until = std::chrono::steady_clock::now() + most;
        for (;;)
        {
            std::ifstream in(m_out);
            std::string word, address;
            if (in >> word && word == "tcp" && in >> address && in.get() == '\n')
            {
                const size_t colon = address.rfind(':');
                return colon == std::string::npos ? 0 : std::atoi(address.c_str() + colon + 1);
            }
            if (std::chrono::steady_clock::now() >= until)
                return 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    // Whether it has ended (by its own --kill-at, say) within the time.
    bool ended(std::chrono::milliseconds most)
    {
        int status = 0;
        if (m_process && m_process->wait(most, status))
            m_process.reset(); // reaped: its pid is no longer ours to signal
        return !m_process;
    }
    // Starts the count of the commands of a simulator run with --count-from-usr1, and waits
    // until it says so; false when it did not within the time.
    bool startCounting(std::chrono::milliseconds most = std::chrono::seconds(5)) const
    {
        if (!m_process || ::kill(m_process->pid(), SIGUSR1) != 0)
            return false;
        const auto until = std::chrono::steady_clock::now() + most;
        while (output().find("\ncounting commands\n") == std::string::npos)
        {
            if (std::chrono::steady_clock::now() >= until)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }
    std::string output() const
    {
        std::ifstream in(m_out);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void stop()
    {
        if (!m_process)
            return;
        ::kill(m_process->pid(), SIGTERM);
        int status = 0;
        if (!m_process->wait(std::chrono::milliseconds(5000), status))
            m_process->kill();
        m_process.reset();
    }

private:
    std::string m_out;
    std::unique_ptr<ChildProcess> m_process;
};
