/*
 * Pins the integer arithmetic that places spark and dwell on a toothed wheel. A case starts from
 * one standard configuration and engine, changes a few fields, runs calcSparkAndDwell() and
 * compares the four proposed results exactly. The calculation also leaves state in the Trigger
 * object, such as the number of positions, so the queries on that object are made after it has
 * run. The expected numbers depend on truncation and on 8 and 16 bit wrapping, so rewriting a
 * formula in a wider type can change them.
 */
#include "tuning/ecusetup/Trigger.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{
// The test window's starting values: a four-position wheel, one gap a group of two.
TriggerConfig standardConfig()
{
    // One position is 360 angle units wide. The 3 teeth and one gap give 4 positions, and in
    // groups of 2 the odd positions 1 and 3 are the missing ones.
    TriggerConfig config;
    config.crankdeg = 356;
    config.config11 = 48;
    config.ign_tdcdelay = 120;
    config.trigger_tooth = 0;
    config.toothw16 = 360;
    config.tooth_wheel = 3;
    config.another_trigger_tooth = 2;
    config.primary_trigger = 16;
    config.secondary_trigger = 2;
    return config;
}

// Results start on values the calculation never gives, so an untouched one shows.
TriggerEngine standardEngine(uint32_t period = 2500, uint16_t dwell = 1000)
{
    TriggerEngine engine;
    engine.rpm_period = period;
    engine.ignum = 11;
    engine.dwell = dwell;
    // These markers also serve the no-timing test, where the times must still be 7777 after the
    // call.
    engine.proposed_trig2spark = 7777;
    engine.proposed_spark_phase = 99;
    engine.proposed_dwell_phase = 99;
    engine.proposed_trig2dwell = 7777;
    return engine;
}

struct Expected
{
    // Held as int, so that results up to 65535 compare without wrapping or sign trouble.
    int sparkPhase;
    int trig2spark;
    int dwellPhase;
    int trig2dwell;
};

void expectResults(const TriggerEngine& engine, const Expected& expected)
{
    EXPECT_EQ(expected.sparkPhase, engine.proposed_spark_phase);
    EXPECT_EQ(expected.trig2spark, engine.proposed_trig2spark);
    EXPECT_EQ(expected.dwellPhase, engine.proposed_dwell_phase);
    EXPECT_EQ(expected.trig2dwell, engine.proposed_trig2dwell);
}
}

TEST(TriggerTest, TimesSparkAndDwellBitForBit)
{
    struct Case
    {
        const char* what;
        // A plain function pointer, which the lambdas convert to because they capture nothing. It
        // receives fresh copies, so one case cannot affect the next.
        void (*change)(TriggerConfig&, TriggerEngine&);
        Expected expected;
    };
    // Standard case: 496 - 356 = 140 angle units remain, less than one step of 360, so the spark
    // stays at position 0 after 485 ticks. The dwell of 1000 starts 515 ticks earlier than that
    // tooth. Stepping back passes the gap at 3 and ends on 2, two steps of 1249 away: 2498 - 515 =
    // 1983.
    const Case cases[] = {
        {"standard values", [](TriggerConfig&, TriggerEngine&) {}, {0, 485, 2, 1983}},
        // s = 256 + 240 = 496: nothing left to walk, the spark sits on the trigger tooth.
        {"crankdeg above s", [](TriggerConfig& c, TriggerEngine&) { c.crankdeg = 500; }, {0, 0, 2, 1498}},
        // Position 1 is the gap: back to 0, one tooth step (1249) later.
        {"crankdeg above s from a missing tooth",
         [](TriggerConfig& c, TriggerEngine&) {
             // The negative angle counts as zero. Moving back from the gap adds 1249 to the spark
             // time, which now exceeds the dwell of 1000, so the dwell starts from the same tooth
             // 249 ticks on.
             c.crankdeg = 500;
             c.trigger_tooth = 1;
         },
         {0, 1249, 0, 249}},
        {"toothw16 0 times the dwell from the spark tooth in 16 bits",
         [](TriggerConfig& c, TriggerEngine&) { c.toothw16 = 0; }, {0, 485, 0, 65021}},
        // Group length 0 never misses a position.
        {"dwell equal to t",
         [](TriggerConfig& c, TriggerEngine& e) {
             // At equality one step back is still taken, giving position 3 and a full 1249 ticks.
             // One tick less, as in the 484 case, stays on the spark tooth with 1 tick left.
             c.another_trigger_tooth = 0;
             e.dwell = 485;
         },
         {0, 485, 3, 1249}},
        {"a dwell that comes back round to the spark tooth",
         [](TriggerConfig& c, TriggerEngine& e) {
             c.another_trigger_tooth = 0;
             // After 485 the remaining 3847 ticks need four steps back, which on four positions
             // leads to the spark tooth again. The search ends there with a time of 0 instead of
             // going round once more.
             e.dwell = 485 + 3 * 1249 + 100;
         },
         {0, 485, 0, 0}},
        {"dwell just below t", [](TriggerConfig&, TriggerEngine& e) { e.dwell = 484; }, {0, 485, 0, 1}},
        // s = 256 + 1324 = 140 + 4 x 360: four steps on a wheel of 4 come back to 0.
        {"forward walk wraps",
         [](TriggerConfig& c, TriggerEngine&) {
             // The wrapped walk leaves the same 140 units and 485 ticks as the standard case. With
             // no gaps, one step back to position 3 covers the remaining 515 ticks: 1249 - 515 =
             // 734.
             c.crankdeg = 0;
             c.ign_tdcdelay = 662;
             c.another_trigger_tooth = 0;
         },
         {0, 485, 3, 734}},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.what);
        TriggerConfig config = standardConfig();
        TriggerEngine engine = standardEngine();
        testCase.change(config, engine);
        Trigger().calcSparkAndDwell(config.crankdeg, config, engine);
        expectResults(engine, testCase.expected);
        EXPECT_EQ(11, engine.ignum);
    }
}

TEST(TriggerTest, NoTimingMarksBothPhasesAndLeavesTheTimes)
{
    struct Case
    {
        const char* what;
        void (*change)(TriggerConfig&, TriggerEngine&);
    };
    // 65535 and 131071 both have their low 16 bits all set. From 2^18 on the tick conversion
    // saturates even for angle 0, so the case without an angle is refused as well. In the last
    // three, no real tooth exists on which a walk could stop.
    const Case cases[] = {
        {"period 65535", [](TriggerConfig&, TriggerEngine& e) { e.rpm_period = 65535; }},
        {"period 131071", [](TriggerConfig&, TriggerEngine& e) { e.rpm_period = 131071; }},
        {"period 2^18", [](TriggerConfig&, TriggerEngine& e) { e.rpm_period = 1u << 18; }},
        {"period 2^18 with no angle", [](TriggerConfig& c, TriggerEngine& e) {
             c.crankdeg = 500;
             e.rpm_period = 1u << 18;
         }},
        {"period 2^24", [](TriggerConfig&, TriggerEngine& e) { e.rpm_period = 1u << 24; }},
        // Every position missing: group length 1, or 2 with two gaps a group.
        {"group length 1", [](TriggerConfig& c, TriggerEngine&) { c.another_trigger_tooth = 1; }},
        {"group length 2 with two gaps", [](TriggerConfig& c, TriggerEngine&) { c.primary_trigger = 0; }},
        {"two gaps on a wheel that wraps to 0 positions", [](TriggerConfig& c, TriggerEngine&) {
             c.primary_trigger = 0;
             c.tooth_wheel = 254;
         }},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.what);
        TriggerConfig config = standardConfig();
        TriggerEngine engine = standardEngine();
        testCase.change(config, engine);
        Trigger().calcSparkAndDwell(config.crankdeg, config, engine);
        // Both phases carry the marker while both times keep their starting 7777, so a caller has
        // to look at the phase before using a time.
        expectResults(engine, {Trigger::kNoTiming, 7777, Trigger::kNoTiming, 7777});
    }
}

TEST(TriggerTest, PositionsAndGapsFollowTheWheelBits)
{
    struct Case
    {
        uint8_t toothWheel;
        uint8_t primary;
        uint8_t secondary;
        int positions;
    };
    // Bit 4 of primary selects one gap instead of two, and bit 1 leaves the tooth count as it is.
    // Bit 4 of secondary doubles the sum, though not in the row with bit 1 set. The result is one
    // byte: 254 + 2 gives 0, and (200 + 2) x 2 = 404 gives 148.
    const Case cases[] = {
        {3, 0x10, 0x02, 4},  {3, 0x00, 0x00, 5},  {3, 0x10, 0x10, 8},  {3, 0x02, 0x10, 3},
        {36, 0x12, 0x00, 36}, {254, 0x00, 0x00, 0}, {200, 0x00, 0x10, 148},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.positions);
        TriggerConfig config = standardConfig();
        config.tooth_wheel = testCase.toothWheel;
        config.primary_trigger = testCase.primary;
        config.secondary_trigger = testCase.secondary;
        TriggerEngine engine = standardEngine();
        Trigger trigger;
        trigger.calcSparkAndDwell(config.crankdeg, config, engine);
        EXPECT_EQ(testCase.positions, trigger.toothPositions());
    }

    // No missing position at all while bit 1 is set, whatever the group.
    TriggerConfig config = standardConfig();
    config.primary_trigger = 0x02;
    config.another_trigger_tooth = 1;
    TriggerEngine engine = standardEngine();
    Trigger noGaps;
    // isMissingTooth() takes no configuration, so the calculation has to run first to make this
    // one current.
    noGaps.calcSparkAndDwell(config.crankdeg, config, engine);
    for (int position = 0; position < 256; ++position)
        EXPECT_FALSE(noGaps.isMissingTooth(uint8_t(position), 1)) << position;
    // Group length 1 gives no timing when gaps exist. With bit 1 set the same length is harmless
    // and the standard spark result comes out.
    EXPECT_EQ(0, engine.proposed_spark_phase);
    EXPECT_EQ(485, engine.proposed_trig2spark);

    // Two gaps a group of 4: positions 2 and 3; one gap: 3 only; group 0 never; the
    // 14-tooth wheel's extra gap at 2 in groups of 6.
    config = standardConfig();
    config.primary_trigger = 0x00;
    Trigger gaps;
    gaps.calcSparkAndDwell(config.crankdeg, config, engine);
    EXPECT_FALSE(gaps.isMissingTooth(5, 4));
    EXPECT_TRUE(gaps.isMissingTooth(6, 4));
    EXPECT_TRUE(gaps.isMissingTooth(7, 4));
    EXPECT_FALSE(gaps.isMissingTooth(255, 0));
    config.primary_trigger = 0x10;
    // Repeated after each change of the configuration, before the gaps are asked for again.
    gaps.calcSparkAndDwell(config.crankdeg, config, engine);
    EXPECT_FALSE(gaps.isMissingTooth(6, 4));
    EXPECT_TRUE(gaps.isMissingTooth(7, 4));
    EXPECT_FALSE(gaps.isMissingTooth(2, 6));
    config.tooth_wheel = 14;
    gaps.calcSparkAndDwell(config.crankdeg, config, engine);
    // 8 modulo 6 is 2, a normal tooth on the 3-tooth wheel above and a gap on this one.
    EXPECT_TRUE(gaps.isMissingTooth(8, 6));
}

TEST(TriggerTest, ZeroPositionsWrapsNextToZeroAndPrevTo255)
{
    // 254 teeth with two gaps: P wraps to 0, so every forward step lands on 0, and the first
    // step back from 0 reaches 255, which is no gap in groups of 0.
    TriggerConfig config = standardConfig();
    config.tooth_wheel = 254;
    config.primary_trigger = 0;
    config.another_trigger_tooth = 0;
    config.trigger_tooth = 9;
    config.toothw16 = 10;
    TriggerEngine engine = standardEngine(2500, 1000);
    Trigger trigger;
    trigger.calcSparkAndDwell(config.crankdeg, config, engine);
    EXPECT_EQ(0, trigger.toothPositions());
    EXPECT_EQ(0, engine.proposed_spark_phase);
    // 140 = 13 x 10 + 10: the last step is not taken; 10 -> 80 x 182 >> 8 = 56 -> 34 ticks.
    EXPECT_EQ(34, engine.proposed_trig2spark);
    // dwell 1000 - 34 = 966 over steps of 34: 28 steps back from 0 (255, 254, ...).
    EXPECT_EQ(255 - 28, engine.proposed_dwell_phase);
    EXPECT_EQ(34 - (966 - 28 * 34), engine.proposed_trig2dwell);
}

TEST(TriggerTest, ArithmeticHelpersSaturateAndWrap)
{
    struct Ticks
    {
        uint16_t x;
        uint32_t period;
        int expected;
    };
    // The result is x times period / 4096, cut to a whole number and held at 0xFFFF: 796 x 2500 /
    // 4096 gives 485. A period of 2^18 or more gives 0xFFFF whatever x is, even 0, while 2^18 - 1
    // is still calculated.
    const Ticks ticks[] = {
        {796, 2500, 485},      {1000, 4096, 1000},    {4095, 65535, 65519}, {65535, 65535, 0xFFFF},
        {100, 65536, 1600},    {4095, 65536, 65520},  {4096, 65536, 0xFFFF}, {0, 1u << 18, 0xFFFF},
        {1, (1u << 18) - 1, 63}, {1, 1u << 24, 0xFFFF}, {0, 0, 0},
    };
    for (const Ticks& t : ticks)
        EXPECT_EQ(t.expected, Trigger::angleTicks(t.x, t.period)) << t.x << " " << t.period;

    EXPECT_EQ(1, Trigger::modulo(7, 3));
    // A divisor of 0 returns the value unchanged. Group length 0 relies on this: there is no
    // division by zero and no position counts as a gap.
    EXPECT_EQ(5, Trigger::modulo(5, 0));
    EXPECT_EQ(0, Trigger::modulo(255, 1));
    EXPECT_EQ(254, Trigger::modulo(254, 255));

    TriggerConfig config = standardConfig();
    TriggerEngine engine = standardEngine();
    Trigger trigger;
    // angleToTime() is given no period, so this run supplies the 2500 it works with.
    trigger.calcSparkAndDwell(config.crankdeg, config, engine);
    // 140 x 8 = 1120, and 1120 x 182 / 256 = 796 after cutting. In the same way 360 gives 2047,
    // which at period 2500 becomes the 1249 ticks of one tooth step.
    EXPECT_EQ(796u, trigger.scaleAngle(140, 182));
    // 8192 x 8 wraps to 0 in 16 bits before the factor.
    EXPECT_EQ(0u, trigger.scaleAngle(8192, 182));
    EXPECT_EQ(2047u, trigger.scaleAngle(360, 182));
    EXPECT_EQ(1249, trigger.angleToTime(360));
}
