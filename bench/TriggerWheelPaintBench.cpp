#include "BenchApp.h"
#include "BenchPaths.h"
#include "BenchSupport.h"

#include "foundation/common/DirHelper.h"
#include "tuning/ecusetup/TriggerGearPanel.h"

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/init.h>

namespace
{
// One paint of the trigger wheel as the settings panel shows it (260 x 260), into a memory
// DC: what every slider step and settings change costs short of the copy to the screen.
void paintWheel(benchmark::State& state, int teeth, int cylinders)
{
    DirHelper::init(BenchPaths::programDir());
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench");
    auto* gear = new TriggerGearPanel(frame, wxDefaultPosition, wxSize(260, 260));
    gear->setTriggerType(true, false);
    gear->setSpecialTrigger(0);
    gear->setTeeth(teeth);
    gear->setCylinders(cylinders);
    gear->setFirstTriggerTooth(10);
    gear->setTdcAfterTrigger(10);
    gear->validate(false);
    wxBitmap bitmap(260, 260, 32);
    wxMemoryDC dc(bitmap);
    const double m = 130;
    for (auto _ : state)
        gear->drawWheel(dc, 260, 260, 0.35 * m, 0.75 * m, 0.09 * 0.75 * m);
    dc.SelectObject(wxNullBitmap);
    frame->Destroy();
}

void BM_TriggerWheel60Minus2FourCylinders(benchmark::State& state)
{
    paintWheel(state, 58, 4);
}
BENCHMARK(BM_TriggerWheel60Minus2FourCylinders)->Unit(benchmark::kMillisecond);

// The most teeth a setting holds, with eight cylinders: the heaviest picture.
void BM_TriggerWheel255TeethEightCylinders(benchmark::State& state)
{
    paintWheel(state, 254, 8);
}
BENCHMARK(BM_TriggerWheel255TeethEightCylinders)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    // The wheel is a window: the GUI toolkit has to be up.
    return runGuiBenchmarks(argc, argv);
}
