#include "BenchApp.h"
#include "BenchPaths.h"
#include "BenchSupport.h"

#include "foundation/common/DirHelper.h"
#include "viewers/rtdatastat/StatChart.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/init.h>

#include <cmath>
#include <vector>

namespace
{
// A window-sized chart presented onto a memory device context, as a paint handler does.
struct Presented
{
    Presented() : bitmap(1000, 700, 24), dc(bitmap), chart(&dc, nullptr)
    {
        DirHelper::init(BenchPaths::programDir());
        chart.setSize(1000, 700);
    }
    wxBitmap bitmap;
    wxMemoryDC dc;
    StatChart chart;
};

// The histogram window's picture: 15 bars over a million values, normalised.
void BM_StatChartHistogramMillionValues(benchmark::State& state)
{
    Presented shown;
    std::vector<double> values(1000000);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = 50 + 20 * std::sin(i * 0.001) + (i % 97) * 0.1;
    for (auto _ : state)
    {
        shown.chart.createCanvas(-1);
        shown.chart.drawHistogram(static_cast<unsigned>(values.size()), values.data(), 20, 90, 15, true, true);
    }
}
BENCHMARK(BM_StatChartHistogramMillionValues)->Unit(benchmark::kMillisecond);

// Ten curves of 10,000 points each, rebuilt with axes and autoscaled on every repaint.
void BM_StatChartTenSeriesOfTenThousandPoints(benchmark::State& state)
{
    Presented shown;
    std::vector<double> xs(10000), ys(10000);
    for (auto _ : state)
    {
        shown.chart.clearSeries();
        for (int s = 0; s < 10; ++s)
        {
            for (size_t i = 0; i < xs.size(); ++i)
            {
                xs[i] = i * 0.01;
                ys[i] = s + std::sin(i * 0.003 * (s + 1));
            }
            shown.chart.addSeries(static_cast<unsigned>(xs.size()), xs.data(), ys.data(),
                                  wxColour(25 * s, 100, 255 - 25 * s), wxString::Format("s%d", s), false, wxNullColour);
        }
        shown.chart.computeLayout();
        shown.chart.drawSeries(true, true);
    }
}
BENCHMARK(BM_StatChartTenSeriesOfTenThousandPoints)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    // Presenting makes wx bitmaps: the GUI toolkit has to be up.
    return runGuiBenchmarks(argc, argv);
}
