#include "rtdatastat/Distributions.h"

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
    if (out == nullptr)
        return;
    if (count == 0)
    {
        *out = nullptr;
        return;
    }
    boost::random::mt19937 twister(kSamplerSeed);
    boost::random::normal_distribution<double> normal(mean, sigma);
    auto* values = new double[count];
    *out = values;
    for (uint32_t i = 0; i < count; ++i)
        values[i] = normal(twister);
}

void sampleUniform(uint32_t count, double min, double max, double** out)
{
    if (out == nullptr)
        return;
    if (count == 0)
    {
        *out = nullptr;
        return;
    }
    boost::random::mt19937 twister(kSamplerSeed);
    auto* values = new double[count];
    *out = values;
    for (uint32_t i = 0; i < count; ++i)
    {
        const double u = static_cast<double>(twister()) / 4294967296.0;
        values[i] = min + u * (max - min);
    }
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
