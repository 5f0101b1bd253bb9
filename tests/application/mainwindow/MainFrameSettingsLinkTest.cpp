// Each settings row of the Preferences menu and the Dev menu opened and closed unsaved from the
// running console build against the simulated K5: live frames keep coming while it is open and
// after it, and a restarted program syncs on the same simulator. A TCP link set in ECU
// Communication connects with the time-out it stores, and a start that finds the ECU but gives
// up on it says so.
#include "toolkit/bitmapcanvas/InfoWindow.h"
#include "foundation/common/BuildVariant.h"
#include "ecu/device/QuorTuneEventDispatcher.h"
#include "ecu/eculink/QuorDeviceControllerEvent.h"
#include "shell/gui/ECUConfigPanel.h"

#include "support/DialogTestSupport.h"
#include "support/SampleK5Window.h"
#include "support/WindowsOpenedSince.h"

#include <wx/dialog.h>
#include <wx/ffile.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Names the ECU and lets every other modal dialog show, for the test to look at and cancel.
class ShowEveryDialog : public NameTheEcuHook
{
protected:
    int Enter(wxDialog* dialog) override
    {
        return dynamic_cast<wxTextEntryDialog*>(dialog) ? NameTheEcuHook::Enter(dialog) : wxID_NONE;
    }
};

class MainFrameSettingsLinkTest : public SampleK5Window
{
protected:
    MainFrameSettingsLinkTest()
    {
        wasConsole = BuildVariant::isConsole();
        BuildVariant::setConsole(true);
    }
    ~MainFrameSettingsLinkTest() override
    {
        closeWindows();
        BuildVariant::setConsole(wasConsole);
    }

    unsigned liveFrames() const
    {
        return frame->getController()->getDevice()->getRealtimeStatistics()->getPackets();
    }
    bool framesKeepComing() const
    {
        const unsigned before = liveFrames();
        return EventPump::until([&] { return liveFrames() > before + 2; }, 3000);
    }

    static std::string storedSettings()
    {
        wxString text;
        wxFFile(DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "k5gui.cfg").ReadAll(&text);
        return text.ToStdString();
    }
    std::string tcpAddress() const { return "127.0.0.1:" + std::to_string(server.tcpPort()); }

    void saveATcpLinkAfter(const std::function<void()>& serialLinkLosesTheEcu);

    bool wasConsole = false;
    ShowEveryDialog dialogs;
};

template <class Control> Control* control(wxWindow* dialog, int id)
{
    return wxDynamicCast(dialog->FindWindow(id), Control);
}

void send(wxWindow* control, wxEventType type)
{
    wxCommandEvent event(type, control->GetId());
    event.SetEventObject(control);
    control->GetEventHandler()->ProcessEvent(event);
}
} // namespace

TEST_F(MainFrameSettingsLinkTest, EachSettingsWindowOpenedAndClosedUnsavedLeavesTheLinkRunning)
{
    ASSERT_TRUE(startedOnline());
    const struct
    {
        const char* menu;
        const char* row;
        bool modal;
    } rows[] = {
        {"Preferences", "ECU Communication", true},
        {"Preferences", "GPS Communication", true},
        {"Preferences", "Environment Config", false},
        {"Preferences", "TableEditor3D Preferences", false},
        {"Preferences", "QuorTune Preferences...", true},
        {"Dev", "Trigger Settings Visual", false},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.row);
        const int item = menuItem(r.menu, r.row);
        ASSERT_NE(item, wxNOT_FOUND) << WindowLookup::menuTitles(frame.get());
        const WindowsOpenedSince before;
        bool modal = false;
        bool flowingWhileOpen = false;
        bool onlineWhileOpen = false;
        {
            DialogTestSupport::WhenModal<wxDialog> look([&](wxDialog* dialog) {
                modal = true;
                onlineWhileOpen = online();
                flowingWhileOpen = framesKeepComing();
                dialog->EndModal(wxID_CANCEL);
            });
            command(item);
            EventPump::forMs(300);
        }
        EXPECT_EQ(modal, r.modal);
        if (!modal)
        {
            // A window of its own: live data go on while it is open, then its close box.
            std::vector<wxWeakRef<wxWindow>> opened;
            for (wxWindow* window : wxTopLevelWindows)
                if (!before.wasThere(window) && !window->IsBeingDeleted() && window->IsShown())
                    opened.emplace_back(window);
            EXPECT_FALSE(opened.empty()) << "the row opens a window";
            onlineWhileOpen = online();
            flowingWhileOpen = framesKeepComing();
            for (wxWeakRef<wxWindow>& window : opened)
                if (window)
                    window->Close();
            EventPump::forMs(300);
        }
        EXPECT_TRUE(onlineWhileOpen);
        EXPECT_TRUE(flowingWhileOpen);
        EXPECT_TRUE(liveFramesResume());
        EXPECT_TRUE(restartedProgramSyncs());
    }
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

// The ECU moves from the pty to TCP while ECU Communication is open, and the dialog saves a TCP
// link. The serial link still runs: serialLinkLosesTheEcu lets it find the ECU gone (its
// requests fail, or its polls go unanswered) before the save, so that what it makes of that
// is on its way when the TCP link starts.
void MainFrameSettingsLinkTest::saveATcpLinkAfter(const std::function<void()>& serialLinkLosesTheEcu)
{
    ASSERT_TRUE(startedOnline());
    const int item = menuItem("Preferences", "ECU Communication");
    ASSERT_NE(item, wxNOT_FOUND) << WindowLookup::menuTitles(frame.get());
    // What the device controller tells the program once the TCP link has started.
    wxEvtHandler watcher;
    bool started = false;
    int disconnects = 0;
    watcher.Bind(wxEVT_QUOR_DEVICE_CONTROLLER, [&](QuorDeviceControllerEvent& event) {
        started = started || event.GetId() == QuorDeviceControllerEvent::QDC_EVENT_STARTED;
        disconnects += started && event.GetId() == QuorDeviceControllerEvent::QDC_EVENT_DEVICE_DISCONNECTED;
    });
    frame->getEventDispatcher()->addHandler(&watcher);
    const struct Unwatch
    {
        QuorTuneEventDispatcher* dispatcher;
        wxEvtHandler* handler;
        ~Unwatch() { dispatcher->removeHandler(handler); }
    } unwatch{frame->getEventDispatcher(), &watcher};
    DialogTestSupport::BoxAnswerer boxes;
    wxString shownTimeout;
    bool listening = false;
    bool saved = false;
    {
        DialogTestSupport::WhenModal<ECUConfigPanel> look([&](ECUConfigPanel* dialog) {
            shownTimeout = control<wxTextCtrl>(dialog, ECUConfigPanel::ID_TCP_TIMEOUT)->GetValue();
            serialLinkLosesTheEcu();
            // The simulated K5 moves from its pty to a TCP port.
            listening = server.listenTcp();
            auto* tcp = control<wxRadioButton>(dialog, ECUConfigPanel::ID_TCP);
            tcp->SetValue(true);
            send(tcp, wxEVT_RADIOBUTTON);
            control<wxTextCtrl>(dialog, ECUConfigPanel::ID_TCP_ADDRESS)->SetValue(tcpAddress());
            send(control<wxWindow>(dialog, ECUConfigPanel::ID_SAVE), wxEVT_BUTTON);
            saved = !dialog->IsModal();
            if (!saved)
                dialog->EndModal(wxID_CANCEL);
        });
        command(item);
        EventPump::until([&] { return saved || !boxes.shown.empty(); }, 10000);
    }
    ASSERT_TRUE(listening) << server.error();
    EXPECT_TRUE(saved);
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front();
    EXPECT_EQ(shownTimeout, "200") << "the default, not 0";
    const std::string stored = storedSettings();
    EXPECT_NE(stored.find("[communication]\nmode=TCP\n"), std::string::npos) << stored;
    EXPECT_NE(stored.find("[communication/tcp]\nip=" + tcpAddress() + "\ntimeout=200\n"), std::string::npos) << stored;
    // A scan for a lost device would replace a step of the connection.
    QuorDeviceController* device = frame->getController()->getDevice();
    bool rescan = false;
    EXPECT_TRUE(EventPump::until(
        [&] {
            rescan = rescan || device->isDetectionTimerRunning();
            return online();
        },
        30000))
        << "online over TCP";
    EXPECT_GE(server.connections(), 1);
    EXPECT_TRUE(liveFramesResume());
    EXPECT_EQ(disconnects, 0) << "the serial link's failure is not the TCP link's";
    EXPECT_FALSE(rescan) << "the serial link's rescan is not the TCP link's";
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

// The serial link's requests to the pty the ECU left fail.
TEST_F(MainFrameSettingsLinkTest, ATcpLinkSavedInEcuCommunicationStoresAWorkingTimeoutAndConnects)
{
    saveATcpLinkAfter([this] {
        server.stop();
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    });
}

// The serial link's polls go unanswered until it gives the ECU up.
TEST_F(MainFrameSettingsLinkTest, ATcpLinkSavedAfterTheSerialLinkTimedOutConnectsWithoutItsRescan)
{
    saveATcpLinkAfter([this] {
        persona->megatune().silencePolls(MegatunePersona::kAlways);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (persona->megatune().silencedPolls() == 0 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Four time-outs of 200 ms, and the link ends its exchange.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        persona->megatune().silencePolls(0);
    });
}

TEST_F(MainFrameSettingsLinkTest, AStartThatFindsTheEcuAndGivesUpOnItSaysWhyInANotice)
{
    ASSERT_TRUE(loaded) << firmware.error();
    ASSERT_TRUE(server.listenTcp()) << server.error();
    // Found every time, the ECU never answers the page sizes: the connection cannot complete.
    persona->megatune().silenceSizeRequests(MegatunePersona::kAlways);
    startWithSettings("port=COM2\n[gps]\nenabled=0\n[communication]\nmode=TCP\n[communication/tcp]\nip=" +
                      tcpAddress() + "\ntimeout=200\n");
    QuorDeviceController* device = frame->getController()->getDevice();
    ASSERT_TRUE(EventPump::until([&] { return device->isWorking(); }, 10000));
    ASSERT_TRUE(EventPump::until([&] { return !device->isWorking(); }, 90000)) << "the program gave up";
    const wxString expected = "Device cannot connect!\nIf firmware is too old, firmware upgrade might help.\n"
                              "( On orbel try Tools/Firmware/Orbel emergency revival )\n\nThe ECU on " +
                              tcpAddress() +
                              " was found but did not answer within the time-out of 200 ms, so the link has "
                              "stopped.\nA longer Timeout in Preferences > ECU Communication may help.";
    EXPECT_TRUE(
        EventPump::until([&] { return InfoWindow::findOpen(expected, INFO_WINDOW_ERROR_NOTICE) != nullptr; }, 5000));
    EXPECT_GE(server.connections(), 1) << "the ECU was reached";
    EXPECT_FALSE(online());
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}
