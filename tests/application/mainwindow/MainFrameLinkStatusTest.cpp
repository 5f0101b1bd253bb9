// The status bar's link fields, the tool bars' flags and the shipped start-up group's gauges of
// the running window against the simulated K5 on a pty, as the link comes, goes, is stopped,
// gives way to a log and comes back, and as the ECU goes away under each of its windows; and
// every live viewer as the ECU goes away on a pty or over TCP while a GPS receiver streams.
#include "application/app/FilePlayCommander.h"
#include "toolkit/bitmapcanvas/InfoWindow.h"
#include "toolkit/bitmapcanvas/bcStatusBar.h"
#include "foundation/common/LiveValue.h"
#include "tuning/curves/AggGraphControl.h"
#include "tuning/curves/CurveEditor.h"
#include "ecu/device/QuorDeviceController.h"
#include "tools/firmware/SimpleFwDlg.h"
#include "viewers/gauges/QuorFlagWidget.h"
#include "viewers/loggraph/MultiValueGraph.h"
#include "application/mainwindow/MainFrameCommands.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "tools/sdcard/SDCardDialog.h"
#include "tuning/tables/QUORTableEditor.h"
#include "tuning/tables/TableEditor.h"
#include "tuning/tables/TableEditor3D.h"
#include "shell/toolbars/FrameLayoutHandler.h"
#include "shell/toolbars/TbTbECUState.h"
#include "viewers/triggerlog/TriggerLogSelector.h"
#include "viewers/widgets/QuorWidgetBase.h"

#include "ecusim/GpsReceiverPersona.h"
#include "ecusim/SampleEcuTools.h"
#include "support/DialogTestSupport.h"
#include "support/LiveSymbolReadings.h"
#include "support/PtyPair.h"
#include "support/SampleK5Window.h"
#include "support/ShippedGroupsK5Window.h"
#include "support/ShownNotices.h"
#include "support/WindowsOpenedSince.h"

#include <wx/dialog.h>
#include <wx/filefn.h>
#include <wx/stattext.h>
#include <wx/time.h>
#include <wx/timer.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <type_traits>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
// The status bar, the RT flow field, the tool bar's flags (the "Running" lamp among them) and the
// start-up group's gauges as the link comes, goes, gives way to a log and comes back. The
// shipped groups show as at a user's start, so the gauges are there to be looked at.
class MainFrameLinkStatusTest : public ShippedGroupsK5Window
{
protected:
    // The shown gauges of the main window and of every other window (a calibration window's
    // own): how many hold a live value, and how many there are.
    static std::pair<int, int> liveGauges()
    {
        std::vector<QuorWidgetBase*> widgets;
        for (wxWindow* window : wxTopLevelWindows)
            if (!window->IsBeingDeleted())
                WindowLookup::collect(window, widgets);
        int live = 0;
        int shown = 0;
        for (QuorWidgetBase* widget : widgets)
        {
            // The multi-value graph keeps values of its own, not one live reading.
            if (!widget->IsShownOnScreen() || dynamic_cast<MultiValueGraph*>(widget) != nullptr)
                continue;
            ++shown;
            live += widget->isValueValid() ? 1 : 0;
        }
        return {live, shown};
    }
    // Every shown gauge holds a live value, or none does.
    bool gaugesLive(bool live) const
    {
        const auto gauges = liveGauges();
        return gauges.second > 0 && gauges.first == (live ? gauges.second : 0);
    }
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
                return status && rate && flagsHaveValues(linked) && gaugesLive(linked);
            },
            timeoutMs);
        if (ok)
            return ::testing::AssertionSuccess();
        const auto gauges = liveGauges();
        return ::testing::AssertionFailure() << "status \"" << statusText(2) << "\", \"" << statusText(4)
                                             << "\", flags with values: " << flagsHaveValues(true) << ", "
                                             << gauges.first << " of " << gauges.second << " gauges live";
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
        case kOnline: return rate && flagsHaveValues(true) && gaugesLive(true);
        case kOffline: return !rate && flagsHaveValues(false) && gaugesLive(false);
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
                                     std::to_string(flagsHaveValues(false)) + ", gauges live " +
                                     std::to_string(liveGauges().first) + " of " +
                                     std::to_string(liveGauges().second);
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
    ASSERT_NO_FATAL_FAILURE(startOnline());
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
    ASSERT_NO_FATAL_FAILURE(startOnline());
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

// The configuration windows that show where the engine runs, open from the Tuning menu as the
// ECU goes away: within a second the fuel table's grid and its 3D view show no operating point
// and the warm-up curve no live cursor, none of them comes back while the ECU is away, and all
// come back with it on its port.
TEST_F(MainFrameLinkStatusTest, OperatingPointsAndLiveCursorsGoWithinASecondOfTheEcuAndComeBackWithIt)
{
    NameTheEcuHook dialogs;
    ASSERT_NO_FATAL_FAILURE(startOnlineOverTcp());
    // Found by the control it holds: the grid's window and the 3D view's share a title.
    const auto opened = [&](const char* label, auto* kind) {
        using Control = std::remove_pointer_t<decltype(kind)>;
        Control* control = nullptr;
        int item = wxNOT_FOUND;
        if (!EventPump::until([&] { return (item = menuItem("Tuning", label)) != wxNOT_FOUND; }, 10000))
            return control;
        command(item);
        EventPump::until(
            [&] {
                for (wxWindow* window : wxTopLevelWindows)
                    if (window != frame.get() && (control = WindowLookup::childOf<Control>(window)) != nullptr)
                        return true;
                return false;
            },
            10000);
        return control;
    };
    auto* grid = opened("Fuel table (VE)", static_cast<QUORTableEditor*>(nullptr));
    auto* view = opened("Fuel table (VE) 3D", static_cast<TableEditor3D*>(nullptr));
    CurveEditor* curve = opened("Warm-up enrichment", static_cast<CurveEditor*>(nullptr));
    AggGraphControl* curveGraph = curve ? curve->getGraph() : nullptr;
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(curveGraph, nullptr);
    const auto shown = [&] {
        return std::string("grid point ") + std::to_string(grid->hasMarkPoint()) + ", 3D point " +
               std::to_string(view->isMarkShown()) + ", curve cursor " + std::to_string(curveGraph->m_showCursor);
    };
    const auto all = [&](bool live) {
        return grid->hasMarkPoint() == live && view->isMarkShown() == live && curveGraph->m_showCursor == live;
    };
    ASSERT_TRUE(EventPump::until([&] { return all(true); }, 10000)) << shown();
    // The curve's cursor stands on the coolant temperature the ECU gives.
    LiveSymbolReadings readings({"clt"});
    readings.attach(frame->getController()->getRTDataMgrFacade());
    const auto onCoolant = [&] {
        const double coolant = std::min(std::max(readings.value("clt"), curve->xMin()), curve->xMax());
        return readings.value("clt") != -1.0 && std::fabs(curveGraph->m_cursorX - coolant) < 1.0;
    };
    EXPECT_TRUE(EventPump::until(onCoolant, 5000))
        << "cursor at " << curveGraph->m_cursorX << ", coolant " << readings.value("clt");
    const int port = server.tcpPort();

    const wxLongLong killed = wxGetLocalTimeMillis();
    server.stop();
    ASSERT_TRUE(EventPump::until([&] { return all(false); }, 5000)) << shown();
    EXPECT_LE((wxGetLocalTimeMillis() - killed).GetValue(), 1000) << "not within a second";
    int cameBack = 0;
    EventPump::until(
        [&] {
            cameBack += all(false) ? 0 : 1;
            return false;
        },
        1500);
    EXPECT_EQ(cameBack, 0) << "passes showing a point with the ECU away";

    ASSERT_TRUE(server.listenTcp(port)) << server.error();
    ASSERT_TRUE(EventPump::until([&] { return online(); }, 30000)) << "not online again";
    EXPECT_TRUE(EventPump::until([&] { return all(true); }, 10000)) << shown();
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

namespace
{
// A window of the ECU's, reached through its menu row, open while the ECU goes away under it.
struct EcuWindow
{
    const char* what;
    const char* menu;
    const char* label;
};

const EcuWindow kEcuWindows[] = {
    {"SD card", "Tools", "Search SD files"},
    {"trigger log", "Tools", "Analyze/record trigger log"},
    {"calibration", "Tools", "TPS Calibration"},
    {"lock", "Tools", "Tachometer Lock"},
    {"output test", "Settings", "Output channels"},
    {"firmware", "Tools", "Firmware verify"},
};

// Names the ECU, takes the ECU as the trigger log's source and lets the SD-card and firmware
// windows show, as a user sees them; anything else asked is unexpected.
class EcuWindowAnswers : public NameTheEcuHook
{
protected:
    int answer(wxDialog* dialog) override
    {
        return dynamic_cast<TriggerLogSelector*>(dialog) != nullptr ? 1 : wxID_NONE;
    }
    int Enter(wxDialog* dialog) override
    {
        if (dynamic_cast<SDCardDialog*>(dialog) != nullptr || dynamic_cast<SimpleFwDlg*>(dialog) != nullptr)
            return wxID_NONE;
        return NameTheEcuHook::Enter(dialog);
    }
};

class MainFrameLinkUnderWindowTest : public MainFrameLinkStatusTest,
                                     public ::testing::WithParamInterface<EcuWindow>
{
protected:
    MainFrameLinkUnderWindowTest() : tools(ecu, firmware, persona ? &persona->megatune() : nullptr) {}
    ~MainFrameLinkUnderWindowTest() override { closeWindows(); }

    int ecuState() const
    {
        for (QuorToolBarToolBase* placed : frame->getFrameLayoutHandler()->getTools())
            if (auto* state = dynamic_cast<TbTbECUState*>(placed))
                return state->getState();
        return -1;
    }
    // Offline, no rate, no gauge live and the tool bar not saying the ECU runs.
    bool showsNoLink() const
    {
        return statusWord() == kOffline && statusText(4) == " RT flow: N/A" && liveGauges().first == 0 &&
               ecuState() != TbTbECUState::STATE_RUNTIME;
    }
    std::string said() const
    {
        const auto gauges = liveGauges();
        return "status \"" + statusText(2).ToStdString() + "\", \"" + statusText(4).ToStdString() + "\", " +
               std::to_string(gauges.first) + " of " + std::to_string(gauges.second) + " gauges live, ECU state " +
               std::to_string(ecuState());
    }
    // A window shown since the set was taken, not a notice.
    static wxTopLevelWindow* newWindow(const WindowsOpenedSince& before)
    {
        for (wxWindow* w : wxTopLevelWindows)
            if (!before.wasThere(w) && w->IsShown() && !w->IsBeingDeleted() && dynamic_cast<InfoWindow*>(w) == nullptr)
                return dynamic_cast<wxTopLevelWindow*>(w);
        return nullptr;
    }

    EcuWindowAnswers answers;
    SampleEcuTools tools;
    ShownNotices notices;
};
} // namespace

// The ECU goes away while one of its windows is open: within a second the status bar says
// Offline, the RT flow shows none, no gauge shows a value and the tool bar's ECU state does not
// say it runs; the user is told, and none of it turns live again once the window is closed.
TEST_P(MainFrameLinkUnderWindowTest, TheEcuGoingAwayUnderTheWindowIsShownAndTold)
{
    const EcuWindow& window = GetParam();
    ASSERT_NO_FATAL_FAILURE(startOnline());
    ASSERT_TRUE(EventPump::until([&] { return showsARate() && liveGauges().first > 0; }, 10000)) << said();
    int item = wxNOT_FOUND;
    // Submenus' rows too, as "Tools" > "SD Card log" > "Search SD files".
    ASSERT_TRUE(EventPump::until(
        [&] { return (item = frame->GetMenuBar()->FindMenuItem(window.menu, window.label)) != wxNOT_FOUND; }, 10000))
        << window.label;
    notices.Notify();
    notices.seen.clear();

    // Run from the event loop, so that a modal window is handled inside its own loop, and not
    // inside a yield, where the pumping below would run nothing.
    const WindowsOpenedSince before;
    bool done = false;
    long long tookMs = -1;
    std::string seenThen;
    wxString title;
    wxTimer look;
    look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        wxTopLevelWindow* shown = newWindow(before);
        if (shown == nullptr || done || DialogTestSupport::insideAYield())
            return;
        look.Stop();
        title = shown->GetTitle();
        // Settled: what the window does as it opens is done.
        EventPump::forMs(2000);
        const wxLongLong killed = wxGetLocalTimeMillis();
        server.stop();
        if (EventPump::until([&] { return showsNoLink(); }, 10000))
            tookMs = (wxGetLocalTimeMillis() - killed).GetValue();
        seenThen = said();
        EventPump::until([&] { return !notices.warningsAndErrors().empty(); }, 5000);
        done = true;
        auto* dialog = dynamic_cast<wxDialog*>(shown);
        if (dialog != nullptr && dialog->IsModal())
            dialog->EndModal(wxID_CANCEL);
        else
            shown->Close(true);
    });
    look.Start(50);
    command(item);
    ASSERT_TRUE(EventPump::until([&] { return done; }, 60000)) << "no window opened";
    SCOPED_TRACE("window \"" + title.ToStdString() + "\"");
    EXPECT_GE(tookMs, 0) << "still " << seenThen;
    EXPECT_LE(tookMs, 1000) << seenThen;
    EXPECT_FALSE(notices.warningsAndErrors().empty()) << "the user was told nothing";

    // The window gone, nothing turns live again.
    int live = 0;
    std::string seen;
    EventPump::until(
        [&] {
            if (!showsNoLink())
            {
                ++live;
                seen = said();
            }
            return false;
        },
        3000);
    EXPECT_EQ(live, 0) << seen;
    EXPECT_TRUE(answers.unexpected.empty()) << answers.unexpected.front();
}

INSTANTIATE_TEST_SUITE_P(EcuWindows, MainFrameLinkUnderWindowTest, ::testing::ValuesIn(kEcuWindows),
                         [](const ::testing::TestParamInfo<EcuWindow>& info) {
                             std::string name;
                             for (const char* c = info.param.what; *c != '\0'; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             return name;
                         });

namespace
{
// How the ECU goes: on a pty its line falls silent (the simulator dead behind the line), over
// TCP its listener and connection close; and what a GPS receiver on a second pty does, sending
// GGA and RMC once a second as a tuner's at the track.
struct LinkLoss
{
    const char* what;
    bool tcp;
    enum Gps
    {
        kNoGps,
        kStreaming,
        kLostFirst
    } gps;
};

const LinkLoss kLinkLosses[] = {
    {"PtyWithoutGps", false, LinkLoss::kNoGps},
    {"PtyWithGps", false, LinkLoss::kStreaming},
    {"PtyGpsLostFirst", false, LinkLoss::kLostFirst},
    {"TcpWithoutGps", true, LinkLoss::kNoGps},
    {"TcpWithGps", true, LinkLoss::kStreaming},
    {"TcpGpsLostFirst", true, LinkLoss::kLostFirst},
};

class MainFrameLinkGoneTest : public MainFrameLinkStatusTest, public ::testing::WithParamInterface<LinkLoss>
{
protected:
    ~MainFrameLinkGoneTest() override
    {
        ecuReadings.detach();
        gpsReadings.detach();
        closeWindows();
        receiver.reset();
    }

    static bool isGpsName(const wxString& name)
    {
        return name == "latitudeDec" || name == "longitudeDec" || name == "course" || name.StartsWith("gps");
    }
    // The window of the Tuning menu's row, found by the control it holds (the grid's window and
    // the 3D view's share a title).
    template <typename Control> Control* openTuning(const char* label)
    {
        Control* control = nullptr;
        int item = wxNOT_FOUND;
        if (!EventPump::until([&] { return (item = menuItem("Tuning", label)) != wxNOT_FOUND; }, 10000))
            return control;
        command(item);
        EventPump::until(
            [&] {
                for (wxWindow* window : wxTopLevelWindows)
                    if (window != frame.get() && (control = WindowLookup::childOf<Control>(window)) != nullptr)
                        return true;
                return false;
            },
            10000);
        return control;
    }
    // Every viewer that shows what it should: nothing of the ECU while it is away, and the GPS
    // receiver's values while it streams. What differs, or nothing.
    std::string wrongViewers(bool ecuLive, bool gpsLive) const
    {
        std::string wrong;
        std::vector<QuorWidgetBase*> widgets;
        for (wxWindow* window : wxTopLevelWindows)
            if (!window->IsBeingDeleted())
                WindowLookup::collect(window, widgets);
        for (QuorWidgetBase* widget : widgets)
        {
            if (dynamic_cast<MultiValueGraph*>(widget) != nullptr)
                continue;
            const wxString name = widget->getSymbolName();
            const bool live = isGpsName(name) ? gpsLive : ecuLive;
            // A group not shown need not have had a value yet, but must not show a made-up one.
            if (widget->isValueValid() && !live)
                wrong += " gauge " + name.ToStdString() + " shows a value;";
            else if (!widget->isValueValid() && live && widget->IsShownOnScreen())
                wrong += " gauge " + name.ToStdString() + " shows none;";
        }
        std::vector<MultiValueGraph*> graphs;
        for (wxWindow* window : wxTopLevelWindows)
            if (!window->IsBeingDeleted())
                WindowLookup::collect(window, graphs);
        // A graph on a page the window does not show reads nothing to the user. In the
        // sanitizer's tree, several times slower, the graph is still taking in the records the
        // link brought before it went when the first sample looks: checked in the plain tree.
#ifndef TUNEBENCH_SANITIZED
        for (MultiValueGraph* graph : graphs)
            if (!ecuLive && graph->IsShownOnScreen() && graph->isInitialized() && !graph->showsWithdrawnValues())
                wrong += " the log graph's boxes show the last values;";
#else
        (void)graphs;
#endif
        if (grid->hasMarkPoint() != ecuLive)
            wrong += ecuLive ? " no grid point;" : " grid point;";
        if (view->isMarkShown() != ecuLive)
            wrong += ecuLive ? " no 3D point;" : " 3D point;";
        if (curveGraph->m_showCursor != ecuLive)
            wrong += ecuLive ? " no curve cursor;" : " curve cursor;";
        for (const char* name : {"rpm", "map", "clt", "tps", "lambda"})
            if ((ecuReadings.value(name) > LiveValue::kNone) != ecuLive)
                wrong += std::string(" ") + name + " " + std::to_string(ecuReadings.value(name)) + ";";
        if (GetParam().gps != LinkLoss::kNoGps)
            for (const char* name : {"latitudeDec", "longitudeDec", "course"})
                if ((gpsReadings.value(name) > LiveValue::kNone) != gpsLive)
                    wrong += std::string(" ") + name + " " + std::to_string(gpsReadings.value(name)) + ";";
        return wrong;
    }

    NameTheEcuHook dialogs;
    PtyPair gpsLine;
    std::unique_ptr<GpsReceiverPersona> receiver;
    LiveSymbolReadings ecuReadings{{"rpm", "map", "clt", "tps", "lambda"}};
    LiveSymbolReadings gpsReadings{{"latitudeDec", "longitudeDec", "course"}};
    QUORTableEditor* grid = nullptr;
    TableEditor3D* view = nullptr;
    AggGraphControl* curveGraph = nullptr;
};
} // namespace

// The ECU goes away (with a GPS receiver streaming, without one, or with the receiver lost
// first): sampled every 100 ms for 10 s from the moment its loss is seen (the live-frame
// watch's 0.7 s and a pass), no gauge, flag, table or 3D point, curve cursor or live reading
// shows a number for it, however often the receiver's packets come; the receiver's own values
// stay live while it streams. The ECU back, every one of them is live again within 3 s.
TEST_P(MainFrameLinkGoneTest, NoViewerShowsANumberOfTheEcuWhileItIsAwayWhateverTheGpsReceiverDoes)
{
    const LinkLoss& loss = GetParam();
    ASSERT_TRUE(loaded) << firmware.error();
    ASSERT_TRUE(gpsLine.ok());
    const bool gps = loss.gps != LinkLoss::kNoGps;
    if (gps)
        receiver = std::make_unique<GpsReceiverPersona>(
            [this](const GpsReceiverPersona::Bytes& b) { return gpsLine.send(b); },
            [this] { return gpsLine.lineBaudRate(); }, 4800, 1000);
    const std::string gpsSettings =
        gps ? "port=" + gpsLine.path() + "\nbaudrate=4800\nenabled=1\n" : std::string("enabled=0\n");
    if (loss.tcp)
    {
        ASSERT_TRUE(server.listenTcp()) << server.error();
        startWithSettings("port=COM2\n[gps]\n" + gpsSettings + "[communication]\nmode=TCP\n[communication/tcp]\nip=" +
                          "127.0.0.1:" + std::to_string(server.tcpPort()) + "\ntimeout=200\n");
    }
    else
    {
        ASSERT_TRUE(opened) << server.error();
        startWithSettings("port=" + server.ptyPath() + "\ntimeout=200\n[gps]\n" + gpsSettings);
    }
    ASSERT_TRUE(EventPump::until([&] { return online(); }, 30000)) << "not online";
    GaugeGroupManagerSQL* groups = frame->getGaugeGroupManager();
    ASSERT_NE(groups, nullptr);
    ASSERT_TRUE(EventPump::until([&] { return groups->isGroupShown("Engine"); }, 10000));
    grid = openTuning<QUORTableEditor>("Fuel table (VE)");
    view = openTuning<TableEditor3D>("Fuel table (VE) 3D");
    CurveEditor* curve = openTuning<CurveEditor>("Warm-up enrichment");
    curveGraph = curve ? curve->getGraph() : nullptr;
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(curveGraph, nullptr);
    ecuReadings.attach(frame->getController()->getRTDataMgrFacade());
    gpsReadings.attach(frame->getController()->getRTDataMgrFacade());
    std::string wrong;
    ASSERT_TRUE(EventPump::until([&] { return (wrong = wrongViewers(true, gps)).empty(); }, 15000)) << wrong;

    if (loss.gps == LinkLoss::kLostFirst)
    {
        // The receiver falls silent: its values go once that is seen, the ECU's never do.
        receiver->stop();
        std::string ecuWrong;
        const bool gone = EventPump::until(
            [&] {
                const std::string now = wrongViewers(true, false);
                if (now.find("rpm") != std::string::npos || now.find("gauge") != std::string::npos)
                    ecuWrong = now;
                return now.empty();
            },
            10000);
        EXPECT_TRUE(gone) << wrongViewers(true, false);
        EXPECT_EQ(ecuWrong, "") << "the ECU's values while the receiver went";
    }
    const bool gpsLive = loss.gps == LinkLoss::kStreaming;

    const int port = server.tcpPort();
    // The personas' own filter, which understands the ECU's byte commands.
    const EcuSimulator::ByteFilter answering = ecu.byteFilter();
    const wxLongLong killed = wxGetLocalTimeMillis();
    if (loss.tcp)
        server.stop();
    else
        ecu.setByteFilter([](EcuSimulator&, uint8_t) { return true; });
    EventPump::forMs(1000);
    int badSamples = 0;
    std::string firstBad;
    for (int sample = 0; sample < 100; ++sample)
    {
        const std::string now = wrongViewers(false, gpsLive);
        if (!now.empty() && badSamples++ == 0)
            firstBad = "at " + std::to_string((wxGetLocalTimeMillis() - killed).GetValue()) + " ms:" + now;
        EventPump::forMs(100);
    }
    EXPECT_EQ(badSamples, 0) << firstBad;

    const wxLongLong restarted = wxGetLocalTimeMillis();
    if (loss.tcp)
        ASSERT_TRUE(server.listenTcp(port)) << server.error();
    else
        ecu.setByteFilter(answering);
    ASSERT_TRUE(EventPump::until([&] { return online(); }, 30000)) << "not online again";
    const wxLongLong onlineAt = wxGetLocalTimeMillis();
    EXPECT_TRUE(EventPump::until([&] { return (wrong = wrongViewers(true, gpsLive)).empty(); }, 3000))
        << wrong << " (online " << (onlineAt - restarted).GetValue() << " ms after the restart)";
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

INSTANTIATE_TEST_SUITE_P(LinkLosses, MainFrameLinkGoneTest, ::testing::ValuesIn(kLinkLosses),
                         [](const ::testing::TestParamInfo<LinkLoss>& info) { return std::string(info.param.what); });
