#include "tuning/locks/IACControl.h"
#include "tuning/locks/RpmHistory.h"

#include "foundation/common/LiveValue.h"
#include "ecudata/realtime/RTDataMgrFacade.h"

#include "tuning/locks/LockTestSupport.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A controller on a live-data manager without inputs, on a clock the test moves, sending to a
// recorder; each step is one set of live values handed straight to refresh.
class IACControlTest : public ::testing::Test
{
protected:
    IACControlTest() { control->setClock([this] { return now; }); }

    // One control step 100 ms after the last; map < 0 leaves "map" out.
    void step(double rpm, double throttle, double position, double map = 50)
    {
        now += 100;
        DoubleHash values;
        values["rpm"] = rpm;
        values["throttle"] = throttle;
        values["iacPos"] = position;
        if (map >= 0)
            values["map"] = map;
        control->refresh(&values);
    }

    RTDataMgrFacade manager;
    LockCommandRecorder commands;
    long now = 0;
    std::unique_ptr<IACControl> control = std::make_unique<IACControl>(&manager, &commands, false);
};
} // namespace

TEST(RpmHistoryTest, RateIsZeroUntilFourSamplesThenSpansThreeSamples)
{
    long now = 0;
    RpmHistory history;
    history.setClock([&] { return now; });
    const struct
    {
        long time;
        int rpm;
        int rate;
    } samples[] = {
        {0, 1000, 0},    {100, 1100, 0}, {200, 1200, 0},
        // Newest 1300 at 300 against 1100 at 100.
        {300, 1300, 1000},
        {400, 1300, 500},
        {500, 1000, -1500},
    };
    for (const auto& s : samples)
    {
        now = s.time;
        history.push(s.rpm);
        EXPECT_EQ(history.rate(), s.rate) << "at " << s.time;
    }
    EXPECT_EQ(RpmHistory::nextIndex(3), 0);
    EXPECT_EQ(RpmHistory::prevIndex(0), 3);

    // Samples at the ends of the int range, as a garbled live value gives them.
    for (int rpm : {INT_MIN, INT_MIN, INT_MAX, INT_MAX})
    {
        now += 1;
        history.push(rpm);
    }
    EXPECT_EQ(history.rate(), INT_MAX);

    RpmHistory still;
    still.setClock([] { return 42L; });
    for (int rpm : {900, 1000, 1100, 1200})
        still.push(rpm);
    EXPECT_EQ(still.count(), 4);
    EXPECT_EQ(still.rate(), 0) << "two samples of one millisecond";
}

TEST_F(IACControlTest, ActsOnlyFromThreeHundredRpmWithTheThrottleClosed)
{
    const struct
    {
        double rpm;
        double throttle;
        const char* line;
    } cases[] = {
        {299, 0, "IACControl::refresh() no rpm"},
        {300, 0, "IACControl::refresh() diff:-700, drpm/dt:0, i:-7.00 d:0.00 r:0.0000"},
        {900, 1, "IACControl::refresh() diff:-100, drpm/dt:0, i:-1.00 d:0.00 r:0.0000"},
        {900, 1.01, "IACControl::refresh() not ide mode"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.line);
        control = std::make_unique<IACControl>(&manager, &commands, false);
        control->setClock([this] { return now; });
        LogCapture log;
        step(c.rpm, c.throttle, 100);
        EXPECT_TRUE(log.contains(c.line));
        EXPECT_EQ(control->history().count(), 1) << "every step with the symbols adds a sample";
    }
}

TEST_F(IACControlTest, MissingWatchedSymbolEndsTheStepUntouched)
{
    LogCapture log;
    DoubleHash values;
    values["rpm"] = 900;
    values["iacPos"] = 100;
    control->refresh(&values);
    EXPECT_TRUE(log.contains("symbol not found: throttle"));
    EXPECT_EQ(control->history().count(), 0);
    EXPECT_TRUE(commands.taken.empty());
}

TEST_F(IACControlTest, AboveTargetLowManifoldPressureBlocksTheCorrection)
{
    const struct
    {
        double map;
        const char* diffLine;
    } cases[] = {
        {32.9, nullptr},
        {33, "IACControl::refresh() diff:50,"},
        // A firmware without the value reads 0, so the engine is never lowered.
        {-1, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.map);
        control = std::make_unique<IACControl>(&manager, &commands, false);
        control->setClock([this] { return now; });
        LogCapture log;
        step(1100, 0, 100, c.map);
        EXPECT_EQ(log.countContaining("IACControl::refresh() diff:"), c.diffLine ? 1u : 0u);
        if (c.diffLine)
        {
            EXPECT_EQ(log.countContaining(c.diffLine), 1u);
        }
    }
    EXPECT_TRUE(commands.taken.empty()) << "half a step is carried, not sent";
}

TEST_F(IACControlTest, DefaultGainsRaiseEveryStepAndLowerEverySecondStep)
{
    for (int i = 0; i < 4; ++i)
        step(900, 0, 100);
    EXPECT_EQ(commands.taken, std::vector<std::string>(4, "Manmdi65mbye")) << "100 below: position 101 each step";

    commands.taken.clear();
    control = std::make_unique<IACControl>(&manager, &commands, false);
    control->setClock([this] { return now; });
    std::vector<size_t> sentAfter;
    for (int i = 0; i < 6; ++i)
    {
        step(1100, 0, 100, 40);
        sentAfter.push_back(commands.taken.size());
    }
    EXPECT_EQ(sentAfter, (std::vector<size_t>{0, 1, 1, 2, 2, 3}));
    EXPECT_EQ(commands.taken, std::vector<std::string>(3, "Manmdi63mbye")) << "100 above: position 99";
}

// Only the speed's rate acts here (no integral gain, a target far above): a rising speed's rate
// is halved, a falling one's is not. 100 rpm a step of 100 ms is 1000 rpm/s, times 1/512.
TEST_F(IACControlTest, ARisingSpeedsRateIsHalvedAndAFallingOnesIsNot)
{
    const struct
    {
        const char* what;
        int rpms[4];
        double remainder;
        std::vector<std::string> sent;
    } cases[] = {
        {"rising: 500 / 512", {1000, 1100, 1200, 1300}, 500.0 / 512, {}},
        {"falling: -1000 / 512 gives a step of -1", {1300, 1200, 1100, 1000}, -1000.0 / 512 + 1, {"Manmdi65mbye"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        commands.taken.clear();
        control = std::make_unique<IACControl>(&manager, &commands, false);
        control->setClock([this] { return now; });
        control->setTargetRpm(5000);
        control->setIntegral(0);
        control->setDifferential(1.0 / 512);
        for (int rpm : c.rpms)
            step(rpm, 0, 100);
        EXPECT_DOUBLE_EQ(control->getRemainder(), c.remainder);
        EXPECT_EQ(commands.taken, c.sent);
    }
}

TEST_F(IACControlTest, StepIsTruncatedClampedToMinusTwoPlusOneAndTheRestCarried)
{
    const struct
    {
        int rpm;
        double sum;
        double remainder;
        const char* sent;
    } cases[] = {
        // Above target the error is halved: 680 gives 340, times 0.01.
        {1680, 3.4, 0.4, "Manmdi63mbye"},
        {750, -2.5, -0.5, "Manmdi66mbye"},
        {960, -0.4, -0.4, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.sum);
        commands.taken.clear();
        control = std::make_unique<IACControl>(&manager, &commands, false);
        control->setClock([this] { return now; });
        step(c.rpm, 0, 100);
        EXPECT_NEAR(control->getRemainder(), c.remainder, 1e-9);
        EXPECT_EQ(commands.taken, c.sent ? std::vector<std::string>{c.sent} : std::vector<std::string>{});
    }
}

TEST_F(IACControlTest, PositionsOffTheValveRangeAreNotSent)
{
    {
        // Step +1 from 1 would be 0, which would let the lock go.
        control->setIntegral(1);
        LogCapture log;
        step(1002, 0, 1);
        EXPECT_EQ(log.countContaining("IACControl::refresh()IAC:"), 0u);
    }
    {
        control = std::make_unique<IACControl>(&manager, &commands, false);
        control->setClock([this] { return now; });
        LogCapture log;
        step(500, 0, 254);
        EXPECT_TRUE(log.contains("IACControl::refresh()IAC: 256"));
    }
    EXPECT_TRUE(commands.taken.empty());
    control->sendPosition(256);
    control->sendPosition(unsigned(-1));
    EXPECT_TRUE(commands.taken.empty());
    control->sendPosition(10);
    EXPECT_EQ(commands.taken, std::vector<std::string>{"Manmdi0Ambye"});
}

TEST_F(IACControlTest, StartAndStopRequestAndReleaseTheWatchedSymbolsOnce)
{
    const auto counts = [this] {
        return std::vector<int>{manager.getUseCount("rpm"), manager.getUseCount("throttle"),
                                manager.getUseCount("iacPos"), manager.getUseCount("map")};
    };
    EXPECT_FALSE(control->isRunning());
    EXPECT_EQ(counts(), (std::vector<int>{0, 0, 0, 0}));
    control->start();
    control->registerSymbols();
    EXPECT_TRUE(control->isRunning());
    EXPECT_EQ(counts(), (std::vector<int>{1, 1, 1, 0})) << "map is read, not watched";
    control->stop();
    control->unregisterSymbols();
    EXPECT_FALSE(control->isRunning());
    EXPECT_EQ(counts(), (std::vector<int>{0, 0, 0, 0}));
    control->start();
    control->start();
    EXPECT_EQ(counts(), (std::vector<int>{1, 1, 1, 0})) << "start after stop requests again";
    manager.purgeViewers();
    EXPECT_EQ(manager.getViewerCount(), 1) << "registered once";

    // The manager's push reaches it only while it runs.
    DoubleHash& values = *manager.getValueMap();
    values["rpm"] = 900;
    values["throttle"] = 0;
    values["iacPos"] = 100;
    manager.pushValues();
    EXPECT_EQ(commands.taken.size(), 1u);
    control->stop();
    manager.pushValues();
    EXPECT_EQ(commands.taken.size(), 1u);

    control.reset();
    EXPECT_EQ(counts(), (std::vector<int>{0, 0, 0, 0}));
    auto started = std::make_unique<IACControl>(&manager, &commands, true);
    EXPECT_TRUE(started->isRunning());
    started.reset();
    EXPECT_EQ(counts(), (std::vector<int>{0, 0, 0, 0})) << "the destructor releases";
}

TEST_F(IACControlTest, HistoryAndRemainderCarryOnOverAStopAndAStart)
{
    control->start();
    // 250 below target: -2.5 sends -2 and carries -0.5.
    step(750, 0, 100);
    step(760, 0, 100);
    step(770, 0, 100);
    ASSERT_EQ(control->history().count(), 3);
    const double remainder = control->getRemainder();
    ASSERT_NE(remainder, 0.0);
    control->stop();
    now += 60000;
    control->start();
    EXPECT_EQ(control->history().count(), 3);
    EXPECT_EQ(control->getRemainder(), remainder);

    // The first rate after the pause spans it: 780 now against 760 a minute and 200 ms
    // before gives 20 x 1000 / 60200 rpm/s, truncated to 0.
    LogCapture log;
    step(780, 0, 100);
    EXPECT_EQ(control->history().count(), 4);
    EXPECT_EQ(log.countContaining("IACControl::refresh() diff:-220, drpm/dt:0,"), 1u);
}

TEST_F(IACControlTest, ValuesTheDescriptionLacksStopThePollingAndAreToldOnce)
{
    std::vector<wxString> told;
    control->setMissingListener([&](const wxString& names) { told.push_back(names); });
    control->start();
    DoubleHash& values = *manager.getValueMap();
    values["rpm"] = 900;
    LogCapture log;
    manager.pushValues();
    EXPECT_EQ(told, std::vector<wxString>{"throttle, iacPos"});
    EXPECT_EQ(control->getMissingSymbols(), "throttle, iacPos");
    EXPECT_FALSE(control->isRunning());
    EXPECT_EQ(manager.getUseCount("rpm"), 0) << "nothing is polled for it any more";
    const size_t lines = log.lines().size();
    for (int i = 0; i < 5; ++i)
        manager.pushValues();
    EXPECT_EQ(log.lines().size(), lines) << "said once";
    EXPECT_EQ(told.size(), 1u);
    EXPECT_TRUE(commands.taken.empty());

    // Started again, it looks again.
    control->start();
    EXPECT_TRUE(control->getMissingSymbols().empty());
    // The last release took the names out of the map.
    values["rpm"] = 900;
    values["throttle"] = 0;
    values["iacPos"] = 100;
    manager.pushValues();
    EXPECT_TRUE(control->isRunning());
    EXPECT_EQ(told.size(), 1u);
}

// The ECU goes while another source's frames still push its values, marked as not live: the
// controller neither acts on them nor keeps them as speeds, so no rate across the outage moves
// the valve when the ECU is back.
TEST_F(IACControlTest, ValuesNoLongerLiveLeaveTheValveAndTheHistoryAlone)
{
    control->start();
    DoubleHash& values = *manager.getValueMap();
    const auto push = [&](double rpm, double throttle, double position, double map) {
        now += 100;
        values["rpm"] = rpm;
        values["throttle"] = throttle;
        values["iacPos"] = position;
        values["map"] = map;
        manager.pushValues();
    };
    // Idling at the target: nothing to correct.
    for (int i = 0; i < 4; ++i)
        push(1000, 0, 100, 50);
    ASSERT_EQ(control->history().count(), 4);
    ASSERT_TRUE(commands.taken.empty());

    LogCapture log;
    for (int i = 0; i < 3; ++i)
        push(LiveValue::kNone, LiveValue::kNone, LiveValue::kNone, LiveValue::kNone);
    EXPECT_EQ(control->history().count(), 4) << "no speed kept";
    EXPECT_EQ(log.countContaining("IACControl::refresh() rpm is not live"), 1u) << "said once";
    EXPECT_EQ(log.countContaining("no rpm"), 0u);
    // A speed alone is not enough: the valve's position is not known.
    push(1000, 0, LiveValue::kNone, 50);
    EXPECT_EQ(control->history().count(), 4);

    // Back at the same idle: each rate spans speeds of 1000 rpm, the first one across the outage.
    for (int i = 0; i < 3; ++i)
        push(1000, 0, 100, 50);
    EXPECT_EQ(control->history().count(), 7);
    EXPECT_EQ(control->history().rate(), 0);
    EXPECT_TRUE(commands.taken.empty()) << commands.taken.front();
    EXPECT_TRUE(control->isRunning());
}
