#include "support/CaseProcesses.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace
{
volatile sig_atomic_t s_child = 0;

// The program is ended from outside (CTest's time-out, ^C): its case goes with it.
void endWithTheChild(int number)
{
    if (s_child > 0)
        kill(s_child, SIGKILL);
    signal(number, SIG_DFL);
    raise(number);
}

bool patternMatches(const char* pattern, const char* name)
{
    // '*' backtracks to the last star only: enough for the patterns of a filter.
    const char* star = nullptr;
    const char* afterStar = nullptr;
    while (*name)
    {
        if (*pattern == '?' || (*pattern == *name && *pattern != '*'))
        {
            ++pattern;
            ++name;
        }
        else if (*pattern == '*')
        {
            star = pattern++;
            afterStar = name;
        }
        else if (star)
        {
            pattern = star + 1;
            name = ++afterStar;
        }
        else
            return false;
    }
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}

bool anyPatternMatches(const std::string& patterns, const std::string& name)
{
    size_t start = 0;
    for (;;)
    {
        const size_t end = patterns.find(':', start);
        const std::string pattern = patterns.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (patternMatches(pattern.c_str(), name.c_str()))
            return true;
        if (end == std::string::npos)
            return false;
        start = end + 1;
    }
}

int secondsPerCase()
{
    const char* setting = std::getenv("TUNEBENCH_CASE_TIMEOUT");
    if (!setting)
        return 300;
    char* end = nullptr;
    const long value = std::strtol(setting, &end, 10);
    return end != setting && *end == '\0' && value > 0 && value < 100000 ? static_cast<int>(value) : 300;
}

// Writes where and why each check of a case failed to a file its parent reads once the case
// ended: the summary at the end of a run repeats them, so that a log cut short in its middle
// still tells why.
class FailureNotes : public ::testing::EmptyTestEventListener
{
public:
    explicit FailureNotes(std::FILE* file) : m_file(file) {}

    void OnTestPartResult(const ::testing::TestPartResult& result) override
    {
        if (!result.failed() || m_written >= kMostPerCase)
            return;
        std::string note = std::string(result.file_name() ? result.file_name() : "?") + ":" +
                           std::to_string(result.line_number()) + ": " + result.message();
        if (note.size() > kMostPerNote)
            note = note.substr(0, kMostPerNote) + " [...]";
        m_written += note.size();
        std::fprintf(m_file, "    %s\n", note.c_str());
        std::fflush(m_file);
    }

private:
    static constexpr size_t kMostPerNote = 1500;
    static constexpr size_t kMostPerCase = 4000;
    std::FILE* m_file;
    size_t m_written = 0;
};

std::string readNotes(std::FILE* file)
{
    std::string notes;
    if (file == nullptr)
        return notes;
    std::rewind(file);
    char buffer[4096];
    size_t read = 0;
    while (notes.size() < 8000 && (read = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        notes.append(buffer, read);
    return notes;
}

enum class Wait
{
    Ended,
    TimedOut,
    Lost
};

// Waits for the child up to the time; once it ended, with its wait status; once lost, with why.
Wait waitFor(pid_t child, std::chrono::steady_clock::time_point deadline, int& status, int& lostError)
{
    Wait result = Wait::Ended;
    lostError = 0;
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
    for (;;)
    {
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child)
            break;
        if (ended < 0 && errno != EINTR)
        {
            result = Wait::Lost;
            lostError = errno;
            break;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
        {
            result = Wait::TimedOut;
            break;
        }
        if (pidfd >= 0)
        {
            pollfd watch{pidfd, POLLIN, 0};
            poll(&watch, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
        }
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (pidfd >= 0)
        close(pidfd);
    return result;
}
}

bool CaseProcesses::filterSelects(const std::string& filter, const std::string& name)
{
    const size_t dash = filter.find('-');
    std::string positive = filter.substr(0, dash);
    const std::string negative = dash == std::string::npos ? std::string() : filter.substr(dash + 1);
    if (positive.empty())
        positive = "*";
    return anyPatternMatches(positive, name) && (negative.empty() || !anyPatternMatches(negative, name));
}

std::vector<std::string> CaseProcesses::selectedCases()
{
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    const std::string filter = ::testing::GTEST_FLAG(filter);
    const bool withDisabled = ::testing::GTEST_FLAG(also_run_disabled_tests);
    std::vector<std::string> names;
    for (int i = 0; i < unit.total_test_suite_count(); ++i)
    {
        const ::testing::TestSuite& suite = *unit.GetTestSuite(i);
        for (int j = 0; j < suite.total_test_count(); ++j)
        {
            const std::string name = std::string(suite.name()) + "." + suite.GetTestInfo(j)->name();
            if (!withDisabled && anyPatternMatches("DISABLED_*:*/DISABLED_*:*.DISABLED_*", name))
                continue;
            if (filterSelects(filter, name))
                names.push_back(name);
        }
    }
    return names;
}

int CaseProcesses::run()
{
    if (::testing::GTEST_FLAG(list_tests))
        return kRunHere;
    if (const char* one = std::getenv("TUNEBENCH_ONE_PROCESS"); one && std::strcmp(one, "1") == 0)
        return kRunHere;
    const std::vector<std::string> names = selectedCases();
    if (names.empty())
        return kRunHere;

    const int seconds = secondsPerCase();
    signal(SIGTERM, endWithTheChild);
    signal(SIGINT, endWithTheChild);
    signal(SIGHUP, endWithTheChild);
    std::vector<std::string> failed;
    for (const std::string& name : names)
    {
        std::fflush(stdout);
        std::fflush(stderr);
        std::FILE* notes = std::tmpfile();
        const pid_t parent = getpid();
        const pid_t child = fork();
        if (child < 0)
        {
            std::fprintf(stderr, "no process for %s: %s\n", name.c_str(), std::strerror(errno));
            return 1;
        }
        if (child == 0)
        {
            // A program ended from outside leaves no case of it running.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent)
                _exit(1);
            signal(SIGTERM, SIG_DFL);
            signal(SIGINT, SIG_DFL);
            signal(SIGHUP, SIG_DFL);
            GTEST_FLAG_SET(filter, name);
            if (notes != nullptr)
                ::testing::UnitTest::GetInstance()->listeners().Append(new FailureNotes(notes));
            return kRunHere;
        }
        s_child = child;
        const std::string failure = runCase(child, name, seconds);
        s_child = 0;
        if (!failure.empty())
            failed.push_back(name + " (" + failure + ")\n" + readNotes(notes));
        if (notes != nullptr)
            std::fclose(notes);
    }
    std::printf("[==========] %zu %s, each in a process of its own: %zu failed\n", names.size(),
                names.size() == 1 ? "case" : "cases", failed.size());
    for (const std::string& name : failed)
        std::printf("[  FAILED  ] %s", name.c_str());
    std::fflush(stdout);
    return failed.empty() ? 0 : 1;
}

std::string CaseProcesses::runCase(int child, const std::string& name, int seconds)
{
    int status = 0;
    int lostError = 0;
    const Wait wait =
        waitFor(child, std::chrono::steady_clock::now() + std::chrono::seconds(seconds), status, lostError);
    if (wait == Wait::TimedOut)
    {
        std::fprintf(stderr, "\n[ TIME OUT ] %s still runs after %d s; its threads:\n", name.c_str(), seconds);
        std::fflush(stderr);
        const std::string command = "command -v gdb > /dev/null && timeout 60 gdb -p " + std::to_string(child) +
                                    " -batch -nx -ex 'thread apply all bt' < /dev/null >&2 2>&1";
        if (std::system(command.c_str()) != 0)
            std::fprintf(stderr, "(no debugger to show them)\n");
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return "ran past its " + std::to_string(seconds) + " s";
    }
    if (wait == Wait::Lost)
        return std::string("its process was lost: ") + std::strerror(lostError);
    std::string failure;
    if (WIFSIGNALED(status))
    {
        failure = "ended by signal " + std::to_string(WTERMSIG(status)) + ", " + strsignal(WTERMSIG(status));
        std::fprintf(stderr, "[  FAILED  ] %s %s\n", name.c_str(), failure.c_str());
    }
    else if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        failure = "exit status " + std::to_string(WEXITSTATUS(status));
    return failure;
}
