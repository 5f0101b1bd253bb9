/*
 * Runs a body in a forked child whose standard error is a pipe, then compares what came through
 * the pipe with what the capture left in its file. The child is needed because one body ends its
 * own process inside the capture. The parent learns how the child ended from the waitpid status.
 */
#include "support/StderrToFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace
{
// What a child writes to its standard error, a pipe, while body runs in it; status as waitpid.
std::string stderrOfChild(void (*body)(const wxString& file), const wxString& file, int& status)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return "no pipe";
    const pid_t pid = fork();
    if (pid == 0)
    {
        close(pipeFds[0]);
        dup2(pipeFds[1], 2);
        close(pipeFds[1]);
        body(file);
        // _exit leaves out the exit handlers and stdio buffers inherited from the test process, so
        // a body has to flush what it wrote.
        _exit(0);
    }
    // While the parent held this write end, the read loop would never see the end of the pipe.
    close(pipeFds[1]);
    std::string text;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, size_t(got));
    close(pipeFds[0]);
    // Reaped after the pipe is drained: a child blocked on a full pipe could not end.
    waitpid(pid, &status, 0);
    return text;
}

void writeAroundACapture(const wxString& file)
{
    std::fputs("before\n", stderr);
    {
        StderrToFile capture(file);
        std::fputs("inside\n", stderr);
    }
    std::fputs("after\n", stderr);
    std::fflush(stderr);
}

// Ends the process inside the capture: by a sanitizer's report where the sanitizers check the
// program, by an abort elsewhere.
void dieInsideACapture(const wxString& file)
{
    StderrToFile capture(file);
    std::fputs("the case's own line\n", stderr);
    std::fflush(stderr);
#ifdef TUNEBENCH_SANITIZED
    int* volatile freed = new int(1);
    delete freed;
    std::_Exit(*freed);
#else
    std::abort();
#endif
}
} // namespace

TEST(StderrToFileTest, WhatIsWrittenWhileItLivesGoesToTheFileAndStandardErrorComesBack)
{
    TempDir dir;
    // If no child ran, -1 stays and does not count as a normal exit, so the check below fails.
    int status = -1;
    EXPECT_EQ(stderrOfChild(writeAroundACapture, dir.file("stderr.txt"), status), "before\nafter\n");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(TempDir::readText(dir.file("stderr.txt")), "inside\n");
}

TEST(StderrToFileTest, ASanitizerReportOfAProcessEndedInsideTheCaptureReachesTheRealStandardError)
{
    TempDir dir;
    int status = 0;
    const std::string seen = stderrOfChild(dieInsideACapture, dir.file("stderr.txt"), status);
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string captured = TempDir::readText(dir.file("stderr.txt"));
    // rfind from position 0 matches only at the very start of the file.
    EXPECT_EQ(captured.rfind("the case's own line\n", 0), 0u) << captured;
#ifdef TUNEBENCH_SANITIZED
    EXPECT_NE(seen.find("standard error of the test as the sanitizer ended it"), std::string::npos) << seen;
    EXPECT_NE(seen.find("the case's own line"), std::string::npos) << seen;
    EXPECT_NE(seen.find("heap-use-after-free"), std::string::npos) << seen;
    EXPECT_NE(captured.find("heap-use-after-free"), std::string::npos) << captured;
#else
    EXPECT_EQ(seen, "") << "without a sanitizer nothing is copied";
#endif
}
