// The drawn widgets' hot paths: one fade step (the alpha plane rescaled from its saved copy and
// the bitmap rebuilt) and one paint pass of a canvas with 200 widgets.
#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "toolkit/bitmapcanvas/BitmapCanvasWidgetBase.h"
#include "toolkit/drawing/wxAgg2.h"

#include "BenchApp.h"
#include "BenchSupport.h"

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/init.h>

namespace
{
class FlatWidget : public BitmapCanvasWidgetBase
{
public:
    FlatWidget(BitmapCanvasParentBase* parent, const wxRect& rect, const wxColour& colour)
        : BitmapCanvasWidgetBase(parent, -1, rect.GetPosition(), rect.GetSize())
    {
        setPropertyVariant(0, colour);
        DrawWidget();
    }
    void DrawWidget() override
    {
        wxAgg2 context(getSize().GetCeil(), getPropertyColour(0, *wxRED));
        cacheImage(context);
    }
};

// A button-sized widget: 120 x 30.
void BM_FadeStep(benchmark::State& state)
{
    BitmapCanvasParentBase canvas;
    auto* widget = new FlatWidget(&canvas, wxRect(0, 0, 120, 30), wxColour(20, 90, 160, 230));
    int level = 0;
    for (auto _ : state)
    {
        widget->setFadeLevel(level, false);
        level = (level + 7) % 100;
        benchmark::DoNotOptimize(widget->getBitmap(true));
    }
}
BENCHMARK(BM_FadeStep);

// 200 widgets of 60 x 24 in a grid over an 800 x 600 canvas, all inside the update box.
void BM_PaintPass200(benchmark::State& state)
{
    BitmapCanvasParentBase canvas;
    for (int i = 0; i < 200; ++i)
        new FlatWidget(&canvas, wxRect((i % 13) * 61, (i / 13) * 37, 60, 24),
                       wxColour(static_cast<unsigned char>(i), 120, 200, 255));
    wxBitmap target(800, 600, 32);
    wxMemoryDC dc(target);
    const wxRect box(0, 0, 800, 600);
    for (auto _ : state)
        canvas.paint(dc, box);
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_PaintPass200);
}

int main(int argc, char** argv)
{
    // Bitmaps and device contexts need the GUI toolkit up.
    return runGuiBenchmarks(argc, argv);
}
