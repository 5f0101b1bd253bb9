// Starts the real programs under the test display and handles their windows as a user would.
#include "support/ChildProcess.h"
#include "support/TempDir.h"
#include "support/XWindows.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/regex.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

using namespace std::chrono_literals;

namespace
{
const char* const kWritableDirs[] = {"graphics/cache", "graphics/cache/maps", "graphics/cache/maps/tiles",
                                     "quorprojects", "config", "config/hotkeys", "config/fw_desc",
                                     "webcache", "logs"};

wxArrayString logFiles(const wxString& dir)
{
    wxArrayString all, logs;
    if (wxDirExists(dir))
        wxDir::GetAllFiles(dir, &all, "", wxDIR_FILES);
    wxRegEx re("^filelog-[0-9]{10}\\.log$");
    for (const wxString& f : all)
        if (re.Matches(wxFileName(f).GetFullName()))
            logs.push_back(f);
    logs.Sort();
    return logs;
}

struct ProgramRun
{
    int status = -2;
    std::string out;
};

// Starts the program, waits for its main window, closes it and waits for the exit.
ProgramRun startAndClose(const std::string& program, ChildProcess::Options options, const TempDir& scratch)
{
    ProgramRun run;
    options.stdoutPath = std::string(scratch.file("stdout.txt").utf8_str());
    options.stderrPath = std::string(scratch.file("stderr.txt").utf8_str());
    ChildProcess child(program, options);
    const unsigned long window = XWindows::waitForWindow("QuorTune", child.pid(), 30s);
    EXPECT_NE(window, 0u) << "no main window";
    if (window)
    {
        EXPECT_TRUE(XWindows::requestClose(window));
    }
    EXPECT_TRUE(child.wait(30s, run.status)) << "program did not exit";
    run.out = TempDir::readText(scratch.file("stdout.txt"));
    return run;
}

ChildProcess::Options withWritableRoot(const wxString& root)
{
    ChildProcess::Options o;
    o.setEnv["QUORDIR_RW"] = std::string(root.utf8_str());
    return o;
}

void waitForNextSecond()
{
    const auto start = std::time(nullptr);
    while (std::time(nullptr) == start)
        std::this_thread::sleep_for(20ms);
}
}

TEST(StartupTest, ConsoleProgramLaysOutItsTreeLogsItsBannerAndExitsCleanly)
{
    TempDir rw, scratch;
    const ProgramRun run = startAndClose(TB_CONSOLE_PROGRAM, withWritableRoot(rw.path()), scratch);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find(" MyApp::OnExit() "), std::string::npos);

    for (const char* d : kWritableDirs)
        EXPECT_TRUE(wxDirExists(rw.file(d))) << d;
    EXPECT_FALSE(wxDirExists(rw.file("QUOR_Files")));

    const wxArrayString logs = logFiles(rw.file("logs"));
    ASSERT_EQ(logs.size(), 1u);
    const std::string text = TempDir::readText(logs[0]);
    std::istringstream lines(text);
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);
    EXPECT_NE(first.find("Logger::initLog() Finished! - " + std::string(logs[0].utf8_str())), std::string::npos) << first;
    EXPECT_TRUE(wxString(second).EndsWith("QuorTune 0.20.46 (2011.05.27)")) << second;

    // The console build shows the same log on standard error.
    EXPECT_NE(TempDir::readText(scratch.file("stderr.txt")).find("QuorTune 0.20.46 (2011.05.27)"), std::string::npos);
}

TEST(StartupTest, TheStartUpStepsFollowEachOtherInTheLog)
{
    TempDir rw, scratch;
    ChildProcess::Options options = withWritableRoot(rw.path());
    options.args = {"-play", "/data/run.quorlog"};
    const ProgramRun run = startAndClose(TB_CONSOLE_PROGRAM, options, scratch);
    EXPECT_EQ(run.status, 0);
    const wxArrayString logs = logFiles(rw.file("logs"));
    ASSERT_EQ(logs.size(), 1u);
    const std::string text = TempDir::readText(logs[0]);
    const char* const steps[] = {"Logger::initLog() Finished!", "QuorTune 0.20.46 (2011.05.27)",
                                 "ConfigMgrMainGui::load START 10", "QuorMessageHashHelper 1",
                                 "MyApp::OnInit() after ProjectHelper::Init()", "MainFrame::OnClose()"};
    size_t at = 0;
    for (const char* step : steps)
    {
        const size_t found = text.find(step, at);
        ASSERT_NE(found, std::string::npos) << step << " missing or out of order in\n" << text;
        at = found;
    }
    // The help books come from the program tree beside the program.
    EXPECT_EQ(text.find("Cannot open HTML help book"), std::string::npos) << text;
    // The settings and databases of the start-up live in the writable tree.
    EXPECT_TRUE(wxFileExists(rw.file("config/recentfiles.db")));
    // Leaving writes nothing but the end line, after every window is gone.
    EXPECT_TRUE(wxString(run.out).EndsWith(" MyApp::OnExit() ")) << run.out;
}

TEST(StartupTest, AfterTwelveStartsTheNewestTenLogsRemain)
{
    TempDir rw, scratch;
    ASSERT_TRUE(wxMkdir(rw.file("logs")));
    // Nine earlier runs, and files that only look like logs.
    for (long t = 1300000000; t < 1300000009; ++t)
        TempDir::writeText(rw.file(wxString::Format("logs/filelog-%ld.log", t)), "old");
    TempDir::writeText(rw.file("logs/filelog-130000000.log"), "nine digits");
    TempDir::writeText(rw.file("logs/filelog-1300000000.txt"), "other extension");

    for (int i = 0; i < 3; ++i)
    {
        waitForNextSecond();
        EXPECT_EQ(startAndClose(TB_CONSOLE_PROGRAM, withWritableRoot(rw.path()), scratch).status, 0);
    }
    const wxArrayString logs = logFiles(rw.file("logs"));
    ASSERT_EQ(logs.size(), 10u);
    EXPECT_FALSE(wxFileExists(rw.file("logs/filelog-1300000000.log")));
    EXPECT_FALSE(wxFileExists(rw.file("logs/filelog-1300000001.log")));
    EXPECT_TRUE(wxFileExists(rw.file("logs/filelog-1300000002.log")));
    EXPECT_TRUE(wxFileExists(rw.file("logs/filelog-130000000.log")));
    EXPECT_TRUE(wxFileExists(rw.file("logs/filelog-1300000000.txt")));
}

class ProgramDirectoryTest : public ::testing::TestWithParam<bool>
{
};

// Without QUORDIR_RW, and with an empty one, the program's own directory holds everything.
TEST_P(ProgramDirectoryTest, WritableTreeBesideTheProgram)
{
    TempDir programDir, scratch;
    const wxString program = programDir.file("tunebench-console");
    std::filesystem::copy_file(TB_CONSOLE_PROGRAM, std::string(program.utf8_str()));
    std::filesystem::permissions(std::string(program.utf8_str()), std::filesystem::perms::owner_all);

    ChildProcess::Options o;
    if (GetParam())
        o.setEnv["QUORDIR_RW"] = "";
    else
        o.unsetEnv.push_back("QUORDIR_RW");
    const ProgramRun run = startAndClose(std::string(program.utf8_str()), o, scratch);
    EXPECT_EQ(run.status, 0);
    for (const char* d : kWritableDirs)
        EXPECT_TRUE(wxDirExists(programDir.file(d))) << d;
    EXPECT_TRUE(wxDirExists(programDir.file("help2/htmls")));
    EXPECT_EQ(logFiles(programDir.file("logs")).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(UnsetAndEmpty, ProgramDirectoryTest, ::testing::Values(false, true));

TEST(StartupTest, WindowedProgramAsksBeforeItCloses)
{
    TempDir rw, scratch;
    ChildProcess::Options o = withWritableRoot(rw.path());
    o.stderrPath = std::string(scratch.file("stderr.txt").utf8_str());
    ChildProcess child(TB_WINDOWED_PROGRAM, o);
    const unsigned long window = XWindows::waitForWindow("QuorTune", child.pid(), 30s);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(XWindows::requestClose(window));

    const unsigned long confirm = XWindows::waitForWindow("Confirm exit", child.pid(), 10s);
    ASSERT_NE(confirm, 0u) << "no confirmation asked";
    // Dismissing the question keeps the program running.
    ASSERT_TRUE(XWindows::requestClose(confirm));
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(child.running());
    EXPECT_NE(XWindows::findWindow("QuorTune", child.pid()), 0u);
    child.kill();
}
