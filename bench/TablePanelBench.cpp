#include "BenchApp.h"
#include "BenchPaths.h"
#include "BenchSupport.h"

#include "foundation/common/DirHelper.h"
#include "viewers/rtdatastat/TablePanel.h"

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/panel.h>

namespace
{
// A 32 x 32 int panel with headers in a shown frame, painted onto a memory DC of its size:
// what a paint event costs short of the buffered DC's copy to the screen. Sizes: the
// analyser's VE panel (500 x 260) and one filling most of a 1280 x 1024 screen.
struct Shown
{
    Shown(int width, int height)
    {
        DirHelper::init(BenchPaths::programDir());
        frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(900, 760));
        auto* parent = new wxPanel(frame);
        wxArrayInt x;
        wxArrayInt y;
        for (int i = 0; i < 32; ++i)
        {
            x.Add(500 + i * 250);
            y.Add(200 - i * 6);
        }
        panel = new TablePanel<int>(parent, width, height, x, y, true, true);
        panel->getWeights()->fill(20);
        for (unsigned r = 0; r < 32; ++r)
            for (unsigned c = 0; c < 32; ++c)
                panel->getValues()->setValue(r, c, static_cast<int>((r * 32 + c) % 200));
        panel->setCellText(3, 4, "TUNED");
        panel->setCellFill(3, 4, wxColour(0, 180, 0));
        frame->Show();
        wxTheApp->Yield(true);
        screen = new wxBitmap(width, height, 24);
        dc = new wxMemoryDC(*screen);
        panel->m_fullRedraw = true;
        panel->paintTo(*dc);
    }
    ~Shown()
    {
        dc->SelectObject(wxNullBitmap);
        delete dc;
        delete screen;
        frame->Destroy();
        wxTheApp->Yield(true);
    }
    wxFrame* frame = nullptr;
    TablePanel<int>* panel = nullptr;
    wxBitmap* screen = nullptr;
    wxMemoryDC* dc = nullptr;
};

void BM_TablePanelFullRedraw32x32(benchmark::State& state)
{
    Shown shown(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state)
    {
        shown.panel->m_fullRedraw = true;
        shown.panel->paintTo(*shown.dc);
    }
}
BENCHMARK(BM_TablePanelFullRedraw32x32)->Args({500, 260})->Args({858, 726})->Unit(benchmark::kMillisecond);

// The operating point moves by a fraction of a cell: the old and the new 3 x 3 block are
// repainted into the kept picture.
void BM_TablePanelCursorCells(benchmark::State& state)
{
    Shown shown(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    int x = 2000;
    int step = 37;
    for (auto _ : state)
    {
        x += step;
        if (x > 7000 || x < 2000)
            step = -step;
        shown.panel->setOperatingPoint(x, 120);
        wxMemoryDC picture(*shown.panel->m_bitmap);
        shown.panel->drawDirtyCells(picture);
    }
}
BENCHMARK(BM_TablePanelCursorCells)->Args({500, 260})->Args({858, 726})->Unit(benchmark::kMicrosecond);

// The same, with the copy of the whole picture onto the DC that a paint adds.
void BM_TablePanelCursorPaint(benchmark::State& state)
{
    Shown shown(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    int x = 2000;
    int step = 37;
    for (auto _ : state)
    {
        x += step;
        if (x > 7000 || x < 2000)
            step = -step;
        shown.panel->setOperatingPoint(x, 120);
        shown.panel->paintTo(*shown.dc);
    }
}
BENCHMARK(BM_TablePanelCursorPaint)->Args({500, 260})->Args({858, 726})->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    // The panel is a window: the GUI toolkit has to be up.
    return runGuiBenchmarks(argc, argv);
}
