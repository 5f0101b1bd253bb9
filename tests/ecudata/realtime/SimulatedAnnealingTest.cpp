#include "ecudata/realtime/Histogram.h"
#include "ecudata/realtime/SimulatedAnnealing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace
{
// What one fit prints.
std::string fitOutput(SimulatedAnnealing& fit, Histogram& histogram)
{
    char* text = nullptr;
    size_t size = 0;
    FILE* stream = open_memstream(&text, &size);
    fit.setMessageStream(stream);
    fit.fit(histogram);
    std::fclose(stream);
    fit.setMessageStream(nullptr);
    std::string result(text, size);
    std::free(text);
    return result;
}

// One count in every amplitude row of phase column 0: any amplitude from about 220 to 750
// places all five peaks whole and scores the same 3000.
std::unique_ptr<Histogram> flatHistogram()
{
    auto histogram = std::make_unique<Histogram>();
    for (uint16_t row = 0; row < 256; ++row)
        histogram->add(row, 0);
    return histogram;
}
}

TEST(SimulatedAnnealingTest, StepsAreTwentyTenthsAndTrialsAreMirroredIntoRange)
{
    SimulatedAnnealing fit(7);
    bool seen[20] = {};
    for (int i = 0; i < 2000; ++i)
    {
        const double step = fit.randomStep();
        const int tenth = int(step * 10 + (step < 0 ? -0.5 : 0.5));
        ASSERT_GE(tenth, -9);
        ASSERT_LE(tenth, 10);
        EXPECT_DOUBLE_EQ(step, tenth / 10.0);
        seen[tenth + 9] = true;
    }
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(seen[i]) << (i - 9) / 10.0;

    const struct
    {
        double a, c;
        int trial;
    } rows[] = {{10, -50, 60}, {700, 90, 610}, {300, 150.7, 450}, {300.9, -0.9, 300}, {0, -1.6, 2}, {750, 0.5, 750}};
    for (const auto& row : rows)
        EXPECT_EQ(SimulatedAnnealing::candidate(row.a, row.c), row.trial) << row.a << " " << row.c;
}

TEST(SimulatedAnnealingTest, AnEmptyHistogramImprovesNothing)
{
    SimulatedAnnealing fit;
    Histogram histogram;
    EXPECT_EQ(fitOutput(fit, histogram), "simulated_annealing\nfine amplitude=38400.000000\n");
    EXPECT_EQ(fit.amplitude(), 300.0);
    EXPECT_EQ(fit.bestScore(), 0.0);
    EXPECT_NEAR(fit.stepWidth(), 0.0091, 0.0001);
    Histogram expected;
    expected.setModel(300);
    for (int row = 0; row < 256; ++row)
        EXPECT_EQ(histogram.model(row), expected.model(row)) << row;
}

TEST(SimulatedAnnealingTest, OnlyBetterScoresAreKeptAndSeedsRepeat)
{
    auto histogram = flatHistogram();
    SimulatedAnnealing first(11);
    const std::string output = fitOutput(first, *histogram);
    EXPECT_EQ(first.bestScore(), 3000.0);
    // The best amplitude is the one the model is left with.
    EXPECT_EQ(histogram->matchScore(), 3000.0);
    Histogram expected;
    expected.setModel(uint16_t(first.amplitude()));
    for (int row = 0; row < 256; ++row)
        ASSERT_EQ(histogram->model(row), expected.model(row)) << row;
    char fine[64];
    std::snprintf(fine, sizeof fine, "fine amplitude=%lf\n", first.amplitude() * 128);
    ASSERT_GT(output.size(), std::strlen(fine));
    EXPECT_EQ(output.substr(output.size() - std::strlen(fine)), fine);
    EXPECT_EQ(output.rfind("simulated_annealing\n", 0), 0u);

    // Every improvement printed is better than the one before.
    double last = 0;
    size_t improvements = 0;
    for (size_t at = output.find("ifben sum2   ="); at != std::string::npos; at = output.find("ifben sum2   =", at + 1))
    {
        const double score = std::atof(output.c_str() + at + 14);
        EXPECT_GT(score, last);
        last = score;
        ++improvements;
    }
    EXPECT_GE(improvements, 1u);
    EXPECT_EQ(last, 3000.0);

    SimulatedAnnealing again(11);
    EXPECT_EQ(fitOutput(again, *flatHistogram()), output) << "the same seed, the same fit";

    // A second fit only meets equal scores: nothing is printed and the amplitude stays.
    const double amplitude = first.amplitude();
    const double width = first.stepWidth();
    std::snprintf(fine, sizeof fine, "fine amplitude=%lf\n", amplitude * 128);
    EXPECT_EQ(fitOutput(first, *histogram), std::string("simulated_annealing\n") + fine);
    EXPECT_EQ(first.amplitude(), amplitude);
    EXPECT_LT(first.stepWidth(), width) << "the step keeps shrinking from where it was";
}
