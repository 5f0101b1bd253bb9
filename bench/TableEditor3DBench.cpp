#include "BenchApp.h"
#include "BenchSupport.h"
#include "LargeTableValues.h"

#include "tuning/tables/TableEditor3D.h"

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/panel.h>

namespace
{
// The view's scene rendering and its paint from the cached scene, into a memory picture:
// what a paint event costs short of the copy to the screen.
class BenchView : public TableEditor3D
{
public:
    BenchView(wxWindow* parent)
        : TableEditor3D(parent, nullptr, nullptr, -1, "bench", wxID_ANY, wxDefaultPosition, wxSize(800, 600))
    {
    }
    void render() { renderScene(); }
    void paintInto(wxBitmap& bitmap)
    {
        wxMemoryDC dc(bitmap);
        paintView(dc);
    }
    void select(unsigned row, unsigned col) { m_selection.setValue(row, col, 1); }
    void helpCard(int height) { buildHelpBitmap(height); }
};

struct Shown
{
    Shown()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(820, 640));
        auto* panel = new wxPanel(frame);
        view = new BenchView(panel);
        view->setSurfaceSize(kLargeTableSize, kLargeTableSize);
        fillLargeTable(*view);
        view->setMinValue(0.0);
        view->setMaxValue(200.0);
        for (unsigned i = 0; i < 8; ++i)
            view->select(i, i);
        view->setLoadValueEnabled(true);
        view->setLoadValue(100.0);
        view->setMarkXY(3000.0, 100.0);
        frame->Show();
        view->render();
    }
    ~Shown() { frame->Destroy(); }
    wxFrame* frame = nullptr;
    BenchView* view = nullptr;
};

void BM_TableEditor3DRenderScene32x32(benchmark::State& state)
{
    Shown shown;
    for (auto _ : state)
        shown.view->render();
}
BENCHMARK(BM_TableEditor3DRenderScene32x32)->Unit(benchmark::kMillisecond);

// A live frame: a new operating point and a paint over the cached scene.
void BM_TableEditor3DPaintCachedScene(benchmark::State& state)
{
    Shown shown;
    wxBitmap bitmap(800, 600);
    double x = 600;
    double step = 37.3;
    for (auto _ : state)
    {
        x += step;
        if (x > 8000 || x < 600)
            step = -step;
        shown.view->setMarkXY(x, 120.0);
        shown.view->paintInto(bitmap);
    }
}
BENCHMARK(BM_TableEditor3DPaintCachedScene)->Unit(benchmark::kMicrosecond);

// The card of the built-in keys, rendered when the help is first shown and after a resize.
void BM_TableEditor3DHelpCardBuiltInKeys(benchmark::State& state)
{
    Shown shown;
    for (auto _ : state)
        shown.view->helpCard(600);
}
BENCHMARK(BM_TableEditor3DHelpCardBuiltInKeys)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    // The view is a window: the GUI toolkit has to be up.
    return runGuiBenchmarks(argc, argv);
}
