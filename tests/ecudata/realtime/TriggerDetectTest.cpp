#include "ecudata/realtime/TriggerDetect.h"

#include <gtest/gtest.h>

TEST(TriggerDetectTest, DefaultsAndDecayFromTheSpeed)
{
    TriggerDetect detector;
    EXPECT_EQ(detector.getName(), "unknown");
    EXPECT_EQ(detector.upperThreshold, 32767);
    EXPECT_EQ(detector.lowerThreshold, 32767);
    EXPECT_EQ(detector.minEnvelope, 32767);
    EXPECT_EQ(detector.maxEnvelope, 32767);
    EXPECT_EQ(detector.state, 0);
    EXPECT_EQ(detector.debounce, 47);
    EXPECT_EQ(detector.meanWeight, 40);
    EXPECT_EQ(detector.decay, 50);
    EXPECT_EQ(detector.attack, 30);
    EXPECT_EQ(detector.hysteresis, 85);
    EXPECT_EQ(detector.getTransitions(), 0u);

    const struct
    {
        uint16_t rpm, decay;
    } rows[] = {{1600, 50}, {65535, 50}, {1599, 49}, {1000, 31}, {800, 25}, {31, 0}, {3, 0}, {0, 0}};
    for (const auto& row : rows)
    {
        detector.setRpm(row.rpm);
        EXPECT_EQ(detector.decay, row.decay) << row.rpm;
    }
}

TEST(TriggerDetectTest, StateFlipsOnlyAfterMoreThanTheDebounceCountBeyondAThreshold)
{
    TriggerDetect detector;
    // A flat line sits on both thresholds, and at or above the upper one counts as high.
    for (int i = 0; i < 47; ++i)
        detector.process(50000);
    EXPECT_EQ(detector.state, 0) << "47 in a row are not enough";
    detector.process(50000);
    EXPECT_EQ(detector.state, 1);
    EXPECT_EQ(detector.getTransitions(), 1u);

    for (int i = 0; i < 47; ++i)
        detector.process(10000);
    EXPECT_EQ(detector.state, 1);
    detector.process(10000);
    EXPECT_EQ(detector.state, 0);
    EXPECT_EQ(detector.getTransitions(), 2u);
    EXPECT_LT(detector.minEnvelope, 11000) << "the envelope fell towards the new level";
    EXPECT_GT(detector.maxEnvelope, 48000) << "and the other one decays slowly";

    // A run broken by one sample between the thresholds starts again.
    for (int i = 0; i < 47; ++i)
        detector.process(50000);
    const uint16_t between = uint16_t((detector.upperThreshold + detector.lowerThreshold) / 2);
    ASSERT_LT(between, detector.upperThreshold);
    ASSERT_GT(between, detector.lowerThreshold);
    detector.process(between);
    for (int i = 0; i < 47; ++i)
        detector.process(50000);
    EXPECT_EQ(detector.state, 0);
    detector.process(50000);
    EXPECT_EQ(detector.state, 1);
    EXPECT_EQ(detector.getTransitions(), 3u);
    EXPECT_LE(detector.lowerThreshold, detector.upperThreshold);
}

TEST(TriggerDetectTest, MeanHistoryAndReset)
{
    TriggerDetect detector;
    detector.process(777);
    EXPECT_EQ(detector.trimmedMean(), 777) << "the first sample fills the history";
    EXPECT_EQ(detector.mean, 777);
    EXPECT_EQ(detector.minEnvelope, 777);
    EXPECT_EQ(detector.maxEnvelope, 777);

    TriggerDetect averaging;
    averaging.process(10000);
    averaging.process(20000);
    // (20000 x 40 + 10000 x 65496) / 65536, truncated.
    EXPECT_EQ(averaging.mean, 10006);

    // The largest and the smallest of the last 30 are left out.
    TriggerDetect trimmed;
    trimmed.process(5);
    trimmed.process(60000);
    for (uint16_t v = 1000; v < 1028; ++v)
        trimmed.process(v);
    EXPECT_EQ(trimmed.trimmedMean(), 1013);
    // One more pushes the 5 out of the history: now 60000 and 1000 are dropped, 1001 to 1028
    // remain.
    trimmed.process(1028);
    EXPECT_EQ(trimmed.trimmedMean(), 1014);

    trimmed.reset(4321);
    EXPECT_EQ(trimmed.mean, 4321);
    EXPECT_EQ(trimmed.minEnvelope, 4321);
    EXPECT_EQ(trimmed.maxEnvelope, 4321);
}
