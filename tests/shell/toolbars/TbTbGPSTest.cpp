/*
 * Tests the GPS tool, which turns a reception flag and a GPS state into one of four pictures with
 * a tooltip. The two values arrive either as codes 26 and 25 through SendValue() or as events of
 * the controller handed over with code 13. A click only asks the controller to switch reception,
 * and the picture follows when the controller's events come in. The fake controller here posts
 * those events on demand, so each test decides when the tool hears of a change.
 */
#include "shell/toolbars/FrameLayoutHandler.h"

#include "foundation/common/DirHelper.h"
#include "ecu/device/QuorTuneControllerIF.h"
#include "foundation/events/GPSCommEvent.h"
#include "foundation/events/GPSEvent.h"
#include "shell/toolbars/TbTbGPS.h"

#include "ToolBarFrame.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/SettingsDir.h"
#include "support/TestPaths.h"
#include "support/ToolIcons.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/toolbar.h>

#include <memory>
#include <vector>

namespace
{
// Reception switched by enableGPS; the events come only when a test posts them.
class GpsController : public wxEvtHandler, public QuorTuneControllerIF
{
public:
    void startDevice(bool) override {}
    DeviceInfo getConnectionInfo() const override { return DeviceInfo(); }
    int getRealtimeInputId() const override { return input; }
    bool isGPSRunning() const override { return running; }
    // Records each request and changes the running flag, but posts no event. That lets a test see
    // that the click alone leaves the picture as it was.
    void enableGPS(bool enable) override
    {
        calls.push_back(enable);
        running = enable;
    }
    // The event is queued rather than handled at once, so a test has to pump events before it can
    // see the effect.
    void postComm(int state)
    {
        GPSCommEvent event;
        event.setState(state);
        AddPendingEvent(event);
    }
    void postState(int state)
    {
        GPSEvent event;
        event.setState(state);
        AddPendingEvent(event);
    }

    // With 12 a click reaches enableGPS(), with 7 it does not.
    int input = 12;
    bool running = false;
    std::vector<bool> calls;
};

// Indexed by the tool's state, so the order has to match the values of the STATE_ constants that
// shown() is compared with.
const char* const kPictures[] = {"tbGPS48-true.png", "tbGPS48-warning.png", "tbGPS48-false.png",
                                 "tbGPS48-offline.png"};

class GpsToolTest : public ::testing::Test, protected ToolBarFrame
{
protected:
    void SetUp() override
    {
        copyProgramToolPictures("tbGPS*.png");
        openBar("gps tool", wxSize(300, 120), size);
        gps = dynamic_cast<TbTbGPS*>(layout->createTool(toolBar, "GPS", "", 5));
        ASSERT_NE(gps, nullptr);
        toolBar->Realize();
        frame->Show();
    }
    void TearDown() override
    {
        // The list is copied first, because destroying windows can change wxTopLevelWindows while
        // it is being walked. The bar's own frame is left to closeBar().
        for (wxWindow* window : std::vector<wxWindow*>(wxTopLevelWindows.begin(), wxTopLevelWindows.end()))
            if (window != frame)
                window->Destroy();
        closeBar();
    }
    void click(wxEventType type = wxEVT_COMMAND_MENU_SELECTED) { ToolBarFrame::click(gps, type); }
    wxString help() const { return ToolBarFrame::help(gps); }
    // The state whose picture the tool shows; -1 for none of them.
    int shown() const
    {
        // The bound is the number of entries in kPictures and has to grow with it.
        for (int state = 0; state < 4; ++state)
            if (shows(gps, kPictures[state], size))
                return state;
        return -1;
    }

    const int size = 40;
    SettingsDir dir;
    TbTbGPS* gps = nullptr;
};
} // namespace

TEST_F(GpsToolTest, StartsDisabledAndShowsTheTwoStatesAsTabled)
{
    EXPECT_EQ(shown(), TbTbGPS::STATE_DISABLED);
    EXPECT_EQ(help(), "GPS Disabled!");
    EXPECT_EQ(toolBar->GetToolLongHelp(gps->getToolId()), "Show the GPS State");
    EXPECT_EQ(std::vector<int>(gps->getNeeds().begin(), gps->getNeeds().end()), (std::vector<int>{13, 25, 26}));

    struct Case
    {
        int comm;
        int state;
        int picture;
        const char* help;
    };
    // A comm value of 0 gives "disabled" whatever the state, as {0, 1} and {0, 7} show, and any
    // other value, such as 5, counts as running. Then state 0 means not found, 1 connected, and 2
    // or 7 no data. The order of rows matters at the end: {1, -1} expects "connected" because {5,
    // 1} came just before it.
    const Case cases[] = {
        {0, 1, TbTbGPS::STATE_DISABLED, "GPS Disabled!"},    {1, 0, TbTbGPS::STATE_NOT_FOUND, "GPS not found!"},
        {1, 1, TbTbGPS::STATE_CONNECTED, "GPS Connected!"},  {1, 2, TbTbGPS::STATE_NO_DATA, "No GPS Data!"},
        {1, 7, TbTbGPS::STATE_NO_DATA, "No GPS Data!"},      {0, 7, TbTbGPS::STATE_DISABLED, "GPS Disabled!"},
        {5, 1, TbTbGPS::STATE_CONNECTED, "GPS Connected!"},  {1, -1, TbTbGPS::STATE_CONNECTED, "GPS Connected!"},
    };
    // Through the layout handler, as the main window sends them after a parsed file; a state
    // outside the table leaves what the row before showed.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.comm << "/" << c.state);
        // Both values go out before anything is checked, as the picture in between mixes this
        // row's state with the comm value of the row before.
        layout->SendValue(25, c.state);
        layout->SendValue(26, c.comm);
        EXPECT_EQ(shown(), c.picture);
        EXPECT_EQ(help(), c.help);
    }
}

TEST_F(GpsToolTest, TheRunningFlagAloneShowsNotFoundAndOtherCodesChangeNothing)
{
    // No state has been sent yet, so the tool still has 0 for it, which together with a running
    // flag reads as "not found".
    layout->SendValue(26, 1);
    EXPECT_EQ(help(), "GPS not found!");
    EXPECT_EQ(shown(), TbTbGPS::STATE_NOT_FOUND);
    LogCapture log;
    // The value 2 differs from both stored values, 0 and 1, so storing it under a wrong code would
    // show in the getters below.
    for (int code : {13, 24, 27, 0})
        gps->SendValue(code, 2);
    EXPECT_EQ(gps->getGpsState(), 0);
    EXPECT_EQ(gps->getGpsCommState(), 1);
    EXPECT_EQ(log.countContaining("m_gpsCommState:"), 0u) << "no redraw either";
    gps->SendValue(25, 1);
    // The capture began after the first redraw, so this one line belongs to the state just sent.
    EXPECT_EQ(log.countContaining("TbTbGPS::show() in line:"), 1u);
    EXPECT_TRUE(log.countContaining("m_gpsCommState: 1") > 0);
}

TEST_F(GpsToolTest, ClicksSwitchReceptionOnlyWithTheEcuAsInputAndTheEventsDrawIt)
{
    GpsController controller;
    // Bound first, so it runs after the tool: it counts only what the tool passed on.
    int behind = 0;
    // wx tries the handler bound last first. If the tool's handler did not skip an event, it would
    // end there and this counter would miss it.
    controller.Bind(wxEVT_GPS_COMM, [&](GPSCommEvent& e) { ++behind; e.Skip(); });
    controller.Bind(wxEVT_GPS, [&](GPSEvent& e) { ++behind; e.Skip(); });
    LogCapture log;
    layout->SendObject(13, &controller, wxEmptyString);
    EXPECT_EQ(log.count("TbTbGPS::SendObject() - id == TN_QuorController"), 1u);

    controller.input = 7;
    click();
    EXPECT_TRUE(controller.calls.empty()) << "a log file as input";

    controller.input = 12;
    click();
    // The controller was not running, so the click asks for true. The second click further down
    // finds it running and asks for false.
    EXPECT_EQ(controller.calls, (std::vector<bool>{true}));
    EXPECT_EQ(help(), "GPS Disabled!") << "the click draws nothing";
    controller.postComm(1);
    // The posted event is delivered while the loop is pumped, so the test waits for the tooltip,
    // for 3000 ms at most.
    EXPECT_TRUE(EventPump::until([&] { return help() == "GPS not found!"; }, 3000));
    controller.postState(1);
    EXPECT_TRUE(EventPump::until([&] { return help() == "GPS Connected!"; }, 3000));
    EXPECT_EQ(shown(), TbTbGPS::STATE_CONNECTED);
    controller.postState(2);
    EXPECT_TRUE(EventPump::until([&] { return help() == "No GPS Data!"; }, 3000));

    click();
    EXPECT_EQ(controller.calls, (std::vector<bool>{true, false}));
    controller.postComm(0);
    EXPECT_TRUE(EventPump::until([&] { return help() == "GPS Disabled!"; }, 3000));
    EXPECT_EQ(shown(), TbTbGPS::STATE_DISABLED);

    // Two comm events, 1 and 0, and two state events, 1 and 2, make four.
    EXPECT_EQ(behind, 4) << "every event went on to the controller's other handlers";
}

TEST_F(GpsToolTest, AForeignObjectLeavesTheToolWithoutControllerButTheSettingsStillOpen)
{
    LogCapture log;
    wxObject stranger;
    EXPECT_FALSE(gps->SendObject(13, &stranger, wxEmptyString));
    EXPECT_EQ(log.count("TbTbGPS::SendObject() dynamic_cast failed!"), 1u);
    EXPECT_EQ(gps->getController(), nullptr);
    // Code 21 is not one the tool asks for, and the same object that was refused under 13 is
    // answered with true here.
    EXPECT_TRUE(gps->SendObject(21, &stranger, wxEmptyString));
    // Without a controller the click has nothing to switch and has to pass without effect.
    click();

    click(wxEVT_COMMAND_TOOL_RCLICKED);
    click(wxEVT_COMMAND_TOOL_RCLICKED);
    int open = 0;
    // A window owned by the frame can be in its child list and in the top-level list as well. The
    // second loop therefore leaves out those with the frame as parent, so that no window counts
    // twice.
    for (wxWindow* window : frame->GetChildren())
        if (window->GetName() == "GPS Communication" && window->IsShown())
            ++open;
    for (wxWindow* window : wxTopLevelWindows)
        if (window->GetName() == "GPS Communication" && window->IsShown() && window->GetParent() != frame)
            ++open;
    EXPECT_EQ(open, 1) << "the second right click brings the open one forward";
}
