#include "support/CaseProcesses.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>

namespace
{
// The cases below the checks start this same program for; they do nothing unless asked.
bool inChild()
{
    return std::getenv("TB_CASE_PROCESSES_CHILD") != nullptr;
}

int s_casesRunHere = 0;

struct ChildRun
{
    bool ended = false;
    int status = 0;
    std::chrono::milliseconds took{0};
    std::string output;
};

ChildRun runChild(const std::string& filter, const std::map<std::string, std::string>& env = {})
{
    TempDir dir;
    ChildProcess::Options options;
    options.args = {"--gtest_filter=" + filter};
    options.setEnv = {{"TB_CASE_PROCESSES_CHILD", "1"}, {"TUNEBENCH_CASE_TIMEOUT", "3"}};
    options.unsetEnv = {"TUNEBENCH_ONE_PROCESS"};
    for (const auto& [name, value] : env)
        options.setEnv[name] = value;
    options.stdoutPath = dir.file("stdout.txt").ToStdString();
    options.stderrPath = dir.file("stderr.txt").ToStdString();
    ChildRun run;
    const auto start = std::chrono::steady_clock::now();
    ChildProcess child("/proc/self/exe", options);
    run.ended = child.wait(std::chrono::seconds(150), run.status);
    run.took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    if (!run.ended)
        child.kill();
    run.output = TempDir::readText(dir.file("stdout.txt")) + TempDir::readText(dir.file("stderr.txt"));
    return run;
}

bool holds(const std::string& output, const std::string& text)
{
    return output.find(text) != std::string::npos;
}
}

TEST(CaseProcessesChild, Passes)
{
}

// The line the failure is reported at, known to the check of the summary that repeats it.
constexpr int kFailsLine = __LINE__;

TEST(CaseProcessesChild, Fails)
{
    if (inChild())
        ADD_FAILURE_AT(__FILE__, kFailsLine) << "as asked";
}

TEST(CaseProcessesChild, Aborts)
{
    if (inChild())
        std::abort();
}

TEST(CaseProcessesChild, Hangs)
{
    if (inChild())
        std::this_thread::sleep_for(std::chrono::seconds(100));
}

// Each sees the state of a program that has run no case before.
TEST(CaseProcessesChild, FreshStateFirst)
{
    if (inChild())
    {
        EXPECT_EQ(++s_casesRunHere, 1);
    }
}

TEST(CaseProcessesChild, FreshStateSecond)
{
    if (inChild())
    {
        EXPECT_EQ(++s_casesRunHere, 1);
    }
}

TEST(CaseProcessesTest, EachCaseFailsAloneAndTheRestRunAfterIt)
{
    const ChildRun run = runChild("CaseProcessesChild.*");
    ASSERT_TRUE(run.ended) << run.output;
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_TRUE(holds(run.output, "6 cases, each in a process of its own: 3 failed")) << run.output;
    EXPECT_TRUE(holds(run.output, "[  FAILED  ] CaseProcessesChild.Fails (exit status 1)")) << run.output;
    // The summary at the end repeats why, for a log read only at its end.
    const std::string summary = run.output.substr(run.output.find("each in a process of its own"));
    EXPECT_TRUE(holds(summary, "CaseProcessesTest.cpp:" + std::to_string(kFailsLine) + ": Failed\nas asked"))
        << summary;
    EXPECT_TRUE(holds(run.output, "[  FAILED  ] CaseProcessesChild.Aborts (ended by signal 6")) << run.output;
    EXPECT_TRUE(holds(run.output, "[ TIME OUT ] CaseProcessesChild.Hangs still runs after 3 s")) << run.output;
    EXPECT_TRUE(holds(run.output, "[  FAILED  ] CaseProcessesChild.Hangs (ran past its 3 s)")) << run.output;
    for (const char* passed : {"Passes", "FreshStateFirst", "FreshStateSecond"})
    {
        SCOPED_TRACE(passed);
        EXPECT_TRUE(holds(run.output, std::string("[       OK ] CaseProcessesChild.") + passed)) << run.output;
        EXPECT_FALSE(holds(run.output, std::string("[  FAILED  ] CaseProcessesChild.") + passed)) << run.output;
    }
    // The hung case was ended at its time, not at the end of its sleep.
    EXPECT_LT(run.took, std::chrono::seconds(90)) << run.output;
}

TEST(CaseProcessesTest, ASingleCaseIsWatchedAsEveryCaseIs)
{
    const ChildRun run = runChild("CaseProcessesChild.Hangs");
    ASSERT_TRUE(run.ended) << run.output;
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_TRUE(holds(run.output, "1 case, each in a process of its own: 1 failed")) << run.output;
    EXPECT_TRUE(holds(run.output, "[  FAILED  ] CaseProcessesChild.Hangs (ran past its 3 s)")) << run.output;
    EXPECT_LT(run.took, std::chrono::seconds(90)) << run.output;
}

TEST(CaseProcessesTest, CasesThatPassGiveAProgramThatPasses)
{
    const ChildRun run = runChild("CaseProcessesChild.Passes:CaseProcessesChild.FreshState*");
    ASSERT_TRUE(run.ended) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(holds(run.output, "3 cases, each in a process of its own: 0 failed")) << run.output;
}

TEST(CaseProcessesTest, InOneProcessTheCasesShareTheProgramsState)
{
    const ChildRun run = runChild("CaseProcessesChild.FreshState*", {{"TUNEBENCH_ONE_PROCESS", "1"}});
    ASSERT_TRUE(run.ended) << run.output;
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_TRUE(holds(run.output, "[  FAILED  ] CaseProcessesChild.FreshStateSecond")) << run.output;
    EXPECT_FALSE(holds(run.output, "each in a process of its own")) << run.output;
}

TEST(CaseProcessesTest, FiltersSelectAsTheTestFrameworkReadsThem)
{
    struct Row
    {
        const char* filter;
        const char* name;
        bool selected;
    };
    const Row rows[] = {
        {"", "Suite.Case", true},
        {"*", "Suite.Case", true},
        {"Suite.*", "Suite.Case", true},
        {"Suite.*", "SuiteTwo.Case", false},
        {"Other.*:Suite.Ca?e", "Suite.Case", true},
        {"Suite.Ca?e", "Suite.Cases", false},
        {"*-Suite.Case", "Suite.Case", false},
        {"*-Suite.Case", "Suite.Other", true},
        {"-*Slow*", "Suite.SlowCase", false},
        {"-*Slow*", "Suite.Quick", true},
        {"Inst/Suite.*", "Inst/Suite.Case/3", true},
        {"*a*b*c", "xaybzc", true},
        {"*a*b*c", "xaybzcd", false},
        {"Suite.Case:-Suite.Case", "Suite.Case", false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.filter) + " / " + row.name);
        EXPECT_EQ(CaseProcesses::filterSelects(row.filter, row.name), row.selected);
    }
}
