#include "viewers/rtdatastat/Distributions.h"

#include <boost/math/distributions/normal.hpp>
#include <boost/random/mersenne_twister.hpp>
#include <boost/random/normal_distribution.hpp>

#include <wx/file.h>
#include <wx/log.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace
{
constexpr unsigned kSamplerSeed = 42;

// A new array of count draws, *out null for none. Every call seeds its own twister, so that
// the same call gives the same numbers; the draw is made only once there is something to fill.
template <class MakeDraw>
void sampleInto(uint32_t count, double** out, MakeDraw makeDraw)
{
    if (out == nullptr)
        return;
    if (count == 0)
    {
        *out = nullptr;
        return;
    }
    boost::random::mt19937 twister(kSamplerSeed);
    auto draw = makeDraw();
    auto* values = new double[count];
    *out = values;
    for (uint32_t i = 0; i < count; ++i)
        values[i] = draw(twister);
}
}

bool writeCurveText(const wxString& path, double from, double to, int32_t count, const double* values)
{
    if (values == nullptr)
        return true;
    std::string text;
    const double step = (to - from) / count;
    double x = from;
    char line[128];
    for (int32_t i = 0; i < count; ++i)
    {
        std::snprintf(line, sizeof line, "%f,%f\n", x, values[i]);
        text += line;
        x += step;
    }
    // A temporary file renamed over the old one: a failed write leaves the old content whole.
    bool written = false;
    {
        wxLogNull quiet;
        wxTempFile file;
        written = file.Open(path) && file.Write(text.data(), text.size()) && file.Commit();
    }
    if (!written)
        wxLogError("The curve could not be written to \"%s\".", path);
    return written;
}

void sampleNormal(uint32_t count, double mean, double sigma, double** out)
{
    sampleInto(count, out, [mean, sigma] { return boost::random::normal_distribution<double>(mean, sigma); });
}

void sampleUniform(uint32_t count, double min, double max, double** out)
{
    sampleInto(count, out, [min, max] {
        return [min, max](boost::random::mt19937& twister) {
            const double u = static_cast<double>(twister()) / 4294967296.0;
            return min + u * (max - min);
        };
    });
}

double normalCurve(double mean, double sigma, double from, double to, int32_t count, double** out)
{
    if (sigma == 0 || from == to)
    {
        *out = nullptr;
        return 0;
    }
    const boost::math::normal_distribution<double> normal(mean, sigma);
    auto* values = new double[count];
    *out = values;
    const double step = (to - from) / count;
    double x = from;
    double largest = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        values[i] = std::isinf(x) ? 0.0 : boost::math::pdf(normal, x);
        if (values[i] > largest)
            largest = values[i];
        x += step;
    }
    return largest;
}
