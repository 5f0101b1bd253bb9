#include "foundation/common/BuildVariant.h"
#include "tuning/aim/AIMParser.h"
#include "ecu/eculink/SerialPortHandler.h"
#include "tuning/aim/AIMTestFrame.h"

#include "ecusim/AimDashPersona.h"
#include "support/LogCapture.h"
#include "support/SampleK5Window.h"
#include "support/ThreadSchedTimes.h"

#include <wx/slider.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iostream>
#include <map>

namespace
{
using Bytes = EcuSimulator::Bytes;

// A frame as the dash got it, with when the test saw it arrive.
struct Arrival
{
    Bytes frame;
    long atMs;
};

// The console build's main window on the shipped tree, and an AiM dash on a pty of its own.
class MainFrameAimTestTest : public SampleK5Window
{
protected:
    MainFrameAimTestTest() : wasConsole(BuildVariant::isConsole()), dashServer(dash)
    {
        BuildVariant::setConsole(true);
        AimDashPersona::install(dash);
        dashOpened = dashServer.openPty();
    }
    ~MainFrameAimTestTest() override
    {
        closeWindows();
        dashServer.stop();
        BuildVariant::setConsole(wasConsole);
    }

    AIMTestFrame* openTestWindow()
    {
        const int item = menuItem("&Dev", "AIM test");
        EXPECT_NE(wxNOT_FOUND, item) << WindowLookup::menuTitles(frame.get());
        if (item == wxNOT_FOUND)
            return nullptr;
        const size_t before = testWindows().size();
        command(item);
        std::vector<AIMTestFrame*> now = testWindows();
        EXPECT_EQ(before + 1, now.size());
        AIMTestFrame* opened = nullptr;
        for (AIMTestFrame* window : now)
            if (std::find(known.begin(), known.end(), window) == known.end())
                opened = window;
        known = now;
        if (opened)
        {
            EXPECT_EQ("AIM Test", opened->GetTitle());
            EXPECT_EQ(frame.get(), opened->GetParent());
            EXPECT_TRUE(opened->IsShown());
        }
        return opened;
    }
    static std::vector<AIMTestFrame*> testWindows()
    {
        std::vector<AIMTestFrame*> found;
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* test = dynamic_cast<AIMTestFrame*>(window))
                found.push_back(test);
        return found;
    }
    static wxTextCtrl* field(AIMTestFrame* window, int index)
    {
        std::vector<wxTextCtrl*> fields;
        WindowLookup::collect(window, fields);
        return fields.at(static_cast<size_t>(index));
    }
    static void pressButton(AIMTestFrame* window, const wxString& label)
    {
        wxButton* button = WindowLookup::buttonLabelled(window, label);
        ASSERT_NE(nullptr, button) << label.ToStdString();
        WindowLookup::press(button);
    }
    static void slide(AIMTestFrame* window, int channel, int position)
    {
        auto* slider = dynamic_cast<wxSlider*>(window->FindWindow(channel));
        ASSERT_NE(nullptr, slider) << channel;
        slider->SetValue(position);
        wxScrollEvent event(wxEVT_SCROLL_THUMBTRACK, channel, position, wxHORIZONTAL);
        event.SetEventObject(slider);
        slider->GetEventHandler()->ProcessEvent(event);
    }
    // Aims the window at the dash: port typed, then Set.
    void aimAtTheDash(AIMTestFrame* window, const wxString& speed = "19200")
    {
        field(window, 0)->SetValue(dashServer.ptyPath());
        field(window, 1)->SetValue(speed);
        pressButton(window, "Set");
    }
    // The frames that reach the dash until enough is seen or the time is up, with their arrival.
    std::vector<Arrival> watchUntil(const std::function<bool(const std::vector<Arrival>&)>& enough, int ms)
    {
        std::vector<Arrival> arrivals;
        wxStopWatch clock;
        size_t seen = dash.receivedBytes().size();
        EventPump::until(
            [&] {
                const Bytes all = dash.receivedBytes();
                for (; seen + 5 <= all.size(); seen += 5)
                    arrivals.push_back({Bytes(all.begin() + long(seen), all.begin() + long(seen) + 5), clock.Time()});
                return enough(arrivals);
            },
            ms);
        return arrivals;
    }
    std::vector<Arrival> watch(int ms)
    {
        return watchUntil([](const std::vector<Arrival>&) { return false; }, ms);
    }
    // Watches until the given frames are the last of their channels to arrive.
    std::map<int, Bytes> watchForLast(const std::vector<Bytes>& expected)
    {
        std::map<int, Bytes> last;
        watchUntil(
            [&](const std::vector<Arrival>& arrivals) {
                for (const Arrival& a : arrivals)
                    last[a.frame[0]] = a.frame;
                return std::all_of(expected.begin(), expected.end(),
                                   [&](const Bytes& frame) { return last[frame[0]] == frame; });
            },
            kPatienceMs);
        return last;
    }

    // Long enough for a loaded machine to deliver a few ticks.
    static constexpr int kPatienceMs = 10000;

    bool wasConsole;
    EcuSimulator dash;
    EcuSimServer dashServer;
    bool dashOpened = false;
    std::vector<AIMTestFrame*> known;
    NameTheEcuHook hook;
};

// The longest time a call queued to the GUI thread waited to run, over the period, less the
// time the thread stood ready while other programs had the processors: a busy machine's share.
long longestGuiWait(int ms)
{
    long worst = 0;
    wxStopWatch clock;
    while (clock.Time() < ms)
    {
        wxStopWatch one;
        const ThreadSchedTimes before = ThreadSchedTimes::now();
        bool done = false;
        wxTheApp->CallAfter([&done] { done = true; });
        EventPump::until([&done] { return done; }, 2000);
        const long queued = static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(ThreadSchedTimes::now().waiting - before.waiting)
                .count());
        worst = std::max(worst, one.Time() - queued);
    }
    return worst;
}

const std::vector<int> kChannelOrder = {1, 5, 9, 13, 17, 21, 33, 45, 69, 97, 101, 105, 109, 113};

std::vector<int> channelsOf(const std::vector<Arrival>& arrivals, size_t from, size_t count)
{
    std::vector<int> ids;
    for (size_t i = from; i < from + count && i < arrivals.size(); ++i)
        ids.push_back(arrivals[i].frame[0]);
    return ids;
}
}

TEST(AIMTestFrameEncoding, SliderPositionsBecomeWireValues)
{
    struct Case
    {
        int channel;
        int position;
        int value;
    };
    const Case cases[] = {
        {1, 3000, 3000}, {13, -100, 0}, {17, 90, 1900}, {101, 500, 6000}, {97, 0, 1000},
        {113, 3, 4},     {113, 0, 1},   {33, 18000, 18000}, {105, 850, 850},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value, AIMTestFrame::encode(c.channel, c.position)) << c.channel << " at " << c.position;
    ASSERT_EQ(14, AIMTestFrame::channelCount());
    std::vector<int> ids;
    for (int i = 0; i < AIMTestFrame::channelCount(); ++i)
        ids.push_back(AIMTestFrame::channels()[i].channelId);
    EXPECT_EQ(kChannelOrder, ids);

    struct Speed
    {
        const char* text;
        int rate;
    };
    for (const Speed& s : {Speed{"9600", 9600}, Speed{"96a", 19200}, Speed{"", 19200}, Speed{"a96", 19200},
                           Speed{"0", 19200}, Speed{"-9600", 19200}, Speed{"115200", 115200}})
        EXPECT_EQ(s.rate, AIMTestFrame::readSpeed(s.text)) << '"' << s.text << '"';
}

TEST_F(MainFrameAimTestTest, StartSendsEveryChannelEveryTwoHundredMillisecondsInIdOrder)
{
    ASSERT_TRUE(dashOpened);
    ASSERT_TRUE(startedOnline());
    AIMTestFrame* window = openTestWindow();
    ASSERT_NE(nullptr, window);
    EXPECT_EQ("COM5", field(window, 0)->GetValue());
    EXPECT_EQ("19200", field(window, 1)->GetValue());

    // Set in a fresh window takes the port and sends nothing.
    aimAtTheDash(window, "96a");
    EXPECT_EQ(19200, window->getPortConfig().getBaudRate());
    EXPECT_EQ(wxString(dashServer.ptyPath()), window->getPortConfig().getPortName());
    EXPECT_FALSE(window->getTimer().IsRunning());
    EXPECT_TRUE(watch(400).empty());

    pressButton(window, "Start");
    pressButton(window, "Start");
    EXPECT_TRUE(window->getTimer().IsRunning());
    EXPECT_EQ(200, window->getTimer().GetInterval());
    // Four ticks, however late a loaded machine delivers them.
    const size_t kTicks = 4;
    std::vector<Arrival> arrivals =
        watchUntil([&](const std::vector<Arrival>& seen) { return seen.size() >= kTicks * 14; }, kPatienceMs);
    ASSERT_GE(arrivals.size(), kTicks * 14);
    for (size_t tick = 0; tick < kTicks; ++tick)
        EXPECT_EQ(kChannelOrder, channelsOf(arrivals, tick * 14, 14)) << tick;
    // Raw 0 before any slider moves, also for temperatures and the gear.
    EXPECT_EQ((Bytes{0x01, 0xA3, 0x00, 0x00, 0xA4}), arrivals[0].frame);
    EXPECT_EQ((Bytes{0x71, 0xA3, 0x00, 0x00, 0x14}), arrivals[13].frame);
    EXPECT_EQ((Bytes{0x11, 0xA3, 0x00, 0x00, 0xB4}), arrivals[4].frame);
    // Frames are paced apart within a tick. The gaps are seen at the reader, which a loaded
    // machine may hold up and then hand several frames at once; back-to-back sending would
    // make nearly every gap short.
    size_t paced = 0;
    size_t gaps = 0;
    for (size_t i = 1; i < kTicks * 14; ++i)
        if (i % 14 != 0)
        {
            ++gaps;
            paced += arrivals[i].atMs - arrivals[i - 1].atMs >= 8 ? 1 : 0;
        }
    EXPECT_GE(paced * 2, gaps) << paced << " of " << gaps << " gaps paced";
    // One timer, not two: three periods of 200 ms. A late reader shortens the span by its
    // delay at the first frame only; a second timer or a faster tick would halve it. Lateness
    // only lengthens it, so there is no ceiling; the interval is checked above.
    const long span = arrivals[(kTicks - 1) * 14].atMs - arrivals[0].atMs;
    EXPECT_GE(span, 450) << "three tick periods, ms";

    slide(window, 1, 3000);
    slide(window, 17, 90);
    slide(window, 101, 500);
    slide(window, 113, 3);
    slide(window, 33, 18000);
    const std::vector<Bytes> moved = {{0x01, 0xA3, 0x0B, 0xB8, 0x67}, {0x11, 0xA3, 0x07, 0x6C, 0x27},
                                      {0x65, 0xA3, 0x17, 0x70, 0x8F}, {0x71, 0xA3, 0x00, 0x04, 0x18},
                                      {0x21, 0xA3, 0x46, 0x50, 0x5A}};
    std::map<int, Bytes> last = watchForLast(moved);
    for (const Bytes& frame : moved)
        EXPECT_EQ(frame, last[frame[0]]);
    slide(window, 1, 0);
    last = watchForLast({{0x01, 0xA3, 0x00, 0x00, 0xA4}});
    EXPECT_EQ((Bytes{0x01, 0xA3, 0x00, 0x00, 0xA4}), last[1]);

    pressButton(window, "Stop");
    EXPECT_FALSE(window->getTimer().IsRunning());
    // The tick under way still sends its last frames; once its last channel is in, nothing more.
    EXPECT_TRUE(EventPump::until(
        [&] {
            const Bytes all = dash.receivedBytes();
            return window->getParser()->getQueuedCount() == 0 && all.size() % 5 == 0 && all.size() >= 5 &&
                   all[all.size() - 5] == kChannelOrder.back();
        },
        kPatienceMs));
    EXPECT_TRUE(watch(400).empty());

    // Set after Start and Stop takes the new speed and resumes.
    aimAtTheDash(window, "9600");
    EXPECT_EQ(9600, window->getPortConfig().getBaudRate());
    EXPECT_TRUE(window->getTimer().IsRunning());
    arrivals = watchUntil([](const std::vector<Arrival>& seen) { return seen.size() >= 14; }, kPatienceMs);
    EXPECT_GE(arrivals.size(), 14u);
    EXPECT_EQ(9600, dashServer.lineBaudRate());
}

TEST_F(MainFrameAimTestTest, TheWindowStaysResponsiveAndLogsAFailingPortOnce)
{
    ASSERT_TRUE(dashOpened);
    ASSERT_TRUE(startedOnline());
    AIMTestFrame* first = openTestWindow();
    AIMTestFrame* second = openTestWindow();
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    ASSERT_NE(first, second);
    EXPECT_NE(first->getParser(), second->getParser());

    aimAtTheDash(first);
    field(second, 0)->SetValue("COM200");
    pressButton(second, "Set");
    const long idle = longestGuiWait(1000);
    LogCapture log;
    pressButton(first, "Start");
    pressButton(second, "Start");

    // While both send, the GUI thread stays free: a tick that held it for its fourteen
    // frames would keep it 130 ms and more, in every second. A loaded machine stalls the X
    // server now and then, which a second or third look does not see again.
    long worst = longestGuiWait(1000);
    for (int look = 1; look < 3 && worst >= 100; ++look)
        worst = std::min(worst, longestGuiWait(1000));
    EXPECT_LT(worst, 100) << "the longest wait for the GUI thread, ms, in the best of three seconds";
    std::cout << "longest wait for the GUI thread: " << idle << " ms idle, " << worst
              << " ms while two test windows send\n";
    // Three ticks of the first window, however late a loaded machine delivers its timers; the
    // failing one logged its spell by then, and only once.
    const auto failures = [&log] {
        wxLog::FlushActive();
        return log.count("AIMTestFrame::OnTimer() - Serial Exception!!!");
    };
    const auto ticksAfter = [&](size_t bytes, size_t ticks) {
        return EventPump::until([&] { return dash.receivedBytes().size() >= bytes + ticks * 14u * 5u; },
                                kPatienceMs);
    };
    EXPECT_TRUE(ticksAfter(0, 3)) << dash.receivedBytes().size();
    EXPECT_TRUE(EventPump::until([&] { return failures() >= 1u; }, kPatienceMs));
    EXPECT_EQ(1u, failures());

    // A new port is a new spell, again logged once over further ticks.
    pressButton(second, "Set");
    EXPECT_TRUE(EventPump::until([&] { return failures() >= 2u; }, kPatienceMs));
    EXPECT_TRUE(ticksAfter(dash.receivedBytes().size(), 2));
    EXPECT_EQ(2u, failures());

    // Closing asks nothing and the other window keeps sending.
    second->Close();
    EXPECT_TRUE(EventPump::until([] { return testWindows().size() == 1u; }, kPatienceMs));
    EXPECT_EQ(1u, testWindows().size());
    EXPECT_TRUE(hook.unexpected.empty());
    const size_t before = dash.receivedBytes().size();
    EXPECT_TRUE(EventPump::until([&] { return dash.receivedBytes().size() > before; }, kPatienceMs));
}
