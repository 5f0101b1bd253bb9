// Redrawing a drawn label, the status bar's every change: a fixed-size field with a sunken
// border, and an auto-sized two-line label that measures its text first. The faces come from
// the label's font cache after the first drawing.
#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "toolkit/bitmapcanvas/SunkenBorderDrawer.h"
#include "toolkit/bitmapcanvas/bcLabel.h"
#include "foundation/common/DirHelper.h"

#include "BenchApp.h"
#include "BenchPaths.h"
#include "BenchSupport.h"

#include <wx/app.h>
#include <wx/init.h>

namespace
{
void BM_FieldLabelRedraw(benchmark::State& state)
{
    BitmapCanvasParentBase canvas;
    auto* label = new bcLabel(&canvas, -1, "Connected: K5 on /dev/ttyUSB0", wxPoint(0, 0), wxSize(220, 20),
                              bcLabel::BCL_STYLE_BORDER_DRAWER, true);
    label->setBorderDrawer(new SunkenBorderDrawer(0));
    int n = 0;
    for (auto _ : state)
    {
        label->putText(wxString::Format("RPM %d  MAP %d kPa", 800 + n % 6000, 30 + n % 70));
        label->DrawWidget();
        ++n;
    }
}
BENCHMARK(BM_FieldLabelRedraw);

void BM_AutoSizedLabelRedraw(benchmark::State& state)
{
    BitmapCanvasParentBase canvas;
    auto* label = new bcLabel(&canvas, -1, "", wxPoint(0, 0), wxDefaultSize, bcLabel::kDialogStyle, false);
    int n = 0;
    for (auto _ : state)
    {
        label->putText(wxString::Format("Writing page %d of 12\nBlock %d", n % 12, n));
        label->DrawWidget();
        ++n;
    }
}
BENCHMARK(BM_AutoSizedLabelRedraw);
}

int main(int argc, char** argv)
{
    // Images need the GUI toolkit up; the labels draw with the program's theme and fonts.
    return runGuiBenchmarks(argc, argv, [] {
        DirHelper::init(BenchPaths::programDir());
        BitmapCanvasParentBase::initDefaultTheme(-1);
    });
}
