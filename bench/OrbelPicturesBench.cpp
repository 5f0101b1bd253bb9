#include "BenchApp.h"
#include "BenchPaths.h"
#include "BenchSupport.h"

#include "foundation/common/DirHelper.h"
#include "tuning/aim/AIMValuesPanel.h"
#include "tuning/orbel/OrbelDemoModeLedDisplay.h"
#include "toolkit/drawing/wxAgg2.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

namespace
{
// What the main display panel does on every live refresh (at most every 20 ms): four rows
// formatted from changing values, then the check whether the picture must be drawn again.
void BM_ValuesPreviewRefresh(benchmark::State& state)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench");
    auto* preview = new AIMValuesPanel(frame, wxID_ANY);
    preview->setTopFormat("XX.X", false);
    preview->setBottomFormat("X.XXX", false);
    preview->setTopFormat("No Dot", true);
    preview->setBottomFormat("XXX.X", true);
    double v = 0;
    for (auto _ : state)
    {
        v += 0.37;
        preview->setValues(v, v / 10, false);
        preview->setValues(v * 3, v * 7, true);
        preview->updateTexts();
    }
    frame->Destroy();
}
BENCHMARK(BM_ValuesPreviewRefresh)->Unit(benchmark::kMicrosecond);

// One whole paint of the preview (350 x 500) into its off-screen context: rings, four rows in
// the seven-segment face, buttons, titles, labels and LEDs.
void BM_ValuesPreviewPaint(benchmark::State& state)
{
    DirHelper::init(BenchPaths::programDir());
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench");
    auto* preview = new AIMValuesPanel(frame, wxID_ANY);
    preview->m_topModeNames.Add("RPM");
    preview->m_bottomModeNames.Add("Afr");
    preview->updateTexts();
    for (auto _ : state)
    {
        wxAgg2 context(350, 500, wxColour(240, 240, 240));
        preview->draw(context);
    }
    frame->Destroy();
}
BENCHMARK(BM_ValuesPreviewPaint)->Unit(benchmark::kMillisecond);

// One paint of the demo-mode display (400 x 400): seven renderers and six lamps made anew,
// every segment filled.
void BM_DemoDisplayPaint(benchmark::State& state)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench");
    auto* display = new OrbelDemoModeLedDisplay(frame, wxID_ANY, wxPoint(0, 0), wxSize(400, 400), 1, 0);
    for (int n = 0; n < OrbelDemoModeLedDisplay::DIGIT_COUNT; ++n)
        display->setDigitCode(n, 0xFF);
    for (auto _ : state)
    {
        wxAgg2 context(400, 400, wxColour(0, 0, 0, 0));
        display->draw(context);
    }
    frame->Destroy();
}
BENCHMARK(BM_DemoDisplayPaint)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    // The pictures are windows: the GUI toolkit has to be up.
    return runGuiBenchmarks(argc, argv);
}
