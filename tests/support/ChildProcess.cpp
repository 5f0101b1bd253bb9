/*
 * Forks and execs a program, then follows it by pid until waitpid collects it. The constructor
 * returns in the parent without waiting for the exec, so a program that cannot be started shows up
 * later, as exit status 127 from wait. A successful wait sets m_reaped; from then on running, kill
 * and the destructor leave the pid alone, as the system may give it to another process.
 */
#include "support/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
void redirect(int fd, const std::string& path)
{
    int out = open(path.empty() ? "/dev/null" : path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0)
    {
        dup2(out, fd);
        close(out);
    }
}
}

ChildProcess::ChildProcess(const std::string& program, const Options& options)
{
    std::vector<std::string> argvStore;
    argvStore.push_back(program);
    argvStore.insert(argvStore.end(), options.args.begin(), options.args.end());
    std::vector<char*> argv;
    // The pointers are taken once argvStore is complete, since a further push_back could move the
    // strings.
    for (auto& a : argvStore)
        argv.push_back(&a[0]);
    argv.push_back(nullptr);

    m_pid = fork();
    if (m_pid < 0)
        throw std::runtime_error("fork failed");
    if (m_pid == 0)
    {
        for (const auto& name : options.unsetEnv)
            unsetenv(name.c_str());
        for (const auto& entry : options.setEnv)
            setenv(entry.first.c_str(), entry.second.c_str(), 1);
        // After this, relative output paths and a relative program path resolve against
        // workingDir.
        if (!options.workingDir.empty() && chdir(options.workingDir.c_str()) != 0)
            _exit(126);
        int in = open("/dev/null", O_RDONLY);
        if (in >= 0)
        {
            dup2(in, 0);
            close(in);
        }
        redirect(1, options.stdoutPath);
        redirect(2, options.stderrPath);
        execv(program.c_str(), argv.data());
        // _exit skips the exit handlers and stdio buffers copied from the parent, which would
        // otherwise run or be written twice.
        _exit(127);
    }
}

ChildProcess::~ChildProcess()
{
    if (!m_reaped && m_pid > 0)
    {
        kill();
        int status;
        wait(std::chrono::seconds(5), status);
    }
}

bool ChildProcess::running()
{
    if (m_reaped)
        return false;
    return ::kill(m_pid, 0) == 0;
}

bool ChildProcess::wait(std::chrono::milliseconds timeout, int& status)
{
    status = -1;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true)
    {
        int raw = 0;
        pid_t r = waitpid(m_pid, &raw, WNOHANG);
        if (r == m_pid)
        {
            m_reaped = true;
            status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
            return true;
        }
        if (r < 0 && errno != EINTR)
            return false;
        // Tested after waitpid, so a timeout of 0 still polls once.
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void ChildProcess::kill()
{
    if (!m_reaped && m_pid > 0)
        ::kill(m_pid, SIGKILL);
}
