#pragma once

#include "foundation/common/DoubleHash.h"

#include <wx/file.h>
#include <wx/string.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <random>
#include <vector>

class Histogram;
class RTDataMgrBase;
class ResultHistogram;
class RingBuffer;
class TriggerDetect;
class VORUPacket;

// The spark tester's analysis: turns the edges of the secondary (cam) trigger line and of
// the spark line into engine speed, spark and dwell positions and phases, dwell and duty
// cycle, written under fixed names into the live-data manager's value map, which is pushed to
// the viewers once per engine cycle. Edges come ready-made in pulse-train packets or are
// found in sound blocks by adaptive detectors. Despite the name it owns no thread: both
// entries run on their caller's thread, one at a time.
class SignalProcessThread
{
public:
    // None is owned; without a value map the results go to one of its own.
    SignalProcessThread(RingBuffer* ring, RTDataMgrBase* manager, DoubleHash* values);
    virtual ~SignalProcessThread();

    SignalProcessThread(const SignalProcessThread&) = delete;
    SignalProcessThread& operator=(const SignalProcessThread&) = delete;

    // "s..." 1 (gap marker), "l..." 2 (short-interval pulses), anything else 0.
    static uint8_t triggerTypeOf(const wxString& name);
    void setTriggerType(const wxString& name);
    int getTriggerType() const { return m_triggerType.load(); }

    // A type-128 packet: 4-byte entries of a 24-bit time stamp and a level byte.
    void processPulseTrainseq(VORUPacket packet);
    // Interleaved pairs: primary (spark) first, secondary (trigger) second.
    void processBlock(const int16_t* samples, unsigned frames, unsigned channels);

    // The engine speed: the speed constant x 3065 >> 12, cut to 16 bits.
    uint16_t getRpm() const;
    uint32_t getRpmConstant() const { return m_rpm_constans.load(); }
    void setRpmConstant(uint32_t value) { m_rpm_constans = value; }

    // Edges at the current sample index.
    void onSecondaryTrigger();
    void onSecondaryTriggerEnd();
    void onSparkStart();
    void onSparkEnd();
    void onSpark2Start();
    void onSpark2End();

    void publishResults();
    void publishSparkPeak();
    void publishRpm();
    uint16_t dwellPhase();
    uint16_t dwell2Phase();
    uint16_t sparkPhase();
    uint16_t spark2Phase();
    // A position after the secondary fall as degrees of the 720-degree cycle, corrected for
    // a changing speed; the previous phase where the periods give nothing to divide by.
    uint16_t phaseOf(uint16_t position, uint16_t previous) const;

    // Test patterns: the phase index in the high, the amplitude index in the low 16 bits.
    uint32_t addRandomCirclePoint();
    uint32_t addRandomDiagonalPoint();

    // The block analysis's dump of the samples it read, for looking at with an audio tool:
    // off unless switched on. Then it goes to a new file of its own in the folder (the logs
    // folder unless given), made exclusively, and stops at the byte bound. False (and logged)
    // when no file can be made.
    bool startDebugDump(uint64_t maxBytes, const wxString& directory = wxString());
    const wxString& getDebugDumpPath() const { return m_debugPath; }
    bool isDebugDumpOpen() const { return m_debugFile.IsOpened(); }

    unsigned getPulseTrainCount() const { return m_pulseTrains.load(); }
    int getLastPulseTrainType() const { return m_lastPulseTrainType.load(); }
    uint32_t getSampleIdx() const { return m_sampleIdx; }
    uint32_t getSecTrigPeriod() const { return m_SecTrigPeriodSampleCount; }
    uint16_t getGapCount() const { return m_gapCount; }
    uint16_t getDwell() const { return m_dwell; }
    uint16_t getBaseline() const { return m_baseline; }

    const TriggerDetect& primaryDetector() const { return *m_primTrig; }
    const TriggerDetect& secondaryDetector() const { return *m_secTrig; }
    const TriggerDetect& sparkPeakDetector() const { return *m_sparkPeakDetect; }
    const Histogram& histogram() const { return *m_histogram; }
    const ResultHistogram& dwellHistogram() const { return *m_dwellHist; }
    const ResultHistogram& auxHistogram() const { return *m_auxHist; }

    RingBuffer* getRing() const { return m_ringBuffer; }
    RTDataMgrBase* getManager() const { return m_dataMgr; }
    DoubleHash* getValues() const { return m_values; }

private:
    void cycleMark(uint32_t speedDividend);
    void writeDump();

    uint8_t m_lastFlags = 0;
    uint8_t m_lastSeq = 0;
    uint32_t m_sampleIdxold = 0;
    uint32_t m_sampleIdx = 0;
    uint32_t m_SecTrigEnd = 0;
    uint32_t m_SecTrigPulse2 = 0;
    uint32_t m_PrevSecTrigPulse = 0;
    uint32_t m_SecTrigPeriodSampleCount = 0;
    uint32_t m_PrevSecTrigPeriodSampleCount = 0;
    uint32_t m_sparkEnd = 0;
    uint32_t m_prevSparkEnd = 0;
    uint32_t m_sparkStart = 0;
    uint32_t m_spark2End = 0;
    uint32_t m_prevSpark2End = 0;
    uint32_t m_spark2Start = 0;
    uint16_t m_dwellPos = 0;
    uint16_t m_dwellPos2 = 0;
    uint16_t m_dwell = 0;
    uint16_t m_dwell2 = 0;
    uint16_t m_sparkPos = 0;
    uint16_t m_sparkPos2 = 0;
    // Read by the input's speed query on whatever thread asks.
    std::atomic<uint32_t> m_rpm_constans{0};
    uint16_t m_baseline = 0;
    // The histogram row of the last spark's amplitude.
    uint16_t m_amplitudeRow = 0;
    bool m_newSpark = false;
    bool m_newSpark2 = false;
    std::atomic<uint8_t> m_triggerType{0};
    uint16_t m_gapCount = 0;
    uint32_t m_prevPulse = 0;
    uint32_t m_lastPulse = 0;
    uint32_t m_prevPulseInterval = 0;
    uint32_t m_pulseInterval = 0;
    uint16_t m_phase = 0;
    uint16_t m_phase2 = 0;
    uint16_t m_dphase = 0;
    uint16_t m_dphase2 = 0;
    RingBuffer* m_ringBuffer;
    RTDataMgrBase* m_dataMgr;
    // Without a map of the manager's the results still need a home.
    DoubleHash m_ownValues;
    DoubleHash* m_values;
    std::unique_ptr<TriggerDetect> m_primTrig;
    std::unique_ptr<TriggerDetect> m_localPrimTrig;
    std::unique_ptr<TriggerDetect> m_secTrig;
    std::unique_ptr<TriggerDetect> m_dwellDetect;
    std::unique_ptr<TriggerDetect> m_sparkPeakDetect;
    std::unique_ptr<Histogram> m_histogram;
    std::unique_ptr<ResultHistogram> m_auxHist;
    std::unique_ptr<ResultHistogram> m_dwellHist;

    wxFile m_debugFile;
    wxString m_debugPath;
    uint64_t m_debugRoom = 0;
    std::vector<uint8_t> m_debugBlock;

    // Both entries write the same value map and edge state; a sound thread and the GUI
    // thread take turns here.
    std::mutex m_entry;
    std::minstd_rand m_random;
    std::atomic<unsigned> m_pulseTrains{0};
    std::atomic<int> m_lastPulseTrainType{-1};
};
