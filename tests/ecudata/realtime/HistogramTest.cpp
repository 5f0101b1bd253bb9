/*
 * Checks the counting, the model and the score of Histogram on small inputs worked out by hand.
 * add() fills cells by row and column, setModel() lays five peaks over the rows, and matchScore()
 * multiplies the two in column 0. The amplitude sums, the ring of recent values and the pattern
 * from load() are separate from that path and share one test.
 */
#include "ecudata/realtime/Histogram.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
std::unique_ptr<Histogram> freshHistogram()
{
    return std::make_unique<Histogram>();
}
}

TEST(HistogramTest, CountsClampTheIndexesAndStopAtTheLargestCount)
{
    auto histogram = freshHistogram();
    EXPECT_EQ(histogram->maxCount(), 1) << "colours are scaled by it, never by 0";
    // Row 300 is clamped to 255 and column 800 to 719; the row really used is returned.
    EXPECT_EQ(histogram->add(300, 800), 255);
    EXPECT_EQ(histogram->count(255, 719), 1);
    EXPECT_EQ(histogram->maxCount(), 1);

    // One add more than 65535: a 16-bit count would wrap to 0 here, so the cell has to stop at its
    // top value.
    for (int i = 0; i < 65536; ++i)
        histogram->add(7, 3);
    EXPECT_EQ(histogram->count(7, 3), 65535);
    EXPECT_EQ(histogram->maxCount(), 65535);
    EXPECT_EQ(histogram->count(7, 4), 0);
    EXPECT_EQ(histogram->count(6, 3), 0);
}

TEST(HistogramTest, ModelHasFivePeaksAndLaterDivisorsWin)
{
    auto histogram = freshHistogram();
    histogram->setModel(300);
    // Centres 300/7 = 42, /6 = 50, /5 = 60, /4 = 75, /3 = 100.
    for (int centre : {42, 50, 60, 75, 100})
    {
        EXPECT_EQ(histogram->model(centre), 200) << centre;
        EXPECT_EQ(histogram->model(centre - 1), 150) << centre;
        EXPECT_EQ(histogram->model(centre + 1), 150) << centre;
        EXPECT_EQ(histogram->model(centre - 2), 50) << centre;
        EXPECT_EQ(histogram->model(centre + 2), 50) << centre;
    }
    // Row 62 is 60 + 2, the outer edge of that peak. Rows 45 and 103 lie three above the centres
    // 42 and 100, just out of reach.
    EXPECT_EQ(histogram->model(62), 50) << "from the divisor 5";
    EXPECT_EQ(histogram->model(45), 0);
    EXPECT_EQ(histogram->model(103), 0);

    // A new model replaces the old one; rows below 0 are skipped.
    histogram->setModel(0);
    // All five centres fall on row 0, since 0 divided by 7 to 3 is 0. The peak is still 200 and
    // not 1000: overlapping peaks overwrite and do not add up.
    EXPECT_EQ(histogram->model(0), 200);
    EXPECT_EQ(histogram->model(1), 150);
    EXPECT_EQ(histogram->model(2), 50);
    EXPECT_EQ(histogram->model(3), 0);
    EXPECT_EQ(histogram->model(100), 0);
    // The top rows: 765 / 3 = 255, whose upper neighbours do not exist.
    histogram->setModel(765);
    EXPECT_EQ(histogram->model(255), 200);
    EXPECT_EQ(histogram->model(254), 150);
}

TEST(HistogramTest, ScoreIsCountsTimesModelInColumnZero)
{
    auto histogram = freshHistogram();
    EXPECT_EQ(histogram->matchScore(), 0.0);
    histogram->setModel(300);
    EXPECT_EQ(histogram->matchScore(), 0.0);
    histogram->add(100, 0);
    histogram->add(100, 0);
    histogram->add(99, 0);
    histogram->add(100, 5) /* another phase takes no part */;
    // Rows 100 and 99 weigh 200 and 150, which gives 550; the add in column 5 leaves the score
    // alone.
    EXPECT_EQ(histogram->matchScore(), 2 * 200.0 + 150.0);
    // Products of full cells and the peak do not wrap.
    for (int i = 0; i < 65535; ++i)
        histogram->add(42, 0);
    // Row 42 is another centre, so a full cell adds 65535 * 200 = 13107000, far beyond 16 bits.
    EXPECT_EQ(histogram->matchScore(), 2 * 200.0 + 150.0 + 65535.0 * 200);
}

TEST(HistogramTest, RowSumsRecentRingAndTestPattern)
{
    auto histogram = freshHistogram();
    histogram->addAmplitude(200);
    // A row spans 128 amplitudes: 200 / 128 is row 1, while 127 is the last value of row 0.
    EXPECT_EQ(histogram->rowSums(1).sum, 200u);
    EXPECT_EQ(histogram->rowSums(1).squares, 40000u);
    histogram->addAmplitude(127);
    EXPECT_EQ(histogram->rowSums(0).sum, 127u);
    // No row for 32768 and above: they share the last one, as add() clamps the index.
    histogram->addAmplitude(32767);
    histogram->addAmplitude(65535);
    EXPECT_EQ(histogram->rowSums(255).sum, 32767u + 65535u);
    // The sum of squares is kept modulo 2^32. The true sum 5368512514 does not fit, so 1073545218
    // is expected.
    EXPECT_EQ(histogram->rowSums(255).squares, uint32_t(32767u * 32767u + 65535u * 65535u));

    for (int i = 0; i < 255; ++i)
    {
        EXPECT_EQ(histogram->recentIndex(), i);
        histogram->pushRecent(uint16_t(1000 + i));
    }
    // The ring has 255 places, 0 to 254, so the 255th push brings the index back to 0. Place 255
    // can be read but is not part of it.
    EXPECT_EQ(histogram->recentIndex(), 0);
    EXPECT_EQ(histogram->recent(254), 1254);
    EXPECT_EQ(histogram->recent(255), 0) << "never written";
    // Overwrites the oldest value, the 1000 in place 0.
    histogram->pushRecent(7);
    EXPECT_EQ(histogram->recent(0), 7);

    LogCapture log;
    histogram->load();
    EXPECT_TRUE(log.contains("---------------------------------Histogram::load"));
    EXPECT_EQ(histogram->count(4, 4), 10);
    EXPECT_EQ(histogram->count(5, 4), 0);
    EXPECT_EQ(histogram->maxCount(), 1) << "the pattern does not count as sparks";
}
