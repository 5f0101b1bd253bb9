// The peak and minimum markers of the shipped groups' needles when the user switches the input
// from the simulated K5 to the shipped example log (File > Open Log file) and back to the ECU:
// each input's markers hold readings of that input only. Through an outage of the link they
// keep what they hold: those are the ECU's readings still.
#include "toolkit/bitmapcanvas/bcStatusBar.h"
#include "formats/description/MTConfigData.h"
#include "viewers/gauges/QuorGaugeAgg.h"
#include "application/mainwindow/MainFrameCommands.h"
#include "ecudata/realtime/LogHistoryMgr.h"
#include "viewers/widgets/QuorWidgetBase.h"

#include "support/MenuClicks.h"
#include "support/NextFileDialogs.h"
#include "support/ShippedGroupsK5Window.h"

#include <wx/time.h>
#include <wx/weakref.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The lowest and highest of a run of readings; empty before the first.
struct Span
{
    bool any = false;
    double low = 0.0;
    double high = 0.0;
    void take(double low_, double high_)
    {
        low = any ? std::min(low, low_) : low_;
        high = any ? std::max(high, high_) : high_;
        any = true;
    }
    std::string describe() const
    {
        return any ? "[" + std::to_string(low) + ", " + std::to_string(high) + "]" : "(none)";
    }
};

class MainFrameInputMarkersTest : public ShippedGroupsK5Window
{
protected:
    ~MainFrameInputMarkersTest() override { closeWindows(); }

    wxString statusText() const { return frame->getQuorStatusBar()->GetStatusText(MainFrame::kStatusText); }

    // Every needle of that symbol on the screen.
    static std::vector<QuorGaugeAgg*> needlesOf(const wxString& symbol)
    {
        std::vector<QuorGaugeAgg*> needles;
        std::vector<QuorGaugeAgg*> shown;
        for (wxWindow* window : wxTopLevelWindows)
            if (!window->IsBeingDeleted())
                WindowLookup::collect(window, needles);
        for (QuorGaugeAgg* needle : needles)
            if (needle->IsShownOnScreen() && needle->getGroupProperties().name == symbol)
                shown.push_back(needle);
        return shown;
    }
    static bool shownLive(const wxString& symbol)
    {
        const std::vector<QuorGaugeAgg*> needles = needlesOf(symbol);
        return !needles.empty() && std::all_of(needles.begin(), needles.end(), [](QuorGaugeAgg* needle) {
                   return needle->isValueValid();
               });
    }
    // What the symbol's needles' markers hold, looked at every few milliseconds for that long.
    static Span markersOver(const wxString& symbol, int ms)
    {
        Span held;
        const wxLongLong end = wxGetLocalTimeMillis() + ms;
        while (wxGetLocalTimeMillis() < end)
        {
            for (QuorGaugeAgg* needle : needlesOf(symbol))
                if (needle->hasPeaks())
                    held.take(needle->getPeakMin(), needle->getPeakMax());
            EventPump::forMs(20);
        }
        return held;
    }
    // The symbol's readings over every record of the opened log.
    static Span logReadings(const wxString& symbol)
    {
        Span readings;
        LogHistoryMgr* history = LogHistoryMgr::getInstance();
        const int count = history != nullptr ? history->getRecordCount(LogHistoryBase::LHK_REALTIME) : 0;
        for (int index = 0; index < count; ++index)
        {
            const std::unique_ptr<DoubleHash> record = history->getRecord(index);
            if (record && record->count(symbol))
                readings.take((*record)[symbol], (*record)[symbol]);
        }
        return readings;
    }

    NextFileDialogs dialogs;
};
} // namespace

// Back on the ECU after the example log, the manifold pressure's minimum marker read 32 kPa, a
// reading of the log: the simulated engine never gives less than 33.5.
TEST_F(MainFrameInputMarkersTest, TheMarkersHoldOnlyReadingsOfTheInputShown)
{
    ASSERT_NO_FATAL_FAILURE(startOnline());
    ASSERT_TRUE(EventPump::until([&] { return shownLive("map"); }, 20000)) << "the ECU's pressure needle";
    // The simulated engine at its calmest: throttle 1 %, 850 rpm, so 32 + 0.65 * 1 + 850 / 1000
    // kPa; at its busiest throttle 100 % at 850 + 2400 + 4800 + 6 * 4 rpm. A reading is sent in
    // steps of the channel's scale, so it may stand half a step beyond either.
    const Symbol* pressure = MTConfigData::getGlobal()->getSymbol("map");
    ASSERT_NE(pressure, nullptr);
    const double halfStep = std::abs(pressure->m_scale) / 2.0 + 1e-9;
    const double engineLow = 32.0 + 0.65 * 1.0 + 850.0 / 1000.0 - halfStep;
    const double engineHigh = 32.0 + 0.65 * 100.0 + (850.0 + 2400.0 + 4800.0 + 24.0) / 1000.0 + halfStep;
    ASSERT_LT(engineLow, 33.5);
    ASSERT_GT(engineLow, 33.0);

    const Span beforeLog = markersOver("map", 1500);
    ASSERT_TRUE(beforeLog.any) << "the ECU's readings in the markers";
    EXPECT_GE(beforeLog.low, engineLow);
    EXPECT_LE(beforeLog.high, engineHigh);

    // The example log, as the user opens it; the ECU is online, and the user says Yes.
    dialogs.nextFile = wxString(TestPaths::programDir()) + "/defaultfirmwareconfigs/k5-1.4.0-example.quorlog";
    ASSERT_EQ(MenuClicks::choose(frame.get(), {"File", "Open Log file"}), "");
    ASSERT_TRUE(EventPump::until([&] { return frame->getController()->getOfflineState() == 1; }, 15000));
    ASSERT_TRUE(EventPump::until([&] { return statusText() == " Log: k5-1.4.0-example"; }, 15000)) << statusText();
    const Span recorded = logReadings("map");
    ASSERT_TRUE(recorded.any) << "the log's pressure readings";
    ASSERT_LT(recorded.low, engineLow) << "the log reads lower than the engine ever does";
    // The log stands at one record: the needles on its pages mark that reading and no other,
    // none of the ECU's from before.
    const std::vector<QuorGaugeAgg*> onLogPages = needlesOf("map");
    ASSERT_FALSE(onLogPages.empty()) << "the log's pressure needle";
    const double shown = onLogPages.front()->getValue();
    EXPECT_GE(shown, recorded.low);
    EXPECT_LE(shown, recorded.high);
    const Span onLog = markersOver("map", 1500);
    ASSERT_TRUE(onLog.any) << "the log's reading in the markers";
    EXPECT_EQ(onLog.low, shown) << onLog.describe();
    EXPECT_EQ(onLog.high, shown) << onLog.describe();

    // The ECU again, by its row of the input-source menu (the tool bar's input tool pops it
    // up): from its first frame on, the markers hold the engine's readings only.
    command(MF_INPUT_ECU);
    ASSERT_TRUE(EventPump::until([&] { return online(); }, 30000));
    ASSERT_TRUE(EventPump::until([&] { return shownLive("map"); }, 20000)) << "the ECU's pressure needle again";
    const Span backOnEcu = markersOver("map", 3000);
    ASSERT_TRUE(backOnEcu.any) << "the ECU's readings in the markers";
    EXPECT_GE(backOnEcu.low, engineLow) << "a reading of the log kept: " << backOnEcu.describe();
    EXPECT_LE(backOnEcu.high, engineHigh) << backOnEcu.describe();
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

// The simulated K5 gone from its port for some seconds and back on it: the markers keep the
// ECU's readings from before through the outage, and go on from them once the link is back.
TEST_F(MainFrameInputMarkersTest, AnOutageKeepsTheMarkersReadings)
{
    ASSERT_NO_FATAL_FAILURE(startOnlineOverTcp());
    ASSERT_TRUE(EventPump::until([&] { return shownLive("map") && shownLive("rpm"); }, 20000)) << "live needles";
    EventPump::forMs(1500);
    struct Held
    {
        wxWeakRef<QuorGaugeAgg> needle;
        double max = 0.0;
        double min = 0.0;
    };
    std::vector<Held> before;
    for (const char* symbol : {"rpm", "map"})
        for (QuorGaugeAgg* needle : needlesOf(symbol))
        {
            ASSERT_TRUE(needle->hasPeaks()) << symbol;
            before.push_back(Held{needle, needle->getPeakMax(), needle->getPeakMin()});
        }
    ASSERT_FALSE(before.empty());
    const auto kept = [&](const std::vector<Held>& readings, bool exactly) {
        std::vector<std::string> moved;
        for (const Held& held : readings)
        {
            QuorGaugeAgg* needle = held.needle.get();
            if (needle == nullptr)
            {
                moved.push_back("a needle was built anew");
                continue;
            }
            const std::string name = needle->getGroupProperties().name.ToStdString();
            // Through the outage they stay; after it, new readings only widen them.
            const bool same = exactly ? needle->hasPeaks() && needle->getPeakMax() == held.max &&
                                            needle->getPeakMin() == held.min
                                      : needle->hasPeaks() && needle->getPeakMax() >= held.max &&
                                            needle->getPeakMin() <= held.min;
            if (!same)
                moved.push_back(name + ": (" + std::to_string(held.max) + ", " + std::to_string(held.min) +
                                ") held, (" + std::to_string(needle->getPeakMax()) + ", " +
                                std::to_string(needle->getPeakMin()) + ") now");
        }
        return moved;
    };

    const int port = server.tcpPort();
    server.stop();
    ASSERT_TRUE(EventPump::until([&] { return !shownLive("rpm") && !shownLive("map"); }, 5000))
        << "the needles show the link gone";
    // Frames already on their way when the line went may still widen the readings; from the
    // moment the needles show the link gone, they stay as they are.
    std::vector<std::string> moved = kept(before, false);
    EXPECT_TRUE(moved.empty()) << "at the outage " << moved.front();
    std::vector<Held> atOutage;
    for (const Held& held : before)
        if (QuorGaugeAgg* needle = held.needle.get())
            atOutage.push_back(Held{needle, needle->getPeakMax(), needle->getPeakMin()});
    EventPump::forMs(3000);
    moved = kept(atOutage, true);
    EXPECT_TRUE(moved.empty()) << "through the outage " << moved.front();

    ASSERT_TRUE(server.listenTcp(port)) << server.error();
    ASSERT_TRUE(EventPump::until([&] { return online(); }, 30000)) << "not online again";
    ASSERT_TRUE(EventPump::until([&] { return shownLive("map") && shownLive("rpm"); }, 10000)) << "live again";
    EventPump::forMs(1000);
    moved = kept(before, false);
    EXPECT_TRUE(moved.empty()) << "with the link back " << moved.front();
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}
