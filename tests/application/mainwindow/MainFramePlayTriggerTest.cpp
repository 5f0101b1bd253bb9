// The sound test frame as the user opens it: Tools, "Play Trigger" on the main window of a
// fresh tree, on whatever sound devices the machine has.
#include "foundation/platform/PortAudioBackend.h"
#include "tuning/sparktest/AudioController.h"
#include "tuning/sparktest/AudioPanel.h"
#include "tuning/sparktest/SoundFrame.h"

#include "support/EventPump.h"
#include "support/ModalRecorder.h"
#include "support/PlainMainFrameTest.h"
#include "support/WindowLookup.h"

#include <algorithm>
#include <iostream>
#include <vector>

namespace
{
// Looks the frames up afresh on each call, so a frame that has closed drops out and a lambda can
// poll the count. Pointers kept from an earlier call may name frames that are gone.
std::vector<SoundFrame*> soundFrames()
{
    return WindowLookup::topLevelsOf<SoundFrame>();
}

class MainFramePlayTriggerTest : public PlainMainFrameTest
{
};
}

TEST_F(MainFramePlayTriggerTest, PlayTriggerOpensANewTriggerPlayFrameEachTime)
{
    // Stands before the menu command, so a message box raised while the frame opens is ended at
    // once and counted in shown, where the later check finds it, and does not block the test.
    ModalRecorder boxes;
    const int item = WindowLookup::menuItem(frame, "&Tools", "Play Trigger");
    ASSERT_NE(wxNOT_FOUND, item) << WindowLookup::menuTitles(frame);
    // The counter is also the number of frames expected: 1 after the first command, 2 after the
    // second. A frame used again would leave 1 at the second pass. The ASSERT ends the test there,
    // so frames[0] and frames[1] exist below.
    for (size_t opened = 1; opened <= 2; ++opened)
    {
        wxCommandEvent event(wxEVT_MENU, item);
        frame->GetEventHandler()->ProcessEvent(event);
        EventPump::forMs(50);
        ASSERT_EQ(opened, soundFrames().size());
    }
    const std::vector<SoundFrame*> frames = soundFrames();
    EXPECT_NE(frames[0], frames[1]);
    EXPECT_NE(frames[0]->getAudioPanel()->getAudioController(), frames[1]->getAudioPanel()->getAudioController());
    for (SoundFrame* sound : frames)
    {
        EXPECT_EQ("Trigger play", sound->GetTitle());
        EXPECT_EQ(frame, sound->GetParent());
        EXPECT_TRUE(sound->IsShown());
        // From 650 x 590, grown where the panel needs more: cut, it hid its buttons.
        const wxSize content = sound->GetMinSize();
        // Each side takes the larger value: a panel needing 700 x 500 makes the expected size 700
        // x 590.
        EXPECT_EQ(wxSize(std::max(650, content.x), std::max(590, content.y)), sound->GetSize());
        EXPECT_EQ(wxPoint(50, 50), sound->GetPosition());
    }
    EXPECT_TRUE(boxes.shown.empty());
    frames[0]->Close(true);
    // Close only asks for the frame's destruction, which wxWidgets finishes later from the event
    // loop, so the count is polled. One frame remains, as the second was not closed.
    EXPECT_TRUE(EventPump::until([] { return soundFrames().size() == 1; }, 5000));
}

// Play said "playing" (Play greyed, Stop lit) while the log had the sound library's exception:
// on this machine's devices, either the trigger plays or the window says why not.
TEST_F(MainFramePlayTriggerTest, PlayEitherPlaysOrSaysInTheWindowWhyNot)
{
    ModalRecorder boxes;
    const int item = WindowLookup::menuItem(frame, "&Tools", "Play Trigger");
    ASSERT_NE(wxNOT_FOUND, item);
    wxCommandEvent open(wxEVT_MENU, item);
    frame->GetEventHandler()->ProcessEvent(open);
    EventPump::forMs(50);
    ASSERT_EQ(1u, soundFrames().size());
    AudioPanel* panel = soundFrames()[0]->getAudioPanel();
    wxWindow* play = wxWindow::FindWindowById(AudioPanel::ID_PLAY_BUTTON, panel);
    wxWindow* stop = wxWindow::FindWindowById(AudioPanel::ID_STOP_BUTTON, panel);
    ASSERT_NE(play, nullptr);
    ASSERT_NE(stop, nullptr);
    wxCommandEvent press(wxEVT_BUTTON, AudioPanel::ID_PLAY_BUTTON);
    press.SetEventObject(play);
    // The handler runs inside this call, so the button states and the error can be read straight
    // after it without pumping events.
    play->ProcessWindowEvent(press);
    // The controller's own start error decides which outcome is expected; the window must then
    // agree with it. Playing means Stop enabled, Play greyed and no text; a failed start means the
    // reverse.
    const bool playing = panel->getAudioController()->getStartError().empty();
    std::cout << (playing ? "the trigger plays on this machine\n"
                          : "no sound here: " + panel->getPlayError().ToStdString() + "\n");
    EXPECT_EQ(stop->IsEnabled(), playing);
    EXPECT_EQ(play->IsEnabled(), !playing);
    EXPECT_EQ(panel->getPlayError().empty(), playing);
    if (!playing)
    {
        EXPECT_TRUE(panel->getPlayError().StartsWith("The trigger cannot be played: ")) << panel->getPlayError();
    }
    // A trigger that did start is stopped before its frame is closed.
    if (playing)
    {
        wxCommandEvent halt(wxEVT_BUTTON, AudioPanel::ID_STOP_BUTTON);
        halt.SetEventObject(stop);
        stop->ProcessWindowEvent(halt);
    }
    EXPECT_TRUE(boxes.shown.empty());
    soundFrames()[0]->Close(true);
    EXPECT_TRUE(EventPump::until([] { return soundFrames().empty(); }, 5000));
}

// Without a sound card Play said "Internal PortAudio error".
TEST_F(MainFramePlayTriggerTest, WithoutASoundCardPlayNamesTheMissingCard)
{
    // Checked before the window command, since the text expected below holds only with an empty
    // device list.
    if (!PortAudioBackend().devices().empty())
        GTEST_SKIP() << "this machine has a sound device";
    ModalRecorder boxes;
    const int item = WindowLookup::menuItem(frame, "&Tools", "Play Trigger");
    ASSERT_NE(wxNOT_FOUND, item);
    wxCommandEvent open(wxEVT_MENU, item);
    frame->GetEventHandler()->ProcessEvent(open);
    ASSERT_TRUE(EventPump::until([] { return soundFrames().size() == 1; }, 5000));
    AudioPanel* panel = soundFrames()[0]->getAudioPanel();
    wxWindow* play = wxWindow::FindWindowById(AudioPanel::ID_PLAY_BUTTON, panel);
    ASSERT_NE(play, nullptr);
    wxCommandEvent press(wxEVT_BUTTON, AudioPanel::ID_PLAY_BUTTON);
    press.SetEventObject(play);
    play->ProcessWindowEvent(press);
    EXPECT_EQ(panel->getPlayError(), "The trigger cannot be played: " + AudioController::noSoundCardText());
    EXPECT_EQ(panel->getPlayError().Find("PortAudio"), wxNOT_FOUND);
    EXPECT_TRUE(play->IsEnabled()) << "nothing plays, so Play stays";
    EXPECT_TRUE(boxes.shown.empty());
    soundFrames()[0]->Close(true);
    EXPECT_TRUE(EventPump::until([] { return soundFrames().empty(); }, 5000));
}
