/*
 * Tests SignalProcessThread through its two inputs: pulse-train packets with time stamps and line
 * levels, and blocks of stereo samples. Both lead to the same cycle logic, which writes its
 * results into the manager's value map and pushes that map to the viewers once for each trigger
 * mark. The recording viewer copies every push, so tests can compare cycles after the map has
 * changed again. Packets must carry rising sequence numbers, and their times are 24-bit counts
 * that the analysis extends. Further tests cover the histograms, the debug dump and the two inputs
 * running on separate threads.
 */
#include "ecu/eculink/VORUPacket.h"
#include "ecudata/realtime/Histogram.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "ecudata/realtime/RTDataViewerBase.h"
#include "ecudata/realtime/ResultHistogram.h"
#include "ecudata/realtime/SignalGen.h"
#include "ecudata/realtime/SignalProcessThread.h"
#include "ecudata/realtime/TriggerDetect.h"

#include "support/LogCapture.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filename.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace
{
// Bits of an entry's level byte. An entry gives the state of both lines at its time, so an edge
// shows only against the entry before it.
constexpr uint8_t kSpark = 0x04;
constexpr uint8_t kSecondary = 0x08;

struct Entry
{
    uint32_t time;
    uint8_t level;
};

// Each entry takes four bytes, the time in three of them with the highest first, so bits above 24
// are dropped. The length is passed as a uint8_t, which limits a packet to 63 entries. The spare
// bytes form an incomplete entry at the end.
VORUPacket pulseTrain(uint8_t seq, const std::vector<Entry>& entries, int spare = 0)
{
    std::vector<uint8_t> payload;
    for (const Entry& entry : entries)
    {
        payload.push_back(uint8_t(entry.time >> 16));
        payload.push_back(uint8_t(entry.time >> 8));
        payload.push_back(uint8_t(entry.time));
        payload.push_back(entry.level);
    }
    for (int i = 0; i < spare; ++i)
        payload.push_back(0xFF);
    return VORUPacket(seq, 128, uint8_t(payload.size()), payload.data());
}

// Each push as the viewer saw it, with the sample index it came at.
class PushRecorder : public RTDataViewerBase
{
public:
    void reserved() override {}
    void refresh(DoubleHash* values) override
    {
        // The map is shared and goes on changing, so a copy is taken here; a kept pointer would
        // show the last cycle in every push.
        std::map<wxString, double> copy;
        for (const auto& entry : *values)
            copy[entry.first] = entry.second;
        pushes.push_back(copy);
        // The marks are recorded only when a test has set the analysis. The sample index then
        // tells which edge closed the cycle.
        if (analysis)
            marks.push_back(analysis->getSampleIdx());
    }
    void registerSymbols() override {}
    void unregisterSymbols() override {}
    void SetValueIdx(int) override {}

    const SignalProcessThread* analysis = nullptr;
    std::vector<std::map<wxString, double>> pushes;
    std::vector<uint32_t> marks;
};

class SignalProcessThreadTest : public ::testing::Test
{
protected:
    // The analysis takes pointers to the manager and its value map, so the manager is declared
    // first: it is built earlier and destroyed later. The viewer learns of the analysis only here,
    // since that member is built after it.
    SignalProcessThreadTest() : analysis(nullptr, &manager, manager.getValueMap())
    {
        viewer.analysis = &analysis;
        manager.registerViewer(&viewer);
    }

    // Secondary pulses of 10 counts rising at each time, in one packet.
    void secondaryPulses(const std::vector<uint32_t>& rises)
    {
        std::vector<Entry> entries;
        for (uint32_t rise : rises)
        {
            // A rise needs a fall before the next one, and the fall 10 counts later is also the
            // point from which spark positions are measured.
            entries.push_back({rise, kSecondary});
            entries.push_back({rise + 10, 0});
        }
        send(entries);
    }
    // Counting up before use gives every packet the next sequence number, so tests that only use
    // this helper cause no gap messages. The uint8_t wraps from 255 to 0, which counts as
    // consecutive.
    void send(const std::vector<Entry>& entries) { analysis.processPulseTrainseq(pulseTrain(++seq, entries)); }
    double value(const char* key) { return (*manager.getValueMap())[key]; }

    RTDataMgrFacade manager;
    PushRecorder viewer;
    SignalProcessThread analysis;
    uint8_t seq = 0;
};

// Keys that each push must hold, even when a cycle had no spark or a channel gets no input.
const char* const kCycleKeys[] = {"Dphase", "Dphase2", "phase", "phase2", "missing", "missing2",
                                  "sparkPos", "sparkPos2", "dwellPos", "dwellPos2", "rpm", "dwell",
                                  "dwell2", "sparkPeak", "sparkPeak_low", "sparkPeak_high", "ampl"};
}

TEST_F(SignalProcessThreadTest, SequenceGapsAreLoggedAndThePacketStillDecoded)
{
    const struct
    {
        uint8_t first, second;
        bool logged;
    } rows[] = {{7, 8, false}, {255, 0, false}, {7, 9, true}, {9, 9, true}, {0, 1, false}};
    for (const auto& row : rows)
    {
        analysis.processPulseTrainseq(pulseTrain(row.first, {}));
        // The capture starts after the first packet of the pair, because that one may itself break
        // the sequence left by the row before. Only the second packet's message is counted.
        LogCapture log;
        analysis.processPulseTrainseq(pulseTrain(row.second, {{0x1234u + row.second, 0}}));
        EXPECT_EQ(log.countContaining("SignalProcessThread::processPulseTrainseq Fail:"), row.logged ? 1u : 0u)
            << int(row.first) << " " << int(row.second);
        if (row.logged)
        {
            EXPECT_TRUE(log.contains(wxString::Format("SignalProcessThread::processPulseTrainseq Fail:%02X",
                                                      unsigned(row.second))));
        }
        // The times of the rows do not always rise: 0x123C in the first row is followed by 0x1234,
        // which counts as a wrap and adds 1 << 24. The mask removes these wraps from the
        // comparison.
        EXPECT_EQ(analysis.getSampleIdx() & 0xFFFFFFu, 0x1234u + row.second) << "decoded all the same";
    }
    LogCapture log;
    analysis.processPulseTrainseq(pulseTrain(7, {}));
    analysis.processPulseTrainseq(pulseTrain(9, {}));
    EXPECT_TRUE(log.contains("SignalProcessThread::processPulseTrainseq Fail:09"));
}

TEST_F(SignalProcessThreadTest, OnlyWholeEntriesAreDecoded)
{
    // With no complete entry the index stays at 0, but the packets still count: these four and the
    // one below make the five expected at the end.
    for (int spare = 0; spare <= 3; ++spare)
    {
        LogCapture log;
        analysis.processPulseTrainseq(pulseTrain(++seq, {}, spare));
        EXPECT_EQ(log.countContaining("processPulseTrainDataBlock(2)"), 0u) << spare;
        EXPECT_EQ(analysis.getSampleIdx(), 0u) << spare;
    }
    LogCapture log;
    // Seven bytes hold one entry and three bytes over. Those three must not be read as the time of
    // a second one.
    analysis.processPulseTrainseq(pulseTrain(++seq, {{0x000456, 0}}, 3));
    EXPECT_TRUE(log.contains("processPulseTrainDataBlock(2): time:00000456,m_sampleIdx:00"));
    EXPECT_TRUE(log.contains("processPulseTrainDataBlock(2): m_sampleIdxold:00000000"));
    EXPECT_EQ(analysis.getSampleIdx(), 0x456u);
    EXPECT_EQ(analysis.getPulseTrainCount(), 5u);
    EXPECT_EQ(analysis.getLastPulseTrainType(), 128);
}

TEST_F(SignalProcessThreadTest, TimeStampsCarryOverTheTwentyFourBitWrap)
{
    send({{(1u << 24) - 16, 0}});
    EXPECT_EQ(analysis.getSampleIdx(), (1u << 24) - 16);
    send({{16, 0}});
    EXPECT_EQ(analysis.getSampleIdx(), (1u << 24) + 16);
    // A time lower than the one before it means one wrap. Here 20 is above 16 and stays in the
    // same stretch, while the step from the highest value to 3 adds the second 1 << 24.
    send({{20, 0}, {(1u << 24) - 1, 0}, {3, 0}});
    EXPECT_EQ(analysis.getSampleIdx(), (2u << 24) + 3);
}

TEST_F(SignalProcessThreadTest, SecondaryEdgeComesBeforeTheSparkOfTheSameEntry)
{
    // Both lines rise in one entry. The secondary is handled first, so the cycle that ends at 1000
    // lacks a spark and the spark belongs to the next one, which ends at 3000 with nothing
    // missing.
    send({{1000, 0x00}, {1000, kSecondary | kSpark}});
    ASSERT_EQ(viewer.pushes.size(), 1u);
    EXPECT_EQ(viewer.pushes[0]["missing"], 1.0) << "the cycle closed before the spark came";
    send({{1500, 0}, {3000, kSecondary}});
    ASSERT_EQ(viewer.pushes.size(), 2u);
    EXPECT_EQ(viewer.pushes[1]["missing"], 0.0);
}

TEST_F(SignalProcessThreadTest, SpeedFromTheCycleOfEachTriggerType)
{
    const struct
    {
        const char* type;
        std::vector<uint32_t> pulses;
        uint32_t constant;
        double rpm;
    } rows[] = {
        {"m582", {1000, 3000}, 8388, 6276},
        // The pulse 500 after the first is the mark at 1000; 2900 follows a long gap.
        {"l008", {500, 1000, 2900, 3000}, 1474, 1102},
        // Three pulses after each long gap: at 1000 and at 3000.
        {"s060", {100, 400, 700, 1000, 2700, 2800, 2900, 3000}, 1474, 1102},
    };
    for (const auto& row : rows)
    {
        // Each row has its own manager, viewer and analysis, since indexes, intervals and the
        // trigger type would otherwise carry over from the row before.
        RTDataMgrFacade ownManager;
        PushRecorder ownViewer;
        SignalProcessThread own(nullptr, &ownManager, ownManager.getValueMap());
        ownViewer.analysis = &own;
        ownManager.registerViewer(&ownViewer);
        own.setTriggerType(row.type);
        std::vector<Entry> entries;
        for (uint32_t rise : row.pulses)
        {
            entries.push_back({rise, kSecondary});
            entries.push_back({rise + 10, 0});
        }
        own.processPulseTrainseq(pulseTrain(1, entries));
        EXPECT_EQ(ownViewer.marks, (std::vector<uint32_t>{1000, 3000})) << row.type;
        EXPECT_EQ(own.getSecTrigPeriod(), 2000u) << row.type;
        EXPECT_EQ(own.getRpmConstant(), row.constant) << row.type;
        EXPECT_EQ(own.getRpm(), row.rpm) << row.type;
        ASSERT_FALSE(ownViewer.pushes.empty());
        EXPECT_EQ(ownViewer.pushes.back()["rpm"], row.rpm) << row.type;
    }

    // A cycle of no length keeps the speed it had.
    secondaryPulses({1000, 3000});
    EXPECT_EQ(analysis.getRpmConstant(), 8388u);
    // Two rises at 5000 make a period of 0, by which nothing can be divided. The period is stored,
    // but constant and speed stay as the cycle of 2000 left them.
    send({{5000, kSecondary}, {5000, 0}, {5000, kSecondary}});
    EXPECT_EQ(analysis.getSecTrigPeriod(), 0u);
    EXPECT_EQ(analysis.getRpmConstant(), 8388u);
    EXPECT_EQ(value("rpm"), 6276.0);
}

TEST_F(SignalProcessThreadTest, TypeOneMarksTheThirdPulseAfterTheLongGap)
{
    analysis.setTriggerType("s060");
    // Intervals 100, 100, 100, 600, 100, 100, 100.
    secondaryPulses({100, 200, 300, 400});
    EXPECT_EQ(viewer.marks, (std::vector<uint32_t>{400}));
    secondaryPulses({1000});
    EXPECT_EQ(analysis.getGapCount(), 0) << "600 is more than five times 100";
    secondaryPulses({1100, 1200});
    EXPECT_EQ(viewer.marks.size(), 1u);
    // The count runs 1, 2, 3 from 1100 to 1300 and marks at 3 only. The pulse at 1400 raises it to
    // 4 without a mark.
    secondaryPulses({1300, 1400});
    EXPECT_EQ(viewer.marks, (std::vector<uint32_t>{400, 1300}));
    EXPECT_EQ(analysis.getGapCount(), 4);
}

TEST_F(SignalProcessThreadTest, TypeTwoMarksPulsesThatFollowShortIntervals)
{
    analysis.setTriggerType("l008");
    // 1100 is 100 after 1000; 1400 is 300 after it, more than twice 100; 1500 is 100 after.
    secondaryPulses({1000, 1100, 1400, 1500});
    EXPECT_EQ(viewer.marks, (std::vector<uint32_t>{1100, 1500}));
}

TEST_F(SignalProcessThreadTest, TriggerTypesFromTheGeneratorNames)
{
    const struct
    {
        const char* name;
        // 1 marks the third pulse after a long gap, 2 marks pulses after short intervals, and 0
        // marks every pulse. The names are case sensitive, and one that is not known, even an
        // empty one, goes back to 0.
        int type;
    } rows[] = {{"s060", 1}, {"s362", 1}, {"l008", 2}, {"m582", 0}, {"c004", 0}, {"S060", 0}, {"L008", 0}, {"", 0}};
    for (const auto& row : rows)
    {
        LogCapture log;
        analysis.setTriggerType(row.name);
        EXPECT_EQ(analysis.getTriggerType(), row.type) << row.name;
        EXPECT_TRUE(log.contains(wxString("SignalProcessThread: trigger type: ") + row.name));
    }
}

TEST_F(SignalProcessThreadTest, PhasesFollowTheSpeedChange)
{
    // The second argument is the phase returned when no cycle length is known yet.
    EXPECT_EQ(analysis.phaseOf(500, 77), 77) << "no cycle yet: nothing to divide by";
    secondaryPulses({1000, 3000, 5000});
    // 500 of 2000 counts are a quarter of the 720 degree cycle.
    EXPECT_EQ(analysis.phaseOf(500, 0), 180);
    EXPECT_EQ(analysis.phaseOf(0, 5), 0);
    EXPECT_EQ(analysis.phaseOf(2000, 0), 720);
    secondaryPulses({7200});
    // The last cycle alone would give 500 * 720 / 2200 = 163. The result is lower because the
    // slowdown from the cycle before is taken into account as well.
    EXPECT_EQ(analysis.phaseOf(500, 0), 157) << "P 2000, T 2200";
}

TEST_F(SignalProcessThreadTest, CyclePublishesPhasesPositionsDwellAndMissingSparks)
{
    // Secondary falls at 1010, 3010 and 5010; the spark rises 500 after the last one.
    secondaryPulses({1000, 3000, 5000});
    ASSERT_EQ(viewer.pushes.size(), 3u);
    EXPECT_EQ(viewer.pushes[2]["missing"], 1.0);
    EXPECT_EQ(viewer.pushes[2]["phase"], 0.0);
    send({{5510, kSpark}, {5810, 0}});
    // The high time of 300 is set against the time since the previous fall, which is 0 at the
    // start: 30000 / 5810 is cut to 5. The division must stay in integers, as the value is
    // converted only afterwards.
    EXPECT_EQ(value("pulse_width"), double(100 * 300 / 5810));
    send({{7000, kSecondary}, {7010, 0}});
    ASSERT_EQ(viewer.pushes.size(), 4u);
    std::map<wxString, double>& cycle = viewer.pushes[3];
    EXPECT_EQ(cycle["missing"], 0.0);
    // Positions count from the secondary's last fall at 5010: the spark rises at 5510, 500 later,
    // and falls at 5810, 800 later. Over a cycle of 2000 that gives 180 and 800 * 720 / 2000 = 288
    // degrees.
    EXPECT_EQ(cycle["sparkPos"], 500.0);
    EXPECT_EQ(cycle["phase"], 180.0);
    EXPECT_EQ(cycle["dwellPos"], 800.0);
    EXPECT_EQ(cycle["Dphase"], 288.0);
    // The dwell is the low time before the spark, here from 0 to 5510, times ten.
    EXPECT_EQ(cycle["dwell"], 10.0 * 5510);
    EXPECT_EQ(cycle["rpm"], 6276.0);
    // Nothing feeds the second channel: it stands at its start, always missing.
    EXPECT_EQ(cycle["missing2"], 1.0);
    EXPECT_EQ(cycle["phase2"], 0.0);
    EXPECT_EQ(cycle["dwell2"], 0.0);
    // Only sound blocks feed the spark-peak detector and measure amplitudes.
    EXPECT_EQ(cycle["ampl"], 0.0);
    EXPECT_EQ(cycle["sparkPeak"], 0.0);
    EXPECT_EQ(cycle["sparkPeak_low"], 32767.0);
    EXPECT_EQ(cycle["sparkPeak_high"], 32767.0);

    // The next cycle without a spark keeps the phase and says so.
    send({{9000, kSecondary}, {9010, 0}});
    EXPECT_EQ(viewer.pushes[4]["missing"], 1.0);
    EXPECT_EQ(viewer.pushes[4]["phase"], 180.0);
    EXPECT_EQ(viewer.pushes[4]["Dphase"], 288.0);
    for (const auto& push : viewer.pushes)
        for (const char* key : kCycleKeys)
            EXPECT_EQ(push.count(key), 1u) << key;
    EXPECT_EQ(viewer.pushes.size(), 5u) << "one push per cycle";
}

TEST_F(SignalProcessThreadTest, PulseWidthIsTheSparkLinesDutyCycle)
{
    // High from 100 to 400, with the period counted from 0: 300 / 400. In the last packet the
    // previous fall is at 400, so the width is 100 / 200.
    send({{100, kSpark}, {400, 0}});
    EXPECT_EQ(value("pulse_width"), 75.0);
    // A fall at the time of the previous one has no period: the last width stands.
    send({{400, kSpark}, {400, 0}});
    EXPECT_EQ(value("pulse_width"), 75.0);
    send({{500, kSpark}, {600, 0}});
    EXPECT_EQ(value("pulse_width"), 50.0);
    // The width is written into the shared map at the fall, but the viewer is not called for it.
    EXPECT_TRUE(viewer.pushes.empty()) << "widths travel with the next cycle";
}

namespace
{
// Seconds of the generator's c004 wave at 96 kHz, in sound-card blocks of 1024 frames.
std::vector<int16_t> c004Wave(uint16_t rpm, double seconds)
{
    SignalGen gen;
    gen.setType("c004");
    gen.initBlock(rpm, 1.0, 96000);
    // Rounded down to whole blocks: 3 s are 288000 frames, of which 281 * 1024 = 287744 are kept.
    // feedBlocks depends on this, as its step would otherwise read past the end.
    const unsigned frames = unsigned(seconds * 96000) / 1024 * 1024;
    std::vector<int16_t> wave(2 * frames);
    for (unsigned at = 0; at < frames; at += 1024)
        gen.fillFrames(wave.data() + 2 * at, 1024);
    return wave;
}

void feedBlocks(SignalProcessThread& analysis, const std::vector<int16_t>& wave)
{
    // Every call hands over 1024 frames of two values each, so the wave's size must be a multiple
    // of 2048.
    for (size_t at = 0; at < wave.size(); at += 2 * 1024)
        analysis.processBlock(wave.data() + at, 1024, 2);
}
}

TEST_F(SignalProcessThreadTest, GeneratedWaveGivesSparkEdgesAndASteadySpeed)
{
    const std::vector<int16_t> wave = c004Wave(1000, 3);
    {
        LogCapture log;
        analysis.processBlock(wave.data(), 1024, 2);
        EXPECT_TRUE(log.contains("SignalProcessThread::processBlock"));
    }
    // The first block was fed above while its log message was captured. Leaving it out here keeps
    // the stream unbroken.
    feedBlocks(analysis, std::vector<int16_t>(wave.begin() + 2 * 1024, wave.end()));
    EXPECT_EQ(analysis.getSampleIdx(), wave.size() / 2);

    // 1000 rpm is 11520 frames a cycle: four sparks and one secondary pulse each, 3 s of it.
    const double cycles = wave.size() / 2 / 11520.0;
    // Each spark makes two transitions. The added one rounds up, so a pulse still high at the end
    // of the wave is counted.
    const unsigned sparks = (analysis.primaryDetector().getTransitions() + 1) / 2;
    EXPECT_NEAR(sparks, 4 * cycles, 1.0);
    ASSERT_GE(viewer.pushes.size(), 20u);
    EXPECT_NEAR(double(viewer.pushes.size()), cycles, 1.0);
    // The expected speed follows the formula of type 0: (1 << 24) / 11520 = 1456, and 1456 * 3065
    // >> 12 = 1089. It is therefore compared with this figure and not with the generator's 1000.
    const double steady = double((((1u << 24) / 11520) * 3065) >> 12);
    // The first two pushes are left out because no full cycle lies between two marks before them.
    for (size_t i = 2; i < viewer.pushes.size(); ++i)
    {
        EXPECT_NEAR(viewer.pushes[i]["rpm"], steady, 1.0) << i;
        EXPECT_EQ(viewer.pushes[i]["missing"], 0.0) << i;
    }

    // Every spark counts once in each histogram; the dwell is the time the line was low.
    const ResultHistogram& dwell = analysis.dwellHistogram();
    uint32_t sixteenths = 0;
    // An entry adds 4096 to its bin, so the division gives a number of sparks. The loop runs
    // beyond binCount() to include values outside the range.
    for (uint16_t bin = 0; bin <= dwell.binCount() + 1; ++bin)
        sixteenths += dwell.bin(bin) / 4096;
    EXPECT_EQ(sixteenths, sparks + (analysis.primaryDetector().state ? 1u : 0u));
    EXPECT_EQ(analysis.auxHistogram().bin(47) / 4096, sixteenths) << "720 is above the range";
    EXPECT_GT(analysis.getDwell(), 2000) << "a quarter cycle less the pulse";
    // Fed the constant 720 at each spark.
    EXPECT_EQ(analysis.sparkPeakDetector().maxEnvelope, 720);
    EXPECT_EQ(viewer.pushes.back()["sparkPeak"], 720.0);
    uint32_t amplitudes = 0;
    for (int row = 0; row < Histogram::kRows; ++row)
        amplitudes += analysis.histogram().count(row, 0);
    EXPECT_EQ(amplitudes, sixteenths);
    EXPECT_FALSE(analysis.isDebugDumpOpen()) << "no dump unless asked for";
    EXPECT_TRUE(analysis.getDebugDumpPath().empty());
}

// The histogram views place each pushed sample at its phase and amplitude row: the row is
// the one the last spark was counted in, and follows the wave's level.
TEST_F(SignalProcessThreadTest, CyclesCarryTheLastSparksAmplitudeRow)
{
    struct Level
    {
        double level;
        int lowestRow;
    };
    int rowAtFull = 0;
    for (const Level& step : {Level{1.0, 100}, Level{0.5, 40}})
    {
        SCOPED_TRACE(testing::Message() << "level " << step.level);
        RTDataMgrFacade mgr;
        PushRecorder pushes;
        mgr.registerViewer(&pushes);
        SignalProcessThread fed(nullptr, &mgr, mgr.getValueMap());
        SignalGen gen;
        gen.setType("c004");
        gen.initBlock(1000, step.level, 96000);
        std::vector<int16_t> block(2 * 1024);
        // Counts the pushes that were really compared. Without the assertion on it below, a run
        // with no cycles would pass.
        size_t checked = 0;
        for (int i = 0; i < 200; ++i)
        {
            gen.fillFrames(block.data(), 1024);
            const size_t before = pushes.pushes.size();
            fed.processBlock(block.data(), 1024, 2);
            // The first 21 blocks, nearly two cycles at 11520 frames each, are skipped so that the
            // detectors can settle on the wave.
            if (pushes.pushes.size() > before && i > 20)
            {
                const double row = pushes.pushes.back()["ampl"];
                EXPECT_GT(fed.histogram().count(int(row), 0), 0) << "row " << row << " holds sparks";
                EXPECT_GE(row, step.lowestRow);
                ++checked;
            }
        }
        ASSERT_GT(checked, 10u);
        const int row = int(pushes.pushes.back()["ampl"]);
        if (step.level == 1.0)
            rowAtFull = row;
        else
            EXPECT_NEAR(row, rowAtFull / 2, rowAtFull / 8) << "half the level, half the row";
    }
}

TEST_F(SignalProcessThreadTest, BlocksTakeWholePairsOnly)
{
    const int16_t samples[5] = {100, -100, 200, -200, 300};
    // Five frames of one channel are five values and make two pairs. Count and channels are
    // multiplied first, so one frame of one channel gives no pair, while one frame of two channels
    // gives one.
    analysis.processBlock(samples, 5, 1);
    EXPECT_EQ(analysis.getSampleIdx(), 2u) << "the fifth value has no partner";
    analysis.processBlock(samples, 0, 2);
    analysis.processBlock(samples, 1, 1);
    EXPECT_EQ(analysis.getSampleIdx(), 2u);
    analysis.processBlock(samples, 1, 2);
    EXPECT_EQ(analysis.getSampleIdx(), 3u);
    // The primary's baseline is the trimmed mean before the sample, shifted into 0 to 65535:
    // 29 of the first sample and one of the second, whose extremes are left out.
    EXPECT_EQ(analysis.getBaseline(), 32768 + 100);
}

TEST_F(SignalProcessThreadTest, DumpGoesToAFreshOwnFileAndStopsAtItsBound)
{
    TempDir dir;
    // A file with a similar name already lies in the folder. The dump must pick a name of its own
    // and leave this one as it is.
    const wxString planted = dir.file("debugwav.txt");
    TempDir::writeText(planted, "keep me");
    ASSERT_TRUE(analysis.startDebugDump(1000, dir.path()));
    const wxString path = analysis.getDebugDumpPath();
    EXPECT_EQ(wxFileName(path).GetPath(), dir.path());
    EXPECT_TRUE(wxFileName(path).GetFullName().StartsWith("debugwav-"));
    struct stat info;
    ASSERT_EQ(::stat(path.fn_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    const int16_t pair[4] = {1000, -3001, 32767, -32768};
    analysis.processBlock(pair, 2, 2);
    // The file is read while the dump is open, so a block's bytes must have reached it by the time
    // processBlock returns.
    const std::string first = TempDir::readText(path);
    ASSERT_EQ(first.size(), 8u);
    // Secondary first, (sample + 1) / 2 toward zero, little-endian.
    const int16_t expected[4] = {-1500, 500, -16383, 16384};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(int16_t(uint8_t(first[2 * i]) | uint8_t(first[2 * i + 1]) << 8), expected[i]) << i;

    const std::vector<int16_t> wave = c004Wave(1000, 0.1);
    LogCapture log;
    // The wave would take 36864 bytes. After the 8 already written there is room for 992, or 248
    // pairs; the file then ends at exactly 1000 bytes, and the message comes once and not for
    // every later block.
    feedBlocks(analysis, wave);
    EXPECT_EQ(TempDir::readText(path).size(), 1000u);
    EXPECT_FALSE(analysis.isDebugDumpOpen());
    EXPECT_EQ(log.countContaining("reached its size bound"), 1u);
    EXPECT_EQ(analysis.getSampleIdx(), 2 + wave.size() / 2) << "the analysis runs on";
    EXPECT_EQ(TempDir::readText(planted), "keep me");

    // A second dump is another file; a folder that is not there gives none.
    ASSERT_TRUE(analysis.startDebugDump(1000, dir.path()));
    EXPECT_NE(analysis.getDebugDumpPath(), path);
    // A start that fails also ends the dump that was running, so the block fed afterwards is
    // written nowhere.
    EXPECT_FALSE(analysis.startDebugDump(1000, dir.file("missing")));
    EXPECT_FALSE(analysis.isDebugDumpOpen());
    analysis.processBlock(pair, 2, 2);
    EXPECT_EQ(TempDir::readText(path).size(), 1000u);
}

TEST_F(SignalProcessThreadTest, DumpGoesToTheLogsFolderUnlessTold)
{
    SettingsDir tree;
    // Without a folder argument the logs folder is used. The bound of 64 bytes is far from reached
    // by the single pair of 4 bytes.
    ASSERT_TRUE(analysis.startDebugDump(64));
    EXPECT_EQ(wxFileName(analysis.getDebugDumpPath()).GetPath(), DirHelper::getDir(DirHelper::DIR_LOGS));
    const int16_t pair[2] = {1, 2};
    analysis.processBlock(pair, 1, 2);
    EXPECT_EQ(TempDir::readText(analysis.getDebugDumpPath()).size(), 4u);
}

namespace
{
// Counts pushes that overlap: each one stays a moment inside the viewer.
class OverlapViewer : public RTDataViewerBase
{
public:
    void reserved() override {}
    void refresh(DoubleHash* values) override
    {
        // fetch_add returns the value from before, so anything but 0 means that another push is
        // still inside.
        if (inside.fetch_add(1) != 0)
            ++overlaps;
        (*values)["seen"] += 1;
        // Staying inside for a while makes an overlap likely to show if the two inputs did not
        // take turns.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        --inside;
        ++pushes;
    }
    void registerSymbols() override {}
    void unregisterSymbols() override {}
    void SetValueIdx(int) override {}

    std::atomic<int> inside{0};
    std::atomic<int> overlaps{0};
    std::atomic<int> pushes{0};
};
}

TEST(SignalProcessThreadTurnsTest, BlocksAndPulseTrainsNeverRunAtOnceOnOneValueMap)
{
    RTDataMgrFacade manager;
    OverlapViewer viewer;
    manager.registerViewer(&viewer);
    SignalProcessThread analysis(nullptr, &manager, manager.getValueMap());
    const std::vector<int16_t> wave = c004Wave(1000, 3);
    std::atomic<bool> done{false};
    std::atomic<int> trains{0};
    std::thread sound([&] {
        // Again until the other side has had its turns too, however slow this build is.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Runs through the wave at least once. It repeats until the other thread has sent 60
        // packets, and the time limit keeps a stalled run from going on forever.
        do
            feedBlocks(analysis, wave);
        while (trains.load() < 60 && std::chrono::steady_clock::now() < until);
        done = true;
    });
    uint8_t seq = 0;
    uint32_t time = 0;
    while (!done)
    {
        time += 100;
        // Each packet has one secondary rise, so it leads to a push from this thread while the
        // blocks cause theirs from the other one.
        analysis.processPulseTrainseq(pulseTrain(++seq, {{time, kSecondary}, {time + 10, 0}}));
        ++trains;
    }
    // The counters and the map are compared only after the join, when no other thread can still
    // change them.
    sound.join();
    EXPECT_GT(viewer.pushes.load(), 40);
    EXPECT_EQ(viewer.overlaps.load(), 0);
    // The viewer's increment of "seen" has no lock of its own. A lost update would leave it below
    // the number of pushes.
    EXPECT_EQ((*manager.getValueMap())["seen"], double(viewer.pushes.load()));
}

TEST_F(SignalProcessThreadTest, TestPatternsFallOnACircleAndADiagonal)
{
    uint32_t counted = 0;
    for (int i = 0; i < 200; ++i)
    {
        // A point packs the amplitude into the low 16 bits and the phase into the high ones. The
        // ellipse has its centre at 128 and 360 and touches both ends of each range.
        const uint32_t point = analysis.addRandomCirclePoint();
        const double a = (point & 0xFFFF) - 128.0;
        const double q = (point >> 16) - 360.0;
        EXPECT_NEAR(a * a / (128 * 128) + q * q / (360 * 360), 1.0, 0.05) << a << " " << q;
    }
    for (int i = 0; i < 200; ++i)
    {
        const uint32_t point = analysis.addRandomDiagonalPoint();
        // 256 amplitude steps span 720 degrees, 2.8 degrees a step, so the tolerance of 3 allows
        // for about one step.
        EXPECT_NEAR(double(point >> 16), (point & 0xFFFF) * 720.0 / 256, 3.0);
        EXPECT_LT(point & 0xFFFF, 256u);
    }
    for (int row = 0; row < Histogram::kRows; ++row)
        for (int column = 0; column < Histogram::kColumns; ++column)
            counted += analysis.histogram().count(row, column);
    // Every point of both patterns was counted in the histogram exactly once, including those at
    // the edge of the range.
    EXPECT_EQ(counted, 400u);

    analysis.setRpmConstant(8388);
    // Puts the speed into the map from the constant alone, 8388 * 3065 >> 12 = 6276, without a
    // cycle and so without a push.
    analysis.publishRpm();
    EXPECT_EQ(value("rpm"), 6276.0);
    EXPECT_TRUE(viewer.pushes.empty()) << "only a cycle pushes";
}
