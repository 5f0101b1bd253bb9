// The log of the command line plays once the window is up, though the window never becomes
// the active one: a window manager that keeps new windows from the focus, or a pointer that
// rests on another window, must not leave the switch waiting.
#include "toolkit/bitmapcanvas/bcStatusBar.h"

#include "toolkit/bitmapcanvas/CanvasProbes.h"
#include "support/SampleK5Window.h"

namespace
{
class PlaySwitchUnfocusedTest : public SampleK5Window
{
protected:
    ~PlaySwitchUnfocusedTest() override { closeWindows(); }
    NameTheEcuHook dialogs;
};
} // namespace

TEST_F(PlaySwitchUnfocusedTest, TheLogPlaysThoughTheWindowIsNeverActivated)
{
    // This display has no window manager: the focus follows the pointer, parked off the window.
    ASSERT_TRUE(CanvasProbes::xdotool("mousemove --sync 1275 1019"));

    wxStringToStringHashMap options;
    options["-play"] = wxString(TestPaths::programDir()) + "/defaultfirmwareconfigs/k5-1.4.0-example.quorlog";
    startWithSettings("port=" + writable.file("no-ecu").ToStdString() + "\ntimeout=200\n[gps]\nenabled=0\n", options);
    int activations = 0;
    frame->Bind(wxEVT_ACTIVATE, [&](wxActivateEvent& event) {
        activations += event.GetActive() ? 1 : 0;
        event.Skip();
    });

    EXPECT_TRUE(EventPump::until(
        [&] { return frame->getQuorStatusBar()->GetStatusText(MainFrame::kStatusText) == " Log: k5-1.4.0-example"; },
        15000))
        << frame->getQuorStatusBar()->GetStatusText(MainFrame::kStatusText);
    EXPECT_FALSE(frame->isCommandLinePending());
    ASSERT_EQ(activations, 0) << "the window was activated: this run shows nothing";
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}
