#include "viewers/rtdatastat/Distributions.h"
#include "viewers/rtdatastat/ValueHistogram.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{
std::vector<uint32_t> counts(const ValueHistogram& h)
{
    return std::vector<uint32_t>(h.bins(), h.bins() + h.m_binCount);
}

// Owns what a sampler or the curve handed out.
struct Handed
{
    double* values = reinterpret_cast<double*>(0x1);
    ~Handed()
    {
        if (values != reinterpret_cast<double*>(0x1))
            delete[] values;
    }
    std::vector<double> first(unsigned n) const { return std::vector<double>(values, values + n); }
};
} // namespace

TEST(ValueHistogramTest, ValuesLandInTheirBinsAndTruncationTakesOneBinBelowIntoTheFirst)
{
    ValueHistogram h(0.0, 10.0, 5u);
    EXPECT_DOUBLE_EQ(h.m_scale, 0.5);
    struct Case
    {
        double value;
        int bin; // -1: not counted
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {{0, 0}, {9.99, 4}, {10, -1}, {-1, 0}, {-2, -1}, {nan, -1}, {inf, -1}, {-inf, -1}};
    std::vector<uint32_t> expected(5, 0);
    for (const Case& c : cases)
    {
        h.add(c.value);
        if (c.bin >= 0)
            ++expected[c.bin];
        EXPECT_EQ(counts(h), expected) << "after adding " << c.value;
    }
    EXPECT_EQ(h.total(), 3);
    double min = -1, max = -1, bins = -1;
    h.getRange(&min, &max, &bins);
    EXPECT_EQ(min, 0.0);
    EXPECT_EQ(max, 10.0);
    EXPECT_EQ(bins, 5.0);
    h.getRange(&min, &max, nullptr);
}

TEST(ValueHistogramTest, AnEmptyHistogramCountsNothing)
{
    ValueHistogram h;
    h.add(0);
    EXPECT_EQ(h.total(), 0);
    EXPECT_EQ(h.bins(), nullptr);
    ValueHistogram copy(h);
    EXPECT_EQ(copy.bins(), nullptr);
    EXPECT_EQ(copy.total(), 0);
}

TEST(ValueHistogramTest, CopiesAreDeepBothWays)
{
    ValueHistogram source(0.0, 10.0, 5u);
    source.add(1);
    source.add(1.5);
    ValueHistogram copy(source);
    copy.add(9);
    EXPECT_EQ(counts(source), (std::vector<uint32_t>{2, 0, 0, 0, 0}));
    EXPECT_EQ(counts(copy), (std::vector<uint32_t>{2, 0, 0, 0, 1}));

    // Assignment over a different bin count, over the same one, from an empty one, and onto itself.
    ValueHistogram other(5.0, 6.0, 2u);
    other = source;
    other.add(5);
    EXPECT_EQ(counts(other), (std::vector<uint32_t>{2, 0, 1, 0, 0}));
    EXPECT_EQ(counts(source), (std::vector<uint32_t>{2, 0, 0, 0, 0}));
    other = copy;
    EXPECT_EQ(counts(other), counts(copy));
    const ValueHistogram& self = other;
    other = self;
    EXPECT_EQ(counts(other), counts(copy));
    other = ValueHistogram();
    EXPECT_EQ(other.bins(), nullptr);
    EXPECT_EQ(other.total(), 0);
}

TEST(WriteCurveTextTest, WritesTheLinesInPlaceOfEarlierContent)
{
    TempDir dir;
    const wxString path = dir.file("curve.txt");
    TempDir::writeText(path, "old line one\nold line two\nold line three\nold four\nold five\n");
    const double values[] = {1, 2, 3, 4};
    EXPECT_TRUE(writeCurveText(path, 0, 1, 4, values));
    EXPECT_EQ(TempDir::readText(path), "0.000000,1.000000\n0.250000,2.000000\n0.500000,3.000000\n0.750000,4.000000\n");

    // A null array leaves the file alone; a count of 0 empties it.
    EXPECT_TRUE(writeCurveText(path, 0, 1, 4, nullptr));
    EXPECT_EQ(TempDir::readText(path).substr(0, 18), "0.000000,1.000000\n");
    EXPECT_TRUE(writeCurveText(path, 0, 1, 0, values));
    EXPECT_EQ(TempDir::readText(path), "");

    // A file that did not exist is created.
    EXPECT_TRUE(writeCurveText(dir.file("new.txt"), -1, 1, 2, values));
    EXPECT_EQ(TempDir::readText(dir.file("new.txt")), "-1.000000,1.000000\n0.000000,2.000000\n");
}

TEST(WriteCurveTextTest, APathThatCannotBeWrittenIsReportedAndTouchesNothing)
{
    TempDir dir;
    const double values[] = {1, 2};
    EXPECT_FALSE(writeCurveText(dir.file("missing/curve.txt"), 0, 1, 2, values));
    EXPECT_FALSE(wxFileExists(dir.file("missing/curve.txt")));
    // A path that is a directory stays a directory.
    ASSERT_TRUE(wxMkdir(dir.file("adir")));
    EXPECT_FALSE(writeCurveText(dir.file("adir"), 0, 1, 2, values));
    EXPECT_TRUE(wxDirExists(dir.file("adir")));
}

TEST(SamplerTest, EqualArgumentsGiveEqualSamples)
{
    Handed n1, n2, u1, u2;
    sampleNormal(200, 5.0, 2.0, &n1.values);
    sampleNormal(200, 5.0, 2.0, &n2.values);
    sampleUniform(200, -3.0, 7.0, &u1.values);
    sampleUniform(200, -3.0, 7.0, &u2.values);
    EXPECT_EQ(n1.first(200), n2.first(200));
    EXPECT_EQ(u1.first(200), u2.first(200));
    // Plausible variates, not fixed values: the normal method belongs to the library.
    double sum = 0;
    for (double v : n1.first(200))
        sum += v;
    EXPECT_NEAR(sum / 200, 5.0, 0.6);
    for (double v : u1.first(200))
    {
        EXPECT_GE(v, -3.0);
        EXPECT_LT(v, 7.0);
    }
    // The uniform numbers come straight from the twister seeded with 42.
    EXPECT_DOUBLE_EQ(u1.values[0], -3.0 + 10.0 * (1608637542.0 / 4294967296.0));
    // A shorter call gives the start of the same sequence.
    Handed shorter;
    sampleNormal(50, 5.0, 2.0, &shorter.values);
    EXPECT_EQ(shorter.first(50), n1.first(50));
}

TEST(SamplerTest, EdgeArguments)
{
    Handed same, zeroSigma;
    sampleUniform(5, 2.5, 2.5, &same.values);
    EXPECT_EQ(same.first(5), std::vector<double>(5, 2.5));
    sampleNormal(3, 1.5, 0.0, &zeroSigma.values);
    EXPECT_EQ(zeroSigma.first(3), std::vector<double>(3, 1.5));

    Handed none1, none2;
    sampleNormal(0, 0, 1, &none1.values);
    sampleUniform(0, 0, 1, &none2.values);
    EXPECT_EQ(none1.values, nullptr);
    EXPECT_EQ(none2.values, nullptr);
    sampleNormal(3, 0, 1, nullptr);
    sampleUniform(3, 0, 1, nullptr);
}

TEST(NormalCurveTest, StandardNormalOverMinusThreeToThree)
{
    Handed curve;
    const double largest = normalCurve(0, 1, -3, 3, 300, &curve.values);
    ASSERT_NE(curve.values, nullptr);
    // References from python3: exp(-x*x/2)/sqrt(2*pi).
    EXPECT_NEAR(curve.values[0], 0.0044318484119380075, 1e-12);
    EXPECT_NEAR(curve.values[150], 0.3989422804014327, 1e-12);
    EXPECT_EQ(largest, curve.values[150]);
    for (int i = 0; i < 300; ++i)
        EXPECT_LE(curve.values[i], largest);
    // The last point is one step short of the end: x = 2.98.
    EXPECT_NEAR(curve.values[299], std::exp(-2.98 * 2.98 / 2) / std::sqrt(2 * M_PI), 1e-12);
    // Another mean and spread: the peak value is 1 / (sigma sqrt(2 pi)).
    Handed shifted;
    EXPECT_NEAR(normalCurve(15, 2, 5, 25, 300, &shifted.values), 1 / (2 * std::sqrt(2 * M_PI)), 1e-12);
}

TEST(NormalCurveTest, NoCurveAndBadParameters)
{
    Handed zeroSigma, emptyRange;
    EXPECT_EQ(normalCurve(0, 0, -3, 3, 300, &zeroSigma.values), 0.0);
    EXPECT_EQ(zeroSigma.values, nullptr);
    EXPECT_EQ(normalCurve(0, 1, 2, 2, 300, &emptyRange.values), 0.0);
    EXPECT_EQ(emptyRange.values, nullptr);

    // Far from the mean every density rounds to 0, and so does the result.
    Handed far;
    EXPECT_EQ(normalCurve(0, 1, 1000, 1001, 10, &far.values), 0.0);
    ASSERT_NE(far.values, nullptr);

    // A spread or mean the density cannot take throws before anything is handed out.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double bad[][2] = {{0, -1}, {0, nan}, {0, inf}, {nan, 1}, {inf, 1}};
    for (const auto& b : bad)
    {
        double* out = reinterpret_cast<double*>(0x1);
        EXPECT_THROW(normalCurve(b[0], b[1], 0, 1, 10, &out), std::domain_error) << b[0] << " " << b[1];
        EXPECT_EQ(out, reinterpret_cast<double*>(0x1));
    }
}
