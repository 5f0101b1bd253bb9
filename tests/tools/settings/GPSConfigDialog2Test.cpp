/*
 * Runs GPSConfigDialog2 in its modal loop against pseudo-terminals and checks what it shows, what
 * it saves and which link calls it makes. A test sets the port list first; run() then writes the
 * [gps] settings, loads them, builds the dialog and hands control to the test's script. The script
 * presses buttons and pumps events until the search or test has ended, because its results reach
 * the dialog as events. The control pointers in the fixture belong to the dialog of the current
 * run() and may be used only inside the script. Link calls and the settings file are compared
 * after run() returns.
 */
#include "tools/settings/GPSConfigDialog2.h"

#include "ecu/device/QuorTuneControllerIF.h"
#include "ecu/eculink/SerialPorts.h"
#include "ecu/gps/GPSCommunicationController.h"
#include "ecu/gps/GPSCommunicationEvent.h"
#include "shell/gui/ProgressBar.h"

#include "GpsDialogFixture.h"
#include "ecusim/GpsReceiverPersona.h"
#include "support/DialogTestSupport.h"
#include "support/EventPump.h"
#include "support/ProjectPictures.h"
#include "support/PtyPair.h"
#include "support/SettingsDir.h"
#include "support/WindowLookup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/event.h>
#include <wx/filename.h>
#include <wx/statbmp.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// GoogleTest builds a new fixture for each test, but a test may call run() several times on it.
// The dialog and its controls are then new, while the link log and the message box list carry
// over.
class GPSConfigDialog2Test : public ::testing::Test
{
protected:
    // Runs before the members are destroyed, so the list is still readable. A test that expects a
    // message box must clear the list itself. The port lister lives outside the fixture, so it is
    // replaced with an empty one to keep this test's ports out of the next test.
    ~GPSConfigDialog2Test() override {
        EXPECT_TRUE(messageBoxes.shown.empty());
        SerialPorts::setLister({}); }

    static void listPorts(const std::vector<wxString>& names) { listGpsPorts(names); }
    // Runs the dialog over the "/gps" settings given; the script works inside its modal loop
    // and leaves it (or the guard does, which fails the test).
    int run(const std::string& gpsGroup, const std::function<void(GPSConfigDialog2&)>& script)
    {
        SettingsDir::writeFile(0, "[gps]\n" + gpsGroup);
        // The registered settings are dropped and loaded again after the write; otherwise a second
        // run() in the same test could still work with the first one's values.
        ConfigBase::destroyConfigFiles();
        ConfigBase::registerConfigFiles();
        GPSConfigDialog2 dialog(nullptr, &links);
        dialog.Show();
        collectControls(dialog);
        // The limit lies above the longest single wait in the scripts, 60000, so a wait that fails
        // is reported by its own assertion first.
        DialogTestSupport::ModalGuard guard(dialog, 90000);
        // An ASSERT that fails in the script returns from the script only, so the dialog may still
        // be modal afterwards. It is then ended with 1, which tells this way out from the 0 that
        // tests expect when Save or Close ends the dialog.
        const int code = DialogTestSupport::runModal(dialog, [&] {
            script(dialog);
            if (dialog.IsModal())
                dialog.EndModal(1);
        });
        EXPECT_FALSE(guard.fired) << "the script hung";
        return code;
    }
    // The three combo boxes are told apart by their position in the collected list alone, so a box
    // added to the dialog or moved in it changes what the pointers mean. The function returns void
    // because ASSERT_EQ needs that; run() returns a code and could not hold the assertion.
    void collectControls(GPSConfigDialog2& dialog)
    {
        std::vector<wxComboBox*> boxes;
        WindowLookup::collect(&dialog, boxes);
        ASSERT_EQ(boxes.size(), 3u);
        enabled = boxes[0];
        port = boxes[1];
        rate = boxes[2];
        progress = WindowLookup::childOf<ProgressBar>(&dialog);
        picture = WindowLookup::childOf<wxStaticBitmap>(&dialog);
        buttons.clear();
        for (const char* label : {"Test", "Detect", "Save", "Close", "Cancel"})
            buttons.push_back(WindowLookup::buttonLabelled(&dialog, label));
    }
    // Compares with the label the button has now and returns null when none matches.
    // enabledState() uses the result directly, so it relies on all five labels being present.
    wxButton* button(const wxString& label) const
    {
        for (wxButton* b : buttons)
            if (b && b->GetLabel() == label)
                return b;
        return nullptr;
    }
    void press(const wxString& label) { WindowLookup::press(button(label)); }
    // Enabled state of Test, Detect, Save, Close, Cancel, the port box, the rate box and the
    // enabled box, as "1" and "0".
    std::string enabledState() const
    {
        std::string state;
        // The casts give the braced list one element type; buttons and combo boxes mixed would not
        // compile here. The place in the list is the place in the text: "00110001" means that just
        // Save, Close and the enabled box can be used.
        for (wxWindow* w : {static_cast<wxWindow*>(button("Test")), static_cast<wxWindow*>(button("Detect")),
                            static_cast<wxWindow*>(button("Save")), static_cast<wxWindow*>(button("Close")),
                            static_cast<wxWindow*>(button("Cancel")), static_cast<wxWindow*>(port),
                            static_cast<wxWindow*>(rate), static_cast<wxWindow*>(enabled)})
            state += w->IsEnabled() ? '1' : '0';
        return state;
    }
    void choose(wxComboBox* box, const wxString& item)
    {
        // SetSelection sends no event, so the dialog would not learn of the choice. The event that
        // a user's pick would cause is built by hand and processed at once, which lets a test
        // check the effect on its next line. The item must match an entry exactly, case included.
        box->SetSelection(box->FindString(item, true));
        wxCommandEvent event(wxEVT_COMBOBOX, box->GetId());
        event.SetEventObject(box);
        box->GetEventHandler()->ProcessEvent(event);
    }
    static bool idle(GPSConfigDialog2& dialog) { return dialog.getSearch() == nullptr; }
    std::string gpsGroupOnDisk() const
    {
        const std::string text = SettingsDir::fileText(0);
        // Takes the text from the group's header to the end of the file, so a comparison also
        // notices anything written after the group. A file without the group gives an empty
        // string.
        const size_t at = text.find("[gps]");
        return at == std::string::npos ? std::string() : text.substr(at);
    }

    SettingsDir settingsDir;
    ProjectPictures pictures{DirHelper::DIR_ICONS, "icons/", {"icon_sat.png"}};
    // Message boxes are answered and counted; the dialog itself runs.
    DialogTestSupport::BoxAnswerer messageBoxes;
    // Handed to the dialog as its control over the links. The calls it receives are logged in
    // order as texts such as "gps off", and connected tells whether the ECU link counts as up. A
    // test that loops over cases has to clear the log itself.
    GpsLinkCalls links;
    // Set by collectControls() for each dialog. The windows are owned by that dialog, which is a
    // local of run(), so the pointers must not be used after run() returns.
    wxComboBox* enabled = nullptr;
    wxComboBox* port = nullptr;
    wxComboBox* rate = nullptr;
    ProgressBar* progress = nullptr;
    wxStaticBitmap* picture = nullptr;
    std::vector<wxButton*> buttons;
};

std::unique_ptr<GpsReceiverPersona> receiverOn(PtyPair& pty, int rate)
{
    // Both lambdas hold a reference to the pty, so the PtyPair must outlive the receiver: declare
    // it first. The second lambda lets the receiver see the rate that the reading side has set on
    // the line. The tests pass 0 as the rate for a line on which no search is to find a GPS.
    return std::make_unique<GpsReceiverPersona>([&pty](const GpsReceiverPersona::Bytes& b) { return pty.send(b); },
                                                [&pty] { return pty.lineBaudRate(); }, rate);
}
}

TEST_F(GPSConfigDialog2Test, PortNamesSortShorterFirstThenWithoutCase)
{
    struct Case
    {
        const char* first;
        const char* second;
        bool before;
    };
    // Length decides first: COM2 has four characters and COM10 five, so COM2 comes first although
    // '1' sorts before '2'. Names of equal length are compared without case, which puts com3
    // before COM4. COM3 and com3 count as equal, so neither may come before the other; a sort
    // needs "false" for equal names. /dev/ttyS1 has 10 characters and /dev/ttyUSB0 has 12.
    const Case cases[] = {
        {"COM2", "COM10", true}, {"COM10", "COM2", false}, {"com3", "COM4", true},
        {"COM4", "com3", false}, {"COM3", "com3", false},  {"/dev/ttyS1", "/dev/ttyUSB0", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GPSConfigDialog2::comparePortNames(c.first, c.second), c.before) << c.first << " " << c.second;
}

TEST_F(GPSConfigDialog2Test, OpeningLeavesBothLinksAndOnlyATestOrSearchStopsThemUntilItCloses)
{
    // With no ports to try, a search ends by itself without opening a device, and what remains to
    // be seen is how the links are treated.
    listPorts({});
    struct Case
    {
        const char* what;
        // Decides whether "ecu on" is expected at the end. "ecu off" is called in both search
        // cases, but the ECU link is started again only if it was up before.
        bool wasUp;
        // Pressed before the dialog ends, none for a look only; Test starts the same search.
        const char* button;
        const char* end;
        std::vector<std::string> whileOpen;
        // The whole log after the dialog has gone, not just the calls made on closing, so it
        // begins with the entries of whileOpen.
        std::vector<std::string> after;
        // The dialog's line while the links are paused.
        const char* notice;
    } cases[] = {
        {"a look, closed", true, nullptr, "Close", {}, {}, ""},
        {"a look, saved", true, nullptr, "Save", {}, {"gps off", "gps on"}, ""},
        {"a search, ECU up", true, "Detect", "Close", {"ecu off", "gps off"},
         {"ecu off", "gps off", "ecu on", "gps on"},
         "The ECU link and the GPS receiver are paused until this window closes."},
        {"a search, ECU down", false, "Detect", "Close", {"ecu off", "gps off"}, {"ecu off", "gps off", "gps on"},
         "The GPS receiver is paused until this window closes."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        links.calls.clear();
        links.connected = c.wasUp;
        std::vector<std::string> atOpen;
        std::vector<std::string> whileOpen;
        wxString notice;
        run("enabled=1\n", [&](GPSConfigDialog2& dialog) {
            // Copied before a button is pressed, so it holds just what building and showing the
            // dialog did.
            atOpen = links.calls;
            if (c.button)
            {
                press(c.button);
                EXPECT_TRUE(EventPump::until([&] { return idle(dialog); }, 10000));
            }
            whileOpen = links.calls;
            notice = dialog.getPauseNotice();
            press(c.end);
        });
        EXPECT_TRUE(atOpen.empty()) << "merely opening changes no link";
        EXPECT_EQ(whileOpen, c.whileOpen);
        EXPECT_EQ(notice, c.notice);
        EXPECT_EQ(links.calls, c.after);
        // The file still has to hold exactly the text that run() wrote. The case that ends with
        // Save is left out of this comparison.
        if (std::string(c.end) == "Close")
        {
            EXPECT_EQ(gpsGroupOnDisk(), "[gps]\nenabled=1\n") << "Close writes nothing";
        }
    }
}

TEST_F(GPSConfigDialog2Test, GpsOffDisablesThePortControlsAndYesEnablesThemAndIsSaved)
{
    PtyPair line;
    ASSERT_TRUE(line.ok());
    listPorts({line.path()});
    // The code 0 shows that Save itself ended the dialog; the fallback in run() would have given
    // 1.
    EXPECT_EQ(run("enabled=0\nport=" + line.path() + "\nbaudrate=4800\n",
                  [&](GPSConfigDialog2&) {
                      EXPECT_EQ(enabled->GetValue(), "no");
                      EXPECT_EQ(port->GetValue(), line.path());
                      EXPECT_EQ(rate->GetValue(), "4800");
                      // Test, Detect, Save, Close, Cancel, port, rate, enabled.
                      EXPECT_EQ(enabledState(), "00110001");
                      choose(enabled, "yes");
                      // Everything but Cancel can be used now. Cancel becomes available while a
                      // search runs.
                      EXPECT_EQ(enabledState(), "11110111");
                      // Switching back and forth shows that the controls follow the present choice
                      // and not just the first change. The last "yes" is the one that must reach
                      // the file.
                      choose(enabled, "no");
                      EXPECT_EQ(enabledState(), "00110001");
                      choose(enabled, "yes");
                      choose(rate, "19200");
                      press("Save");
                  }),
              0);
    EXPECT_EQ(gpsGroupOnDisk(), "[gps]\nenabled=1\nport=" + line.path() + "\nbaudrate=19200\n");
}

TEST_F(GPSConfigDialog2Test, TheStoredPortAndRateAreShownAndKeptByASaveEvenWhenNoListHoldsThem)
{
    // Each case stores a port and rate, opens the dialog over a given port list and saves. The
    // stored name is matched against the list by exact spelling, although the sort ignores case,
    // and a name that is not listed goes to the end unsorted: com3 follows COM10.
    const struct
    {
        const char* gpsGroup;
        std::vector<wxString> listed;
        const char* shownPort;
        const char* shownRate;
        // The port box's list: the listed names sorted, then the stored one when they lack it.
        std::vector<wxString> portList;
    } cases[] = {
        {"enabled=1\nport=COM3\nbaudrate=9600\n", {"COM10", "COM3", "COM2"}, "COM3", "9600",
         {"COM2", "COM3", "COM10"}},
        // Not the listed COM3: the name is kept as the user wrote it.
        {"enabled=1\nport=com3\nbaudrate=9600\n", {"COM10", "COM3", "COM2"}, "com3", "9600",
         {"COM2", "COM3", "COM10", "com3"}},
        // A receiver unplugged right now, or a pty the list never offers.
        {"enabled=1\nport=/dev/ttyUSB7\nbaudrate=4800\n", {"/dev/ttyS0"}, "/dev/ttyUSB7", "4800",
         {"/dev/ttyS0", "/dev/ttyUSB7"}},
        {"enabled=0\nport=/dev/pts/7\nbaudrate=9600\n", {}, "/dev/pts/7", "9600", {"/dev/pts/7"}},
        // A rate none of ours.
        {"enabled=1\nport=COM2\nbaudrate=7200\n", {"COM2"}, "COM2", "7200", {"COM2"}},
        // Only "GPS enabled" is changed: the port and rate stay.
        {"enabled=0\nport=/dev/ttyUSB7\nbaudrate=7200\n", {"COM1"}, "/dev/ttyUSB7", "7200",
         {"COM1", "/dev/ttyUSB7"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.gpsGroup);
        listPorts(c.listed);
        // A find result of 0 means that the text starts with "enabled=0". Those cases also switch
        // GPS on before they save.
        const bool switchOn = std::string(c.gpsGroup).find("enabled=0") == 0;
        run(c.gpsGroup, [&](GPSConfigDialog2&) {
            EXPECT_EQ(port->GetValue(), c.shownPort);
            EXPECT_EQ(rate->GetValue(), c.shownRate);
            std::vector<wxString> entries;
            for (unsigned i = 0; i < port->GetCount(); ++i)
                entries.push_back(port->GetString(i));
            EXPECT_EQ(entries, c.portList);
            if (switchOn)
                choose(enabled, "yes");
            press("Save");
        });
        std::string expected = "[gps]\n" + std::string(c.gpsGroup);
        // The 9 is the length of "enabled=0". The rest of the expected text is the input itself,
        // so Save has to give back port and rate character for character.
        if (switchOn)
            expected.replace(expected.find("enabled=0"), 9, "enabled=1");
        EXPECT_EQ(gpsGroupOnDisk(), expected);
    }

    // A typed name is saved as typed.
    run("enabled=1\nport=COM3\nbaudrate=9600\n", [&](GPSConfigDialog2&) {
        EXPECT_EQ(port->GetValue(), "COM3");
        port->SetValue("/dev/ttyUSB7");
        press("Save");
    });
    EXPECT_EQ(gpsGroupOnDisk(), "[gps]\nenabled=1\nport=/dev/ttyUSB7\nbaudrate=9600\n");
}

TEST_F(GPSConfigDialog2Test, ADetectWithoutSerialPortsSaysSoAndUnlocks)
{
    listPorts({});
    run("enabled=1\n", [&](GPSConfigDialog2& dialog) {
        press("Detect");
        // Only Cancel, the port box and the rate box stay usable during a search; Test, Detect,
        // Save, Close and the enabled box are locked.
        EXPECT_EQ(enabledState(), "00001110") << "locked while it runs";
        ASSERT_TRUE(EventPump::until([&] { return idle(dialog); }, 5000));
        EXPECT_EQ(dialog.getStatusText(), "No serial port found");
        EXPECT_EQ(dialog.getResultText(), "");
        // The bar has to reach its end even though there was nothing to try.
        EXPECT_DOUBLE_EQ(progress->getValue(), 100);
        EXPECT_EQ(enabledState(), "11110111");
        EXPECT_FALSE(picture->GetBitmap().IsOk());
        press("Close");
    });
}

namespace
{
// Every port and rate the search tries, as its notices reach the dialog: the status line shows
// each only until the next one, which a loaded machine can pass before a test looks.
class ProbeRecorder : public wxEventFilter
{
public:
    // The filter is registered with wxWidgets for the whole program and sees events before their
    // handlers do. It has to be taken out again before the object is gone, which the destructor
    // does.
    ProbeRecorder() { wxEvtHandler::AddFilter(this); }
    ~ProbeRecorder() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override
    {
        // The event type is checked first because the cast below is valid only for this event
        // class. Only probing notices are kept, as port and rate in one text such as "/dev/pts/5
        // 4800".
        if (event.GetEventType() == wxEVT_GPS_COMMUNICATION)
        {
            const auto& notice = static_cast<const GPSCommunicationEvent&>(event);
            if (notice.scanning && notice.scanState == GPSCommunicationEvent::GPS_SCAN_PROBING)
                tried.push_back(notice.port + wxString::Format(" %d", notice.baudRate));
        }
        // Lets the event go on to its normal handlers, so the dialog still gets the notice.
        return Event_Skip;
    }
    bool triedOn(const wxString& port, int rate) const
    {
        return std::find(tried.begin(), tried.end(), port + wxString::Format(" %d", rate)) != tried.end();
    }

    std::vector<wxString> tried;
};
}

TEST_F(GPSConfigDialog2Test, AFoundReceiverSetsTheBoxesAndShowsItsPositionWhenItHasAFix)
{
    struct Case
    {
        int satellites;
        const char* latitude;
        char north;
        const char* longitude;
        char east;
        const char* result;
        double foundLatitude;
        double foundLongitude;
        // Every GGA sentence sent with a checksum that does not match.
        bool damaged = false;
    };
    // The positions are degrees followed by minutes: 4728.5725 is 47 + 28.5725 / 60 = 47.476208,
    // and 01131.0000 is 11 + 31 / 60 = 11.516667. South and west make the numbers negative, while
    // the text shows the letter and no sign. With 2 satellites the position is kept but not shown;
    // with 3 it is shown.
    const Case cases[] = {
        {2, "4728.5725", 'N', "01914.0230", 'E', "GPS found, but to few satellites in view", 47.476208, 19.233717},
        {3, "4807.0380", 'S', "01131.0000", 'W', "GPS found.\nS 48.11730, W 11.51667", -48.1173, -11.516667},
        // Heard, but its satellites never told: nothing is said of them.
        {8, "4807.0380", 'S', "01131.0000", 'W', "GPS found, but no complete position was received", 0, 0, true},
    };
    for (const Case& c : cases)
    {
        // The ptys are declared before the receivers that refer to them, so they are destroyed
        // after them.
        PtyPair noise;
        PtyPair line;
        ASSERT_TRUE(noise.ok() && line.ok());
        auto garbage = receiverOn(noise, 0);
        auto receiver = receiverOn(line, 4800);
        std::string cycle = GpsReceiverPersona::cycleAt(c.latitude, c.north, c.longitude, c.east, c.satellites);
        // Changes the first digit after the text has been built, 4807.0380 to 5807.0380, so the
        // checksum no longer fits the sentence.
        if (c.damaged)
            cycle[cycle.find(c.latitude)] = '5';
        receiver->setCycle(cycle);
        listPorts({noise.path(), line.path()});
        ProbeRecorder probes;
        // The settings name the noisy port at 1200, so the receiver's path and 4800 can appear in
        // the boxes only because the find put them there.
        run("enabled=1\nport=" + noise.path() + "\nbaudrate=1200\n", [&](GPSConfigDialog2& dialog) {
            press("Detect");
            ASSERT_TRUE(EventPump::until([&] { return idle(dialog); }, 60000));
            EXPECT_EQ(dialog.getStatusText(), "GPS found on " + line.path() + ", baudrate = 4800");
            EXPECT_EQ(dialog.getResultText(), c.result);
            EXPECT_EQ(port->GetValue(), line.path());
            EXPECT_EQ(rate->GetValue(), "4800");
            EXPECT_DOUBLE_EQ(progress->getValue(), 100);
            ASSERT_TRUE(picture->GetBitmap().IsOk());
            EXPECT_TRUE(pictures.samePixels(picture->GetBitmap().ConvertToImage(), "icon_sat.png"));
            // The expected values are rounded to six decimals, which puts them up to 0.0000005 off
            // the exact quotient; the tolerance of 1e-6 covers that.
            EXPECT_NEAR(dialog.getFoundLatitude(), c.foundLatitude, 1e-6);
            EXPECT_NEAR(dialog.getFoundLongitude(), c.foundLongitude, 1e-6);
            EXPECT_EQ(enabledState(), "11110111");
            press("Close");
        });
        // The search went port by port: the noisy port's rates, then the receiver's first three.
        EXPECT_TRUE(probes.triedOn(noise.path(), 115200));
        EXPECT_TRUE(probes.triedOn(line.path(), 4800));
        // A rate left untried on the receiver's port shows that the search stopped at the find.
        EXPECT_FALSE(probes.triedOn(line.path(), 9600));
    }
}

// A pty the user typed into the port box was refused ("Portname and/or is invalid") because the
// system's list of ports did not hold it.
TEST_F(GPSConfigDialog2Test, TestTakesAPortTheUserTypedThatTheListDoesNotHold)
{
    PtyPair listed;
    PtyPair typed;
    ASSERT_TRUE(listed.ok() && typed.ok());
    auto receiver = receiverOn(typed, 4800);
    receiver->setCycle(GpsReceiverPersona::cycleAt("4807.0380", 'N', "01131.0000", 'E', 5));
    listPorts({listed.path()});
    run("enabled=1\nport=" + listed.path() + "\nbaudrate=4800\n", [&](GPSConfigDialog2& dialog) {
        // Puts a name into the edit field that is no entry of the list, as typing would.
        port->SetValue(typed.path());
        choose(rate, "4800");
        press("Test");
        // The wait accepts either sign of an end, the search being gone or the find on the status
        // line. The check below then tells a find from a failure.
        ASSERT_TRUE(EventPump::until([&] { return idle(dialog) || dialog.getStatusText().StartsWith("GPS found"); },
                                     20000));
        EXPECT_EQ(dialog.getStatusText(), "GPS found on " + typed.path() + ", baudrate = 4800");
        EXPECT_EQ(port->GetValue(), typed.path());
        press("Close");
    });
}

// Detect listens on a silent port for the detector's whole limit (2500 empty reads of 1 ms, at
// most 6.25 s) before it gives the port up.
TEST_F(GPSConfigDialog2Test, DetectListensOnASilentPortForTheWholeLimitBeforeGivingItUp)
{
    PtyPair silent;
    ASSERT_TRUE(silent.ok());
    listPorts({silent.path()});
    // Stays 0 if an assertion leaves the script early, which then also fails the lower bound.
    long ms = 0;
    run("enabled=1\nport=" + silent.path() + "\nbaudrate=9600\n", [&](GPSConfigDialog2& dialog) {
        const auto started = std::chrono::steady_clock::now();
        press("Detect");
        ASSERT_TRUE(EventPump::until([&] { return idle(dialog); }, 20000));
        ms = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now() - started)
                                   .count());
        EXPECT_EQ(dialog.getStatusText(), "Search finished");
        EXPECT_EQ(dialog.getResultText(), "GPS not found");
        press("Close");
    });
    std::cout << "Detect on one silent port took " << ms << " ms\n";
    // The lower bound is 2500 reads of 1 ms; the upper one adds 2000 ms to the limit for a loaded
    // machine. Four full waits would already take 10000 ms, so the upper bound also rules out a
    // full wait at each of four or more rates.
    EXPECT_GE(ms, 2500);
    EXPECT_LE(ms, 6250 + 2000);
}

TEST_F(GPSConfigDialog2Test, CancelEndsASearchAfterItsTryButATestRunsToItsOwnEnd)
{
    PtyPair noise;
    ASSERT_TRUE(noise.ok());
    auto garbage = receiverOn(noise, 0);
    listPorts({noise.path()});
    run("enabled=1\nport=" + noise.path() + "\nbaudrate=9600\n", [&](GPSConfigDialog2& dialog) {
        press("Detect");
        // Cancel is pressed only once a try is under way, so that it meets a running search.
        ASSERT_TRUE(EventPump::until([&] { return dialog.getStatusText().StartsWith("Try to connect"); }, 5000));
        press("Cancel");
        // Cancel only asks for the end. The text appears at once, but the search is still there
        // until the wait below sees it gone.
        EXPECT_EQ(dialog.getResultText(), "Waiting for abort...");
        ASSERT_TRUE(EventPump::until([&] { return idle(dialog); }, 20000));
        EXPECT_EQ(dialog.getStatusText(), "Search aborted");
        EXPECT_EQ(dialog.getResultText(), "GPS not found");
        EXPECT_DOUBLE_EQ(progress->getValue(), 100);
        EXPECT_EQ(enabledState(), "11110111");

        // A test cannot be cut short: it ends with its own verdict and unlocks.
        press("Test");
        EXPECT_EQ(dialog.getStatusText(), "Testing port " + noise.path() + ", baudrate = 9600");
        press("Cancel");
        EXPECT_EQ(dialog.getResultText(), "Waiting for abort...");
        // Detect being enabled again is taken as the sign that the test is over and the dialog
        // unlocked.
        ASSERT_TRUE(EventPump::until([&] { return button("Detect")->IsEnabled(); }, 20000));
        EXPECT_EQ(dialog.getStatusText(), "No valid GPS data found on port " + noise.path() + " (baudrate = 9600)");
        // The note about waiting for the abort must be gone once the test has given its verdict.
        EXPECT_EQ(dialog.getResultText(), "");
        EXPECT_EQ(enabledState(), "11110111");

        // A name the list does not hold is tried as typed; no such device cannot be opened.
        port->SetValue("/dev/ttyNOSUCH9");
        press("Test");
        ASSERT_TRUE(EventPump::until([&] { return button("Detect")->IsEnabled(); }, 5000));
        EXPECT_EQ(dialog.getStatusText(), "Can not open port /dev/ttyNOSUCH9");
        // No name at all is refused.
        port->SetValue("");
        press("Test");
        ASSERT_TRUE(EventPump::until([&] { return button("Detect")->IsEnabled(); }, 5000));
        EXPECT_EQ(dialog.getStatusText(), "Portname and/or is invalid: , 9600");
        press("Close");
    });
    EXPECT_TRUE(noise.receive(1, 100).empty()) << "nothing is written to a port";
}

TEST_F(GPSConfigDialog2Test, ASaveThatCannotBeWrittenIsToldAndTheDialogStays)
{
    listPorts({"COM1"});
    bool stayed = false;
    EXPECT_EQ(run("enabled=1\nport=COM1\nbaudrate=9600\n",
                  [&](GPSConfigDialog2& dialog) {
                      // Root writes into read-only folders, so the folder becomes a file.
                      const wxString folder = DirHelper::getDir(DirHelper::DIR_CONFIG);
                      ASSERT_TRUE(wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE));
                      TempDir::writeText(folder, "not a folder");
                      choose(enabled, "no");
                      press("Save");
                      // Noted inside the script because the dialog no longer exists when run()
                      // returns. It remains false if an assertion above leaves the script.
                      stayed = dialog.IsModal();
                      press("Close");
                  }),
              0);
    EXPECT_TRUE(stayed);
    ASSERT_EQ(messageBoxes.shown.size(), 1u);
    EXPECT_EQ(messageBoxes.shown[0], "The settings could not be saved.");
    // The expected box is taken off the list, or the fixture's destructor would count it as a
    // failure.
    messageBoxes.shown.clear();
}
