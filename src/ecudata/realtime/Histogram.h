#pragma once

#include <cstdint>

// Sparks by amplitude row (amplitude / 128) and crank phase (0 to 719 degrees), with a model
// plane the amplitude fit renders for a trial amplitude and scores against the counts.
// Counts are 16 bits to keep the two planes small; a cell stops at 65535.
class Histogram
{
public:
    static constexpr int kRows = 256;
    static constexpr int kColumns = 720;
    // Positions 0 to 254 of the recent ring are used.
    static constexpr int kRecentUsed = 255;

    struct RowSums
    {
        uint32_t sum = 0;
        uint32_t squares = 0;
    };

    Histogram();
    virtual ~Histogram() = default;

    // Out-of-range indexes are clamped to the last row or column. Returns the row used.
    uint16_t add(uint16_t amplitudeIndex, uint16_t phaseIndex);
    // Raw amplitudes by row (value / 128); 32768 and above go to the last row.
    void addAmplitude(uint16_t value);
    void pushRecent(uint16_t value);
    // Five peaks, at A/7, A/6, A/5, A/4 and A/3, in phase column 0.
    void setModel(uint16_t amplitude);
    // Counts times model over phase column 0.
    double matchScore() const;
    // A small block of 10s in the corner, for drawing tests.
    void load();
    void print() const;

    uint16_t count(int row, int column) const { return m_counts[row][column]; }
    uint16_t model(int row) const { return m_model[row][0]; }
    const RowSums& rowSums(int row) const { return m_rowSums[row]; }
    uint16_t recent(int position) const { return m_recent[position]; }
    uint16_t maxCount() const { return m_maxCount; }
    uint16_t recentIndex() const { return m_recentIndex; }

private:
    uint16_t m_counts[kRows][kColumns];
    uint16_t m_model[kRows][kColumns];
    uint16_t m_recent[kRows];
    RowSums m_rowSums[kRows];
    uint16_t m_maxCount = 1;
    uint16_t m_recentIndex = 0;
};
