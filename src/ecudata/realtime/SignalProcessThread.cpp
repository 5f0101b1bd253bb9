#include "ecudata/realtime/SignalProcessThread.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "ecu/eculink/VORUPacket.h"
#include "ecudata/realtime/Histogram.h"
#include "ecudata/realtime/RTDataMgrBase.h"
#include "ecudata/realtime/ResultHistogram.h"
#include "ecudata/realtime/TriggerDetect.h"

#include <wx/filename.h>

#include <cmath>
#include <cstdint>

namespace
{
// Speed dividends of one cycle mark: a cycle in timer counts for the plain trigger, and the
// scale of the marker types.
constexpr uint32_t kPlainSpeedDividend = 16777216u;
constexpr uint32_t kMarkerSpeedDividend = 2949120u;

std::unique_ptr<TriggerDetect> makeDetector(const wxString& name, uint16_t attack, uint16_t rpm, uint8_t hysteresis,
                                            uint16_t meanWeight)
{
    auto detector = std::make_unique<TriggerDetect>();
    if (!name.empty())
        detector->setName(name);
    detector->attack = attack;
    detector->setRpm(rpm);
    detector->hysteresis = hysteresis;
    detector->meanWeight = meanWeight;
    return detector;
}

void putLittleEndian(std::vector<uint8_t>& bytes, int32_t value)
{
    const uint16_t word = static_cast<uint16_t>(static_cast<int16_t>(value));
    bytes.push_back(static_cast<uint8_t>(word & 0xFF));
    bytes.push_back(static_cast<uint8_t>(word >> 8));
}
}

SignalProcessThread::SignalProcessThread(RingBuffer* ring, RTDataMgrBase* manager, DoubleHash* values)
    : m_ringBuffer(ring), m_dataMgr(manager), m_values(values ? values : &m_ownValues),
      m_primTrig(makeDetector("primtrig", 255, 3, 100, 3)),
      m_localPrimTrig(makeDetector("localprimtrig", 255, 0, 85, 3)),
      m_secTrig(makeDetector(" sectrig", 255, 3, 128, 3)), m_dwellDetect(std::make_unique<TriggerDetect>()),
      m_sparkPeakDetect(makeDetector("", 255, 1000, 85, 3)), m_histogram(std::make_unique<Histogram>()),
      m_auxHist(std::make_unique<ResultHistogram>(46, 2, 48)),
      m_dwellHist(std::make_unique<ResultHistogram>(35, 50, 400))
{
}

SignalProcessThread::~SignalProcessThread() = default;

uint8_t SignalProcessThread::triggerTypeOf(const wxString& name)
{
    if (name.StartsWith("s"))
        return 1;
    if (name.StartsWith("l"))
        return 2;
    return 0;
}

void SignalProcessThread::setTriggerType(const wxString& name)
{
    m_triggerType = triggerTypeOf(name);
    Logger::logMessage(0, L"SignalProcessThread: trigger type: %s", name);
}

uint16_t SignalProcessThread::getRpm() const
{
    return static_cast<uint16_t>((m_rpm_constans.load(std::memory_order_relaxed) * 3065u) >> 12);
}

void SignalProcessThread::processPulseTrainseq(VORUPacket packet)
{
    std::lock_guard<std::mutex> turn(m_entry);
    m_lastPulseTrainType = packet.getType();
    ++m_pulseTrains;

    const uint8_t* bytes = packet.getData();
    const uint8_t seq = bytes[1];
    if (seq != static_cast<uint8_t>(m_lastSeq + 1))
        Logger::logMessage(0, L"SignalProcessThread::processPulseTrainseq Fail:%02X", unsigned(seq));
    m_lastSeq = seq;

    const unsigned entries = packet.getLength() / 4u;
    const uint8_t* entry = bytes + 4;
    for (unsigned i = 0; i < entries; ++i, entry += 4)
    {
        const uint32_t time = uint32_t(entry[0]) << 16 | uint32_t(entry[1]) << 8 | entry[2];
        const uint8_t level = entry[3];
        // The source's 24-bit clock went round.
        if ((m_sampleIdxold & 0xFFFFFFu) > time)
            m_sampleIdx += 16777216u;
        Logger::logMessage(0, L"processPulseTrainDataBlock(2): time:%08X,m_sampleIdx:%02X", time, m_sampleIdx);
        Logger::logMessage(0, L"processPulseTrainDataBlock(2): m_sampleIdxold:%08X", m_sampleIdxold);
        m_sampleIdx = (m_sampleIdx & 0xFF000000u) | time;

        const uint8_t rose = static_cast<uint8_t>(level & ~m_lastFlags);
        const uint8_t fell = static_cast<uint8_t>(~level & m_lastFlags);
        if (rose & 0x08)
            onSecondaryTrigger();
        if (fell & 0x08)
            onSecondaryTriggerEnd();
        if (rose & 0x04)
            onSparkStart();
        if (fell & 0x04)
            onSparkEnd();
        m_lastFlags = level;
        m_sampleIdxold = m_sampleIdx;
    }
}

void SignalProcessThread::processBlock(const int16_t* samples, unsigned frames, unsigned channels)
{
    std::lock_guard<std::mutex> turn(m_entry);
    Logger::logMessage(0, L"SignalProcessThread::processBlock");
    const uint64_t count = uint64_t(frames) * channels;
    const bool dumping = m_debugFile.IsOpened();
    if (dumping)
        m_debugBlock.clear();
    for (uint64_t i = 0; i + 1 < count; i += 2)
    {
        const uint16_t p = static_cast<uint16_t>(static_cast<uint16_t>(samples[i]) ^ 0x8000u);
        const uint16_t s = static_cast<uint16_t>(static_cast<uint16_t>(samples[i + 1]) ^ 0x8000u);

        const uint8_t primBefore = m_primTrig->state;
        m_baseline = m_primTrig->trimmedMean();
        const uint16_t r = getRpm();
        m_primTrig->setRpm(r);
        m_primTrig->process(p);
        m_localPrimTrig->setRpm(r);
        m_localPrimTrig->process(p);
        if (primBefore == 1 && m_primTrig->state == 0)
            onSparkEnd();
        else if (primBefore == 0 && m_primTrig->state == 1)
        {
            onSparkStart();
            m_dwellHist->add(m_dwell);
            m_dwellDetect->process(m_dwell);
            m_auxHist->add(720);
            m_sparkPeakDetect->process(720);
            const uint16_t low = m_localPrimTrig->minEnvelope;
            const uint16_t amplitude = low < m_baseline ? static_cast<uint16_t>(m_baseline - low) : 0;
            m_amplitudeRow = m_histogram->add(static_cast<uint16_t>(amplitude >> 7), 0);
            m_histogram->addAmplitude(amplitude);
            m_histogram->pushRecent(0);
            // From here its minimum envelope is the lowest level since this spark.
            m_localPrimTrig->reset(p);
        }

        const uint8_t secBefore = m_secTrig->state;
        m_secTrig->setRpm(r);
        m_secTrig->process(s);
        if (secBefore == 1 && m_secTrig->state == 0)
            onSecondaryTriggerEnd();
        else if (secBefore == 0 && m_secTrig->state == 1)
            onSecondaryTrigger();

        if (dumping)
        {
            putLittleEndian(m_debugBlock, (int32_t(s) - 32767) / 2);
            putLittleEndian(m_debugBlock, (int32_t(p) - 32767) / 2);
        }
        ++m_sampleIdx;
    }
    if (dumping)
        writeDump();
}

void SignalProcessThread::writeDump()
{
    const size_t size = m_debugBlock.size() < m_debugRoom ? m_debugBlock.size() : size_t(m_debugRoom);
    if (size > 0 && m_debugFile.Write(m_debugBlock.data(), size) != size)
    {
        Logger::logMessage(0, L"SignalProcessThread: the sample dump %s cannot be written; it stops",
                           m_debugPath);
        m_debugFile.Close();
        return;
    }
    m_debugRoom -= size;
    if (m_debugRoom == 0)
    {
        Logger::logMessage(0, L"SignalProcessThread: the sample dump %s reached its size bound; it stops",
                           m_debugPath);
        m_debugFile.Close();
    }
}

bool SignalProcessThread::startDebugDump(uint64_t maxBytes, const wxString& directory)
{
    std::lock_guard<std::mutex> turn(m_entry);
    if (m_debugFile.IsOpened())
        m_debugFile.Close();
    m_debugPath.clear();
    wxString folder = directory.empty() ? DirHelper::getDir(DirHelper::DIR_LOGS) : directory;
    // Never the working folder by default.
    if (folder.empty())
    {
        Logger::logMessage(0, L"SignalProcessThread: no logs folder for a sample dump");
        return false;
    }
    if (!folder.EndsWith(wxFileName::GetPathSeparator()))
        folder += wxFileName::GetPathSeparator();
    // A fresh name, created exclusively and readable by its owner only: never a file or
    // link somebody else left there.
    m_debugPath = wxFileName::CreateTempFileName(folder + "debugwav-", &m_debugFile);
    if (m_debugPath.empty() || !m_debugFile.IsOpened())
    {
        Logger::logMessage(0, L"SignalProcessThread: no sample dump can be made in %s", folder);
        m_debugPath.clear();
        m_debugFile.Close();
        return false;
    }
    m_debugRoom = maxBytes;
    Logger::logMessage(0, L"SignalProcessThread: sample dump to %s", m_debugPath);
    if (m_debugRoom == 0)
        m_debugFile.Close();
    return true;
}

void SignalProcessThread::onSecondaryTriggerEnd()
{
    m_SecTrigEnd = m_sampleIdx;
}

void SignalProcessThread::onSparkStart()
{
    m_newSpark = true;
    m_sparkStart = m_sampleIdx;
    m_sparkPos = static_cast<uint16_t>(m_sampleIdx - m_SecTrigEnd);
    m_dwell = static_cast<uint16_t>(m_sampleIdx - m_sparkEnd);
}

void SignalProcessThread::onSparkEnd()
{
    m_sparkEnd = m_sampleIdx;
    m_dwellPos = static_cast<uint16_t>(m_sampleIdx - m_SecTrigEnd);
    const uint32_t period = m_sampleIdx - m_prevSparkEnd;
    if (period != 0)
        (*m_values)["pulse_width"] = double(100u * (m_sampleIdx - m_sparkStart) / period);
    m_prevSparkEnd = m_sparkEnd;
}

void SignalProcessThread::onSpark2Start()
{
    m_newSpark2 = true;
    m_spark2Start = m_sampleIdx;
    m_sparkPos2 = static_cast<uint16_t>(m_sampleIdx - m_SecTrigEnd);
    m_dwell2 = static_cast<uint16_t>(m_sampleIdx - m_spark2End);
}

void SignalProcessThread::onSpark2End()
{
    m_spark2End = m_sampleIdx;
    m_dwellPos2 = static_cast<uint16_t>(m_sampleIdx - m_SecTrigEnd);
    const uint32_t period = m_sampleIdx - m_prevSpark2End;
    if (period != 0)
        (*m_values)["pulse_width2"] = double(100u * (m_sampleIdx - m_spark2Start) / period);
    m_prevSpark2End = m_spark2End;
}

void SignalProcessThread::onSecondaryTrigger()
{
    const uint8_t type = m_triggerType.load();
    if (type == 0)
    {
        cycleMark(kPlainSpeedDividend);
        return;
    }
    m_prevPulse = m_lastPulse;
    m_lastPulse = m_sampleIdx;
    m_prevPulseInterval = m_pulseInterval;
    m_pulseInterval = m_sampleIdx - m_prevPulse;
    if (type == 1)
    {
        // The long gap starts the count; the third pulse after it marks the cycle.
        if (m_pulseInterval > 5u * m_prevPulseInterval)
        {
            m_gapCount = 0;
            return;
        }
        if (++m_gapCount != 3)
            return;
    }
    else if (m_pulseInterval > 2u * m_prevPulseInterval)
        return;
    cycleMark(kMarkerSpeedDividend);
}

void SignalProcessThread::cycleMark(uint32_t speedDividend)
{
    m_PrevSecTrigPulse = m_SecTrigPulse2;
    m_SecTrigPulse2 = m_sampleIdx;
    m_PrevSecTrigPeriodSampleCount = m_SecTrigPeriodSampleCount;
    m_SecTrigPeriodSampleCount = m_sampleIdx - m_PrevSecTrigPulse;
    if (m_SecTrigPeriodSampleCount != 0)
        m_rpm_constans = speedDividend / m_SecTrigPeriodSampleCount;
    if (speedDividend == kPlainSpeedDividend)
    {
        Logger::logMessage(0, L"SignalProcessThread::  m_rpm_constans=%05X", m_rpm_constans.load());
        Logger::logMessage(0, L"SignalProcessThread::  m_SecTrigPeriodSampleCount=%05X", m_SecTrigPeriodSampleCount);
        Logger::logMessage(0, L"SignalProcessThread::  m_SecTrigPulse2=%05X", m_SecTrigPulse2);
        Logger::logMessage(0, L"SignalProcessThread::  m_PrevSecTrigPulse=%05X", m_PrevSecTrigPulse);
    }
    publishResults();
    if (m_dataMgr)
        m_dataMgr->pushValues();
}

uint16_t SignalProcessThread::phaseOf(uint16_t position, uint16_t previous) const
{
    const double t = m_SecTrigPeriodSampleCount;
    const double p = m_PrevSecTrigPeriodSampleCount;
    if (t == 0 || p + t == 0)
        return previous;
    const double x = position;
    const double phase = 720.0 * x * (2 * p + (t - p) * x / t) / ((p + t) * t);
    return static_cast<uint16_t>(static_cast<int64_t>(phase));
}

uint16_t SignalProcessThread::dwellPhase()
{
    if (m_newSpark)
        m_dphase = phaseOf(m_dwellPos, m_dphase);
    return m_dphase;
}

uint16_t SignalProcessThread::dwell2Phase()
{
    if (m_newSpark2)
        m_dphase2 = phaseOf(m_dwellPos2, m_dphase2);
    return m_dphase2;
}

uint16_t SignalProcessThread::sparkPhase()
{
    if (m_newSpark)
    {
        (*m_values)["missing"] = 0;
        m_phase = phaseOf(m_sparkPos, m_phase);
        m_newSpark = false;
    }
    else
        (*m_values)["missing"] = 1;
    return m_phase;
}

uint16_t SignalProcessThread::spark2Phase()
{
    if (m_newSpark2)
    {
        (*m_values)["missing2"] = 0;
        m_phase2 = phaseOf(m_sparkPos2, m_phase2);
        m_newSpark2 = false;
    }
    else
        (*m_values)["missing2"] = 1;
    return m_phase2;
}

void SignalProcessThread::publishResults()
{
    DoubleHash& values = *m_values;
    // The dwell phases first: the spark phases clear the flags they look at.
    values["Dphase"] = dwellPhase();
    values["Dphase2"] = dwell2Phase();
    values["phase"] = sparkPhase();
    values["phase2"] = spark2Phase();
    values["sparkPos"] = m_sparkPos;
    values["sparkPos2"] = m_sparkPos2;
    values["dwellPos"] = m_dwellPos;
    values["dwellPos2"] = m_dwellPos2;
    values["rpm"] = getRpm();
    values["dwell"] = 10.0 * m_dwell;
    values["dwell2"] = 10.0 * m_dwell2;
    // The histogram views place the newest sample by it; 0 until a sound block had a spark.
    values["ampl"] = m_amplitudeRow;
    publishSparkPeak();
}

void SignalProcessThread::publishSparkPeak()
{
    DoubleHash& values = *m_values;
    values["sparkPeak"] = m_sparkPeakDetect->mean;
    values["sparkPeak_low"] = m_sparkPeakDetect->minEnvelope;
    values["sparkPeak_high"] = m_sparkPeakDetect->maxEnvelope;
}

void SignalProcessThread::publishRpm()
{
    (*m_values)["rpm"] = getRpm();
}

uint32_t SignalProcessThread::addRandomCirclePoint()
{
    const uint32_t r = m_random() % 65536u;
    const double angle = 2 * 3.14159265358 * r / 65536;
    const uint16_t a = static_cast<uint16_t>(int(128 + 128 * std::sin(angle)));
    const uint16_t q = static_cast<uint16_t>(int(360 + 360 * std::cos(angle)));
    m_histogram->add(a, q);
    return uint32_t(q) << 16 | a;
}

uint32_t SignalProcessThread::addRandomDiagonalPoint()
{
    const uint32_t r = m_random() % 65536u;
    const double x = r / 65536.0;
    const uint16_t a = static_cast<uint16_t>(int(256 * x));
    const uint16_t q = static_cast<uint16_t>(int(720 * x));
    m_histogram->add(a, q);
    return uint32_t(q) << 16 | a;
}
