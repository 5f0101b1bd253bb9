/*
 * Feeds device and communication events to the progress bar manager and checks the single window
 * it opens, relabels or closes, and whether the main window stays usable meanwhile. The first
 * fixture hands made-up events straight to the manager, so each code can be tried from a known
 * state. The second connects a real controller to the simulated K5 through a dispatcher and
 * watches the manager from a handler on either side of it. There events can nest, so the order of
 * the texts is taken from the log, and the state of the window from the handlers.
 */
#include "tools/ecuconnect/DeviceControllerProgressBarManager.h"

#include "toolkit/bitmapcanvas/bcProgressDialog.h"
#include "foundation/config/CommunicationConfig.h"
#include "formats/description/MTConfigData.h"
#include "ecu/device/QuorDeviceController.h"
#include "ecu/device/QuorTuneEventDispatcher.h"
#include "ecu/eculink/CommunicationEvent.h"
#include "ecu/eculink/ECUInfo.h"
#include "ecu/eculink/QuorDeviceControllerEvent.h"

#include "support/CanvasDialogSupport.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/ModalRecorder.h"
#include "support/SettingsDir.h"
#include "support/SimulatedK5.h"

#include <gtest/gtest.h>

#include <wx/frame.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
using Code = QuorDeviceControllerEvent::Code;

::testing::Environment* const kTheme = ::testing::AddGlobalTestEnvironment(new CanvasDialogSupport::DefaultTheme);

// What the manager shows after an event: no window, or its title and text.
struct Shown
{
    // When this is false, shown() leaves the title and the text empty.
    bool open;
    wxString title;
    wxString text;
};

// Drives the manager without a controller. ProcessEvent handles an event before it returns, so a
// test can read the window's state on the next line with no waiting.
class DeviceControllerProgressBarManagerTest : public ::testing::Test
{
protected:
    DeviceControllerProgressBarManagerTest() : frame(new wxFrame(nullptr, wxID_ANY, "main"))
    {
        frame->Show();
        manager = std::make_unique<DeviceControllerProgressBarManager>(frame);
    }
    ~DeviceControllerProgressBarManagerTest() override
    {
        // The progress window is a child of the frame, so it is closed first, then the manager
        // goes, then the frame. The events run at the end carry out the deferred deletion of the
        // frame.
        manager->closeProgressDialog();
        manager.reset();
        frame->Destroy();
        EventPump::forMs(10);
    }

    Shown shown() const
    {
        bcProgressDialog* dialog = manager->getProgressDialog();
        return dialog ? Shown{true, dialog->GetTitle(), dialog->getMessage()} : Shown{false, wxString(), wxString()};
    }

    // The defaults suit codes that carry no data, so a test names just the values its code needs.
    // The port shows up in the search text, as in "Searching Device on COM3", and `synced` travels
    // as the page index, so 5 with 32 pages gives "Syncing pages: 5 / 32".
    void device(int code, int mode = -1, int pages = 0, int synced = 0, const wxString& port = "COM3")
    {
        QuorDeviceControllerEvent event(code);
        event.setDeviceMode(mode);
        event.setPageCount(pages);
        event.setPageIndex(synced);
        SerialConfig serial;
        serial.setPortName(port);
        event.setSerialConfig(serial);
        manager->ProcessEvent(event);
    }
    void communication(int code)
    {
        CommunicationEvent event(code);
        manager->ProcessEvent(event);
    }

    wxFrame* frame;
    std::unique_ptr<DeviceControllerProgressBarManager> manager;
};

TEST_F(DeviceControllerProgressBarManagerTest, EachCodeOpensRelabelsOrClosesTheWindow)
{
    // Many codes appear twice, with and without a window open, because the outcome depends on it.
    // Fetching, parsing, syncing and page events relabel an open window but do not open one, while
    // the password check, the start and leaving boot mode open one themselves. Resuming opens a
    // window but leaves the text of an existing one alone.
    const struct
    {
        const char* name;
        bool openBefore;
        int code;
        int mode;
        int pages;
        int synced;
        bool openAfter;
        const char* text;
    } rows[] = {
        {"found in boot, none open", false, Code::QDC_EVENT_DEVICE_FOUND, ECUInfo::Boot, 0, 0, false, ""},
        {"found in boot, one open", true, Code::QDC_EVENT_DEVICE_FOUND, ECUInfo::Boot, 0, 0, false, ""},
        {"found, none open", false, Code::QDC_EVENT_DEVICE_FOUND, ECUInfo::Megatune, 0, 0, true, "Device Found..."},
        {"password, none open", false, Code::QDC_EVENT_DEVICE_CHECKING_PASSWORD, -1, 0, 0, true,
         "Checking password protection..."},
        {"fetching, none open", false, Code::QDC_EVENT_DEVICE_FIRMWAREINFO_FETCHING, -1, 0, 0, false, ""},
        {"parsing, none open", false, Code::QDC_EVENT_DEVICE_PARSING_CONFIG_FILES, -1, 0, 0, false, ""},
        {"syncing, none open", false, Code::QDC_EVENT_DEVICE_FIRMWAREDATA_SYNCING, -1, 32, 0, false, ""},
        {"page, none open", false, Code::QDC_EVENT_DEVICE_PAGE_SYNCED, -1, 32, 5, false, ""},
        {"fetching", true, Code::QDC_EVENT_DEVICE_FIRMWAREINFO_FETCHING, -1, 0, 0, true,
         "Fetching firmware information..."},
        {"parsing", true, Code::QDC_EVENT_DEVICE_PARSING_CONFIG_FILES, -1, 0, 0, true, "Parsing config files..."},
        {"syncing", true, Code::QDC_EVENT_DEVICE_FIRMWAREDATA_SYNCING, -1, 32, 0, true, "Syncing pages: 0 / 32"},
        {"page 5 of 32", true, Code::QDC_EVENT_DEVICE_PAGE_SYNCED, -1, 32, 5, true, "Syncing pages: 5 / 32"},
        {"started, none open", false, Code::QDC_EVENT_STARTED, -1, 0, 0, true, "Searching Device on COM3"},
        {"started, one open", true, Code::QDC_EVENT_STARTED, -1, 0, 0, true, "Searching Device on COM3"},
        {"resuming, none open", false, Code::QDC_EVENT_START_RESUMING, -1, 0, 0, true, "Resuming..."},
        {"resuming, one open", true, Code::QDC_EVENT_START_RESUMING, -1, 0, 0, true, "Before"},
        {"leaving boot, none open", false, Code::QDC_EVENT_LEAVING_BOOT_MODE, -1, 0, 0, true, "Leaving Boot mode..."},
        {"not found", true, Code::QDC_EVENT_DEVICE_NOT_FOUND, -1, 0, 0, false, ""},
        {"protected", true, Code::QDC_EVENT_DEVICE_PROTECTED, -1, 0, 0, false, ""},
        {"connected", true, Code::QDC_EVENT_DEVICE_CONNECTED, -1, 0, 0, false, ""},
        {"disconnected", true, Code::QDC_EVENT_DEVICE_DISCONNECTED, -1, 0, 0, false, ""},
        {"reconnected", true, Code::QDC_EVENT_DEVICE_RECONNECTED, -1, 0, 0, false, ""},
        {"given up", true, Code::QDC_EVENT_CANNOT_CONNECT, -1, 0, 0, false, ""},
        {"resumed", true, Code::QDC_EVENT_RESUMED, -1, 0, 0, false, ""},
        {"connected, none open", false, Code::QDC_EVENT_DEVICE_CONNECTED, -1, 0, 0, false, ""},
        {"not protected", true, Code::QDC_EVENT_DEVICE_NOT_PROTECTED, -1, 0, 0, true, "Before"},
        {"stopped", true, Code::QDC_EVENT_STOPPED, -1, 0, 0, true, "Before"},
        {"baud rate", true, Code::QDC_EVENT_DEVICE_BAUDRATE_CHANGED, -1, 0, 0, true, "Before"},
        {"port failure code", true, Code::QDC_EVENT_CANNOT_OPEN_PORT, -1, 0, 0, true, "Before"},
        {"undefined 22", true, 22, -1, 0, 0, true, "Before"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Each row starts with no window, whatever the row before it left behind.
        manager->closeProgressDialog();
        // "Before" is a marker that none of the codes produces. A row that expects it afterwards
        // proves that the code neither relabelled the window nor replaced it with one of its own
        // text.
        if (row.openBefore)
            manager->openProgressDialog(DeviceControllerProgressBarManager::kTitle, "Before");
        device(row.code, row.mode, row.pages, row.synced);
        const Shown now = shown();
        EXPECT_EQ(now.open, row.openAfter);
        if (row.openAfter)
        {
            // The title is spelled out instead of taken from kTitle, so a change of the constant
            // shows up here.
            EXPECT_EQ(now.title, "QuorTune init");
            EXPECT_EQ(now.text, row.text);
        }
    }
}

TEST_F(DeviceControllerProgressBarManagerTest, AtMostOneWindowFollowsTheSteps)
{
    device(Code::QDC_EVENT_STARTED);
    // Kept so that the pointer can be compared after two more steps: the same address shows that
    // the window was relabelled, not closed and opened again.
    bcProgressDialog* first = manager->getProgressDialog();
    ASSERT_NE(first, nullptr);
    device(Code::QDC_EVENT_DEVICE_CHECKING_PASSWORD);
    device(Code::QDC_EVENT_LEAVING_BOOT_MODE);
    EXPECT_EQ(manager->getProgressDialog(), first);
    EXPECT_EQ(shown().text, "Leaving Boot mode...");
    EXPECT_EQ(first->getMaximum(), 5);
    EXPECT_EQ(first->getStyle(), wxPD_APP_MODAL | wxPD_AUTO_HIDE);
    EXPECT_EQ(first->GetParent(), frame);
}

TEST_F(DeviceControllerProgressBarManagerTest, TheSearchLeavesTheMainWindowUsableAFoundDeviceHoldsIt)
{
    // A port that opens and never answers is searched without end: the main window must
    // still take its close button meanwhile.
    device(Code::QDC_EVENT_STARTED);
    // Without this check the enabled frame below would prove nothing, since it is also enabled
    // when there is no window.
    ASSERT_NE(manager->getProgressDialog(), nullptr);
    EXPECT_TRUE(frame->IsEnabled());
    device(Code::QDC_EVENT_DEVICE_FOUND, ECUInfo::Megatune);
    EXPECT_FALSE(frame->IsEnabled());
    device(Code::QDC_EVENT_DEVICE_CHECKING_PASSWORD);
    // Page 1 of 32 relabels the window that the earlier steps opened, and the hold on the frame
    // must survive the new text.
    device(Code::QDC_EVENT_DEVICE_PAGE_SYNCED, -1, 32, 1);
    EXPECT_FALSE(frame->IsEnabled());
    // Codes that change nothing leave the hold as it is.
    device(Code::QDC_EVENT_STOPPED);
    EXPECT_FALSE(frame->IsEnabled());
    // Searching again after a lost device lets the program go again.
    device(Code::QDC_EVENT_STARTED);
    EXPECT_TRUE(frame->IsEnabled());
    device(Code::QDC_EVENT_LEAVING_BOOT_MODE);
    EXPECT_FALSE(frame->IsEnabled());
    // Closing the window has to release the frame as well; one left disabled would take no more
    // input.
    device(Code::QDC_EVENT_DEVICE_CONNECTED);
    EXPECT_EQ(manager->getProgressDialog(), nullptr);
    EXPECT_TRUE(frame->IsEnabled());
    // Windows opened by other steps hold the program from the start.
    device(Code::QDC_EVENT_START_RESUMING);
    EXPECT_FALSE(frame->IsEnabled());
    device(Code::QDC_EVENT_RESUMED);
    EXPECT_TRUE(frame->IsEnabled());
    // The request to unplug the converter also opens a window that holds the frame, and the closed
    // port ends both.
    communication(CommunicationEvent::REMOVE_USB);
    EXPECT_FALSE(frame->IsEnabled());
    communication(CommunicationEvent::PORT_CLOSED);
    EXPECT_TRUE(frame->IsEnabled());
}

// The detection that goes on while a firmware without a description answers opens no window
// over the main one, which the user needs to get the description; what ends that detection
// ends the quiet.
TEST_F(DeviceControllerProgressBarManagerTest, AFirmwareWithoutADescriptionLeavesTheMainWindowFree)
{
    // Each of these codes must end the quiet by itself, so every round goes through the whole
    // sequence again with a different one.
    const struct
    {
        const char* name;
        int code;
    } enders[] = {{"connected", Code::QDC_EVENT_DEVICE_CONNECTED},
                  {"reconnected", Code::QDC_EVENT_DEVICE_RECONNECTED},
                  {"lost", Code::QDC_EVENT_DEVICE_DISCONNECTED},
                  {"started anew", Code::QDC_EVENT_STARTED}};
    for (const auto& ender : enders)
    {
        SCOPED_TRACE(ender.name);
        manager->closeProgressDialog();
        // The password check opens the window and the fetching step relabels it. Fetching alone
        // would open none, so the order matters for the check that follows.
        device(Code::QDC_EVENT_DEVICE_CHECKING_PASSWORD);
        device(Code::QDC_EVENT_DEVICE_FIRMWAREINFO_FETCHING);
        ASSERT_TRUE(shown().open);
        device(Code::QDC_EVENT_FIRMWARE_NOT_DESCRIBED);
        EXPECT_FALSE(shown().open);
        EXPECT_TRUE(frame->IsEnabled());
        // The tries that follow, one finding a description installed meanwhile.
        for (int code : {Code::QDC_EVENT_DEVICE_CHECKING_PASSWORD, Code::QDC_EVENT_DEVICE_FIRMWAREINFO_FETCHING,
                         Code::QDC_EVENT_DEVICE_CHECKING_PASSWORD, Code::QDC_EVENT_DEVICE_FIRMWAREINFO_FETCHING,
                         Code::QDC_EVENT_DEVICE_PARSING_CONFIG_FILES, Code::QDC_EVENT_DEVICE_FIRMWAREDATA_SYNCING,
                         Code::QDC_EVENT_DEVICE_PAGE_SYNCED})
        {
            // Every code gets page 1 of 4, which matters to the syncing steps. The password check
            // is the telling one here: it normally opens a window, so its staying closed shows the
            // quiet at work, while the other steps open none even outside it.
            device(code, -1, 4, 1);
            EXPECT_FALSE(shown().open) << code;
            EXPECT_TRUE(frame->IsEnabled()) << code;
        }
        device(ender.code);
        // Starting anew opens a search window of its own. It is closed first, so that an open
        // window below can come from nothing but the password check.
        manager->closeProgressDialog();
        device(Code::QDC_EVENT_DEVICE_CHECKING_PASSWORD);
        EXPECT_TRUE(shown().open) << "the next detection shows its steps again";
    }
}

TEST_F(DeviceControllerProgressBarManagerTest, CannotLeaveBootModeClosesAndWarns)
{
    // Must exist before the event that raises the warning, so that the box is recorded and can be
    // checked afterwards.
    ModalRecorder modals;
    device(Code::QDC_EVENT_LEAVING_BOOT_MODE);
    device(Code::QDC_EVENT_CANNOT_LEAVE_BOOT_MODE);
    EXPECT_FALSE(shown().open);
    // Fatal, because the lines below index the first entry.
    ASSERT_EQ(modals.shown.size(), 1u);
    EXPECT_EQ(modals.shown[0].message, "Cannot leave Boot mode!");
    EXPECT_EQ(modals.shown[0].caption, "Warning");
    // Tests the one bit, since the style may carry button flags besides the icon.
    EXPECT_TRUE(modals.shown[0].style & wxICON_WARNING);
}

TEST_F(DeviceControllerProgressBarManagerTest, PortFailuresCloseOrAskToUnplug)
{
    // With no window open, the request brings its own window with its own title. Further down it
    // meets the search window instead, and then the text changes while the title stays "QuorTune
    // init".
    communication(CommunicationEvent::REMOVE_USB);
    EXPECT_TRUE(shown().open);
    EXPECT_EQ(shown().title, "Communication error!");
    EXPECT_EQ(shown().text, "Please plug off USB-Serial converter!");

    manager->closeProgressDialog();
    device(Code::QDC_EVENT_STARTED);
    communication(CommunicationEvent::REMOVE_USB);
    EXPECT_EQ(shown().title, "QuorTune init");
    EXPECT_EQ(shown().text, "Please plug off USB-Serial converter!");
    for (int code : {CommunicationEvent::COMMUNICATION_ERROR, CommunicationEvent::TIMEOUT})
    {
        // A plain error or a timeout leaves the window open; the two codes of the next loop close
        // it.
        communication(code);
        EXPECT_TRUE(shown().open) << code;
    }
    for (int code : {CommunicationEvent::CANNOT_OPEN_PORT, CommunicationEvent::PORT_CLOSED})
    {
        // The first code closes the window, so it is opened again in each pass. Otherwise the
        // second code would find nothing to close and pass without proof.
        device(Code::QDC_EVENT_STARTED);
        communication(code);
        EXPECT_FALSE(shown().open) << code;
    }
    // Closing with none open does nothing.
    manager->closeProgressDialog();
    EXPECT_FALSE(shown().open);
}

// The real device controller over a pseudo-terminal to the simulated K5: the texts one window
// shows while it connects.
class ProgressFollowsConnectionTest : public ::testing::Test
{
protected:
    ProgressFollowsConnectionTest() : frame(new wxFrame(nullptr, wxID_ANY, "main"))
    {
        // The global configuration data is made before the controller exists and is destroyed in
        // the destructor after the controller is gone.
        MTConfigData::createGlobal();
        frame->Show();
        manager = std::make_unique<DeviceControllerProgressBarManager>(frame);
        // Pulses let events run, so a later event can be handled inside an earlier one: the
        // order comes from the handler before the manager, the texts from the one after it.
        dispatcher.addHandler(&before);
        dispatcher.addHandler(manager.get());
        dispatcher.addHandler(&after);
        // This handler sees an event before the manager does. At the connected event it therefore
        // catches the window still open, just before the manager closes it.
        before.Bind(wxEVT_QUOR_DEVICE_CONTROLLER, [this](QuorDeviceControllerEvent& event) {
            codes.push_back(event.GetId());
            if (event.GetId() == Code::QDC_EVENT_DEVICE_CONNECTED)
                windowAtConnected = manager->getProgressDialog();
        });
        // Runs after the manager has dealt with the event, so it sees the resulting window and
        // text. Pointers and texts go into sets, where repeats collapse and the order of arrival
        // is lost.
        after.Bind(wxEVT_QUOR_DEVICE_CONTROLLER, [this](QuorDeviceControllerEvent& event) {
            if (bcProgressDialog* dialog = manager->getProgressDialog())
            {
                windows.insert(dialog);
                texts.insert(dialog->getMessage());
            }
            // Set here and not in the first handler, so that the test's wait cannot end before the
            // manager has had its turn at the connected event.
            if (event.GetId() == Code::QDC_EVENT_DEVICE_CONNECTED)
                connected = true;
        });
    }
    ~ProgressFollowsConnectionTest() override
    {
        // The controller is still null when a test fails before creating it. Otherwise it is
        // stopped, events already posted are delivered while their handlers still exist, and then
        // it is deleted. The simulated device is stopped after that, so that it does not vanish
        // from under a running connection.
        if (controller)
        {
            controller->stopDevice(true);
            EventPump::forMs(20);
            controller.reset();
        }
        k5.server.stop();
        manager.reset();
        frame->Destroy();
        MTConfigData::destroyGlobal();
        EventPump::forMs(10);
    }

    LogCapture log;
    SettingsDir settings;
    SimulatedK5 k5;
    wxFrame* frame;
    std::unique_ptr<DeviceControllerProgressBarManager> manager;
    // Holds plain pointers to the two handlers and the manager, so no event may come through once
    // they are gone. The destructor deletes the controller, the source of the events, before the
    // manager for that reason.
    QuorTuneEventDispatcher dispatcher;
    wxEvtHandler before;
    wxEvtHandler after;
    std::unique_ptr<QuorDeviceController> controller;
    std::vector<int> codes;
    std::set<wxString> texts;
    std::set<bcProgressDialog*> windows;
    bcProgressDialog* windowAtConnected = nullptr;
    bool connected = false;
};

TEST_F(ProgressFollowsConnectionTest, OneWindowShowsEachStepAndClosesOnConnected)
{
    // The terminal has to be open before its path can be used as the port below.
    ASSERT_TRUE(k5.server.openPty());
    CommunicationConfig config;
    config.port = wxString::FromUTF8(k5.server.ptyPath());
    config.timeout = 200;
    controller = std::make_unique<QuorDeviceController>(config);
    // Set before the start, so that the first event is not missed.
    controller->setEventHandler(&dispatcher);
    controller->startDevice(QuorDeviceController::FLAG_NONE);
    // Returns as soon as the connected event has been handled, or gives up after 30 seconds, so a
    // lost connection fails the test instead of hanging it.
    ASSERT_TRUE(EventPump::until([this] { return connected; }, 30000));

    const wxString port = wxString::FromUTF8(k5.server.ptyPath());
    // The controller posts the found event only for a device in its boot loader.
    const std::vector<int> acting = {Code::QDC_EVENT_STARTED,
                                     Code::QDC_EVENT_DEVICE_CHECKING_PASSWORD,
                                     Code::QDC_EVENT_DEVICE_FIRMWAREINFO_FETCHING,
                                     Code::QDC_EVENT_DEVICE_PARSING_CONFIG_FILES,
                                     Code::QDC_EVENT_DEVICE_FIRMWAREDATA_SYNCING,
                                     Code::QDC_EVENT_DEVICE_PAGE_SYNCED,
                                     Code::QDC_EVENT_DEVICE_PAGE_SYNCED,
                                     Code::QDC_EVENT_DEVICE_PAGE_SYNCED,
                                     Code::QDC_EVENT_DEVICE_CONNECTED};
    // Keeps the listed codes and drops the rest, so other events may come in between. Order and
    // number still count: three pages must give exactly three page events.
    std::vector<int> seen;
    for (int code : codes)
        if (std::find(acting.begin(), acting.end(), code) != acting.end())
            seen.push_back(code);
    EXPECT_EQ(seen, acting);
    // This is the set of texts allowed, not required. "Device Found..." may be missing, and a text
    // hidden by a nested event does not fail the test; the log comparison below asks for the full
    // sequence.
    std::set<wxString> expected = {"Searching Device on " + port, "Device Found...",
                                   "Checking password protection...", "Fetching firmware information...",
                                   "Parsing config files...", "Syncing pages: 0 / 3"};
    for (int page = 1; page <= 3; ++page)
        expected.insert(wxString::Format("Syncing pages: %d / 3", page));
    // Each text was the window's at the end of some event; a nested one may hide another.
    for (const wxString& text : texts)
        EXPECT_TRUE(expected.count(text)) << text;
    // The log has every text in the order the window got them.
    std::vector<wxString> shownInOrder;
    for (const LogCapture::Line& line : log.lines())
    {
        const wxString marker = "DeviceControllerProgressBarManager shows: ";
        const int at = line.text.Find(marker);
        // Cuts off everything up to the end of the marker, so a line ending in "shows: Parsing
        // config files..." leaves "Parsing config files...". Lines without the marker come from
        // elsewhere and are skipped.
        if (at != wxNOT_FOUND)
            shownInOrder.push_back(line.text.Mid(static_cast<size_t>(at) + marker.length()));
    }
    // Unlike the set above, this list is exact: a missing, repeated or misplaced text fails. It
    // leaves out "Device Found...", as that event is not posted for this device.
    std::vector<wxString> order = {"Searching Device on " + port, "Checking password protection...",
                                   "Fetching firmware information...", "Parsing config files...",
                                   "Syncing pages: 0 / 3"};
    for (int page = 1; page <= 3; ++page)
        order.push_back(wxString::Format("Syncing pages: %d / 3", page));
    EXPECT_EQ(shownInOrder, order);
    // One distinct pointer over all the events means that a single window served the whole
    // connection.
    EXPECT_EQ(windows.size(), 1u);
    // Together with the next line this pins down the moment of closing: the window was there when
    // the connected event arrived and is gone after it.
    EXPECT_NE(windowAtConnected, nullptr);
    EXPECT_EQ(manager->getProgressDialog(), nullptr);
}
}
