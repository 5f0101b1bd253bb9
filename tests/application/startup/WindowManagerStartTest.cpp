// The programs under a window manager (openbox on the test's own screen), as on a desktop: a
// plain start, with no ECU answering and connected to the simulated K5, and every row of the
// Preferences menu of the running window. The toolkit has nothing to complain about, and the
// main window stands where and as large as it was placed.
#include "tools/settings/QTPreferencesDialog.h"

#include "support/ChildProcess.h"
#include "support/PtyPair.h"
#include "support/SampleK5Window.h"
#include "support/StderrToFile.h"
#include "support/SimulatorProgram.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "support/WindowsOpenedSince.h"
#include "support/XWindows.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/display.h>
#include <wx/filefn.h>
#include <wx/listbook.h>
#include <wx/menu.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace
{
// The toolkit's complaints in a standard error text, one a line.
std::vector<std::string> complaintsIn(const std::string& err)
{
    std::istringstream in(err);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (line.find("Gtk-CRITICAL") != std::string::npos || line.find("Gtk-WARNING") != std::string::npos)
            lines.push_back(line);
    return lines;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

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

std::string newestLog(const TempDir& rw)
{
    wxArrayString logs;
    if (wxDirExists(rw.file("logs")))
        wxDir::GetAllFiles(rw.file("logs"), &logs, "filelog-*.log", wxDIR_FILES);
    logs.Sort();
    return logs.empty() ? std::string() : TempDir::readText(logs.Last());
}

// The number stored under the key in the window settings' text; -1 when it is not there.
int storedNumber(const std::string& settings, const std::string& key)
{
    std::istringstream in(settings);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key + "=", 0) == 0)
            return std::stoi(line.substr(key.size() + 1));
    return -1;
}

struct StartCase
{
    const char* what;
    bool windowed;
    bool connected;
};

void PrintTo(const StartCase& c, std::ostream* os)
{
    *os << c.what;
}

const StartCase kStartCases[] = {
    {"ConsoleNotConnected", false, false},
    {"WindowedNotConnected", true, false},
    {"ConsoleConnected", false, true},
};

class WindowManagerStartTest : public ::testing::TestWithParam<StartCase>
{
};

// Started on a fresh tree with its shipped defaults, shown, and ended from outside.
TEST_P(WindowManagerStartTest, APlainStartShowsTheWindowWhereItWasPlacedWithoutComplaints)
{
    const StartCase& c = GetParam();
    TempDir rw, scratch;
    // Nobody answers on the pair's port; the simulator answers on its own.
    PtyPair silent;
    ASSERT_TRUE(silent.ok());
    std::unique_ptr<SimulatorProgram> simulator;
    std::string port = silent.path();
    if (c.connected)
    {
        simulator = std::make_unique<SimulatorProgram>(std::string(scratch.file("k5-state.bin").utf8_str()),
                                                       std::string(scratch.file("sim.txt").utf8_str()));
        port = simulator->waitForPty();
        ASSERT_FALSE(port.empty()) << "the simulator named no pty: " << simulator->output();
    }
    ASSERT_TRUE(wxMkdir(rw.file("config")));
    TempDir::writeText(rw.file("config/k5gui.cfg"), "port=" + port + "\ntimeout=200\n[gps]\nenabled=0\n");

    ChildProcess::Options options;
    options.setEnv["QUORDIR_RW"] = std::string(rw.path().utf8_str());
    options.setEnv["NO_AT_BRIDGE"] = "1";
    options.stdoutPath = std::string(scratch.file("stdout.txt").utf8_str());
    options.stderrPath = std::string(scratch.file("stderr.txt").utf8_str());
    ChildProcess child(c.windowed ? TestPaths::windowedProgram() : TestPaths::consoleProgram(), options);
    const auto err = [&] { return TempDir::readText(scratch.file("stderr.txt")); };
    ASSERT_NE(XWindows::waitForWindowPastPortSetup("QuorTune", child.pid(), 30s), 0u)
        << "no main window; standard error:\n" << err() << "\nthe log:\n" << newestLog(rw);
    if (c.connected)
    {
        // The console program's log runs on standard error.
        ASSERT_TRUE(waitForText(err, "DEVICE CONNECTED SUCCESSFULLY", 30s)) << err();
    }
    // The layout, the first paints, a port retry or the pages read and the first live frames.
    std::this_thread::sleep_for(2500ms);

    ASSERT_EQ(::kill(child.pid(), SIGTERM), 0);
    int status = -2;
    ASSERT_TRUE(child.wait(30s, status)) << "the program did not end on SIGTERM";
    EXPECT_EQ(status, 0);
    if (simulator)
        simulator->stop();

    const std::vector<std::string> complaints = complaintsIn(err());
    EXPECT_EQ(complaints.size(), 0u) << joined(complaints);
    // A first start centres the window at its default size on the screen; the window manager
    // shows it there, and that is what the program keeps for the next start.
    const wxSize screen = wxDisplay(0u).GetGeometry().GetSize();
    const std::string state = TempDir::readText(rw.file("config/gui.cfg"));
    EXPECT_EQ(storedNumber(state, "width"), 1024) << state;
    EXPECT_EQ(storedNumber(state, "height"), 768) << state;
    EXPECT_EQ(storedNumber(state, "x"), (screen.x - 1024) / 2) << state;
    EXPECT_EQ(storedNumber(state, "y"), (screen.y - 768) / 2) << state;
}

INSTANTIATE_TEST_SUITE_P(TB_SCREEN_CASES, WindowManagerStartTest, ::testing::ValuesIn(kStartCases),
                         [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.what); });

// A row of the menu: its command, and where a user finds it ("Hotkey config > Graph").
struct Row
{
    int id;
    std::string what;
};

void rowsOf(wxMenu* menu, const std::string& path, std::vector<Row>& rows)
{
    for (wxMenuItem* item : menu->GetMenuItems())
    {
        if (item->IsSeparator())
            continue;
        const std::string label = item->GetItemLabelText().Trim().ToStdString();
        if (wxMenu* inner = item->GetSubMenu())
            rowsOf(inner, path + label + " > ", rows);
        else
            rows.push_back({item->GetId(), path + label});
    }
}

// Names the ECU; a dialog a row opens is shown as a user sees it, the preferences dialog with
// each of its pages in turn, and cancelled.
class ShowingHook : public NameTheEcuHook
{
public:
    std::vector<std::string> shown;

protected:
    int answer(wxDialog* dialog) override
    {
        shown.push_back(dialog->GetTitle().ToStdString());
        dialog->Show();
        EventPump::forMs(400);
        if (auto* preferences = dynamic_cast<QTPreferencesDialog*>(dialog))
        {
            wxListbook* book = preferences->getBook();
            for (size_t page = 0; book != nullptr && page < book->GetPageCount(); ++page)
            {
                book->SetSelection(page);
                EventPump::forMs(300);
                shown.push_back(dialog->GetTitle().ToStdString() + " > " + book->GetPageText(page).ToStdString());
            }
        }
        dialog->Hide();
        return wxID_CANCEL;
    }
};

class WindowManagerPreferencesTest : public SampleK5Window
{
protected:
    // The complaints written to the captured standard error since the last call, each named
    // with what was being done.
    void takeComplaints(const std::string& what)
    {
        std::fflush(stderr);
        const std::string err = TempDir::readText(errFile);
        for (const std::string& line : complaintsIn(err.substr(std::min(errRead, err.size()))))
            complaints.push_back(what + ": " + line);
        errRead = err.size();
    }

    // Chooses the row; what it opens is given time to lay out and paint, and closed.
    void open(const Row& row)
    {
        SCOPED_TRACE(row.what);
        const WindowsOpenedSince before;
        const size_t modalsBefore = hook.shown.size();
        command(row.id);
        std::vector<wxWindow*> shown;
        EventPump::until(
            [&] {
                shown.clear();
                for (wxWindow* w : wxTopLevelWindows)
                    if (!before.wasThere(w) && w->IsShown() && !w->IsBeingDeleted())
                        shown.push_back(w);
                return hook.shown.size() > modalsBefore || !shown.empty();
            },
            5000);
        EXPECT_TRUE(hook.shown.size() > modalsBefore || !shown.empty()) << "no window opened";
        EventPump::forMs(500);
        for (wxWindow* w : shown)
            if (std::find(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), w) != wxTopLevelWindows.end())
                w->Close(true);
        EventPump::until(
            [&] {
                return std::none_of(shown.begin(), shown.end(), [](wxWindow* w) {
                    return std::find(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), w) != wxTopLevelWindows.end();
                });
            },
            5000);
        takeComplaints(row.what);
    }

    ShowingHook hook;
    TempDir scratch;
    wxString errFile = scratch.file("stderr.txt");
    size_t errRead = 0;
    std::vector<std::string> complaints;
};

// Every row of the Preferences menu, its hot-key targets and the preferences dialog's pages,
// on the window connected to the simulated K5.
TEST_F(WindowManagerPreferencesTest, EveryPreferencesRowAndPageOpensWithoutComplaints)
{
    ASSERT_TRUE(loaded && opened);
    std::vector<Row> rows;
    {
        StderrToFile err(errFile);
        start();
        ASSERT_TRUE(EventPump::until([&] { return online(); }, 30000)) << "the simulated K5 was not found";
        EventPump::forMs(500);
        takeComplaints("the window's start");
        wxMenuBar* bar = frame->GetMenuBar();
        ASSERT_NE(bar, nullptr);
        const int menu = bar->FindMenu("Preferences");
        ASSERT_NE(menu, wxNOT_FOUND);
        rowsOf(bar->GetMenu(menu), "", rows);
        for (const Row& row : rows)
            // It asks the update server, which a test has none of: no window of its own.
            if (row.what != "Update files manually")
                open(row);
        closeWindows();
        takeComplaints("the window's close");
    }
    const std::string names = [&] {
        std::string text;
        for (const Row& row : rows)
            text += " \"" + row.what + "\"";
        return text;
    }();
    for (const char* expected : {"ECU Communication", "GPS Communication", "GPS detection", "Environment Config",
                                 "TableEditor3D Preferences", "Hotkey config > 3D table view",
                                 "Hotkey config > Table editor", "Automatic updates settings",
                                 "QuorTune Preferences..."})
        EXPECT_NE(std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.what == expected; }), rows.end())
            << expected << " is not among" << names;
    // The preferences dialog showed its pages.
    EXPECT_GE(std::count_if(hook.shown.begin(), hook.shown.end(),
                            [](const std::string& s) { return s.find(" > ") != std::string::npos; }),
              2);
    EXPECT_EQ(complaints.size(), 0u) << joined(complaints);
    EXPECT_TRUE(hook.unexpected.empty());
}
} // namespace
