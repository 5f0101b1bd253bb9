/*
 * Runs the AIM settings window against a simulated dash on a pseudo terminal, a pseudo terminal
 * where nobody answers, and a port name with no device behind it. The fixture puts these three
 * into the port list, then open() writes a settings file, makes ConfigBase read it again and
 * builds the window over it. Tests act through the window's own controls and read the result from
 * the status picture, the test link and timer, the recorded message boxes, the settings file and
 * the notices the opener receives. Most outcomes arrive as events, so the loop has to be pumped
 * before they can be checked.
 */
#include "tuning/aim/AIMCommunicationConfig.h"

#include "foundation/common/DirHelper.h"
#include "tuning/aim/AIMCommunicationThread.h"
#include "ecu/eculink/InputEvent.h"
#include "ecu/eculink/SerialPorts.h"
#include "ecu/eculink/VORUPacket.h"
#include "foundation/events/GeneralEvent.h"

#include "ecusim/AimDashPersona.h"
#include "ecusim/EcuSimServer.h"
#include "ecusim/EcuSimulator.h"
#include "support/EventPump.h"
#include "support/ModalRecorder.h"
#include "support/ProjectPictures.h"
#include "support/PtyPair.h"
#include "support/SettingsDir.h"
#include "support/WindowLookup.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/statbmp.h>
#include <wx/stopwatch.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace
{
// The fixture lists this name although no device stands behind it. It therefore passes the
// window's check for listed names, and the failure comes from opening the port.
const char* const kNoPort = "/dev/ttyNoSuchAimPort";

// The window that opens the settings window: it hears the closing notice.
class Opener : public wxFrame
{
public:
    Opener() : wxFrame(nullptr, wxID_ANY, "opener")
    {
        // Other general events are dropped, so notices holds the closing codes alone: 0 for closed
        // without saving, 1 for saved with "yes", 2 for saved with "no".
        Bind(wxEVT_GENERAL, [this](GeneralEvent& event) {
            if (event.GetId() == 512)
                notices.push_back(event.getIntValue());
        });
        Show();
    }
    std::vector<int> notices;
};

// A test calls open() first, because choose(), press() and shows() go through window and the
// control pointers it sets. A test whose window closes itself has to set window to null
// afterwards, or the destructor would call Destroy() on a dead pointer.
class AIMCommunicationConfigTest : public ::testing::Test
{
protected:
    // The server is built from dash, so dash has to stay declared before it.
    AIMCommunicationConfigTest() : server(dash)
    {
        AimDashPersona::install(dash);
        opened = server.openPty();
        // The lister captures this fixture. It is installed before any window is built, so the
        // first port list already holds the three names, and the destructor takes it out again.
        SerialPorts::setLister([this] {
            wxArrayString ports;
            ports.Add(server.ptyPath());
            ports.Add(silent.path());
            ports.Add(kNoPort);
            return ports;
        });
    }
    ~AIMCommunicationConfigTest() override
    {
        if (window)
            window->Destroy();
        opener->Destroy();
        // wxWidgets defers the deletion of a top-level window to the event loop; this short pump
        // lets both windows go while the lister and the server are still there.
        EventPump::forMs(10);
        SerialPorts::setLister({});
        server.stop();
    }

    // Builds a window over the given settings text, where an empty text stands for no stored
    // settings. The three combo boxes are told apart by the order in which the lookup finds them:
    // enabled, port, baud rate.
    void open(const std::string& settings)
    {
        SettingsDir::writeFile(0, settings);
        // The settings file is read once: start over from the new text.
        ConfigBase::destroyConfigFiles();
        ConfigBase::registerConfigFiles();
        window = new AIMCommunicationConfig(opener);
        window->Show();
        // This local hides the ModalRecorder member of the same name until the method ends.
        std::vector<wxComboBox*> boxes;
        WindowLookup::collect(window, boxes);
        EXPECT_EQ(3u, boxes.size());
        // at() throws if a box is missing, so a changed layout ends the test here instead of
        // leaving a wild pointer.
        enabled = boxes.at(0);
        port = boxes.at(1);
        baud = boxes.at(2);
        // The pointer is kept because the label turns to "Please wait" during a test, when a
        // lookup by "Test" would find nothing.
        test = WindowLookup::buttonLabelled(window, "Test");
    }
    // SetSelection() raises no event in wxWidgets, so the selection event is sent by hand. The
    // item is looked up with its case respected.
    void choose(wxComboBox* box, const wxString& item)
    {
        box->SetSelection(box->FindString(item, true));
        wxCommandEvent event(wxEVT_COMBOBOX, box->GetId());
        event.SetEventObject(box);
        box->GetEventHandler()->ProcessEvent(event);
    }
    void press(const wxString& label)
    {
        wxButton* button = WindowLookup::buttonLabelled(window, label);
        // A failed ASSERT leaves this helper alone; the calling test runs on.
        ASSERT_NE(nullptr, button) << label.ToStdString();
        WindowLookup::press(button);
    }
    // The dash sends a frame every 20 ms until the window shows data, for three seconds at
    // most. A worker sends them: the link ends after a short silence, and a slow turn of this
    // thread's loop must not make one.
    bool dashStreamsUntilData()
    {
        // Atomic because the worker reads the flag while this thread clears it.
        std::atomic<bool> streaming{true};
        std::thread sender([&] {
            while (streaming)
            {
                dash.sendBytes(AimDashPersona::frameOf(1, 3000));
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        // The window's handlers run inside this pump, on the test's own thread.
        const bool shown = EventPump::until([&] { return window->getStatusPicture() == "aimdata.png"; }, 3000);
        // The worker holds references to this method's locals, and destroying a thread that was
        // not joined ends the program. So the flag is cleared and the thread joined on the one way
        // out, whether data was shown or not.
        streaming = false;
        sender.join();
        return shown;
    }
    // Shows the picture, and the window shows that file's pixels.
    bool shows(const wxString& picture)
    {
        auto* bitmap = WindowLookup::childOf<wxStaticBitmap>(window);
        // The name is compared first; the pixel comparison then proves that the bitmap on screen
        // was changed along with the name.
        return window->getStatusPicture() == picture &&
               pictures.samePixels(bitmap->GetBitmap().ConvertToImage(), picture);
    }
    static std::string aimGroup()
    {
        // Takes everything from the group's header to the end of the file, so a comparison also
        // fails if anything follows the group. Without the group the result is empty.
        const std::string text = SettingsDir::fileText(0);
        const size_t at = text.find("[aimsettings]");
        return at == std::string::npos ? std::string() : text.substr(at);
    }

    SettingsDir settingsDir;
    ProjectPictures pictures{DirHelper::DIR_GRAPHICS, "", {"aimunknown.png", "aimtesting.png", "aimdata.png", "noaim.png"}};
    EcuSimulator dash;
    EcuSimServer server;
    PtyPair silent;
    bool opened = false;
    // A raw pointer, since wxWidgets frees a frame through Destroy(); the destructor does that.
    Opener* opener = new Opener;
    AIMCommunicationConfig* window = nullptr;
    wxComboBox* enabled = nullptr;
    wxComboBox* port = nullptr;
    wxComboBox* baud = nullptr;
    wxButton* test = nullptr;
    ModalRecorder boxes;
};
}

// Length decides first: "COM9" with four characters precedes "com10" with five, and the ten
// characters of "/dev/ttyS0" come last. Among equal lengths case is ignored: by plain character
// codes "COM11" would precede "com10", as capitals sort lower.
TEST(AIMCommunicationConfigOrder, ShorterPortNamesComeFirstThenByLetters)
{
    std::vector<wxString> names = {"COM11", "com10", "COM9", "COM2", "/dev/ttyS1", "/dev/ttyS0"};
    std::sort(names.begin(), names.end(), AIMCommunicationConfig::comparePortNames);
    EXPECT_EQ((std::vector<wxString>{"COM2", "COM9", "com10", "COM11", "/dev/ttyS0", "/dev/ttyS1"}), names);
}

TEST_F(AIMCommunicationConfigTest, OpensOverTheStoredSettingsAndDisablesItsOpener)
{
    struct Case
    {
        const char* name;
        std::string settings;
        wxString enabled;
        // The stored name, as stored, also when no port lists it.
        wxString port;
        wxString baud;
        // Eight rates are offered by default; a stored rate outside them, such as 7200, is added
        // and makes nine.
        unsigned rates;
    };
    const wxString pty = server.ptyPath();
    wxString upper = pty;
    upper.MakeUpper();
    // Missing keys fall back to "yes", COM1 and 9600. An enabled value of 7 still counts as "yes",
    // and a port stored in capitals is shown in capitals although the list has it in another case.
    const Case cases[] = {
        {"defaults", "", "yes", "COM1", "9600", 8},
        {"disabled", "[aimsettings]\nport=" + pty.ToStdString() + "\nbaudrate=19200\nenabled=0\n", "no", pty, "19200",
         8},
        {"listed name", "[aimsettings]\nport=" + pty.ToStdString() + "\nbaudrate=57600\nenabled=1\n", "yes", pty,
         "57600", 8},
        {"name in another case", "[aimsettings]\nport=" + upper.ToStdString() + "\nenabled=7\n", "yes", upper, "9600",
         8},
        {"unplugged, a rate of its own", "[aimsettings]\nport=/dev/ttyUSB7\nbaudrate=7200\nenabled=1\n", "yes",
         "/dev/ttyUSB7", "7200", 9},
    };
    ASSERT_TRUE(opened);
    for (const Case& c : cases)
    {
        open(c.settings);
        EXPECT_EQ("AIM Communication settings", window->GetTitle()) << c.name;
        EXPECT_FALSE(opener->IsEnabled()) << c.name;
        EXPECT_EQ(c.enabled, enabled->GetValue()) << c.name;
        EXPECT_EQ(c.port, port->GetValue()) << c.name;
        EXPECT_EQ(c.baud, baud->GetValue()) << c.name;
        // With "no" stored, the port, the rate and the Test button are all locked; the enabled box
        // is the way back.
        const bool on = c.enabled == "yes";
        EXPECT_EQ(on, test->IsEnabled()) << c.name;
        EXPECT_EQ(on, port->IsEnabled()) << c.name;
        EXPECT_EQ(on, baud->IsEnabled()) << c.name;
        EXPECT_EQ(c.rates, baud->GetCount()) << c.name;
        EXPECT_TRUE(shows("aimunknown.png")) << c.name;
        window->Destroy();
        window = nullptr;
        // Enabled by hand, so that the next round's check sees the new window disable its opener
        // and not a leftover of this round.
        opener->Enable();
        EventPump::forMs(10);
    }
}

TEST_F(AIMCommunicationConfigTest, TestRefusesANameThatIsNotListed)
{
    open("");
    // Three kinds of refusal: an empty name, a name in no list, and a listed name in the wrong
    // case, which shows that this check respects case.
    for (const wxString& name : {wxString(), wxString("COM77"), wxString(server.ptyPath()).Upper()})
    {
        port->SetValue(name);
        press("Test");
        ASSERT_EQ(1u, boxes.shown.size()) << name.ToStdString();
        EXPECT_EQ("Empty or non-existing port name", boxes.shown[0].message);
        EXPECT_EQ("Error", boxes.shown[0].caption);
        EXPECT_TRUE(boxes.shown[0].style & wxICON_ERROR);
        // Emptied so that the next round can again expect exactly one box.
        boxes.shown.clear();
        EXPECT_EQ(nullptr, window->getTestLink());
        EXPECT_TRUE(shows("aimunknown.png"));
    }
}

TEST_F(AIMCommunicationConfigTest, TestOnTheDashShowsDataOnTheFirstFrameOnly)
{
    ASSERT_TRUE(opened);
    open("");
    port->SetValue(server.ptyPath());
    press("Test");
    EXPECT_TRUE(shows("aimtesting.png"));
    EXPECT_FALSE(test->IsEnabled());
    EXPECT_EQ("Please wait", test->GetLabel());
    ASSERT_NE(nullptr, window->getTestLink());
    // The rate comes from the defaults, as the settings text was empty.
    EXPECT_EQ(9600, window->getTestLink()->getSettings().serialBaudrate);

    // A packet of another kind is no AiM data.
    InputEvent other(0);
    other.setPacket(VORUPacket(0, 7, 3, std::vector<uint8_t>{0, 0, 32}.data()));
    window->GetEventHandler()->ProcessEvent(other);
    EXPECT_TRUE(shows("aimtesting.png"));

    // The dash streams, as a real one does; the link ends after a moment of silence.
    ASSERT_TRUE(dashStreamsUntilData());
    EXPECT_TRUE(shows("aimdata.png"));
    // The first frame ends the test: the button is back and the five-second wait is stopped, so no
    // verdict of "no data" can follow.
    EXPECT_TRUE(test->IsEnabled());
    EXPECT_EQ("Test", test->GetLabel());
    EXPECT_FALSE(window->getTestTimer().IsRunning());

    // Later frames and the link's end change nothing.
    dash.sendBytes(AimDashPersona::frameOf(5, 1000));
    // Leaves time for a late frame to reach the window before the picture is checked again.
    EventPump::forMs(200);
    EXPECT_TRUE(shows("aimdata.png"));
    EXPECT_TRUE(boxes.shown.empty());

    // Test again: the old link goes first, and only the new one can show data.
    press("Test");
    EXPECT_TRUE(shows("aimtesting.png"));
    EXPECT_FALSE(test->IsEnabled());
    ASSERT_TRUE(dashStreamsUntilData());
}

TEST_F(AIMCommunicationConfigTest, ASilentPortShowsNoDataAfterFiveSeconds)
{
    ASSERT_TRUE(silent.ok());
    open("[aimsettings]\nbaudrate=19200\n");
    port->SetValue(silent.path());
    // Started before the press, so the measured time can't come out shorter than the window's own
    // wait.
    wxStopWatch watch;
    press("Test");
    ASSERT_TRUE(EventPump::until([&] { return window->getStatusPicture() != "aimtesting.png"; }, 9000));
    const long took = watch.Time();
    EXPECT_TRUE(shows("noaim.png"));
    // The limit lies 100 ms below five seconds, which leaves room for timer and clock tolerance.
    EXPECT_GE(took, 4900);
    EXPECT_TRUE(test->IsEnabled());
    EXPECT_EQ("Test", test->GetLabel());
    // The text after << is evaluated only when the expectation fails, so shown[0] is not touched
    // while the list is empty.
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown[0].message.ToStdString();
}

TEST_F(AIMCommunicationConfigTest, APortThatCannotBeOpenedSaysSo)
{
    open("");
    port->SetValue(kNoPort);
    press("Test");
    // The error comes some time after the press, as an event, so it is waited for; the lines below
    // index shown[0] and need the ASSERT.
    ASSERT_TRUE(EventPump::until([&] { return !boxes.shown.empty(); }, 5000));
    EXPECT_EQ("Cannot open port", boxes.shown[0].message);
    EXPECT_EQ("Error", boxes.shown[0].caption);
    EXPECT_TRUE(boxes.shown[0].style & wxICON_ERROR);
    EXPECT_TRUE(shows("aimunknown.png"));
    EXPECT_TRUE(test->IsEnabled());
    EXPECT_FALSE(window->getTestTimer().IsRunning());
    // No late "no data" verdict for a test that never ran.
    EventPump::forMs(200);
    EXPECT_EQ(1u, boxes.shown.size());
}

TEST_F(AIMCommunicationConfigTest, ChangingASettingEndsTheTestAndItsWait)
{
    ASSERT_TRUE(opened);
    open("");
    port->SetValue(server.ptyPath());
    press("Test");
    ASSERT_NE(nullptr, window->getTestLink());
    // A new rate makes the running test meaningless: the link is dropped, the wait stopped, and
    // the picture returns to unknown.
    choose(baud, "19200");
    EXPECT_EQ(nullptr, window->getTestLink());
    EXPECT_FALSE(window->getTestTimer().IsRunning());
    EXPECT_TRUE(shows("aimunknown.png"));
    EXPECT_TRUE(test->IsEnabled());

    // A second test is started so that switching to "no" also meets a running link and timer.
    press("Test");
    choose(enabled, "no");
    EXPECT_EQ(nullptr, window->getTestLink());
    EXPECT_FALSE(window->getTestTimer().IsRunning());
    EXPECT_FALSE(test->IsEnabled());
    EXPECT_FALSE(port->IsEnabled());
    EXPECT_FALSE(baud->IsEnabled());
    choose(enabled, "yes");
    EXPECT_TRUE(test->IsEnabled());
    EXPECT_TRUE(port->IsEnabled());
    EXPECT_TRUE(shows("aimunknown.png"));
}

TEST_F(AIMCommunicationConfigTest, SaveAndCloseWritesTheGroupAndTellsTheOpener)
{
    struct Case
    {
        wxString enabled;
        int notice;
        const char* stored;
    };
    // Saving with "yes" stores 1 and sends notice 1; saving with "no" stores 0 but sends notice 2,
    // since 0 is the notice for closing without saving.
    for (const Case& c : {Case{"yes", 1, "1"}, Case{"no", 2, "0"}})
    {
        open("[aimsettings]\nport=COM1\n");
        choose(enabled, c.enabled);
        // Choosing "no" has locked the port and rate boxes. They are unlocked here so that both
        // rounds can change them and show that the values are written either way.
        port->Enable();
        port->SetValue("COM42");
        baud->Enable();
        choose(baud, "38400");
        // In a wxWidgets label a doubled ampersand stands for one visible ampersand; a single one
        // would mark a shortcut key.
        press("Save && Close");
        EventPump::until([&] { return !opener->notices.empty(); }, 2000);
        EXPECT_EQ(std::vector<int>{c.notice}, opener->notices);
        window = nullptr;
        // COM42 is in no list and is stored all the same: the listed-name check belongs to Test,
        // not to saving.
        EXPECT_EQ("[aimsettings]\nport=COM42\nbaudrate=38400\nenabled=" + std::string(c.stored) + "\n", aimGroup());
        EXPECT_EQ(nullptr, WindowLookup::windowTitled("AIM Communication settings"));
        opener->notices.clear();
    }
}

// Guards against saving what a list happens to offer: neither this port nor 7200 is among the
// default choices, yet the group has to come back character for character.
TEST_F(AIMCommunicationConfigTest, SaveAndCloseWithNothingChangedKeepsAPortAndRateNoListOffers)
{
    const std::string group = "[aimsettings]\nport=/dev/ttyUSB7\nbaudrate=7200\nenabled=1\n";
    open(group);
    press("Save && Close");
    EventPump::until([&] { return !opener->notices.empty(); }, 2000);
    EXPECT_EQ(std::vector<int>{1}, opener->notices);
    window = nullptr;
    EXPECT_EQ(group, aimGroup());
}

TEST_F(AIMCommunicationConfigTest, ClosingWithoutSaveLeavesTheFileAndSaysZero)
{
    const std::string stored = "[aimsettings]\nport=COM3\nbaudrate=4800\nenabled=1\n";
    for (const char* how : {"button", "close box"})
    {
        open(stored);
        port->SetValue("COM9");
        choose(enabled, "no");
        if (std::string(how) == "button")
            press("Close w/o save");
        else
            window->Close();
        EventPump::until([&] { return !opener->notices.empty(); }, 2000);
        EXPECT_EQ(std::vector<int>{0}, opener->notices) << how;
        // Compares the whole file and not just the group, so any write at all that alters it would
        // show.
        EXPECT_EQ(stored, SettingsDir::fileText(0)) << how;
        window = nullptr;
        EventPump::forMs(10);
        EXPECT_EQ(nullptr, WindowLookup::windowTitled("AIM Communication settings")) << how;
        opener->notices.clear();
    }
}

TEST_F(AIMCommunicationConfigTest, ThePortListRefreshKeepsATypedName)
{
    open("");
    // The three listed and COM1, the name the settings give when they hold none.
    EXPECT_EQ(4u, port->GetCount());
    port->SetValue("COM99");
    // Replaced after the window is built and given out of order, so the refresh must both ask the
    // lister again and sort its answer.
    SerialPorts::setLister([] {
        wxArrayString ports;
        for (const char* name : {"COM11", "COM2", "COM10", "COM9"})
            ports.Add(name);
        return ports;
    });
    window->updatePortChoice();
    const wxArrayString items = port->GetStrings();
    // COM1 has left the list, as neither the lister nor the box names it any more, and the typed
    // COM99 stays in the box without becoming an entry.
    EXPECT_EQ((std::vector<wxString>{"COM2", "COM9", "COM10", "COM11"}), std::vector<wxString>(items.begin(), items.end()));
    EXPECT_EQ("COM99", port->GetValue());
}
