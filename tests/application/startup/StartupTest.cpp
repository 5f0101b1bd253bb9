// Starts the real programs under the test display and handles their windows as a user would.
#include "support/ChildProcess.h"
#include "support/SimulatorProgram.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "support/XWindows.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/regex.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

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
    const unsigned long window = XWindows::waitForWindowPastPortSetup("QuorTune", child.pid(), 30s);
    EXPECT_NE(window, 0u) << "no main window";
    // A close that comes while a progress window holds the main window (a log being read)
    // is dropped, as a click on its close box would be then: ask again until the main window
    // has begun to close, as a user would click again.
    const auto root = options.setEnv.find("QUORDIR_RW");
    const auto closing = [&] {
        if (root == options.setEnv.end())
            return true;
        for (const wxString& log : logFiles(wxString::FromUTF8(root->second) + "/logs"))
            if (TempDir::readText(log).find("MainFrame::OnClose()") != std::string::npos)
                return true;
        return false;
    };
    bool exited = false;
    if (window)
    {
        EXPECT_TRUE(XWindows::requestClose(window));
        for (auto waited = 0s; !exited && waited < 30s; waited += 2s)
        {
            exited = child.wait(2s, run.status);
            if (!exited && !closing())
                XWindows::requestClose(window);
        }
    }
    else
    {
        exited = child.wait(30s, run.status);
    }
    EXPECT_TRUE(exited) << "program did not exit";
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

// A start-up as slow as the test wants: the program waits where it opens its log, just
// after the splash is up, until release(). The log is named after the second it opens, or
// the first free one of the minute after it, so the names of the coming minutes are pipes
// that nobody reads before then; afterwards what the program logs is kept. A program that
// reaches its log later than the pipes reach (a loaded machine) makes a plain file instead,
// which missed() tells.
class LogOpenHold
{
public:
    explicit LogOpenHold(const wxString& logDir) : m_dir(std::string(logDir.utf8_str()))
    {
        wxMkdir(logDir);
        const std::time_t now = std::time(nullptr);
        // The program's search takes up to 60 names from its second on: starts up to two
        // minutes late still find every one of them taken.
        for (std::time_t t = now - 1; t <= now + 180; ++t)
        {
            const wxString path = logDir + wxString::Format("/filelog-%lld.log", static_cast<long long>(t));
            m_paths.push_back(std::string(path.utf8_str()));
            mkfifo(m_paths.back().c_str(), 0600);
        }
    }
    ~LogOpenHold()
    {
        m_stop = true;
        if (m_drain.joinable())
            m_drain.join();
        for (int fd : m_fds)
            ::close(fd);
    }

    void release()
    {
        // A reader on every name: the program's open returns whichever it is waiting on.
        for (const std::string& path : m_paths)
        {
            const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
            if (fd >= 0)
                m_fds.push_back(fd);
        }
        m_drain = std::thread([this] { drain(); });
    }
    // True when the program logs to a plain file of its own rather than to a pipe.
    bool missed() const
    {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir, error))
            if (entry.is_regular_file(error))
                return true;
        return false;
    }
    // What the program logged; complete once it has exited.
    std::string logged()
    {
        m_stop = true;
        if (m_drain.joinable())
            m_drain.join();
        return m_text;
    }

private:
    void drain()
    {
        std::vector<pollfd> polls;
        for (int fd : m_fds)
            polls.push_back({fd, POLLIN, 0});
        char buffer[4096];
        // Reads on until told to stop, then empties what is left.
        for (bool last = false; !last;)
        {
            last = m_stop;
            if (::poll(polls.data(), polls.size(), last ? 0 : 20) <= 0)
                continue;
            for (pollfd& p : polls)
            {
                if (p.revents & POLLIN)
                {
                    for (ssize_t n; (n = ::read(p.fd, buffer, sizeof buffer)) > 0;)
                        m_text.append(buffer, static_cast<size_t>(n));
                }
                else if (p.revents & (POLLHUP | POLLERR))
                    p.fd = -1;
            }
        }
    }

    std::string m_dir;
    std::vector<std::string> m_paths;
    std::vector<int> m_fds;
    std::thread m_drain;
    std::atomic<bool> m_stop{false};
    std::string m_text;
};
}

TEST(StartupTest, ConsoleProgramLaysOutItsTreeLogsItsBannerAndExitsCleanly)
{
    TempDir rw, scratch;
    const ProgramRun run = startAndClose(TestPaths::consoleProgram(), withWritableRoot(rw.path()), scratch);
    EXPECT_EQ(run.status, 0);
    // The end goes to the log; standard output stays the user's.
    EXPECT_EQ(run.out, "");

    for (const char* d : kWritableDirs)
        EXPECT_TRUE(wxDirExists(rw.file(d))) << d;
    // The error reports have their folder before any ECU brings QUOR_Files; their store opens
    // only once the window is up, which a close that comes first may not wait for.
    EXPECT_TRUE(wxDirExists(rw.file("QUOR_Files/errorreports")));

    const wxArrayString logs = logFiles(rw.file("logs"));
    ASSERT_EQ(logs.size(), 1u);
    const std::string text = TempDir::readText(logs[0]);
    std::istringstream lines(text);
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);
    EXPECT_NE(first.find("Logger::initLog() Finished! - " + std::string(logs[0].utf8_str())), std::string::npos) << first;
    EXPECT_TRUE(wxString(second).EndsWith("QuorTune 0.20.46 (2011.05.27)")) << second;
    EXPECT_NE(text.find("MyApp::OnExit()"), std::string::npos);

    // The console build shows the same log on standard error.
    EXPECT_NE(TempDir::readText(scratch.file("stderr.txt")).find("QuorTune 0.20.46 (2011.05.27)"), std::string::npos);
}

TEST(StartupTest, TheStartUpStepsFollowEachOtherInTheLog)
{
    TempDir rw, scratch;
    ChildProcess::Options options = withWritableRoot(rw.path());
    options.args = {"-play", "/data/run.quorlog"};
    const ProgramRun run = startAndClose(TestPaths::consoleProgram(), options, scratch);
    EXPECT_EQ(run.status, 0);
    const wxArrayString logs = logFiles(rw.file("logs"));
    ASSERT_EQ(logs.size(), 1u);
    const std::string text = TempDir::readText(logs[0]);
    const char* const steps[] = {"Logger::initLog() Finished!", "QuorTune 0.20.46 (2011.05.27)",
                                 "ConfigMgrMainGui::load START 10", "QuorMessageHashHelper 1",
                                 "MyApp::OnInit() after ProjectHelper::Init()", "MainFrame::OnClose()",
                                 "MyApp::OnExit()"};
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
    // Nothing of the start or the end on standard output.
    EXPECT_EQ(run.out, "");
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
        EXPECT_EQ(startAndClose(TestPaths::consoleProgram(), withWritableRoot(rw.path()), scratch).status, 0);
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
    std::filesystem::copy_file(TestPaths::consoleProgram(), std::string(program.utf8_str()));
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
    ChildProcess child(TestPaths::windowedProgram(), o);
    const unsigned long window = XWindows::waitForWindowPastPortSetup("QuorTune", child.pid(), 30s);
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

size_t occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// The console program as scripts/run.sh starts it: against the simulated K5 on a pty, with
// the shipped layout on a fresh tree. What its log graph and gauges ask for, the sample's
// description has: no "not registered" line comes while the live data flows.
TEST(StartupTest, TheConsoleProgramOnTheSimulatedK5FindsEveryChannelItsShippedLayoutShows)
{
    TempDir rw, scratch;
    SimulatorProgram simulator(std::string(scratch.file("k5-state.bin").utf8_str()),
                               std::string(scratch.file("simulator.txt").utf8_str()));
    const std::string pty = simulator.waitForPty();
    ASSERT_FALSE(pty.empty()) << "the simulator named no pty: " << simulator.output();
    wxMkdir(rw.file("config"));
    TempDir::writeText(rw.file("config/k5gui.cfg"), "port=" + pty + "\ntimeout=200\n[gps]\nenabled=0\n");

    ChildProcess::Options o = withWritableRoot(rw.path());
    const wxString errors = scratch.file("stderr.txt");
    o.stderrPath = std::string(errors.utf8_str());
    ChildProcess console(TestPaths::consoleProgram(), o);
    ASSERT_NE(XWindows::waitForWindowPastPortSetup("QuorTune", console.pid(), 30s), 0u) << "no main window";
    // A first connection asks for the new ECU's name; closed, the ECU is "unknown".
    const unsigned long naming = XWindows::waitForWindow("ECU name", console.pid(), 30s);
    ASSERT_NE(naming, 0u) << "no question for the ECU's name";
    ASSERT_TRUE(XWindows::requestClose(naming));
    // Connected, the start-up group shown, then some seconds of live data in its graph.
    const auto logged = [&](const std::string& part) { return occurrences(TempDir::readText(errors), part); };
    const auto until = std::chrono::steady_clock::now() + 60s;
    while ((logged("DEVICE CONNECTED SUCCESSFULLY") == 0 || logged("showGroup groupName=Engine") == 0) &&
           std::chrono::steady_clock::now() < until && console.running())
        std::this_thread::sleep_for(100ms);
    ASSERT_GT(logged("DEVICE CONNECTED SUCCESSFULLY"), 0u) << "never connected to " << pty;
    ASSERT_GT(logged("showGroup groupName=Engine"), 0u) << "the start-up group never showed";
    std::this_thread::sleep_for(5s);
    EXPECT_TRUE(console.running());
    EXPECT_EQ(logged("not registered"), 0u);
    console.kill();
    simulator.stop();
}

struct EarlyClose
{
    std::string program;
    bool asks;
};

void PrintTo(const EarlyClose& c, std::ostream* os)
{
    *os << (c.asks ? "windowed" : "console");
}

class CloseDuringStartUpTest : public ::testing::TestWithParam<EarlyClose>
{
};

// The close button of the first window to show, pressed while the program is still busy
// starting, is carried out once it is up: the windowed program asks, the console one closes.
TEST_P(CloseDuringStartUpTest, IsCarriedOutOnceTheProgramIsUp)
{
    TempDir rw, scratch;
    LogOpenHold hold(rw.file("logs"));
    // A port chosen before: no question of the start comes between the close and its answer.
    wxMkdir(rw.file("config"));
    TempDir::writeText(rw.file("config/k5gui.cfg"), "port=COM2\n");
    ChildProcess::Options o = withWritableRoot(rw.path());
    o.stdoutPath = std::string(scratch.file("stdout.txt").utf8_str());
    ChildProcess child(GetParam().program, o);

    const unsigned long first = XWindows::waitForShownWindow(child.pid(), 30s);
    ASSERT_NE(first, 0u) << "nothing on screen while starting";
    ASSERT_FALSE(hold.missed()) << "the program reached its log after the pipes for it";
    ASSERT_EQ(XWindows::findWindow("QuorTune", child.pid()), 0u) << "the start-up was not held";
    ASSERT_TRUE(XWindows::requestClose(first));
    hold.release();

    if (GetParam().asks)
    {
        EXPECT_NE(XWindows::waitForWindow("Confirm exit", child.pid(), 30s), 0u) << "the close was lost";
        return;
    }
    int status = -2;
    ASSERT_TRUE(child.wait(30s, status)) << "the close was lost";
    EXPECT_EQ(status, 0);
    EXPECT_EQ(TempDir::readText(scratch.file("stdout.txt")), "");
    const std::string logged = hold.logged();
    const size_t up = logged.find("MyApp::OnInit() after ProjectHelper::Init()");
    ASSERT_FALSE(hold.missed()) << "the program reached its log after the pipes for it";
    ASSERT_NE(up, std::string::npos) << logged;
    const size_t closed = logged.find("MainFrame::OnClose()", up);
    ASSERT_NE(closed, std::string::npos) << logged;
    EXPECT_NE(logged.find("MyApp::OnExit()", closed), std::string::npos) << logged;
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, CloseDuringStartUpTest,
                         ::testing::Values(EarlyClose{TestPaths::windowedProgram(), true},
                                           EarlyClose{TestPaths::consoleProgram(), false}),
                         [](const ::testing::TestParamInfo<EarlyClose>& info) {
                             return std::string(info.param.asks ? "Windowed" : "Console");
                         });
