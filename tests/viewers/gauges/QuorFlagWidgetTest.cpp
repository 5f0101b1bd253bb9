/*
 * Feeds numbers to a flag widget and checks the text, colours and size it ends up with. A value is
 * cut to an integer index, the index picks a state of the flag's descriptor, and the state decides
 * what is painted and whether the flash timer runs. Invalid values, indexes without a state and
 * flags without a descriptor have fallback texts of their own. Tests with a real timer or a worker
 * thread pump the event loop, since ticks and values handed over from another thread arrive there.
 */
#include "FlagWidgetFixture.h"

#include "support/LogCapture.h"

#include <wx/timer.h>

#include <cmath>
#include <limits>
#include <thread>

namespace
{
class FlagWidgetTest : public FlagWidgetFixture
{
protected:
    void SetUp() override
    {
        FlagWidgetFixture::SetUp();
        // A state lists index, text, text colour, background, second text colour, second
        // background and flash period. Alarm and Launch give 0 and -1 as period and both flash at
        // 500 ms; Limiter gives its own 250.
        addFlag("isRunning", "Engine", "Running", 1,
                {{0, "Stopped", "#FFFFFF", "#000000", nullptr, nullptr, -1},
                 {1, "Running", "#00FF00", "#000000", nullptr, nullptr, -1},
                 {2, "Cranking", "#FFFF00", "#0000FF", nullptr, nullptr, -1},
                 {3, "Warmup", "#FFFFFF", "#FF0000", nullptr, nullptr, -1},
                 {4, "Alarm", "#FFFFFF", "#FF0000", "#00FF00", nullptr, 0},
                 {5, "Limiter", "#FFFFFF", "#000080", nullptr, "#FF00FF", 250},
                 {6, "Launch", "#FFFFFF", "#000080", "#000000", "#FFFFFF", -1}});
        addFlag("autoFlag", "Engine", "Auto", 2,
                {{0, "short", nullptr, nullptr, nullptr, nullptr, -1},
                 {1, "a much longer state text", nullptr, nullptr, nullptr, nullptr, -1}},
                true);
        addFlag("noStates", "Engine", "Nothing", 3, {}, true);
    }
};
} // namespace

TEST_F(FlagWidgetTest, TheIntegerPartOfAValidValueChoosesTheState)
{
    CountingFlag* flag = makeFlag("isRunning");
    // Cutting goes towards zero: 2.9 becomes 2 and -0.5 becomes 0. An index of -1, as from -1.7,
    // is shown and recorded as state 0, while a recorded -1 goes with an invalid value. 1e12 does
    // not fit an int and is recorded as the smallest one. -1e6 is invalid, but -999999 is already
    // an ordinary index without a state.
    const struct
    {
        double value;
        const char* text;
        int lastIndex;
    } cases[] = {
        {2.9, "Cranking", 2},
        {-0.5, "Stopped", 0},
        {1.0, "Running", 1},
        {-1.0, "Stopped", 0},
        {3.5, "Warmup", 3},
        {-1.7, "Stopped", 0},
        {1e12, "default", std::numeric_limits<int>::min()},
        {std::nan(""), "N/A", -1},
        {9.0, "default", 9},
        {-1e6, "N/A", -1},
        {-1e6 + 1, "default", -999999},
    };
    for (const auto& c : cases)
    {
        feed(flag, c.value);
        EXPECT_EQ(shownText(flag), c.text) << c.value;
        EXPECT_EQ(flag->getLastIndex(), c.lastIndex) << c.value;
    }
}

TEST_F(FlagWidgetTest, AValueOfTheIndexAlreadyShownAsksForNoRepaint)
{
    CountingFlag* flag = makeFlag("isRunning");
    feed(flag, 1);
    const int before = flag->refreshes;
    for (double v : {3.0, 3.4, 3.99})
        feed(flag, v);
    EXPECT_EQ(flag->refreshes, before + 1);
    EXPECT_EQ(shownText(flag), "Warmup");
    // Index -1 is never taken as the one shown: each such value is looked up again.
    feed(flag, -1.5);
    feed(flag, -1.5);
    // One repaint came from 3.0 and two from the values of -1.5: they cut to -1 but are recorded
    // as 0, so the second does not match the first.
    EXPECT_EQ(flag->refreshes, before + 3);
}

TEST_F(FlagWidgetTest, AValueWithoutStateShowsDefaultWhiteOnBlackAndLogsOnlyWhenItChanges)
{
    CountingFlag* flag = makeFlag("isRunning", 200);
    LogCapture log;
    feed(flag, 42);
    // 42.5 cuts to the index 42 again, so there is no second lookup and no second log line.
    feed(flag, 42.5);
    EXPECT_EQ(shownText(flag), "default");
    EXPECT_EQ(log.countContaining("virtual void QuorFlagWidget::SetValue() in line:"), 1u);
    EXPECT_EQ(log.countContaining("Not found descriptor"), 1u);
    const wxBitmap picture = paint(flag);
    EXPECT_TRUE(near(pixel(picture, 2, 2), *wxBLACK));
    int white = 0;
    const wxImage image = picture.ConvertToImage();
    for (int x = 0; x < image.GetWidth(); ++x)
        for (int y = 0; y < image.GetHeight(); ++y)
            white += near(pixel(picture, x, y), *wxWHITE, 40) ? 1 : 0;
    EXPECT_GT(white, 10) << "the text is drawn in white";
}

TEST_F(FlagWidgetTest, AnInvalidValueShowsGreyNotAvailableAndTheNextValidValueItsStateAtOnce)
{
    CountingFlag* flag = makeFlag("isRunning");
    feed(flag, 2);
    feed(flag, -2e6);
    EXPECT_EQ(shownText(flag), "N/A");
    EXPECT_TRUE(near(pixel(paint(flag), 2, 2), wxColour(0x80, 0x80, 0x80), 2));
    EXPECT_EQ(const_cast<QuorFlagStateDesc*>(flag->getCurrentState())->getFgColour(), wxColour(0xCC, 0xCC, 0xCC));
    const int before = flag->refreshes;
    // The same value as before the gap: the invalid value set the last index to -1, so 2 counts as
    // new and is shown again.
    feed(flag, 2);
    EXPECT_EQ(shownText(flag), "Cranking");
    EXPECT_EQ(flag->refreshes, before + 1);
    EXPECT_TRUE(near(pixel(paint(flag), 2, 2), wxColour(0, 0, 255), 2));
}

TEST_F(FlagWidgetTest, AFlagWithoutDescriptorShowsTheNullTexts)
{
    CountingFlag* flag = makeFlag("unknownFlag");
    // The null texts cover the indexes 0 and 1, and 2 falls through to the default. 0.7 comes
    // after 2, so it is looked up afresh as index 0.
    const struct
    {
        double value;
        const char* text;
    } cases[] = {{0, "nulltext:0"}, {1, "nulltext:1"}, {2, "default"}, {0.7, "nulltext:0"}};
    for (const auto& c : cases)
    {
        feed(flag, c.value);
        EXPECT_EQ(shownText(flag), c.text) << c.value;
    }
}

TEST_F(FlagWidgetTest, FlashingStatesRunTheTimerAtTheirPeriodAndAlternateTheColourPairs)
{
    CountingFlag* flag = makeFlag("isRunning");
    const struct
    {
        double value;
        bool flashes;
        int period;
    } cases[] = {{4, true, 500}, {5, true, 250}, {6, true, 500}};
    // The widget goes from one flashing state straight to the next, so a running timer has to take
    // over the new period.
    for (const auto& c : cases)
    {
        feed(flag, c.value);
        EXPECT_TRUE(flag->getFlashTimer().IsRunning()) << c.value;
        EXPECT_EQ(flag->getFlashTimer().GetInterval(), c.period) << c.value;
    }
    // Only "fgcolor2": the second background is the null colour, painted as the first.
    feed(flag, 4);
    EXPECT_FALSE(flag->getCurrentState() == nullptr);
    auto* alarm = const_cast<QuorFlagStateDesc*>(flag->getCurrentState());
    EXPECT_FALSE(alarm->getBgColour2().IsOk());
    EXPECT_EQ(alarm->getFgColour2(), wxColour(0, 255, 0));
    const int phase = flag->getFlashPhase();
    const int before = flag->refreshes;
    wxTimerEvent tick(const_cast<wxTimer&>(flag->getFlashTimer()));
    flag->GetEventHandler()->ProcessEvent(tick);
    EXPECT_NE(flag->getFlashPhase(), phase);
    EXPECT_EQ(flag->refreshes, before + 1);
    // The phase at the start depends on earlier flips, so a second tick may be needed to reach 1.
    if (flag->getFlashPhase() == 0)
        flag->GetEventHandler()->ProcessEvent(tick);
    ASSERT_EQ(flag->getFlashPhase(), 1);
    // Red is Alarm's first background, used in phase 1 as well because it has no second one.
    EXPECT_TRUE(near(pixel(paint(flag), 2, 2), wxColour(255, 0, 0), 2));
    // Both pairs of the launch state in phase 1.
    feed(flag, 6);
    // White is Launch's second background, so the phase of 1 outlasted the change of state.
    EXPECT_TRUE(near(pixel(paint(flag), 2, 2), *wxWHITE, 2));
}

TEST_F(FlagWidgetTest, FromFlashingToSteadyTheTimerStopsAtItsNextTickWithoutARepaint)
{
    CountingFlag* flag = makeFlag("isRunning");
    // The size events of a new window ask for repaints of their own.
    EventPump::forMs(50);
    feed(flag, 5);
    feed(flag, 1);
    EXPECT_TRUE(flag->getFlashTimer().IsRunning()) << "left running until it ticks";
    // Counted after both feeds, so a repaint from here on would come from the tick that stops the
    // timer; that tick must not flip the phase either.
    const int before = flag->refreshes;
    const int phase = flag->getFlashPhase();
    EXPECT_TRUE(EventPump::until([&] { return !flag->getFlashTimer().IsRunning(); }, 3000));
    EXPECT_EQ(flag->refreshes, before);
    EXPECT_EQ(flag->getFlashPhase(), phase);
}

TEST_F(FlagWidgetTest, ARealTimerFlipsThePhaseOfAFlashingState)
{
    CountingFlag* flag = makeFlag("isRunning");
    feed(flag, 5);
    const int before = flag->refreshes;
    // Two more repaints take about two periods of 250 ms; the 3 seconds are just the limit for a
    // slow machine.
    EXPECT_TRUE(EventPump::until([&] { return flag->refreshes >= before + 2; }, 3000));
    EXPECT_TRUE(flag->getFlashTimer().IsRunning());
}

TEST_F(FlagWidgetTest, CreationMakesTheGaugeFourTimesAsWideAsHighOrAsWideAsItsWidestText)
{
    {
        CountingFlag* flag = makeFlag("isRunning", 200);
        EXPECT_EQ(m_record.height, 50);
        EXPECT_EQ(m_record.width, 200);
        EXPECT_EQ(flag->GetSize(), wxSize(200, 50));
    }
    {
        LogCapture log;
        CountingFlag* flag = makeFlag("autoFlag", 200);
        // The height is settled first, 200 / 4 = 50, which gives font size 39, and the width then
        // follows from the texts at that size.
        const int expected = widestPlusSix({"short", "a much longer state text"}, 39);
        EXPECT_EQ(m_record.width, expected);
        EXPECT_EQ(m_record.height, 50);
        EXPECT_EQ(flag->GetSize(), wxSize(expected, 50));
        EXPECT_EQ(log.count(wxString::Format("prop.width=%i", expected)), 1u);
        EXPECT_EQ(flag->measureTextWidth(39), expected);
    }
    {
        CountingFlag* flag = makeFlag("noStates", 200);
        EXPECT_EQ(m_record.width, 5);
        EXPECT_EQ(flag->measureTextWidth(12), 5);
    }
}

TEST_F(FlagWidgetTest, FontSizeFollowsTheHeightAndNeverDropsBelowOne)
{
    const struct
    {
        int height;
        int size;
    } cases[] = {{50, 39}, {100, 81}, {20, 13}, {5, 1}, {4, 1}, {0, 1}, {-10, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(QuorFlagWidget::fontSizeForHeight(c.height), c.size) << c.height;
    // A window that low still paints its state.
    GaugeProperties r = record(12, 40, 4);
    // A width of 12 gives a height of 12 / 4 = 3, which lands on the smallest font size of 1.
    r.name = "isRunning";
    auto* flag = new QuorFlagWidget(m_frame, wxID_ANY, &m_groups, m_descriptors, r);
    flag->InitGauge();
    EXPECT_EQ(r.height, 3);
    EXPECT_TRUE(paint(flag).IsOk());
}

TEST_F(FlagWidgetTest, ConstructionSetsTheBorderStyleAndTheMenuSettingsOfAFlag)
{
    GaugeProperties r = record(120, 40, 4);
    r.name = "isRunning";
    r.properties["isCloseMenu"] = wxVariant(true);
    auto* flag = new QuorFlagWidget(m_frame, wxID_ANY, &m_groups, m_descriptors, r);
    EXPECT_EQ(r.properties["windowStyle"].GetLong(), static_cast<long>(wxSUNKEN_BORDER));
    EXPECT_TRUE(flag->HasFlag(wxSUNKEN_BORDER));
    EXPECT_TRUE(flag->isCloseMenu());
    EXPECT_EQ(flag->getCurrentState(), nullptr) << "nothing before InitGauge";
    // Painting can happen before InitGauge, so it has to work while there is no state.
    EXPECT_TRUE(paint(flag).IsOk());
    flag->InitGauge();
    EXPECT_EQ(shownText(flag), "N/A") << "no live value yet";
    EXPECT_EQ(flag->getFlagName(), "isRunning");
    const wxRect shape = flag->GetShape().GetBox();
    EXPECT_EQ(shape, wxRect(wxPoint(0, 0), flag->GetSize()));
    EXPECT_TRUE(flag->GetBorderRegion().IsEmpty());
    flag->SetValueIdx(3);
    EXPECT_EQ(flag->getFlagName(), "isRunning");
    // Registered under its class name, creatable unattached.
    wxObject* made = wxCreateDynamicObject("QuorFlagWidget");
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(wxCLASSINFO(QuorWidgetBase)));
    delete made;
}

TEST_F(FlagWidgetTest, ADoubleClickReachesTheParentWindow)
{
    int clicks = 0;
    m_frame->Bind(wxEVT_LEFT_DCLICK, [&](wxMouseEvent&) { ++clicks; });
    CountingFlag* flag = makeFlag("isRunning");
    // Mouse events do not travel up to parent windows by themselves in wxWidgets, so the widget
    // has to pass the click on.
    wxMouseEvent click(wxEVT_LEFT_DCLICK);
    click.SetEventObject(flag);
    flag->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(clicks, 1);
}

TEST_F(FlagWidgetTest, ResizingTheWindowAsksForARepaint)
{
    CountingFlag* flag = makeFlag("isRunning");
    const int before = flag->refreshes;
    flag->SetSize(wxSize(160, 40));
    // The size event may be delivered later by the event loop, and more than one may come, hence
    // the greater-than check.
    EventPump::forMs(20);
    EXPECT_GT(flag->refreshes, before);
}

TEST_F(FlagWidgetTest, LiveValuesArriveThroughTheManagerForTheFlagSymbol)
{
    CountingFlag* flag = makeFlag("isRunning");
    m_manager.registerViewer(flag);
    flag->m_manager = &m_manager;
    m_manager.setViewersChanged();
    m_manager.purgeViewers();
    m_widgets.push_back(flag);
    EXPECT_EQ(m_manager.getUseCount("isRunning"), 1) << "requested at the first registration pass";
    push("isRunning", 2.2);
    EXPECT_EQ(shownText(flag), "Cranking");
    // Edit mode holds the values back.
    m_groups.setEditMode(true);
    push("isRunning", 1);
    m_groups.setEditMode(false);
    EXPECT_EQ(shownText(flag), "Cranking");
}

TEST_F(FlagWidgetTest, AValueFromAWorkerIsShownOnTheGuiThread)
{
    CountingFlag* flag = makeFlag("isRunning");
    DoubleHash values;
    values["isRunning"] = 2;
    std::thread worker([&] { flag->refresh(&values); });
    worker.join();
    // No events have been pumped since the worker ended, so a change of text here would have been
    // made on the worker's own thread.
    EXPECT_NE(shownText(flag), "Cranking") << "the worker showed it itself";
    EXPECT_TRUE(EventPump::until([&] { return shownText(flag) == "Cranking"; }, 3000));
}

TEST_F(FlagWidgetTest, TheShownStateOutlivesAReloadOfTheFlagStore)
{
    CountingFlag* flag = makeFlag("isRunning");
    feed(flag, 2);
    m_flags->clear();
    // The widget still shows its state after the store is emptied, so that state must not be owned
    // by the store alone.
    EXPECT_EQ(shownText(flag), "Cranking");
    EXPECT_TRUE(near(pixel(paint(flag), 2, 2), wxColour(0, 0, 255), 2));
    feed(flag, 1);
    EXPECT_EQ(shownText(flag), "nulltext:1") << "the flag has no descriptor any more";
}
