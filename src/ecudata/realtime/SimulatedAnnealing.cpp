/*
 * Searches for the amplitude whose model scores best, by random steps around the best value so
 * far. Amplitude, step width and best score live in members, so a second fit on the same object
 * carries on from the first.
 */
#include "ecudata/realtime/SimulatedAnnealing.h"

#include "ecudata/realtime/Histogram.h"

SimulatedAnnealing::SimulatedAnnealing(unsigned seed) : m_random(seed) {}

double SimulatedAnnealing::randomStep()
{
    // The cast comes before the subtraction because the generator's result is unsigned: a draw of
    // 0 has to give -9, not wrap.
    return (int(m_random() % 20) - 9) / 10.0;
}

int SimulatedAnnealing::candidate(double amplitude, double step)
{
    // Amplitude 100 with step -150 gives -50, and taking off -300 turns that into 250; 700 with
    // step 100 gives 800, then 600.
    int trial = int(amplitude) + int(step);
    if (trial < 0)
        trial -= int(2 * step);
    if (trial > 750)
        trial -= int(2 * step);
    return trial;
}

void SimulatedAnnealing::fit(Histogram& histogram)
{
    std::fprintf(m_out, "simulated_annealing\n");
    double a = m_amplitude;
    double w = m_stepWidth;
    for (int n = 0; n < kIterations; ++n)
    {
        const int trial = candidate(a, randomStep() * w);
        histogram.setModel(static_cast<uint16_t>(trial));
        const double score = histogram.matchScore();
        if (score > m_bestScore)
        {
            std::fprintf(m_out, "n  =%d\n", n);
            std::fprintf(m_out, "amplitude  =%d\n", trial);
            std::fprintf(m_out, "ifben sum2   =%lf\n", score);
            m_bestScore = score;
            m_amplitude = a = trial;
        }
        else
            a = m_amplitude;
        w *= 0.9999;
        m_stepWidth = w;
    }
    // The histogram still holds the last trial's model, which need not be the best one.
    histogram.setModel(static_cast<uint16_t>(int(a)));
    std::fprintf(m_out, "fine amplitude=%lf\n", m_amplitude * 256 * 0.5);
}
