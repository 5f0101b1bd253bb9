/*
 * Puts the ECU-state, device and input-source tools on a real tool bar and reads back the picture
 * and help text the bar holds for them. SetUp places the three tools through the layout handler;
 * post() sends one device event into that handler, while SendObject hands over states, a
 * controller or a menu by number. The table tests keep the same tools for all their rows, so a
 * row's result can depend on the row before it. The click tests move the X pointer instead, which
 * needs the tools found by pixel on the screen.
 */
#include "shell/toolbars/FrameLayoutHandler.h"

#include "foundation/common/DirHelper.h"
#include "ecu/device/QuorTuneControllerIF.h"
#include "ecu/eculink/QuorDeviceControllerEvent.h"
#include "shell/gui/ECUConfigPanel.h"
#include "shell/toolbars/TbTbDevices.h"
#include "shell/toolbars/TbTbECUState.h"
#include "shell/toolbars/TbTbInputSource.h"

#include "toolkit/bitmapcanvas/CanvasProbes.h"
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
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/toolbar.h>

#include <memory>
#include <utility>
#include <vector>

namespace
{
// Stands in for the application controller: a running flag the clicks switch.
class SwitchingController : public wxObject, public QuorTuneControllerIF
{
public:
    void startDevice(bool) override {}
    DeviceInfo getConnectionInfo() const override { return DeviceInfo(); }
    bool isDeviceRunning() const override { return running; }
    void connectDevice() override
    {
        ++connects;
        // Two identical clicks are expected to give one connect and then one disconnect, so the
        // flag must change here between them.
        running = true;
    }
    void disconnectDevice() override
    {
        ++disconnects;
        running = false;
    }

    bool running = false;
    int connects = 0;
    int disconnects = 0;
};

class StateToolsTest : public ::testing::Test, protected ToolBarFrame
{
protected:
    void SetUp() override
    {
        // The shipped tool pictures in the temporary tree.
        copyProgramToolPictures();
        // Three 48-pixel tools take about 144 of the 500 pixels. The rest stays bare, and
        // centreOf() depends on that for its sample of the empty bar.
        openBar("state tools", wxSize(500, 160), 48, wxTB_FLAT | wxTB_HORIZONTAL);
        // The placing order is fixed: centreOf() takes the first run of pixels for ecuState, the
        // second for devices and the third for input.
        ecuState = layout->createTool(toolBar, "ECUState", "", 1);
        devices = layout->createTool(toolBar, "Devices", "", 2);
        input = layout->createTool(toolBar, "InputSource", "", 3);
        toolBar->Realize();
        frame->Show();
        // Gives GTK time to map and paint the bar before a test reads pixels from the screen.
        EventPump::forMs(50);
    }
    void TearDown() override
    {
        // Closes what a test left open, such as the configuration dialog. The frame is left to
        // closeBar(), because the layout handler has to go before it.
        for (wxWindow* window : wxTopLevelWindows)
            if (window != frame)
                window->Destroy();
        closeBar();
        EventPump::forMs(10);
    }
    // A copy as the main window posts it, then the queue run.
    void post(int code, int type, int mode)
    {
        QuorDeviceControllerEvent event(code);
        event.setDeviceType(type);
        event.setDeviceMode(mode);
        event.SetEventObject(layout.get());
        // ProcessEvent runs the handler at once; the pump after it delivers what was queued, so
        // callers can check the tools as soon as post() returns.
        layout->ProcessEvent(event);
        EventPump::forMs(20);
    }
    wxString devicesHelp() const { return toolBar->GetToolShortHelp(devices->getToolId()); }
    // The middle of the tool on the bar. GTK's bar cannot say where a tool is, so the
    // pictures are found on the screen: runs of pixels unlike the bar's empty end, one per
    // tool, in placing order.
    wxPoint centreOf(QuorToolBarToolBase* tool) const
    {
        const int y = toolBar->GetClientSize().GetHeight() / 2;
        const int width = toolBar->GetClientSize().GetWidth();
        // The reference colour comes from three pixels inside the right edge, and the scan below
        // stops short of that column.
        const wxColour empty = CanvasProbes::screenPixel(toolBar, wxPoint(width - 3, y));
        std::vector<std::pair<int, int>> runs;
        bool inside = false;
        for (int x = 0; x < width - 3; ++x)
        {
            const bool differs = CanvasProbes::screenPixel(toolBar, wxPoint(x, y)) != empty;
            // A run opens at the step from empty to differing, so runs.back() below always has an
            // entry. Differing pixels 6 to 40 give the run (6, 40) and the centre 23.
            if (differs && !inside)
                runs.emplace_back(x, x);
            if (differs)
                runs.back().second = x;
            inside = differs;
        }
        const size_t index = tool == ecuState ? 0 : tool == devices ? 1 : 2;
        // A picture with a gap on the middle row, or two pictures that touch, would give another
        // count and shift the index. The negative point lets callers stop with ASSERT_GE before
        // they click somewhere wrong.
        if (runs.size() != 3)
            return wxPoint(-1, -1);
        return wxPoint((runs[index].first + runs[index].second) / 2, y);
    }

    SettingsDir settings;
    // The layout handler owns the tools, so these pointers are dead once closeBar() has run.
    QuorToolBarToolBase* ecuState = nullptr;
    QuorToolBarToolBase* devices = nullptr;
    QuorToolBarToolBase* input = nullptr;
};
} // namespace

TEST_F(StateToolsTest, TheEcuStateToolShowsTheLastDeviceEventItHandled)
{
    using E = QuorDeviceControllerEvent;
    ASSERT_TRUE(shows(ecuState, "tbEcuState48-offline.png", 48));
    struct Case
    {
        int code;
        int mode;
        const char* picture;
    };
    // Where the mode counts, 11 gives the boot picture and 12 or -1 the rt one. STARTED and
    // DEVICE_FIRMWAREDATA_SYNCED come last on purpose: they carry mode 12 but the boot picture
    // from RESUMED stays, which shows that they change nothing. Moved elsewhere, these two rows
    // would need another picture.
    const Case cases[] = {
        {E::QDC_EVENT_DEVICE_CONNECTED, 11, "tbEcuState48-boot.png"},
        {E::QDC_EVENT_DEVICE_NOT_FOUND, 12, "tbEcuState48-false.png"},
        {E::QDC_EVENT_DEVICE_CONNECTED, 12, "tbEcuState48-rt.png"},
        {E::QDC_EVENT_STOPPED, 12, "tbEcuState48-offline.png"},
        {E::QDC_EVENT_DEVICE_CONNECTED, -1, "tbEcuState48-rt.png"},
        {E::QDC_EVENT_DEVICE_DISCONNECTED, 12, "tbEcuState48-false.png"},
        {E::QDC_EVENT_DEVICE_FOUND, 11, "tbEcuState48-boot.png"},
        {E::QDC_EVENT_DEVICE_PROTECTED, 12, "tbEcuState48-locked.png"},
        {E::QDC_EVENT_DEVICE_RECONNECTED, 12, "tbEcuState48-rt.png"},
        {E::QDC_EVENT_CANNOT_OPEN_PORT, 12, "tbEcuState48-offline.png"},
        {E::QDC_EVENT_RESUMED, 11, "tbEcuState48-boot.png"},
        {E::QDC_EVENT_STARTED, 12, "tbEcuState48-boot.png"},
        {E::QDC_EVENT_DEVICE_FIRMWAREDATA_SYNCED, 12, "tbEcuState48-boot.png"},
    };
    for (const Case& c : cases)
    {
        post(c.code, 1, c.mode);
        EXPECT_TRUE(shows(ecuState, c.picture, 48))
            << E::getTypeName(c.code) << " mode " << c.mode;
        // Unlike the Devices tool, this one keeps its short help whatever the event.
        EXPECT_EQ(toolBar->GetToolShortHelp(ecuState->getToolId()), "EcuState");
    }
}

TEST_F(StateToolsTest, TheDevicesToolNamesTheDeviceAndKeepsItsLongHelp)
{
    using E = QuorDeviceControllerEvent;
    EXPECT_EQ(devicesHelp(), "Devices");
    ASSERT_TRUE(shows(devices, "tbDeviceNone_48.png", 48));
    struct Case
    {
        int code;
        int type;
        const char* picture;
        const char* help;
    };
    // Each row expects a picture other than the row before, so an ignored event cannot pass. Types
    // 1, 2 and 3 give K5, Orbel and BRANE; the events for a lost or stopped link show the same
    // picture and text whatever the type. The last row must leave K5, because the check after the
    // loop looks for it.
    const Case cases[] = {
        {E::QDC_EVENT_DEVICE_CONNECTED, 1, "tbDeviceK5_48.png", "Device: K5"},
        {E::QDC_EVENT_DEVICE_NOT_FOUND, 1, "tbDeviceNoneRed_48.png", "Device: not found"},
        {E::QDC_EVENT_DEVICE_PROTECTED, 2, "tbDeviceOrbel_48.png", "Device: Orbel"},
        {E::QDC_EVENT_STOPPED, 2, "tbDeviceNone_48.png", "ECU Disabled!"},
        {E::QDC_EVENT_RESUMED, 3, "tbDeviceBrane_48.png", "Device: BRANE"},
        {E::QDC_EVENT_DEVICE_DISCONNECTED, 3, "tbDeviceNoneRed_48.png", "Device: not found"},
        {E::QDC_EVENT_DEVICE_RECONNECTED, 1, "tbDeviceK5_48.png", "Device: K5"},
        {E::QDC_EVENT_CANNOT_OPEN_PORT, 1, "tbDeviceNone_48.png", "ECU Disabled!"},
        {E::QDC_EVENT_DEVICE_FOUND, 1, "tbDeviceK5_48.png", "Device: K5"},
    };
    for (const Case& c : cases)
    {
        post(c.code, c.type, 12);
        EXPECT_TRUE(shows(devices, c.picture, 48)) << E::getTypeName(c.code);
        EXPECT_EQ(devicesHelp(), c.help) << E::getTypeName(c.code);
        EXPECT_EQ(toolBar->GetToolLongHelp(devices->getToolId()), "Devices");
    }

    // A type detection has not set yet: one log line, the picture and text stay.
    LogCapture log;
    post(E::QDC_EVENT_DEVICE_CONNECTED, -1, 12);
    EXPECT_EQ(log.countContaining("TbTbDevices::OnDeviceConnected() in line:"), 1u);
    EXPECT_TRUE(shows(devices, "tbDeviceK5_48.png", 48));
    EXPECT_EQ(devicesHelp(), "Device: K5");
}

TEST_F(StateToolsTest, TheInputSourceToolShowsTheStateOfEachHandedOverType)
{
    ASSERT_TRUE(shows(input, "tbInputEcu48.png", 48));
    // Code 12 follows a 3 and must leave the raw-file picture, though SendObject still answers
    // true. The repeated 3 shows that the same state twice does no harm, and the final 4 that the
    // tool still reacts after the unknown code.
    const struct
    {
        int code;
        const char* picture;
    } cases[] = {{1, "tbInputNone48.png"},     {2, "tbInputHighFile48.png"}, {3, "tbInputRawFile48.png"},
                 {4, "tbInputEcu48.png"},      {3, "tbInputRawFile48.png"},  {3, "tbInputRawFile48.png"},
                 {12, "tbInputRawFile48.png"}, {4, "tbInputEcu48.png"}};
    for (const auto& c : cases)
    {
        EXPECT_TRUE(input->SendObject(c.code, nullptr, wxEmptyString));
        EXPECT_TRUE(shows(input, c.picture, 48)) << c.code;
    }
    EXPECT_EQ(input->getState(), -1) << "the base's state is not used";
}

TEST_F(StateToolsTest, TheDevicesToolTakesOnlyAControllerUnderItsCode)
{
    SwitchingController controller;
    // The test needs OnTool and getController, which the base pointer does not offer. The
    // unchecked cast relies on the key "Devices" making this type.
    auto* tool = static_cast<TbTbDevices*>(devices);
    wxCommandEvent click(wxEVT_TOOL, tool->getToolId());
    tool->OnTool(click);
    EXPECT_EQ(controller.connects, 0) << "no controller yet";
    EXPECT_TRUE(layout->SendObject(13, &controller, wxEmptyString));
    EXPECT_EQ(tool->getController(), &controller);
    // A null under another code must not clear the controller; under 13, below, it does.
    EXPECT_TRUE(tool->SendObject(14, nullptr, wxEmptyString));
    EXPECT_EQ(tool->getController(), &controller);
    // Created only now, so that the counts cover the one call that follows.
    LogCapture log;
    EXPECT_TRUE(tool->SendObject(13, nullptr, wxEmptyString));
    EXPECT_EQ(tool->getController(), nullptr);
    EXPECT_EQ(log.countContaining("TbTbDevices::SendObject() in line:"), 1u);
    EXPECT_EQ(log.countContaining("QuorTuneControlles dynamic_cast failed"), 1u);
}

// Clicks through X on the real tool bar.
class StateToolClicksTest : public StateToolsTest
{
protected:
    // As a member it is held from before SetUp opens the bar until after TearDown has closed it.
    CanvasProbes::PointerLock lock;
};

TEST_F(StateToolClicksTest, LeftClicksOnTheDevicesToolSwitchTheLinkAndRightClicksOpenTheDialogOnce)
{
    SwitchingController controller;
    layout->SendObject(13, &controller, wxEmptyString);
    const wxPoint at = centreOf(devices);
    ASSERT_GE(at.x, 0);
    ASSERT_TRUE(CanvasProbes::clickAt(toolBar, at));
    // The click travels through X and arrives later, so the test waits for its effect. Without
    // this wait the second click could come while the controller is still not running.
    EXPECT_TRUE(EventPump::until([&] { return controller.connects == 1; }, 2000));
    ASSERT_TRUE(CanvasProbes::clickAt(toolBar, at));
    EXPECT_TRUE(EventPump::until([&] { return controller.disconnects == 1; }, 2000));
    EXPECT_EQ(devicesHelp(), "Devices") << "the click itself shows nothing";

    auto dialogs = [&] {
        int n = 0;
        // A closed dialog stays in wxTopLevelWindows until it is really deleted, so those on their
        // way out are not counted.
        for (wxWindow* window : wxTopLevelWindows)
            n += dynamic_cast<ECUConfigPanel*>(window) != nullptr && !window->IsBeingDeleted();
        return n;
    };
    // xdotool clicks wherever the pointer is, and clickAt() left it on the tool.
    ASSERT_TRUE(CanvasProbes::xdotool("click 3"));
    ASSERT_TRUE(EventPump::until([&] { return dialogs() == 1; }, 3000));
    CanvasProbes::pointTo(toolBar, at);
    ASSERT_TRUE(CanvasProbes::xdotool("click 3"));
    // That no second dialog comes cannot be waited for as a condition, so a fixed time is given
    // for one to appear.
    EventPump::forMs(300);
    EXPECT_EQ(dialogs(), 1) << "the second right click focuses the open dialog";
}

TEST_F(StateToolClicksTest, TheInputSourceMenuPopsUpOnlyOnceItArrived)
{
    LogCapture log;
    const wxPoint at = centreOf(input);
    ASSERT_GE(at.x, 0);
    int opened = 0;
    toolBar->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
        ++opened;
        // Skip() lets the bar's own handling go on; the test only counts.
        event.Skip();
    });
    // GTK's bar tells when the pointer comes onto a tool: the tool's id is the number.
    int entered = 0;
    toolBar->Bind(wxEVT_COMMAND_TOOL_ENTER, [&](wxCommandEvent& event) {
        // The number is -1 when the pointer leaves a tool, so only arrivals on this tool count.
        entered += event.GetInt() == input->getToolId();
        event.Skip();
    });
    // Starts from the empty end, so that the move onto the tool is a real entry.
    CanvasProbes::pointTo(toolBar, wxPoint(toolBar->GetClientSize().GetWidth() - 3, at.y));
    ASSERT_TRUE(CanvasProbes::clickAt(toolBar, at));
    EXPECT_TRUE(EventPump::until([&] { return log.count("TbTbInputSource::OnTool") == 1; }, 2000));
    EXPECT_GE(entered, 1);
    // Checked after the log line has come, when the click is known to have been handled without a
    // menu.
    EXPECT_EQ(opened, 0);

    wxMenu menu;
    menu.AppendRadioItem(wxID_ANY, "&ECU", "ECU");
    menu.AppendRadioItem(wxID_ANY, "&QuorLog", "QuorLog");
    layout->SendObject(0, &menu, wxEmptyString);
    // The pop-up runs its own loop; Escape closes it.
    wxTimer escape;
    escape.Bind(wxEVT_TIMER, [](wxTimerEvent&) { CanvasProbes::xdotool("key Escape"); });
    // Started before the click, because the pop-up holds up the code after it. The timer repeats,
    // so an Escape sent before the menu is up is followed by another.
    escape.Start(400);
    ASSERT_TRUE(CanvasProbes::clickAt(toolBar, at));
    EXPECT_TRUE(EventPump::until([&] { return opened == 1; }, 3000));
    EventPump::until([&] { return log.count("TbTbInputSource::OnTool") == 2; }, 2000);
    // Stopped before the right click, so that no stray Escape is sent during it.
    escape.Stop();
    EXPECT_EQ(log.count("TbTbInputSource::OnTool"), 2u);

    ASSERT_TRUE(CanvasProbes::xdotool("click 3"));
    EXPECT_TRUE(EventPump::until([&] { return log.count("TbTbInputSource::OnToolR") == 1; }, 2000));
    EXPECT_EQ(opened, 1) << "a right click only logs";
    EXPECT_TRUE(shows(input, "tbInputEcu48.png", 48));
}
