// Every settings window the menus open, from the running console build online with the
// simulated K5, saved through the X server with nothing changed: every file under the settings
// directory stays byte for byte as it was, also where the files hold what a user set by hand
// (a port no list offers, rates outside the lists, a host name, odd time-outs).
#include "foundation/common/BuildVariant.h"
#include "ecu/eculink/SerialPorts.h"
#include "tools/settings/GPSConfigDialog2.h"

#include "ecusim/GpsReceiverPersona.h"
#include "support/DialogTestSupport.h"
#include "support/MenuClicks.h"
#include "support/PtyPair.h"
#include "support/SampleK5Window.h"
#include "support/ScreenInput.h"
#include "support/TestPaths.h"
#include "support/WindowsOpenedSince.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using Files = std::map<std::string, std::string>;

// Every file below the directory and its bytes.
Files filesBelow(const wxString& dir)
{
    Files files;
    wxArrayString paths;
    wxDir::GetAllFiles(dir, &paths, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    for (const wxString& path : paths)
    {
        wxFFile file(path, "rb");
        std::string bytes;
        if (file.IsOpened())
        {
            bytes.resize(static_cast<size_t>(file.Length()));
            if (!bytes.empty())
                bytes.resize(file.Read(&bytes[0], bytes.size()));
        }
        files[path.ToStdString()] = bytes;
    }
    return files;
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The bytes of the shipped program tree's file of the same place below the settings directory;
// false when it ships none.
bool shippedCopy(const std::string& path, const std::string& settingsDir, std::string& bytes)
{
    if (path.compare(0, settingsDir.size(), settingsDir) != 0)
        return false;
    std::string shippedDir = TestPaths::programDir();
    if (shippedDir.empty() || shippedDir.back() != '/')
        shippedDir += '/';
    const wxString shipped = shippedDir + "config/" + path.substr(settingsDir.size());
    if (!wxFileExists(shipped))
        return false;
    bytes = filesBelow(wxFileName(shipped).GetPath())[shipped.ToStdString()];
    return true;
}

// What differs, file by file: added, gone, or the lines of one side the other lacks. A file
// added as the very copy of the shipped one, which a window takes to edit, changes nothing.
std::string differences(const Files& before, const Files& after, const std::string& settingsDir)
{
    std::string told;
    for (const auto& file : after)
    {
        const auto was = before.find(file.first);
        std::string shipped;
        if (was == before.end() && shippedCopy(file.first, settingsDir, shipped) && shipped == file.second)
            continue;
        if (was == before.end())
            told += "\n  added " + file.first;
        else if (was->second != file.second)
        {
            told += "\n  changed " + file.first + ":";
            const std::vector<std::string> old = linesOf(was->second);
            const std::vector<std::string> now = linesOf(file.second);
            const std::multiset<std::string> oldSet(old.begin(), old.end());
            const std::multiset<std::string> nowSet(now.begin(), now.end());
            for (const std::string& line : old)
                if (nowSet.count(line) < oldSet.count(line))
                    told += "\n    - " + line;
            for (const std::string& line : now)
                if (oldSet.count(line) < nowSet.count(line))
                    told += "\n    + " + line;
            if (old.size() == now.size() && oldSet == nowSet)
                told += " (same lines, other bytes: order or line ends)";
        }
    }
    for (const auto& file : before)
        if (after.count(file.first) == 0)
            told += "\n  gone " + file.first;
    return told;
}

// A settings window as a user reaches it and the button that saves what it holds.
struct SettingsWindow
{
    std::vector<const char*> path;
    bool modal;
    // The button's label, or its id when it has one of the standard ids.
    const char* save;
    int saveId = wxID_NONE;
    // A page that stays open after its Save is closed by its close box after it.
    bool closesOnSave = true;
};

wxButton* saveButtonOf(wxWindow* window, const SettingsWindow& settings)
{
    if (settings.saveId != wxID_NONE)
        return wxDynamicCast(window->FindWindow(settings.saveId), wxButton);
    return WindowLookup::buttonLabelled(window, settings.save);
}

std::string pathText(const SettingsWindow& window)
{
    std::string text;
    for (const char* step : window.path)
        text += (text.empty() ? "" : " > ") + std::string(step);
    return text;
}

class MainFrameSettingsRoundTripTest : public SampleK5Window
{
protected:
    MainFrameSettingsRoundTripTest()
    {
        wasConsole = BuildVariant::isConsole();
        BuildVariant::setConsole(true);
    }
    ~MainFrameSettingsRoundTripTest() override
    {
        closeWindows();
        BuildVariant::setConsole(wasConsole);
    }

    // The program's settings as a user may have set them by hand: the ECU link on the
    // simulator's pty, the rest outside what the windows' lists offer.
    // The GPS group is the one given, or a receiver unplugged at a rate of its own.
    std::string handSetSettings(const std::string& gpsGroup = "enabled=0\nport=/dev/ttyUSB7\nbaudrate=07200\n") const
    {
        return "; set by hand at the car\n"
               "port=" +
               server.ptyPath() +
               "\n"
               "timeout = 317\n"
               "rterrorcount=07\n"
               "interWriteDelay=3\n"
               "preferredBaudrate=19200\n"
               "firmwareUploadBaudrate=230400\n"
               "comm_enabled=1\n"
               "graphics_quality_factor=3\n"
               "\n"
               "[gps]\n" +
               gpsGroup +
               "[sdcard]\n"
               "baudrate=230400\n"
               "[communication]\n"
               "mode=SERIAL\n"
               "[communication/tcp]\n"
               "ip = k5-bench.local:4001\n"
               "timeout=01234\n"
               "pollrate=0\n"
               "[communication/serial]\n"
               "baudrate=19200\n"
               "[environment]\n"
               "ExtLogViewer=$HOME/log viewer/bin/view\n"
               // A policy none of the choices names: it acts as the first.
               "[updates]\n"
               "update=5\n"
               // Spelled by hand: each reads as one of the page's choices.
               "[table_editor_3d]\n"
               "cursorMovingMode=absolute\n"
               "selectedLabelAlign=Bottom-Right\n"
               "markedLabelAlign=top_right\n"
               "labelFontSize=013\n"
               // The torque page's defaults and the values stored from them.
               "[defaultTorqueConfig]\n"
               "1=3.1*4.1\n"
               "mass=1234\n"
               "wheelRadius=0.31\n"
               "[sessions]\n"
               "[sessions/torqueConfig]\n"
               "1=3.1*4.1\n"
               "mass=1234\n"
               "wheelRadius=0.31\n";
    }

    ::testing::AssertionResult onlineWithHandSetSettings(const std::string& settings = std::string())
    {
        if (!loaded)
            return ::testing::AssertionFailure() << firmware.error();
        if (!opened)
            return ::testing::AssertionFailure() << server.error();
        startWithSettings(settings.empty() ? handSetSettings() : settings);
        if (!EventPump::until([&] { return online(); }, 30000))
            return ::testing::AssertionFailure() << "the window did not come online on " << server.ptyPath();
        return ::testing::AssertionSuccess();
    }

    std::string chooseOnce(const SettingsWindow& window)
    {
        switch (window.path.size())
        {
        case 2: return MenuClicks::choose(frame.get(), {window.path[0], window.path[1]});
        case 3: return MenuClicks::choose(frame.get(), {window.path[0], window.path[1], window.path[2]});
        default: return "a path of " + std::to_string(window.path.size()) + " steps";
        }
    }
    // A link that starts again after a save rebuilds the menus: a menu that closed under the
    // pointer is opened again, as a user does.
    std::string choose(const SettingsWindow& window)
    {
        std::string failed;
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            failed = chooseOnce(window);
            if (failed.find("is not on the screen") == std::string::npos &&
                failed.find("built anew") == std::string::npos)
                return failed;
            MenuClicks::closeOpenMenus();
            EventPump::forMs(500);
        }
        return failed;
    }

    // Opens the window from its menu row and clicks its save button; what went wrong is the
    // message, empty when the window took the click and went.
    std::string openAndSave(const SettingsWindow& window)
    {
        std::string failed;
        if (window.modal)
        {
            bool clicked = false;
            const bool driven = DialogTestSupport::driveModal<wxDialog>(
                [&] {
                    failed = choose(window);
                    return failed.empty();
                },
                [&](wxDialog* dialog) {
                    clicked = ScreenInput::clickOn(saveButtonOf(dialog, window));
                    EventPump::until([&] { return !dialog->IsModal(); }, 10000);
                    if (dialog->IsModal())
                        failed = "the dialog stayed after its " + std::string(window.save) + " button";
                },
                30000);
            if (!failed.empty())
                return failed;
            if (!driven)
                return "no dialog came up";
            return clicked ? std::string() : "no " + std::string(window.save) + " button to click";
        }
        const WindowsOpenedSince before;
        failed = choose(window);
        if (!failed.empty())
            return failed;
        wxWeakRef<wxWindow> opened;
        EventPump::until([&] { return (opened = before.shown()).get() != nullptr; }, 10000);
        if (!opened)
            return "no window came up";
        if (!ScreenInput::clickOn(saveButtonOf(opened, window)))
            return "no " + std::string(window.save) + " button to click";
        if (!window.closesOnSave)
        {
            EventPump::forMs(500);
            if (opened)
                opened->Close();
        }
        if (!EventPump::until([&] { return !opened || !opened->IsShown() || opened->IsBeingDeleted(); }, 10000))
            return "the window stayed after its " + std::string(window.save) + " button";
        EventPump::forMs(200);
        return std::string();
    }

    void checkRoundTrips(const std::vector<SettingsWindow>& windows)
    {
        ASSERT_TRUE(onlineWithHandSetSettings());
        // What the start itself writes (the ECU's name, the windows' places) is written by now.
        EventPump::forMs(1000);
        const wxString settingsDir = DirHelper::getDir(DirHelper::DIR_CONFIG, true);
        for (const SettingsWindow& window : windows)
        {
            SCOPED_TRACE(pathText(window));
            // The link a window's save restarted is back, its menus built, before the next.
            EXPECT_TRUE(EventPump::until([&] { return online(); }, 30000));
            EventPump::forMs(300);
            const Files before = filesBelow(settingsDir);
            DialogTestSupport::BoxAnswerer boxes;
            EXPECT_EQ(openAndSave(window), "");
            EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front();
            const Files after = filesBelow(settingsDir);
            EXPECT_EQ(differences(before, after, settingsDir.ToStdString()), "");
            MenuClicks::closeOpenMenus();
        }
        EXPECT_TRUE(online());
    }

    bool wasConsole = false;
};

// Suites of their own, so that each CTest test stays short.
class MainFrameHotKeyRoundTripTest : public MainFrameSettingsRoundTripTest
{
};
class MainFrameGpsRoundTripTest : public MainFrameSettingsRoundTripTest
{
};
} // namespace

TEST_F(MainFrameSettingsRoundTripTest, TheLinkAndPreferenceWindowsSavedUnchangedLeaveEverySettingsFileAsItWas)
{
    checkRoundTrips({
        {{"Preferences", "ECU Communication"}, true, "Save"},
        {{"Preferences", "GPS Communication"}, true, "Save"},
        {{"Preferences", "GPS detection"}, true, "Save"},
        {{"Preferences", "QuorTune Preferences..."}, true, "Save"},
        {{"Preferences", "Automatic updates settings"}, true, "OK", wxID_OK},
    });
}

TEST_F(MainFrameSettingsRoundTripTest, ThePageWindowsSavedUnchangedLeaveEverySettingsFileAsItWas)
{
    checkRoundTrips({
        {{"Preferences", "Environment Config"}, false, "Save"},
        {{"Preferences", "TableEditor3D Preferences"}, false, "Save", wxID_SAVE, false},
        {{"File", "Firmware Parameters"}, false, "Save"},
        {{"Dev", "Torque config"}, false, "Save"},
    });
}

TEST_F(MainFrameHotKeyRoundTripTest, TheHotKeyWindowsClosedUnchangedLeaveEverySettingsFileAsItWas)
{
    std::vector<SettingsWindow> windows;
    for (const char* target :
         {"3D table view", "Table editor", "Curve editor", "Differential gauge", "GPS route gauge", "Log graph", "Graph"})
        windows.push_back({{"Preferences", "Hotkey config", target}, false, "Close"});
    checkRoundTrips(windows);
}

// As the tester found it: a receiver streaming on a pty, which no port list offers. GPS
// Communication opened again shows its port and rate, Test finds it there, and Save with
// nothing changed leaves the files as they were; the receiver streams on afterwards.
TEST_F(MainFrameGpsRoundTripTest, GpsCommunicationShowsTestsAndKeepsAStreamingReceiversPortNoListOffers)
{
    PtyPair gpsLine;
    ASSERT_TRUE(gpsLine.ok());
    GpsReceiverPersona receiver([&](const GpsReceiverPersona::Bytes& b) { return gpsLine.send(b); },
                                [&] { return gpsLine.lineBaudRate(); }, 4800);
    receiver.setCycle(GpsReceiverPersona::cycleAt("4729.8800", 'N', "01902.4600", 'E', 8));
    SerialPorts::setLister([] {
        wxArrayString ports;
        ports.Add("/dev/ttyS0");
        return ports;
    });
    ASSERT_TRUE(onlineWithHandSetSettings(handSetSettings("enabled=1\nport=" + gpsLine.path() + "\nbaudrate=4800\n")));
    QuorTuneController* controller = frame->getController();
    ASSERT_TRUE(EventPump::until([&] { return controller->isGPSRunning(); }, 10000));
    EventPump::forMs(1000);
    const wxString settingsDir = DirHelper::getDir(DirHelper::DIR_CONFIG, true);
    const Files before = filesBelow(settingsDir);

    DialogTestSupport::BoxAnswerer boxes;
    wxString shownPort, shownRate, status;
    bool saved = false;
    const bool driven = DialogTestSupport::driveModal<GPSConfigDialog2>(
        [&] { return MenuClicks::choose(frame.get(), {"Preferences", "GPS Communication"}).empty(); },
        [&](GPSConfigDialog2* dialog) {
            std::vector<wxComboBox*> combos;
            WindowLookup::collect(dialog, combos);
            ASSERT_EQ(combos.size(), 3u);
            shownPort = combos[1]->GetValue();
            shownRate = combos[2]->GetValue();
            ASSERT_TRUE(ScreenInput::clickOn(WindowLookup::buttonLabelled(dialog, "Test")));
            EventPump::until([&] { return dialog->getSearch() == nullptr; }, 30000);
            status = dialog->getStatusText();
            ASSERT_TRUE(ScreenInput::clickOn(WindowLookup::buttonLabelled(dialog, "Save")));
            saved = EventPump::until([&] { return !dialog->IsModal(); }, 10000);
        },
        60000);
    ASSERT_TRUE(driven);
    EXPECT_EQ(shownPort.ToStdString(), gpsLine.path());
    EXPECT_EQ(shownRate, "4800");
    EXPECT_EQ(status.ToStdString(), "GPS found on " + gpsLine.path() + ", baudrate = 4800");
    EXPECT_TRUE(saved);
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front();
    EXPECT_EQ(differences(before, filesBelow(settingsDir), settingsDir.ToStdString()), "");
    EXPECT_TRUE(EventPump::until([&] { return controller->isGPSRunning(); }, 10000)) << "the receiver is given back";
    EXPECT_TRUE(liveFramesResume());
    SerialPorts::setLister({});
}
