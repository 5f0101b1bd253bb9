/*
 * Judges a sliding average of readings against a target once a settling time has passed.
 * autoCalibrationReading drops readings until kSettleMs has elapsed since restartSettle, then
 * feeds the window and judges its average. The first CALIBRATED freezes the elapsed time, so later
 * readings skip the wait until restartSettle runs again.
 */
#include "tools/calibration/WBO2CalibrationAverager.h"

#include <cmath>

double WBO2CalibrationAverager::addSampleAndAverage(double reading)
{
    m_window.Add(reading);
    // The first average comes with sample kWindowLength + 1, after the oldest is dropped. Until
    // then -1 means no average, which the caller detects by its sign.
    if (m_window.GetCount() <= static_cast<size_t>(kWindowLength))
        return -1;
    m_window.RemoveAt(0);
    double sum = 0;
    for (size_t i = 0; i < m_window.GetCount(); ++i)
        sum += m_window[i];
    return sum / static_cast<double>(m_window.GetCount());
}

WBO2CalibrationAverager::Judgement WBO2CalibrationAverager::judge(double average)
{
    // A hair of slack for the binary form of the decimal bounds: 20.99 and 20.81 are in.
    if (std::fabs(average - kTarget) <= kTolerance + 1e-9)
        return CALIBRATED;
    return average > kTarget ? DECREASE : INCREASE;
}

WBO2CalibrationAverager::Judgement WBO2CalibrationAverager::autoCalibrationReading(double reading, long nowMs)
{
    const long elapsed = m_settlePaused ? m_pausedElapsed : nowMs - m_settleStart;
    if (elapsed < kSettleMs)
        return SETTLING;
    const double average = addSampleAndAverage(reading);
    if (average < 0)
        return NO_AVERAGE;
    const Judgement judgement = judge(average);
    if (judgement == CALIBRATED && !m_settlePaused)
    {
        m_settlePaused = true;
        m_pausedElapsed = elapsed;
    }
    return judgement;
}

void WBO2CalibrationAverager::restartSettle(long nowMs)
{
    // Only the timing is reset; samples already in m_window stay and count towards the next
    // average.
    m_settleStart = nowMs;
    m_settlePaused = false;
    m_pausedElapsed = 0;
}
