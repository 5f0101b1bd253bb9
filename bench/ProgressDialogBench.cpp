// How often a caller may drive the progress window: Update calls on a dialog of maximum
// 1,000,000, each moving the bar by one (so each redraws the bar), with and without the time
// rows, and Update calls that repeat the value (nothing to redraw but the pending events).
#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "toolkit/bitmapcanvas/bcProgressDialog.h"
#include "foundation/common/DirHelper.h"

#include "BenchApp.h"
#include "BenchPaths.h"
#include "BenchSupport.h"

#include <wx/app.h>
#include <wx/init.h>

namespace
{
constexpr int kMaximum = 1000000;

void runUpdates(benchmark::State& state, int style, bool moving)
{
    auto* dialog = new bcProgressDialog("Bench", "Working", kMaximum, nullptr, style, 200);
    int value = 1;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(dialog->Update(value));
        if (moving)
            value = value % (kMaximum - 1) + 1;
    }
    state.SetItemsProcessed(state.iterations());
    dialog->Destroy();
    wxTheApp->ProcessIdle();
}

void BM_UpdateMovingValue(benchmark::State& state)
{
    runUpdates(state, wxPD_AUTO_HIDE | wxPD_CAN_ABORT, true);
}
BENCHMARK(BM_UpdateMovingValue);

void BM_UpdateMovingValueWithTimes(benchmark::State& state)
{
    runUpdates(state, wxPD_AUTO_HIDE | wxPD_CAN_ABORT | wxPD_ELAPSED_TIME | wxPD_ESTIMATED_TIME | wxPD_REMAINING_TIME,
               true);
}
BENCHMARK(BM_UpdateMovingValueWithTimes);

void BM_UpdateSameValue(benchmark::State& state)
{
    runUpdates(state, wxPD_AUTO_HIDE | wxPD_CAN_ABORT, false);
}
BENCHMARK(BM_UpdateSameValue);
}

int main(int argc, char** argv)
{
    // The dialog is a real window; its widgets draw with the program's theme and fonts.
    return runGuiBenchmarks(argc, argv, [] {
        DirHelper::init(BenchPaths::programDir());
        BitmapCanvasParentBase::initDefaultTheme(-1);
    });
}
