#include "tuning/sparktest/SoundFrame.h"

#include "foundation/common/BuildVariant.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "tuning/sparktest/AudioController.h"
#include "tuning/sparktest/AudioPanel.h"
#include "tuning/sparktest/GridByTime.h"
#include "tuning/sparktest/QuorSignalGridWidget.h"

#include "support/EventPump.h"
#include "support/FakeAudioBackend.h"
#include "support/LogCapture.h"
#include "support/ModalRecorder.h"
#include "support/SettingsDir.h"

#include <gtest/gtest.h>

#include <wx/log.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// The frame's menus as "title: item|help, item|help".
std::vector<std::string> menus(wxFrame* frame)
{
    std::vector<std::string> out;
    wxMenuBar* bar = frame->GetMenuBar();
    for (size_t i = 0; bar && i < bar->GetMenuCount(); ++i)
    {
        std::string line = bar->GetMenuLabel(i).ToStdString() + ":";
        const char* separator = " ";
        for (wxMenuItem* item : bar->GetMenu(i)->GetMenuItems())
        {
            line += separator + item->GetItemLabel().ToStdString() + "|" + item->GetHelp().ToStdString();
            separator = ", ";
        }
        out.push_back(line);
    }
    return out;
}

// The top-level windows whose parent is the window given.
std::vector<wxTopLevelWindow*> viewersOf(wxWindow* parent)
{
    std::vector<wxTopLevelWindow*> found;
    for (wxWindow* window : wxTopLevelWindows)
        if (window->GetParent() == parent)
            found.push_back(static_cast<wxTopLevelWindow*>(window));
    return found;
}

class SoundFrameTest : public ::testing::Test
{
protected:
    SoundFrameTest() : wasConsole(BuildVariant::isConsole())
    {
        backend.setDevices({FakeAudioBackend::device("Speakers", 0, 2)}, 0, -1);
    }
    ~SoundFrameTest() override
    {
        if (frame)
            frame->Destroy();
        wxTheApp->ProcessIdle();
        BuildVariant::setConsole(wasConsole);
    }
    void open(bool console)
    {
        BuildVariant::setConsole(console);
        frame = new SoundFrame(nullptr, "Trigger play", 50, 50, &backend);
        frame->Show();
    }
    void command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(frame.get());
        frame->GetEventHandler()->ProcessEvent(event);
    }

    bool wasConsole;
    SettingsDir settings;
    FakeAudioBackend backend;
    wxWeakRef<SoundFrame> frame;
};
}

TEST_F(SoundFrameTest, TheWindowedBuildHasTheFileMenuAroundTheAudioPanel)
{
    LogCapture log;
    open(false);
    wxLog::FlushActive();
    EXPECT_TRUE(log.contains("SoundFrame::SoundFrame end"));
    EXPECT_EQ("Trigger play", frame->GetTitle());
    EXPECT_TRUE(frame->HasFlag(wxFRAME_FLOAT_ON_PARENT));
    EXPECT_EQ((std::vector<std::string>{"&File: Get Pulse Train|Get Pulse Train, &Quit\tAlt-F4|Quit the application"}),
              menus(frame));
    ASSERT_NE(nullptr, frame->GetStatusBar());
    EXPECT_TRUE(frame->GetStatusBar()->HasFlag(wxST_SIZEGRIP));
    ASSERT_NE(nullptr, frame->getAudioPanel());
    EXPECT_EQ(frame.get(), frame->getAudioPanel()->GetParent());
    EXPECT_EQ(&backend, frame->getAudioPanel()->getAudioController()->getBackend());

    // "Get Pulse Train" changes nothing; Quit closes the frame.
    ModalRecorder boxes;
    command(SoundFrame::ID_GET_PULSE_TRAIN);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_TRUE(boxes.shown.empty());
    command(wxID_EXIT);
    EXPECT_TRUE(EventPump::until([&] { return frame.get() == nullptr; }, 5000));
}

// At 650 x 590 the panel's pages were cut and their buttons hidden: the frame starts from
// that size and grows where its content needs more.
TEST_F(SoundFrameTest, StartsFromItsDefaultSizeGrownWhereThatWouldHideThePanelsButtons)
{
    open(false);
    EventPump::forMs(300);
    const wxSize content = frame->GetMinSize();
    EXPECT_GT(content.x, 0);
    EXPECT_EQ(frame->GetSize(), wxSize(std::max(650, content.x), std::max(590, content.y)));
    AudioPanel* panel = frame->getAudioPanel();
    EXPECT_GE(panel->GetClientSize().x, panel->GetSizer()->GetMinSize().x);
    EXPECT_GE(panel->GetClientSize().y, panel->GetSizer()->GetMinSize().y);
    const wxRect client(frame->GetClientSize());
    EXPECT_TRUE(client.Contains(panel->GetRect())) << panel->GetRect().width << "x" << panel->GetRect().height;
    for (int id : {int(AudioPanel::ID_PLAY_BUTTON), int(AudioPanel::ID_STOP_BUTTON)})
    {
        wxWindow* button = frame->FindWindow(id);
        ASSERT_NE(button, nullptr) << id;
        const wxRect inPanel(panel->ScreenToClient(button->GetScreenPosition()), button->GetSize());
        EXPECT_TRUE(wxRect(panel->GetClientSize()).Contains(inPanel)) << button->GetLabel();
    }
}

TEST_F(SoundFrameTest, AboutNamesTheRunningToolkitAndPlatform)
{
    open(false);
    ModalRecorder boxes;
    command(wxID_ABOUT);
    ASSERT_EQ(1u, boxes.shown.size());
    EXPECT_EQ("About", boxes.shown[0].caption);
    const wxString text = boxes.shown[0].message;
    EXPECT_TRUE(text.StartsWith("This is the About dialog of the sound sample.\nWelcome to ")) << text;
    EXPECT_TRUE(text.Contains(wxGetLibraryVersionInfo().GetVersionString())) << text;
    EXPECT_TRUE(text.Contains(wxGetOsDescription())) << text;
    EXPECT_FALSE(text.Contains("2.8.11")) << text;
    EXPECT_TRUE(boxes.shown[0].style & wxICON_INFORMATION);
}

TEST_F(SoundFrameTest, TheConsoleBuildOpensSignalViewersOnThePanelsLiveData)
{
    open(true);
    EXPECT_EQ((std::vector<std::string>{
                  "&File: Get Pulse Train|Get Pulse Train, &Quit\tAlt-F4|Quit the application",
                  "&Output Tester Gauges: Grid Widget|Add Grid Widget, 2D Hist Widget|Add 2D Hist Widget, Spark RPM "
                  "Ploter|Add Spark Widget, Grid By Time|Add Grid By Time, QuorGauge|Add QuorGauge, Write In "
                  "File|Start Write In File"}),
              menus(frame));
    wxMenu* viewers = frame->GetMenuBar()->GetMenu(1);
    std::vector<int> kinds;
    for (wxMenuItem* item : viewers->GetMenuItems())
        kinds.push_back(SoundFrame::viewerKind(item->GetId()));
    EXPECT_EQ((std::vector<int>{1, 0, 2, 3, 4, 5}), kinds);
    EXPECT_EQ(-1, SoundFrame::viewerKind(SoundFrame::ID_GET_PULSE_TRAIN));
    EXPECT_EQ(-1, SoundFrame::viewerKind(wxID_EXIT));

    RTDataMgrFacade* manager = frame->getAudioPanel()->getAudioController()->getDataMgr();
    ASSERT_NE(nullptr, manager);
    struct Case
    {
        size_t item;
        size_t windows;
    };
    // Grid Widget, Spark RPM Ploter and Grid By Time open a window each; the recorders none.
    const Case cases[] = {{0, 1}, {2, 1}, {3, 1}, {4, 0}, {5, 0}, {0, 1}};
    size_t windows = viewersOf(frame).size();
    int registered = manager->getViewerCount();
    for (const Case& c : cases)
    {
        command(SoundFrame::kViewerIds[c.item]);
        windows += c.windows;
        EXPECT_EQ(windows, viewersOf(frame).size()) << "item " << c.item;
        EXPECT_EQ(++registered, manager->getViewerCount()) << "item " << c.item;
    }
    // Twice gives two viewers.
    size_t grids = 0;
    for (wxTopLevelWindow* window : viewersOf(frame))
        grids += dynamic_cast<QuorSignalGridWidget*>(window) ? 1 : 0;
    EXPECT_EQ(2u, grids);

    // Closing the frame takes the viewers along before the panel's manager goes.
    frame->Destroy();
    EXPECT_TRUE(EventPump::until([&] { return frame.get() == nullptr; }, 5000));
    wxTheApp->ProcessIdle();
    for (wxWindow* window : wxTopLevelWindows)
    {
        EXPECT_EQ(nullptr, dynamic_cast<QuorSignalGridWidget*>(window));
        EXPECT_EQ(nullptr, dynamic_cast<GridByTime*>(window));
    }
}
