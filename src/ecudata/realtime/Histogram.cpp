/*
 * Counts sparks in a grid of amplitude rows and phase columns and measures how well a trial
 * amplitude explains them. add and addAmplitude gather the data; setModel then draws the expected
 * peaks and matchScore multiplies them with the counts, so each trial needs setModel before
 * matchScore. Only phase column 0 takes part in the score.
 */
#include "ecudata/realtime/Histogram.h"

#include "foundation/common/Logger.h"

#include <cmath>
#include <cstdio>
#include <cstring>

Histogram::Histogram()
{
    std::memset(m_counts, 0, sizeof m_counts);
    std::memset(m_model, 0, sizeof m_model);
    std::memset(m_recent, 0, sizeof m_recent);
}

uint16_t Histogram::add(uint16_t amplitudeIndex, uint16_t phaseIndex)
{
    const uint16_t row = amplitudeIndex > kRows - 1 ? uint16_t(kRows - 1) : amplitudeIndex;
    const uint16_t column = phaseIndex > kColumns - 1 ? uint16_t(kColumns - 1) : phaseIndex;
    uint16_t& cell = m_counts[row][column];
    if (cell != 65535)
        ++cell;
    if (cell > m_maxCount)
        m_maxCount = cell;
    return row;
}

void Histogram::addAmplitude(uint16_t value)
{
    // 256 rows of 128 end at 32767; larger values share the last row, as add() does.
    const int row = value / 128 > kRows - 1 ? kRows - 1 : value / 128;
    m_rowSums[row].sum += value;
    m_rowSums[row].squares += uint32_t(value) * value;
}

void Histogram::pushRecent(uint16_t value)
{
    // The index points at the next place to write, which holds the oldest value once the ring has
    // filled.
    m_recent[m_recentIndex] = value;
    if (++m_recentIndex == kRecentUsed)
        m_recentIndex = 0;
}

void Histogram::setModel(uint16_t amplitude)
{
    // The cosines give 200, 150 and 50 for a distance of 0, 1 and 2 rows from a peak's centre.
    static const uint16_t shape[3] = {200, static_cast<uint16_t>((std::cos(1 * M_PI * 2 / 6) + 1) * 100),
                                      static_cast<uint16_t>((std::cos(2 * M_PI * 2 / 6) + 1) * 100)};
    for (auto& row : m_model)
        row[0] = 0;
    for (int divisor = 7; divisor >= 3; --divisor)
    {
        // Amplitude 210 centres the peaks on rows 30, 35, 42, 52 and 70. Where peaks overlap, the
        // later, smaller divisor overwrites: with amplitude 21, row 5 is set to 200 by divisor 4
        // and ends at 50 from divisor 3.
        const int centre = amplitude / divisor;
        for (int offset = -2; offset <= 2; ++offset)
        {
            const int row = centre + offset;
            if (row >= 0 && row < kRows)
                m_model[row][0] = shape[offset < 0 ? -offset : offset];
        }
    }
}

double Histogram::matchScore() const
{
    double score = 0;
    for (int row = 0; row < kRows; ++row)
        score += int32_t(uint32_t(m_counts[row][0]) * m_model[row][0]);
    return score;
}

void Histogram::load()
{
    Logger::logMessage(0, L"---------------------------------Histogram::load");
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 5; ++column)
            m_counts[row][column] = 10;
}

void Histogram::print() const
{
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            std::printf("amplitudeidx = %3d sparkidx =%3d =hisztogram = %d  \n", row, column, m_counts[row][column]);
}
