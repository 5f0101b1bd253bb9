#pragma once

#include "foundation/common/DoubleObjArray.h"

// The judging of the oxygen sensor in free air: the mean of the latest readings against the
// oxygen content of air, and when the automatic calibration may take its next step. Times
// are milliseconds of whatever clock the caller keeps.
class WBO2CalibrationAverager
{
public:
    enum Judgement
    {
        // Too few readings since the window was last emptied.
        NO_AVERAGE,
        CALIBRATED,
        // The average is above the target: the setting goes down.
        DECREASE,
        INCREASE,
        // The automatic calibration is still settling after its last step.
        SETTLING
    };

    static constexpr int kWindowLength = 20;
    static constexpr double kTarget = 20.9;
    static constexpr double kTolerance = 0.09;
    static constexpr long kSettleMs = 500;

    // -1 until the window has seen more readings than its length since it was emptied, then
    // the mean of the latest kWindowLength.
    double addSampleAndAverage(double reading);
    void clear() { m_window.Clear(); }
    size_t size() const { return m_window.GetCount(); }
    // Within the tolerance (inclusive) is calibrated.
    static Judgement judge(double average);

    // One reading of the automatic calibration at the time given: SETTLING while the last
    // step is younger than kSettleMs, NO_AVERAGE until the window is full again, else the
    // judgement. Once calibrated the settle clock stops, so every later reading is judged.
    Judgement autoCalibrationReading(double reading, long nowMs);
    // After a step: the window is emptied by the value change, the settle clock runs again.
    void restartSettle(long nowMs);

private:
    DoubleObjArray m_window;
    long m_settleStart = 0;
    bool m_settlePaused = false;
    long m_pausedElapsed = 0;
};
