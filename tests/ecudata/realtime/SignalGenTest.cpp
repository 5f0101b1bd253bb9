/*
 * Tests SignalGen from the inside out: the single tooth pulse, the type codes, whole-cycle
 * patterns, the output stage with its filter, and last the stereo blocks that
 * ThreadControllerAudio puts into a RingBufferSync. Positions are uint16_t angles where 65536
 * units make one cycle of two revolutions, so sums past the end wrap back to the start. The
 * pattern tests ask for samples at chosen positions. The live tests call setType and initBlock
 * first; after that every fillFrames call continues from the angle, speed, level and filter state
 * the one before it left.
 */
#include "ecudata/realtime/SignalGen.h"

#include "ecudata/realtime/RingBufferSync.h"
#include "ecudata/realtime/ThreadControllerAudio.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace
{
// Lets a test reach the generator's own fields and its patterns, and keeps its printing out
// of the test's output.
class OpenSignalGen : public SignalGen
{
public:
    // The stream is set in the constructor, before a test can call setType or parseArgs. This
    // class opened it and keeps ownership.
    OpenSignalGen() : m_null(std::fopen("/dev/null", "w")) { setMessageStream(m_null); }
    ~OpenSignalGen() override
    {
        // This body runs before SignalGen's destructor, so the base class must not print to the
        // stream while it is being destroyed. The check is needed because fopen may fail and
        // fclose does not accept null.
        if (m_null)
            std::fclose(m_null);
    }
    using SignalGen::primaryPattern;
    using SignalGen::secondaryPattern;
    int16_t filterState() const { return sec_filter_state; }
    uint8_t polarity() const { return reverse_polarity; }

    // The type fields as file mode sets them, capitals folded.
    void fileType(const char* code)
    {
        // parseArgs takes char* arguments, so they are kept in writable arrays and not passed as
        // string literals. Row 1 stays empty for the code, of which snprintf keeps at most 15
        // characters.
        char args[7][16] = {"signalgen", "", "1000", "0", "15", "1000", "1000"};
        std::snprintf(args[1], sizeof args[1], "%s", code);
        char* argv[7];
        for (int i = 0; i < 7; ++i)
            argv[i] = args[i];
        // A failed ASSERT returns from this helper only: the calling test is marked as failed but
        // runs on. It also needs the function to return void.
        ASSERT_EQ(parseArgs(7, argv), 0) << code;
    }

private:
    FILE* m_null;
};

std::vector<int16_t> oneCycle(OpenSignalGen& gen, double amplitude, double normalTooth)
{
    // One value for each of the 65536 positions, so an index into the vector is the angle itself.
    std::vector<int16_t> values(65536);
    for (unsigned p = 0; p < 65536; ++p)
        values[p] = gen.primarySample(uint16_t(p), amplitude, normalTooth);
    return values;
}

// Pulses over one cycle: rises through half height (the sliver of a pulse that 65520 units
// leave at the cycle's end stays below it).
int pulses(const std::vector<int16_t>& values)
{
    int rises = 0;
    // The first position is compared with the last one, so a pulse that starts exactly at the wrap
    // is counted once. The threshold of 16000 presumes an amplitude near 1.0; at 0.4 the peak of
    // 13106 would never cross it.
    for (size_t p = 0; p < values.size(); ++p)
        if (values[p] > 16000 && values[(p + values.size() - 1) % values.size()] <= 16000)
            ++rises;
    return rises;
}
}

TEST(SignalGenToothTest, ThePulseMatchesTheReferenceComputedWithThreePointOneFour)
{
    // From python3: the three arcs with 3.14 over 364 units each, truncated.
    const struct
    {
        uint16_t c;
        int16_t value;
    } rows[] = {{0, 0},         {182, 16369},   {363, 32765},   {364, 32767}, {727, -32765},
                {728, -32766},  {910, -16396},  {1092, 0},      {1093, 0},    {65535, 0}};
    for (const auto& row : rows)
    {
        EXPECT_EQ(SignalGen::toothPulse(row.c, 0), row.value) << row.c;
        // Only the distance from the start may matter, also across the wrap: 65535 + 40000 becomes
        // 39999, which is again 65535 units after 40000.
        EXPECT_EQ(SignalGen::toothPulse(uint16_t(row.c + 40000), 40000), row.value) << "shifted " << row.c;
    }
    // From 65000 to the wrap are 536 units, and 100 more make 636.
    EXPECT_EQ(SignalGen::toothPulse(100, 65000), SignalGen::toothPulse(636, 0)) << "start wraps";
}

TEST(SignalGenTypeTest, OnlyALetterAndThreeDigitsOrSineIsAType)
{
    // The refused codes sit close to the limits: one digit too few or too many, a letter among the
    // digits, and '/', the character just before '0'. Capitals are accepted for the letter but not
    // for "SINE".
    const struct
    {
        const char* code;
        bool type;
    } rows[] = {{"m582", true}, {"M582", true}, {"c004", true}, {"x123", true}, {"sine", true},
                {"m58", false}, {"m5822", false}, {"5822", false}, {"m58a", false}, {"", false},
                {"-582", false}, {"m/82", false}, {"sin", false}, {"SINE", false}, {nullptr, false}};
    OpenSignalGen gen;
    ASSERT_TRUE(gen.setType("c004"));
    for (const auto& row : rows)
        EXPECT_EQ(SignalGen::isTypeCode(row.code), row.type) << (row.code ? row.code : "null");
    // A refused setType is judged by the wave it leaves, since the pattern of c004 must survive
    // both calls sample for sample.
    const std::vector<int16_t> before = oneCycle(gen, 1.0, 1.0);
    EXPECT_FALSE(gen.setType("m5822"));
    EXPECT_FALSE(gen.setType("../x"));
    EXPECT_EQ(oneCycle(gen, 1.0, 1.0), before) << "a refused code leaves the type as it was";
}

TEST(SignalGenPatternTest, MissingToothWheelHasItsGapAndAFullReferenceTooth)
{
    OpenSignalGen gen;
    ASSERT_TRUE(gen.setType("m582"));
    // Integer division gives 546 units, so 60 pitches fill 32760 of the 32768 units. The second
    // revolution therefore starts at 32768 and not at 60 * pitch.
    const unsigned pitch = 32768 / 60;
    for (unsigned revolution : {0u, 32768u})
        for (unsigned tooth : {58u, 59u})
            for (unsigned at : {0u, pitch / 2, pitch - 1})
                EXPECT_EQ(gen.primarySample(uint16_t(revolution + tooth * pitch + at), 0.5, 0.9), -16383)
                    << "tooth " << tooth << " at " << at;
    // The high half of each tooth; the first after the gap is full, the others 90 %.
    const uint16_t high = uint16_t(pitch * 3 / 4);
    // The factor of 0.9 applies to every tooth checked here but the first of a revolution: 32767 *
    // 0.9 = 29490.3, cut to 29490. Position 409 lies in the high half of a tooth and position 136
    // in the low half, which has the same size with its sign turned.
    EXPECT_EQ(gen.primarySample(high, 1.0, 0.9), 32767);
    EXPECT_EQ(gen.primarySample(uint16_t(pitch + high), 1.0, 0.9), 29490);
    EXPECT_EQ(gen.primarySample(uint16_t(57 * pitch + high), 1.0, 0.9), 29490);
    EXPECT_EQ(gen.primarySample(uint16_t(32768 + high), 1.0, 0.9), 32767);
    EXPECT_EQ(gen.primarySample(uint16_t(pitch / 4), 1.0, 0.9), -32767);
    EXPECT_EQ(gen.primarySample(uint16_t(pitch + pitch / 4), 1.0, 0.9), -29490);
}

TEST(SignalGenPatternTest, FileModeCapitalInvertsThePrimaryOnly)
{
    OpenSignalGen lower;
    OpenSignalGen upper;
    lower.fileType("m582");
    upper.fileType("M582");
    EXPECT_EQ(lower.polarity(), 0);
    EXPECT_EQ(upper.polarity(), 128);
    for (unsigned p = 0; p < 65536; p += 7)
    {
        // Exact negation holds because the scaled value is cut toward zero on both sides; rounding
        // down would leave the two one apart.
        ASSERT_EQ(upper.primarySample(uint16_t(p), 0.8, 0.9), -lower.primarySample(uint16_t(p), 0.8, 0.9)) << p;
        ASSERT_EQ(upper.secondarySample(uint16_t(p), 1365, 0.8), lower.secondarySample(uint16_t(p), 1365, 0.8)) << p;
    }
    OpenSignalGen live;
    ASSERT_TRUE(live.setType("M582"));
    // setType accepts the capital as a valid code, but without the folding of parseArgs the letter
    // matches no pattern and the output is the constant level that x123 gives as well.
    EXPECT_EQ(live.primarySample(100, 1.0, 1.0), -8531) << "live mode takes the code as it is: no such letter";
}

TEST(SignalGenPatternTest, CoilAndSquareWheels)
{
    OpenSignalGen gen;
    ASSERT_TRUE(gen.setType("c004"));
    const std::vector<int16_t> c004 = oneCycle(gen, 1.0, 1.0);
    // Four teeth share 65520 units, 16380 each. The loop stops before p + 16380 leaves the cycle,
    // because the 16 units left over break the period at the wrap.
    for (unsigned p = 0; p + 16380 < 65536; ++p)
        ASSERT_EQ(c004[p], c004[p + 16380]) << p;
    EXPECT_EQ(pulses(c004), 4);
    EXPECT_EQ(c004[364], 32767);

    ASSERT_TRUE(gen.setType("c001"));
    EXPECT_EQ(pulses(oneCycle(gen, 1.0, 1.0)), 1);
    ASSERT_TRUE(gen.setType("c024"));
    EXPECT_EQ(pulses(oneCycle(gen, 1.0, 1.0)), 24);

    // With 270 teeth the pitch is about 242 units, too short for a pulse of 1092. This wheel gives
    // two levels only, so the rises are counted by sign instead of by pulses().
    ASSERT_TRUE(gen.setType("c270"));
    const std::vector<int16_t> c270 = oneCycle(gen, 1.0, 1.0);
    int rises = 0;
    for (size_t p = 0; p < c270.size(); ++p)
    {
        ASSERT_TRUE(c270[p] == 32767 || c270[p] == -32767) << p;
        if (c270[p] > 0 && c270[(p + 65535) % 65536] < 0)
            ++rises;
    }
    EXPECT_EQ(rises, 270);
}

TEST(SignalGenPatternTest, ThirtySixWheelHoldsHighThroughThreeGapsWithTwoCamPulses)
{
    OpenSignalGen gen;
    ASSERT_TRUE(gen.setType("s362"));
    for (unsigned revolution : {0u, 32768u})
    {
        // A pitch is 910 units here and each gap spans two of them, which makes 1820 samples at
        // full level. The upper limit leaves up to three samples for the peak of each of the 36
        // teeth.
        int high = 0;
        for (unsigned u = 0; u < 32768; ++u)
        {
            const uint16_t p = uint16_t(revolution + u);
            if (gen.primarySample(p, 1.0, 1.0) == 32767)
                ++high;
        }
        // The three gaps, and the cosine's own peaks: one sample at each tooth's top.
        EXPECT_GE(high, 3 * 1820);
        EXPECT_LT(high, 3 * 1820 + 36 * 3);
    }
    // First and last unit of each gap, before the shift of 364: the gaps start at pitches 13, 31
    // and 34, for example 13 * 910 = 11830, and end 1819 units later.
    for (unsigned v : {11830u, 13649u, 28210u, 30029u, 30940u, 32759u})
        EXPECT_EQ(gen.primarySample(uint16_t(v + 364), 1.0, 1.0), 32767) << v;
    std::vector<int16_t> cam(65536);
    for (unsigned p = 0; p < 65536; ++p)
        cam[p] = gen.secondaryPattern(uint16_t(p), 1365);
    EXPECT_EQ(pulses(cam), 2);
}

TEST(SignalGenPatternTest, UnknownLettersAndEmptyWheels)
{
    OpenSignalGen gen;
    ASSERT_TRUE(gen.setType("x123"));
    for (unsigned p : {0u, 1000u, 40000u, 65535u})
    {
        // The constant ignores the tooth factor of 0.5 but follows the amplitude: -8531 * 0.5 =
        // -4265.5, cut to -4265.
        EXPECT_EQ(gen.primarySample(uint16_t(p), 1.0, 0.5), -8531);
        EXPECT_EQ(gen.primarySample(uint16_t(p), 0.5, 0.5), -4265);
    }
    // 1365 units are 15 degrees of a 720 degree cycle, and the pulse reaches its top 364 units
    // after its start.
    EXPECT_EQ(gen.secondaryPattern(1365 + 364, 1365), 32767) << "one tooth at the cam position";
    EXPECT_EQ(pulses([&] {
                  std::vector<int16_t> cam(65536);
                  for (unsigned p = 0; p < 65536; ++p)
                      cam[p] = gen.secondaryPattern(uint16_t(p), 1365);
                  return cam;
              }()),
              1);
    // A wheel of no teeth cannot be divided into pitches: its gap throughout.
    for (const char* code : {"m000", "e000", "g000"})
    {
        ASSERT_TRUE(gen.setType(code));
        // Speed fluctuation and the tooth factor are both set so that the test shows neither of
        // them changes the gap level: -32767 * 0.5 is cut to -16383.
        gen.fluctuation_percent = 50;
        for (unsigned p = 0; p < 65536; p += 97)
            ASSERT_EQ(gen.primarySample(uint16_t(p), 0.5, 0.9), -16383) << code << " at " << p;
        gen.fluctuation_percent = 0;
    }
}

TEST(SignalGenPatternTest, OutputStageLimitsAndTheSecondaryFilter)
{
    OpenSignalGen gen;
    ASSERT_TRUE(gen.setType("c001"));
    // 32767 * 2.0 does not fit 16 bits. The result is the lowest value even for a positive sample,
    // not a limit at 32767.
    EXPECT_EQ(gen.primarySample(364, 2.0, 1.0), -32768) << "out of range";
    EXPECT_EQ(gen.primarySample(364, 0.5, 1.0), 16383);
    // From rest, the secondary moves a quarter of the way each frame.
    EXPECT_EQ(gen.secondarySample(1365 + 364, 1365, 1.0), 8191);
    EXPECT_EQ(gen.filterState(), 8191);
    // The filter is (3 * state + input) >> 2. Two full samples give 32767 >> 2 = 8191 and then
    // 57340 >> 2 = 14335; at position 30000 the input is zero and the state falls to 43005 >> 2 =
    // 10751.
    EXPECT_EQ(gen.secondarySample(1365 + 364, 1365, 1.0), (3 * 8191 + 32767) >> 2);
    EXPECT_EQ(gen.secondarySample(30000, 1365, 1.0), (3 * ((3 * 8191 + 32767) >> 2)) >> 2);
}

namespace
{
// A live generator as the audio controller starts it.
class SignalGenLiveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gen.setType("m582"));
        gen.initBlock(1000, 1.0, 44100);
    }
    std::vector<int16_t> block(unsigned frames)
    {
        std::vector<int16_t> samples(2 * frames);
        EXPECT_EQ(gen.fillFrames(samples.data(), frames), 0);
        return samples;
    }

    // Declared before the generator and built before SetUp runs, so it already listens when
    // initBlock logs the sample rate.
    LogCapture log;
    OpenSignalGen gen;
};
}

TEST_F(SignalGenLiveTest, StartLogsTheRateAndSpeedRampsAtTwelveThousandPerSecond)
{
    EXPECT_TRUE(log.contains("SignalGen::initBlock sampleRate= 44100"));
    // The limit is per frame: about 0.272 rpm at 44100 frames a second.
    EXPECT_DOUBLE_EQ(gen.rpmStepLimit(), 12000.0 / 44100);
    gen.setTargetRpm(7000);
    int blocks = 0;
    while (gen.currentRpm() < 7000 && blocks < 100)
    {
        block(1024);
        ++blocks;
    }
    // 6000 rpm at 12000 rpm/s is half a second: 21.5 blocks of 1024 frames.
    EXPECT_EQ(blocks, 22);
    EXPECT_LT(21 * 1024 / 44100.0, 0.5);
    EXPECT_EQ(gen.currentRpm(), 7000);
    block(1024);
    EXPECT_EQ(gen.currentRpm(), 7000) << "stays on its target";

    gen.setRpmMaxClimb(1000);
    gen.setTargetRpm(6000);
    // 4410 frames are a tenth of a second, which allows 100 rpm. The limit set by setRpmMaxClimb
    // holds for falling speeds too.
    block(4410);
    EXPECT_NEAR(gen.currentRpm(), 6900, 1e-6) << "a tenth of a second at 1000 rpm/s";
}

TEST_F(SignalGenLiveTest, LevelChangesWithinOneBlockAndEmptyBlocksChangeNothing)
{
    block(1024);
    gen.setTargetAmplitude(0.25);
    gen.setTargetRpm(3000);
    const double angle = gen.currentAngle();
    // The value 77 would show any write into a buffer of which no frame was asked for. The pending
    // targets must not take effect either.
    std::vector<int16_t> untouched(4, 77);
    EXPECT_EQ(gen.fillFrames(untouched.data(), 0), 0);
    EXPECT_EQ(untouched, std::vector<int16_t>(4, 77));
    EXPECT_EQ(gen.currentAmplitude(), 1.0);
    EXPECT_EQ(gen.currentRpm(), 1000);
    EXPECT_EQ(gen.currentAngle(), angle);

    const std::vector<int16_t> ramp = block(512);
    EXPECT_EQ(gen.currentAmplitude(), 0.25);
    int loudest = 0;
    // Only left samples from frame 400 on are looked at. There the level has fallen to 0.25 + 0.75
    // * 112 / 512 = 0.414 at most, so a peak above about 13567 would mean that the level jumped at
    // the end.
    for (size_t i = 2 * 400; i < ramp.size(); i += 2)
        loudest = std::max(loudest, std::abs(int(ramp[i])));
    EXPECT_LE(loudest, int(32767 * (0.25 + 0.75 * 112 / 512.0)) + 1) << "the level falls along the block";
}

TEST_F(SignalGenLiveTest, SecondaryPositionMuteFlagsAndSineLag)
{
    EXPECT_EQ(gen.secondaryTriggerPosition(), 15);
    // The getter returns 360 less the value set. As 345 leads back to the initial 15, only the
    // second value, 20 to 340, proves that the setter does anything.
    gen.setSecondaryTriggerPosition(345);
    EXPECT_EQ(gen.secondaryTriggerPosition(), 15);
    gen.setSecondaryTriggerPosition(20);
    EXPECT_EQ(gen.secondaryTriggerPosition(), 340);

    gen.mute_primary = true;
    std::vector<int16_t> samples = block(4096);
    bool rightMoves = false;
    for (size_t i = 0; i < samples.size(); i += 2)
    {
        ASSERT_EQ(samples[i], 0);
        rightMoves = rightMoves || samples[i + 1] != 0;
    }
    EXPECT_TRUE(rightMoves);
    gen.mute_primary = false;
    gen.mute_secondary = true;
    samples = block(4096);
    for (size_t i = 0; i < samples.size(); i += 2)
        ASSERT_EQ(samples[i + 1], 0);

    // One period a revolution on both; the right one 15 crank degrees behind.
    gen.mute_secondary = false;
    ASSERT_TRUE(gen.setType("sine"));
    EXPECT_TRUE(gen.isSineMode());
    // The position was set to 20 above, yet after this call the lag expected is 15 degrees again.
    gen.initBlock(1000, 1.0, 44100);
    samples = block(44100 / 5);
    std::vector<size_t> leftUp;
    std::vector<size_t> rightUp;
    for (size_t f = 1; f < samples.size() / 2; ++f)
    {
        // Samples alternate left and right, so each channel is compared with its own value two
        // places back. A rise through zero marks the start of a period.
        if (samples[2 * f - 2] < 0 && samples[2 * f] >= 0)
            leftUp.push_back(f);
        if (samples[2 * f - 1] < 0 && samples[2 * f + 1] >= 0)
            rightUp.push_back(f);
    }
    ASSERT_GE(leftUp.size(), 2u);
    ASSERT_GE(rightUp.size(), 2u);
    EXPECT_NEAR(double(leftUp[1] - leftUp[0]), 2646, 1) << "one revolution at 1000 rpm";
    // The right channel may cross first within the block. Its second crossing is then the one that
    // follows the left one; the difference of unsigned values would wrap otherwise.
    const size_t lag = rightUp[0] > leftUp[0] ? rightUp[0] - leftUp[0] : rightUp[1] - leftUp[0];
    EXPECT_NEAR(double(lag), 2646 * 15 / 360.0, 1);
    EXPECT_LE(*std::max_element(samples.begin(), samples.end()), 32760);
}

TEST_F(SignalGenLiveTest, AngleSpeedLevelAndFilterCarryAcrossBlocks)
{
    OpenSignalGen whole;
    ASSERT_TRUE(whole.setType("m582"));
    whole.initBlock(1000, 1.0, 44100);
    std::vector<int16_t> one(2 * 3000);
    whole.fillFrames(one.data(), 3000);
    std::vector<int16_t> split;
    // The pieces add up to 3000 frames, and the block of a single frame shows that no state is
    // rounded or reset at a block's border.
    for (unsigned frames : {1000u, 1u, 999u, 1000u})
    {
        const std::vector<int16_t> part = block(frames);
        split.insert(split.end(), part.begin(), part.end());
    }
    EXPECT_EQ(split, one) << "the same wave whether cut into blocks or not";
    EXPECT_EQ(gen.filterState(), whole.filterState());

    // A ramp goes on from where the last block left it.
    gen.setTargetRpm(2000);
    gen.setTargetAmplitude(0.5);
    block(1024);
    const double after = gen.currentRpm();
    EXPECT_NEAR(after, 1000 + 1024 * 12000.0 / 44100, 1e-6);
    block(1024);
    EXPECT_NEAR(gen.currentRpm(), after + 1024 * 12000.0 / 44100, 1e-6);
    EXPECT_EQ(gen.currentAmplitude(), 0.5);
    EXPECT_GE(gen.currentAngle(), 0);
    EXPECT_LE(gen.currentAngle(), 4 * M_PI);
}

TEST_F(SignalGenLiveTest, TheSoundWorkerFillsEachSlotWithTheNextStretchOfTheWave)
{
    // The sound card's ring: slots of 4096 bytes, 1024 frames each, read as the card does.
    RingBufferSync ring(16, 4096);
    // The worker uses the fixture's generator, so the target speed set below applies to the blocks
    // it fills.
    ThreadControllerAudio worker(&ring, &gen);
    gen.setTargetRpm(3000);
    OpenSignalGen reference;
    ASSERT_TRUE(reference.setType("m582"));
    reference.initBlock(1000, 1.0, 44100);
    reference.setTargetRpm(3000);
    // Three slots raise the speed by about 836 of the 2000 rpm asked for. The ramp is still
    // running, so a slot that was repeated or skipped would not match the reference.
    for (int slot = 0; slot < 3; ++slot)
    {
        ASSERT_TRUE(worker.process());
        std::vector<int16_t> expected(2 * 1024);
        reference.fillFrames(expected.data(), 1024);
        const auto* written = reinterpret_cast<const int16_t*>(ring.getReadSlot());
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), written)) << "slot " << slot;
        // Frees the slot, so that getReadSlot returns the next one in the following round.
        ring.commitRead();
    }
    EXPECT_EQ(gen.currentRpm(), reference.currentRpm());
}
