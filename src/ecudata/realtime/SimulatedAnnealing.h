#pragma once

#include <cstdint>
#include <cstdio>
#include <random>

class Histogram;

// Fits the spark amplitude to a histogram's counts: random trial amplitudes, each rendered as
// the histogram's model and scored; only improvements are kept, and the step width shrinks
// at every trial. Progress and the result are printed.
class SimulatedAnnealing
{
public:
    static constexpr int kIterations = 100000;

    // The same seed gives the same fit on the same histogram.
    explicit SimulatedAnnealing(unsigned seed = 1);
    virtual ~SimulatedAnnealing() = default;

    // One of -0.9, -0.8, ..., 0.9, 1.0.
    double randomStep();
    // Leaves the histogram's model rendered for the best amplitude.
    void fit(Histogram& histogram);
    // The trial a + c, mirrored back into 0 to 750 by the step.
    static int candidate(double amplitude, double step);

    // Where the fit prints; stdout unless changed. Not owned.
    void setMessageStream(FILE* stream) { m_out = stream ? stream : stdout; }

    double amplitude() const { return m_amplitude; }
    double stepWidth() const { return m_stepWidth; }
    double bestScore() const { return m_bestScore; }

private:
    double m_amplitude = 300.0;
    double m_stepWidth = 200.0;
    double m_bestScore = 0.0;
    std::minstd_rand m_random;
    FILE* m_out = stdout;
};
