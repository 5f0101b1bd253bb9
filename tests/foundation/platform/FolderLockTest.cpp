/*
 * Checks FolderLock by what later claims on the same folder report. The constructor makes the
 * claim, outcome() tells how it went, and destroying the object or killing its process must free
 * the folder for the next one. Claims are tried within this process through a second object and
 * across processes through a forked child. Further tests cover a program started while the lock is
 * held, which must not prolong it, and paths that can't be claimed, which must give an errno
 * value.
 */
#include "foundation/platform/FolderLock.h"

#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;

namespace
{
// A process of its own that claims the folder, says how that went and waits to be killed.
class ClaimingProcess
{
public:
    // Returns once the child has reported, so the claim is settled before the caller goes on. If
    // the pipe or fork fails, or no report comes, outcome() stays -1.
    explicit ClaimingProcess(const wxString& folder)
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0)
        {
            ::close(ready[0]);
            // The lock lives in the child's endless loop and its destructor is never run, so the
            // claim ends by the death of the process alone.
            FolderLock lock(folder);
            // The outcome crosses the pipe as one digit: a value of 1 is sent as '1' and the
            // parent subtracts '0' to get 1 back.
            const char outcome = static_cast<char>('0' + lock.outcome());
            if (::write(ready[1], &outcome, 1) != 1)
                ::_exit(3);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        // With the parent's write end closed, a child that dies early makes poll return and read
        // give 0 bytes, instead of using up the 10 seconds.
        pollfd waiting{ready[0], POLLIN, 0};
        char got = 0;
        if (m_pid > 0 && ::poll(&waiting, 1, 10000) == 1 && ::read(ready[0], &got, 1) == 1)
            m_outcome = got - '0';
        ::close(ready[0]);
    }
    ~ClaimingProcess() { kill(); }

    int outcome() const { return m_outcome; }
    void kill()
    {
        // A pid of 0 or -1 must not reach ::kill, which would signal the whole process group or
        // every process it may.
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        // Reaping the child means it is gone when kill() returns, so the folder can be claimed
        // right after.
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        // Makes the destructor's second kill() do nothing after an explicit one.
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    int m_outcome = -1;
};
}

TEST(FolderLockTest, OneHolderAtATimeAndTheNextTakesOverOnceItIsGone)
{
    TempDir dir;
    auto first = std::make_unique<FolderLock>(dir.path());
    EXPECT_EQ(first->outcome(), FolderLock::TAKEN);
    EXPECT_EQ(first->error(), 0);
    // Another handle is another holder, in this process as in any other.
    EXPECT_EQ(FolderLock(dir.path()).outcome(), FolderLock::HELD_ELSEWHERE);
    // The temporary is destroyed within this statement, so the child and its inherited copy of
    // first's handle are gone before first is reset.
    EXPECT_EQ(ClaimingProcess(dir.path()).outcome(), FolderLock::HELD_ELSEWHERE);
    first.reset();
    EXPECT_EQ(FolderLock(dir.path()).outcome(), FolderLock::TAKEN);
}

TEST(FolderLockTest, AKilledHolderLeavesNoClaimAndNoFileBehind)
{
    TempDir dir;
    ClaimingProcess holder(dir.path());
    ASSERT_EQ(holder.outcome(), FolderLock::TAKEN);
    EXPECT_EQ(FolderLock(dir.path()).outcome(), FolderLock::HELD_ELSEWHERE);
    holder.kill();
    EXPECT_EQ(FolderLock(dir.path()).outcome(), FolderLock::TAKEN);
    EXPECT_TRUE(std::filesystem::is_empty(std::string(dir.path().fn_str())));
}

TEST(FolderLockTest, AProgramStartedMeanwhileDoesNotKeepTheClaim)
{
    TempDir dir;
    auto lock = std::make_unique<FolderLock>(dir.path());
    ASSERT_EQ(lock->outcome(), FolderLock::TAKEN);
    ChildProcess::Options options;
    // Thirty seconds outlast the 10 second deadline below, so the program still runs when the lock
    // is let go.
    options.args = {"30"};
    ChildProcess sleeper("/bin/sleep", options);
    // Until its exec the child shares our handles as any fork does.
    const std::string exe = "/proc/" + std::to_string(sleeper.pid()) + "/exe";
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    std::error_code error;
    // The error_code overload gives an empty path instead of throwing while the link can't be
    // read.
    while (std::filesystem::read_symlink(exe, error).filename() != "sleep" && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    ASSERT_EQ(std::filesystem::read_symlink(exe, error).filename(), "sleep");
    lock.reset();
    EXPECT_EQ(FolderLock(dir.path()).outcome(), FolderLock::TAKEN);
}

TEST(FolderLockTest, WhatCannotBeClaimedSaysWhy)
{
    TempDir dir;
    TempDir::writeText(dir.file("plain"), "x");
    const struct
    {
        const char* what;
        wxString path;
        int error;
    } cases[] = {
        {"missing folder", dir.file("missing"), ENOENT},
        {"a file", dir.file("plain"), ENOTDIR},
        {"no name", wxString(), ENOENT},
    };
    for (const auto& c : cases)
    {
        // Names the case in a failure message, as the checks are the same for all of them.
        SCOPED_TRACE(c.what);
        const FolderLock lock(c.path);
        EXPECT_EQ(lock.outcome(), FolderLock::UNAVAILABLE);
        EXPECT_EQ(lock.error(), c.error);
    }
}
