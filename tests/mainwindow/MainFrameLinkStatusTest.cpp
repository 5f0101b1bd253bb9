// The status bar's link fields and the tool bars' flags of the running window against the
// simulated K5 on a pty, as the link comes, goes, is stopped, gives way to a log and comes back.
#include "bitmapcanvas/bcStatusBar.h"
#include "device/QuorDeviceController.h"
#include "gui/FrameLayoutHandler.h"
#include "mainwindow/MainFrameCommands.h"
#include "gauges/QuorFlagWidget.h"

#include "support/SampleK5Window.h"

#include <wx/filefn.h>

namespace
{
// The status bar, the RT flow field and the tool bar's flags (the "Running" lamp among them)
// as the link comes, goes, gives way to a log and comes back.
class MainFrameLinkStatusTest : public SampleK5Window
{
protected:
    wxString statusText(int field) const { return frame->getQuorStatusBar()->GetStatusText(field); }
    // " RT flow: " and a whole number above zero, then " Hz".
    bool showsARate() const
    {
        wxString rest;
        long hz = 0;
        return statusText(4).StartsWith(" RT flow: ", &rest) && rest.EndsWith(" Hz", &rest) && rest.ToLong(&hz) &&
               hz > 0;
    }
    // Every flag of the tool bars holds a live value, or none does.
    bool flagsHaveValues(bool valid) const
    {
        const auto& flags = frame->getFrameLayoutHandler()->getFlags();
        if (flags.empty())
            return false;
        for (const auto& placed : flags)
            if (placed.second.widget->isValueValid() != valid)
                return false;
        return true;
    }
    // Waited for, and what was seen when it did not come.
    ::testing::AssertionResult agrees(bool linked, int timeoutMs)
    {
        const bool ok = EventPump::until(
            [&] {
                const bool status = statusText(2).StartsWith(linked ? " Online: " : " Offline: ");
                const bool rate = linked ? showsARate() : statusText(4) == " RT flow: N/A";
                return status && rate && flagsHaveValues(linked);
            },
            timeoutMs);
        if (ok)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "status \"" << statusText(2) << "\", \"" << statusText(4)
                                             << "\", flags with values: " << flagsHaveValues(true);
    }
};
} // namespace

TEST_F(MainFrameLinkStatusTest, StatusRateAndLampsFollowTheLinkThroughLossALogAndBack)
{
    OpenLogWhileOnlineHook dialogs;
    ASSERT_TRUE(startedOnline());
    ASSERT_FALSE(frame->getFrameLayoutHandler()->getFlags().empty()) << "the shipped tool bars' flags";
    EXPECT_TRUE(agrees(true, 10000)) << "online";

    // The ECU falls silent: the link is reported gone, and nothing shows a value it no longer has.
    persona->megatune().silencePolls(MegatunePersona::kAlways);
    ASSERT_TRUE(EventPump::until([&] { return !frame->getController()->isConnected(); }, 30000));
    EXPECT_TRUE(agrees(false, 5000)) << "link lost";

    persona->megatune().silencePolls(0);
    ASSERT_TRUE(EventPump::until([&] { return online(); }, 30000));
    EXPECT_TRUE(agrees(true, 10000)) << "link back";

    // The link stopped on purpose, then started again.
    frame->getController()->getDevice()->stopDevice(false);
    ASSERT_TRUE(EventPump::until([&] { return !frame->getController()->isConnected(); }, 10000));
    EXPECT_TRUE(agrees(false, 5000)) << "link stopped";
    frame->getController()->startDevice(true);
    ASSERT_TRUE(EventPump::until([&] { return online(); }, 30000));
    EXPECT_TRUE(agrees(true, 10000)) << "link started again";

    // A log as the input: no rate of the ECU's.
    const TempDir files;
    const wxString log = files.file("example.quorlog");
    ASSERT_TRUE(wxCopyFile(wxString(TB_PROGRAM_DIR) + "/defaultfirmwareconfigs/k5-1.4.0-example.quorlog", log));
    frame->openLog(log);
    ASSERT_TRUE(EventPump::until([&] { return frame->getController()->getOfflineState() == 1; }, 15000));
    EventPump::forMs(1500);
    EXPECT_EQ(statusText(2), " Log: example");
    EXPECT_EQ(statusText(4), " RT flow: N/A");

    // The ECU again: online, with its rate.
    command(MF_INPUT_ECU);
    ASSERT_TRUE(EventPump::until([&] { return online(); }, 30000));
    EXPECT_TRUE(agrees(true, 10000)) << "back from the log";
    EXPECT_TRUE(dialogs.unexpected.empty());
}
