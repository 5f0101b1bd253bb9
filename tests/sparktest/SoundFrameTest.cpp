#include "sparktest/SoundFrame.h"

#include "common/BuildVariant.h"
#include "sparktest/AudioController.h"
#include "sparktest/AudioPanel.h"

#include "support/EventPump.h"
#include "support/FakeAudioBackend.h"
#include "support/LogCapture.h"
#include "support/ModalRecorder.h"
#include "support/SettingsDir.h"

#include <gtest/gtest.h>

#include <wx/log.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/utils.h>
#include <wx/weakref.h>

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
    EXPECT_EQ(wxSize(650, 590), frame->GetSize());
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
