// The real programs on one writable tree: a start clears what saves cut short by a kill left
// there, and a second copy on a tree that one already uses is told so and leaves the first
// one's settings as they are.
#include "support/ChildProcess.h"
#include "support/KilledSave.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "support/XWindows.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace
{
const char kNoticeTitle[] = "Writable tree in use";
const char kNoticeText[] = "Another TuneBench is using the writable tree";
const char kPlantedLayout[] =
    "[layout]\n[layout/maingui]\nx=60\ny=60\nwidth=640\nheight=480\nmaximized=0\nfullscreen=0\n";

// A tree as a user leaves it who chose the ECU port before: no start asks anything.
void plantTree(const TempDir& rw)
{
    ASSERT_TRUE(wxFileName::Mkdir(rw.file("config"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    TempDir::writeText(rw.file("config/k5gui.cfg"), "port=COM2\n");
    TempDir::writeText(rw.file("config/gui.cfg"), kPlantedLayout);
}

std::string pidText(pid_t pid)
{
    return std::to_string(static_cast<long>(pid));
}

ino_t inodeOf(const wxString& path)
{
    struct stat st;
    return ::stat(path.fn_str(), &st) == 0 ? st.st_ino : 0;
}

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

// The program's log files in the tree.
std::vector<std::string> logTexts(const TempDir& rw)
{
    std::vector<std::string> texts;
    wxArrayString files;
    if (wxDirExists(rw.file("logs")))
        wxDir::GetAllFiles(rw.file("logs"), &files, "filelog-*.log", wxDIR_FILES);
    for (const wxString& f : files)
        texts.push_back(TempDir::readText(f));
    return texts;
}

// One of the programs on the tree, up to its main window; ended as a user or the system
// ends it, and killed should it not end in time.
class RunningProgram
{
public:
    RunningProgram(const std::string& path, const TempDir& rw, const wxString& stderrPath)
        : m_stderrPath(stderrPath), m_child(path, optionsFor(rw, stderrPath)),
          m_window(XWindows::waitForWindowPastPortSetup("QuorTune", m_child.pid(), 40s))
    {
    }

    pid_t pid() const { return m_child.pid(); }
    unsigned long window() const { return m_window; }
    std::string errorOutput() const { return TempDir::readText(m_stderrPath); }

    // SIGTERM closes the main window as a confirmed close does; the exit status, or -2 when
    // the program had to be killed.
    int end()
    {
        ::kill(m_child.pid(), SIGTERM);
        int status = -2;
        if (!m_child.wait(30s, status))
        {
            m_child.kill();
            m_child.wait(10s, status);
            return -2;
        }
        return status;
    }
    void kill()
    {
        m_child.kill();
        int status = 0;
        m_child.wait(10s, status);
    }

private:
    static ChildProcess::Options optionsFor(const TempDir& rw, const wxString& stderrPath)
    {
        ChildProcess::Options o;
        o.setEnv["QUORDIR_RW"] = std::string(rw.path().utf8_str());
        o.stderrPath = std::string(stderrPath.utf8_str());
        return o;
    }

    wxString m_stderrPath;
    ChildProcess m_child;
    unsigned long m_window;
};

struct Program
{
    const char* name;
    std::string path;
};

void PrintTo(const Program& p, std::ostream* os)
{
    *os << p.name;
}

Program windowed()
{
    return {"windowed", TestPaths::windowedProgram()};
}

Program console()
{
    return {"console", TestPaths::consoleProgram()};
}

class LeftTemporariesAtStartTest : public ::testing::TestWithParam<Program>
{
};
}

TEST_P(LeftTemporariesAtStartTest, AStartClearsWhatKilledSavesLeftAndNothingElse)
{
    TempDir rw, scratch;
    plantTree(rw);
    const wxString settings = rw.file("config/gui.cfg");
    const pid_t writer = KilledSave::run(settings, "[layout/maingui]\nwidth=999\n");
    ASSERT_NE(writer, 0) << "the save never reached its kill point";
    const wxString left = settings + ".tmp-" + pidText(writer) + "-0";
    ASSERT_TRUE(wxFileExists(left));

    // What the same kill leaves in other folders the program saves into.
    const std::string gone = "-" + pidText(writer) + "-";
    const std::vector<wxString> cleared = {
        left,
        rw.file("config/k5gui.cfg.tmp" + gone + "4"),
        rw.file("config/hotkeys/keys.db.tmp" + gone + "1"),
        rw.file("logs/trace.txt.tmp" + gone + "0"),
        rw.file("quorprojects/firmware_1.4.0/global.h.tmp" + gone + "2"),
    };
    // A writer that still runs, a folder the program does not save into, other names.
    ChildProcess::Options sleeping;
    sleeping.args = {"60"};
    ChildProcess stillWriting("/bin/sleep", sleeping);
    const std::vector<wxString> kept = {
        rw.file("config/k5gui.cfg.tmp-" + pidText(stillWriting.pid()) + "-0"),
        rw.file("mine/notes.txt.tmp" + gone + "0"),
        rw.file("config/gui.cfg.bak"),
        rw.file("config/gui.cfg.tmp" + gone),
    };
    for (const std::vector<wxString>* files : {&cleared, &kept})
        for (const wxString& file : *files)
        {
            if (file == left)
                continue;
            ASSERT_TRUE(wxFileName::Mkdir(wxFileName(file).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
            TempDir::writeText(file, "half a save");
        }

    RunningProgram program(GetParam().path, rw, scratch.file("stderr.txt"));
    ASSERT_NE(program.window(), 0u) << program.errorOutput();
    for (const wxString& file : cleared)
        EXPECT_FALSE(wxFileExists(file)) << file;
    for (const wxString& file : kept)
        EXPECT_TRUE(wxFileExists(file)) << file;
    // The save that was killed never reached the file.
    EXPECT_EQ(TempDir::readText(settings), kPlantedLayout);
    EXPECT_EQ(program.end(), 0);
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, LeftTemporariesAtStartTest, ::testing::Values(windowed(), console()));

namespace
{
struct Pair
{
    Program first;
    Program second;
};

void PrintTo(const Pair& p, std::ostream* os)
{
    *os << p.first.name << " then " << p.second.name;
}

class SecondProgramOnTreeTest : public ::testing::TestWithParam<Pair>
{
};
}

TEST_P(SecondProgramOnTreeTest, IsToldAndLeavesTheFirstOnesSettingsAsTheyAre)
{
    TempDir rw, scratch;
    plantTree(rw);
    const wxString settings = rw.file("config/gui.cfg");

    RunningProgram first(GetParam().first.path, rw, scratch.file("first.txt"));
    ASSERT_NE(first.window(), 0u) << first.errorOutput();
    RunningProgram second(GetParam().second.path, rw, scratch.file("second.txt"));
    ASSERT_NE(second.window(), 0u) << second.errorOutput();
    EXPECT_NE(XWindows::waitForWindow(kNoticeTitle, second.pid(), 20s), 0u) << "the second program is not told";
    EXPECT_EQ(XWindows::findWindow(kNoticeTitle, first.pid()), 0u) << "the first program is told";

    const ino_t planted = inodeOf(settings);
    ASSERT_EQ(first.end(), 0);
    // The first one saved its window settings, through a new file.
    const ino_t savedByFirst = inodeOf(settings);
    EXPECT_NE(savedByFirst, planted);
    const std::string firstSettings = TempDir::readText(settings);
    EXPECT_NE(firstSettings.find("[layout/maingui]"), std::string::npos) << firstSettings;

    const wxString programSettings = rw.file("config/k5gui.cfg");
    const ino_t programSettingsOfFirst = inodeOf(programSettings);
    const std::string firstProgramSettings = TempDir::readText(programSettings);

    ASSERT_EQ(second.end(), 0);
    EXPECT_EQ(inodeOf(settings), savedByFirst) << "the second program replaced the file";
    EXPECT_EQ(TempDir::readText(settings), firstSettings);
    // Nor the program settings.
    EXPECT_EQ(inodeOf(programSettings), programSettingsOfFirst) << "the second program replaced k5gui.cfg";
    EXPECT_EQ(TempDir::readText(programSettings), firstProgramSettings);

    // The second one's log has the notice and the save it held back; the first one's neither.
    int told = 0;
    for (const std::string& log : logTexts(rw))
    {
        if (log.find(kNoticeText) == std::string::npos)
        {
            EXPECT_EQ(log.find("another TuneBench uses this writable tree"), std::string::npos) << log;
            continue;
        }
        ++told;
        EXPECT_NE(log.find("ConfigFile::save() not saved, another TuneBench uses this writable tree"), std::string::npos)
            << log;
    }
    EXPECT_EQ(told, 1);
}

INSTANTIATE_TEST_SUITE_P(BothOrders, SecondProgramOnTreeTest,
                         ::testing::Values(Pair{windowed(), console()}, Pair{console(), windowed()}));

TEST(SharedWritableTreeTest, AKilledHolderLeavesTheTreeToTheNextStart)
{
    TempDir rw, scratch;
    plantTree(rw);
    const wxString settings = rw.file("config/gui.cfg");
    {
        RunningProgram killed(TestPaths::windowedProgram(), rw, scratch.file("killed.txt"));
        ASSERT_NE(killed.window(), 0u) << killed.errorOutput();
        killed.kill();
    }

    RunningProgram next(TestPaths::consoleProgram(), rw, scratch.file("next.txt"));
    ASSERT_NE(next.window(), 0u) << next.errorOutput();
    // Past the point where a copy that shares the tree says so.
    ASSERT_TRUE(waitUntil([&] { return next.errorOutput().find("MyApp: the main window is up") != std::string::npos; },
                          20s))
        << next.errorOutput();
    EXPECT_EQ(next.errorOutput().find(kNoticeText), std::string::npos) << next.errorOutput();
    EXPECT_EQ(XWindows::findWindow(kNoticeTitle, next.pid()), 0u);

    const ino_t before = inodeOf(settings);
    ASSERT_EQ(next.end(), 0);
    EXPECT_NE(inodeOf(settings), before) << "the window settings were not saved";
}
