// The status bar's link fields and the tool bars' flags of the running window against the
// simulated K5 on a pty, as the link comes, goes, is stopped, gives way to a log and comes back.
#include "app/FilePlayCommander.h"
#include "bitmapcanvas/bcStatusBar.h"
#include "device/QuorDeviceController.h"
#include "gauges/QuorFlagWidget.h"
#include "mainwindow/MainFrameCommands.h"
#include "toolbars/FrameLayoutHandler.h"

#include "support/SampleK5Window.h"

#include <wx/filefn.h>
#include <wx/time.h>

#include <functional>
#include <string>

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

    // What the three say at one moment: the link field's word, a rate or none, and whether
    // all flags, none or some hold a value.
    enum Word { kOnline, kOffline, kLog, kOther };
    Word statusWord() const
    {
        const wxString status = statusText(2);
        if (status.StartsWith(" Online: "))
            return kOnline;
        if (status.StartsWith(" Offline: "))
            return kOffline;
        return status.StartsWith(" Log: ") ? kLog : kOther;
    }
    bool saysTheSame() const
    {
        const bool rate = showsARate();
        if (!rate && statusText(4) != " RT flow: N/A")
            return false;
        switch (statusWord())
        {
        case kOnline: return rate && flagsHaveValues(true);
        case kOffline: return !rate && flagsHaveValues(false);
        case kLog: return !rate;
        default: return false;
        }
    }
    // Waits like EventPump::until, looking at the three on every pass; the longest stretch in
    // which they told different stories is kept, with what they said then.
    bool watchUntil(const std::function<bool()>& condition, int timeoutMs)
    {
        return EventPump::until(
            [&] {
                const wxLongLong now = wxGetLocalTimeMillis();
                if (saysTheSame())
                    m_disagreeingSince = -1;
                else if (m_disagreeingSince < 0)
                    m_disagreeingSince = now.GetValue();
                else if (now.GetValue() - m_disagreeingSince > m_longestDisagreement)
                {
                    m_longestDisagreement = now.GetValue() - m_disagreeingSince;
                    m_disagreement = "status \"" + statusText(2).ToStdString() + "\", \"" +
                                     statusText(4).ToStdString() + "\", flags with values " +
                                     std::to_string(flagsHaveValues(true)) + ", none " +
                                     std::to_string(flagsHaveValues(false));
                }
                return condition();
            },
            timeoutMs);
    }
    // The rate is counted over a second; its field may lag the link field by that and a pass.
    static constexpr long long kLongestDisagreementMs = 1500;
    long long m_disagreeingSince = -1;
    long long m_longestDisagreement = 0;
    std::string m_disagreement;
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
    ASSERT_TRUE(wxCopyFile(wxString(TestPaths::programDir()) + "/defaultfirmwareconfigs/k5-1.4.0-example.quorlog", log));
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

// Watched on every pass of the event loop, not only once things settle: the link field, the
// rate and the flags never tell different stories for longer than the status bar's next
// refresh, across the link's coming, its loss, a log played as the input, the way back and
// the ECU switched off.
TEST_F(MainFrameLinkStatusTest, StatusRateAndLampsNeverDisagreeAcrossLossAPlayedLogAndBack)
{
    OpenLogWhileOnlineHook dialogs;
    ASSERT_TRUE(startedOnline());
    EXPECT_TRUE(watchUntil([&] { return statusWord() == kOnline && showsARate(); }, 10000));
    watchUntil([] { return false; }, 2000);

    persona->megatune().silencePolls(MegatunePersona::kAlways);
    ASSERT_TRUE(watchUntil([&] { return !frame->getController()->isConnected(); }, 30000));
    // The half-dead ECU still answers the port probe: the link may come and go, but never
    // with the three telling different stories for long.
    watchUntil([] { return false; }, 3000);
    persona->megatune().silencePolls(0);
    ASSERT_TRUE(watchUntil([&] { return online(); }, 30000));
    watchUntil([] { return false; }, 2000);

    // A log played as the input: its values reach the flags, the ECU's rate does not show.
    const TempDir files;
    const wxString log = files.file("example.quorlog");
    ASSERT_TRUE(wxCopyFile(wxString(TestPaths::programDir()) + "/defaultfirmwareconfigs/k5-1.4.0-example.quorlog", log));
    frame->openLog(log);
    ASSERT_TRUE(watchUntil([&] { return frame->getController()->getOfflineState() == 1; }, 15000));
    FilePlayCommander* player = frame->getController()->getFilePlayCommander();
    ASSERT_NE(player, nullptr);
    player->resetPlayer();
    player->play();
    EXPECT_TRUE(watchUntil([&] { return player->isPlaying(); }, 5000));
    watchUntil([] { return false; }, 2000);
    EXPECT_EQ(statusText(2), " Log: example");
    EXPECT_EQ(statusText(4), " RT flow: N/A");
    EXPECT_TRUE(flagsHaveValues(true)) << "the played log's values on the flags";
    player->stop();
    watchUntil([] { return false; }, 1000);

    command(MF_INPUT_ECU);
    ASSERT_TRUE(watchUntil([&] { return online(); }, 30000));
    EXPECT_TRUE(watchUntil([&] { return showsARate(); }, 10000));
    watchUntil([] { return false; }, 2000);

    // The ECU switched off: nothing answers any more, and the window stays offline. (The
    // pty stays open: a closed one frees its number for another test's simulator.)
    ecu.setByteFilter([](EcuSimulator&, uint8_t) { return true; });
    ASSERT_TRUE(watchUntil([&] { return !frame->getController()->isConnected() && statusWord() == kOffline; }, 30000));
    int notOffline = 0;
    std::string said;
    watchUntil(
        [&] {
            if (statusWord() != kOffline)
            {
                ++notOffline;
                said = statusText(2).ToStdString();
            }
            return false;
        },
        5000);
    EXPECT_EQ(notOffline, 0) << "passes not saying Offline with the ECU switched off, as \"" << said << "\"";
    EXPECT_EQ(statusText(4), " RT flow: N/A");
    EXPECT_TRUE(flagsHaveValues(false));

    EXPECT_LE(m_longestDisagreement, kLongestDisagreementMs) << m_disagreement;
    EXPECT_TRUE(dialogs.unexpected.empty());
}
