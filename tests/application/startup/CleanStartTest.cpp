// Both programs started on a fresh writable tree, brought to their main window and ended from
// outside: nothing on standard output, nothing of the toolkit's complaints on standard error,
// and no failure of their own in the log. The running window then opens every dialog of the
// sample firmware's menus, and the toolkit has nothing to complain about there either.
#include "toolkit/bitmapcanvas/bcMessageDialog.h"
#include "formats/description/UserMenuList.h"

#include "support/ChildProcess.h"
#include "support/PtyPair.h"
#include "support/SampleK5Window.h"
#include "support/SimulatorProgram.h"
#include "support/StderrToFile.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "support/WindowsOpenedSince.h"
#include "support/XWindows.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filefn.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include <csignal>

using namespace std::chrono_literals;

namespace
{
struct Program
{
    const char* name;
    std::string path;
};

void PrintTo(const Program& p, std::ostream* os)
{
    *os << p.name;
}

// What a clean start never shows, and where.
struct Forbidden
{
    const char* text;
    bool inStderr;
    bool inLog;
};

const Forbidden kForbidden[] = {
    {"Gtk-CRITICAL", true, false},
    {"Gtk-WARNING", true, false},
    {"GLib-GObject-WARNING", true, false},
    {"GLib-GObject-CRITICAL", true, false},
    {"GLib-WARNING", true, false},
    {"GLib-CRITICAL", true, false},
    // The toolkit's own debug and assertion lines.
    {"Debug: ", true, true},
    {"assert ", true, true},
    {"The widget theme file could not be read.", true, true},
    {"cannot read the theme file", true, true},
    {"no WidgetThemes root", true, true},
    {"cannot create folder", true, true},
    {"errorreports/reports.db: unable to open", true, true},
    // The shipped gauge groups are found, and one of them shown, on a fresh tree.
    {"The database file is not found!", true, true},
    {"no start-up group", true, true},
    {"File not found! ", true, true},
    // A good disk has nothing to tell of what cannot be written.
    {"the user is told what cannot be written", true, true},
    {"takes no file", true, true},
};

std::string newestLog(const TempDir& rw)
{
    wxArrayString logs;
    if (wxDirExists(rw.file("logs")))
        wxDir::GetAllFiles(rw.file("logs"), &logs, "filelog-*.log", wxDIR_FILES);
    logs.Sort();
    return logs.empty() ? std::string() : TempDir::readText(logs.Last());
}

void expectNoComplaints(const std::string& err, const std::string& log)
{
    for (const Forbidden& f : kForbidden)
    {
        if (f.inStderr)
        {
            EXPECT_EQ(err.find(f.text), std::string::npos) << f.text << " on standard error:\n" << err;
        }
        if (f.inLog)
        {
            EXPECT_EQ(log.find(f.text), std::string::npos) << f.text << " in the log:\n" << log;
        }
    }
}

// Polls until the text is in the file or the time is up.
bool waitForText(const std::function<std::string()>& read, const std::string& text, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end)
    {
        if (read().find(text) != std::string::npos)
            return true;
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

class CleanStartTest : public ::testing::TestWithParam<Program>
{
};

TEST_P(CleanStartTest, AFreshTreeStartsAndEndsWithoutComplaints)
{
    TempDir rw, scratch;
    // A port of our own that nobody answers: the program retries, and no real device is
    // touched.
    PtyPair port;
    ASSERT_TRUE(port.ok());
    ASSERT_TRUE(wxMkdir(rw.file("config")));
    TempDir::writeText(rw.file("config/k5gui.cfg"),
                       "port=" + port.path() + "\ntimeout=200\ncomm_enabled=1\n[gps]\nenabled=0\n"
                       "[communication]\nmode=SERIAL\n[communication/serial]\nbaudrate=19200\n");

    ChildProcess::Options options;
    options.setEnv["QUORDIR_RW"] = std::string(rw.path().utf8_str());
    options.setEnv["NO_AT_BRIDGE"] = "1";
    options.stdoutPath = std::string(scratch.file("stdout.txt").utf8_str());
    options.stderrPath = std::string(scratch.file("stderr.txt").utf8_str());
    ChildProcess child(GetParam().path, options);
    ASSERT_NE(XWindows::waitForWindowPastPortSetup("QuorTune", child.pid(), 30s), 0u) << "no main window";
    // Long enough for the layout, the first paints and a port retry or two.
    std::this_thread::sleep_for(2500ms);

    // Ended as a service manager ends a program: the close asks nothing, not even in the
    // windowed program.
    ASSERT_EQ(::kill(child.pid(), SIGTERM), 0);
    int status = -2;
    ASSERT_TRUE(child.wait(30s, status)) << "the program did not end on SIGTERM";
    EXPECT_EQ(status, 0);

    const std::string out = TempDir::readText(scratch.file("stdout.txt"));
    const std::string err = TempDir::readText(scratch.file("stderr.txt"));
    const std::string log = newestLog(rw);
    EXPECT_EQ(out, "") << "standard output is not the program's log";
    ASSERT_NE(log.find("MainFrame::OnClose()"), std::string::npos) << log;
    EXPECT_NE(log.find("MyApp::OnExit()"), std::string::npos) << log;
    expectNoComplaints(err, log);
    EXPECT_TRUE(wxFileExists(rw.file("QUOR_Files/errorreports/reports.db")));
    // The first window has the default size, and it is kept for the next start.
    const std::string state = TempDir::readText(rw.file("config/gui.cfg"));
    EXPECT_NE(state.find("width=1024\n"), std::string::npos) << state;
    EXPECT_NE(state.find("height=768\n"), std::string::npos) << state;
}

// A question on screen that nobody will answer does not keep the program from ending.
TEST(CleanStartEndTest, SigtermWhileTheExitQuestionIsOpenEndsTheProgram)
{
    TempDir rw, scratch;
    ChildProcess::Options options;
    options.setEnv["QUORDIR_RW"] = std::string(rw.path().utf8_str());
    options.setEnv["NO_AT_BRIDGE"] = "1";
    options.stderrPath = std::string(scratch.file("stderr.txt").utf8_str());
    ChildProcess child(TestPaths::windowedProgram(), options);
    const unsigned long window = XWindows::waitForWindowPastPortSetup("QuorTune", child.pid(), 30s);
    ASSERT_NE(window, 0u) << "no main window";
    ASSERT_TRUE(XWindows::requestClose(window));
    ASSERT_NE(XWindows::waitForWindow("Confirm exit", child.pid(), 10s), 0u) << "no question asked";

    ASSERT_EQ(::kill(child.pid(), SIGTERM), 0);
    int status = -2;
    ASSERT_TRUE(child.wait(30s, status)) << "the open question held the program:\n" << newestLog(rw);
    const std::string err = TempDir::readText(scratch.file("stderr.txt"));
    EXPECT_EQ(status, 0) << err;
    EXPECT_NE(newestLog(rw).find("MyApp::OnExit()"), std::string::npos) << newestLog(rw) << err;
}

// The first start asks for the ECU's port before the main window is there; a service
// manager's SIGTERM then ends the program as the box's close would, within seconds.
TEST(CleanStartEndTest, SigtermWhileTheFirstStartPortQuestionIsOpenEndsTheConsoleProgram)
{
    TempDir rw, scratch;
    ChildProcess::Options options;
    options.setEnv["QUORDIR_RW"] = std::string(rw.path().utf8_str());
    options.setEnv["NO_AT_BRIDGE"] = "1";
    options.stdoutPath = std::string(scratch.file("stdout.txt").utf8_str());
    options.stderrPath = std::string(scratch.file("stderr.txt").utf8_str());
    ChildProcess child(TestPaths::consoleProgram(), options);
    ASSERT_NE(XWindows::waitForWindow("Serial Port Setup", child.pid(), 30s), 0u) << "no port question";

    ASSERT_EQ(::kill(child.pid(), SIGTERM), 0);
    // The signal is taken inside the question's own loop and ends the question at once: the
    // start-up goes on past it.
    ASSERT_TRUE(waitForText([&] { return newestLog(rw); }, "MainFrame::checkCommPort()", 5s))
        << "the question stayed open on SIGTERM:\n" << newestLog(rw);
    // Then the start-up is finished, the window it built closes and the program ends with the
    // sanitizers' leak check: seconds under load.
    int status = -2;
    ASSERT_TRUE(child.wait(30s, status)) << "the program did not end on SIGTERM";
    EXPECT_EQ(status, 0);
    const std::string log = newestLog(rw);
    EXPECT_NE(log.find("MyApp::closeFromOutside()"), std::string::npos) << log;
    EXPECT_NE(log.find("MyApp::OnExit()"), std::string::npos) << log;
}

// The run command's first start: the simulated K5 on a pty, found, read and shown, with the
// notices and the question for the ECU's name that a first connection brings.
TEST(CleanStartEndTest, AFirstConnectionToTheSimulatedEcuIsClean)
{
    TempDir rw, scratch;
    SimulatorProgram simulator(std::string(scratch.file("k5-state.bin").utf8_str()),
                               std::string(scratch.file("sim.txt").utf8_str()));
    const std::string pty = simulator.waitForPty();
    ASSERT_FALSE(pty.empty()) << "the simulator named no pty: " << simulator.output();
    ASSERT_TRUE(wxMkdir(rw.file("config")));
    TempDir::writeText(rw.file("config/k5gui.cfg"), "port=" + pty + "\ntimeout=200\n");

    ChildProcess::Options options;
    options.setEnv["QUORDIR_RW"] = std::string(rw.path().utf8_str());
    options.setEnv["NO_AT_BRIDGE"] = "1";
    options.stdoutPath = std::string(scratch.file("stdout.txt").utf8_str());
    options.stderrPath = std::string(scratch.file("stderr.txt").utf8_str());
    ChildProcess child(TestPaths::windowedProgram(), options);
    ASSERT_NE(XWindows::waitForWindowPastPortSetup("QuorTune", child.pid(), 30s), 0u) << "no main window";
    ASSERT_TRUE(waitForText([&] { return newestLog(rw); }, "DEVICE CONNECTED SUCCESSFULLY", 30s)) << newestLog(rw);
    // The connection's notices fade in and the pages are read meanwhile.
    std::this_thread::sleep_for(2500ms);

    ASSERT_EQ(::kill(child.pid(), SIGTERM), 0);
    int status = -2;
    ASSERT_TRUE(child.wait(30s, status)) << "the program did not end on SIGTERM";
    EXPECT_EQ(status, 0);
    EXPECT_EQ(TempDir::readText(scratch.file("stdout.txt")), "");
    expectNoComplaints(TempDir::readText(scratch.file("stderr.txt")), newestLog(rw));
}

// The toolkit's lines of a standard error text, for a failure message.
std::string toolkitLines(const std::string& err)
{
    std::istringstream in(err);
    std::string line, lines;
    while (std::getline(in, line))
        if (line.find("Gtk-") != std::string::npos || line.find("GLib-") != std::string::npos)
            lines += line + "\n";
    return lines;
}

class CleanStartDialogsTest : public SampleK5Window
{
protected:
    // Chooses every entry of the description's menus once: each opens a window, which is
    // given time to lay out, paint and fill, and is closed again.
    void openEveryDialog(const std::string& state)
    {
        const UserMenuList& menus = MTConfigData::getGlobal()->m_userMenus;
        ASSERT_GT(menus.getCount(), 0u);
        for (size_t m = 0; m < menus.getCount(); ++m)
        {
            const UserMenu* menu = menus.getMenu(m);
            for (const UserMenuItem& entry : menu->items)
            {
                if (entry.name == "std_separator")
                    continue;
                SCOPED_TRACE(state + ": " + (menu->name + " > " + entry.label).ToStdString());
                int item = wxNOT_FOUND;
                ASSERT_TRUE(EventPump::until([&] { return (item = menuItem(menu->name, entry.label)) != wxNOT_FOUND; },
                                             10000));
                const WindowsOpenedSince before;
                command(item);
                wxWindow* shown = nullptr;
                EXPECT_TRUE(EventPump::until(
                    [&] {
                        for (wxWindow* w : wxTopLevelWindows)
                            if (!before.wasThere(w) && w->IsShown() && !w->IsBeingDeleted())
                                shown = w;
                        return shown != nullptr;
                    },
                    10000))
                    << "no window opened";
                if (shown == nullptr)
                    continue;
                ++windowsOpened;
                EventPump::forMs(400);
                shown->Close(true);
                EventPump::until(
                    [&] {
                        return std::find(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), shown) ==
                               wxTopLevelWindows.end();
                    },
                    5000);
            }
        }
    }

    size_t windowsOpened = 0;
};

// Every entry of the sample description's menus, chosen on the running window connected to
// the simulated K5 and again with the example log as the input: each opens its window, and
// none makes the toolkit complain.
TEST_F(CleanStartDialogsTest, EveryDialogOfTheSampleMenusOpensWithoutComplaints)
{
    ASSERT_TRUE(loaded && opened);
    TempDir scratch;
    OpenLogWhileOnlineHook modals;
    {
        StderrToFile err(scratch.file("stderr.txt"));
        start();
        ASSERT_TRUE(EventPump::until([&] { return online(); }, 30000)) << "the simulated K5 was not found";
        EventPump::forMs(500);
        openEveryDialog("connected");
        frame->openLog(wxString(TestPaths::programDir()) + "/defaultfirmwareconfigs/k5-1.4.0-example.quorlog");
        ASSERT_TRUE(EventPump::until([&] { return frame->getController()->getOfflineState() == 1; }, 15000));
        EventPump::forMs(500);
        openEveryDialog("log open");
        closeWindows();
    }
    EXPECT_GE(windowsOpened, 10u);
    const std::string err = TempDir::readText(scratch.file("stderr.txt"));
    // The toolkit's own complaints; the window's log goes to standard error here as well.
    for (const Forbidden& f : kForbidden)
    {
        if (f.inStderr && std::string(f.text).rfind("G", 0) == 0)
        {
            EXPECT_EQ(err.find(f.text), std::string::npos) << f.text << " on standard error:\n" << toolkitLines(err);
        }
    }
    EXPECT_TRUE(modals.unexpected.empty()) << modals.unexpected.front();
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, CleanStartTest,
                         ::testing::Values(Program{"Windowed", TestPaths::windowedProgram()},
                                           Program{"Console", TestPaths::consoleProgram()}),
                         [](const ::testing::TestParamInfo<Program>& info) { return std::string(info.param.name); });
}
