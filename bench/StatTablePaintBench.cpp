#include "BenchApp.h"
#include "BenchSupport.h"

#include "viewers/rtdatastat/RTCellStatGrid.h"
#include "viewers/rtdatastat/RTDataStatTable.h"

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/init.h>

namespace
{
// The grid's whole picture into an image of its size: a paint event short of the final copy.
class BenchTable : public RTDataStatTable
{
public:
    using RTDataStatTable::RTDataStatTable;
    void paintInto(wxBitmap& bitmap)
    {
        wxMemoryDC dc(bitmap);
        paint(dc);
    }
};

wxArrayString labels(int n, int first, int step)
{
    wxArrayString out;
    for (int i = 0; i < n; ++i)
        out.Add(wxString::Format("%d", first + i * step));
    return out;
}

struct Shown
{
    explicit Shown(int statistic) : grid(32, 32)
    {
        frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(1040, 760));
        table = new BenchTable(frame, wxSize(1000, 720), labels(32, 500, 250), labels(32, 200, -6), "veTable",
                               false);
        table->m_formatOverride = "%.1f";
        // Every cell filled, a few below the minimum count, one rectangle selected.
        for (int r = 0; r < 32; ++r)
            for (int c = 0; c < 32; ++c)
                for (int k = 0; k < (r + c) % 7 + 1; ++k)
                    (*grid.getCell(r, c))(80.0 + r - c + k, boost::accumulators::weight = 1.0);
        table->setStatGrid(&grid);
        table->setMinCount(3, true);
        table->setStatistic(statistic);
        table->setSelection(4, 4, 9, 12);
        table->markCellFixed(5, 5);
        frame->Show();
        bitmap.Create(table->GetClientSize());
        table->paintInto(bitmap);
    }
    ~Shown() { frame->Destroy(); }
    RTCellStatGrid grid;
    wxFrame* frame = nullptr;
    BenchTable* table = nullptr;
    wxBitmap bitmap;
};

void BM_StatTableFullRepaint32x32(benchmark::State& state)
{
    Shown shown(static_cast<int>(state.range(0)));
    for (auto _ : state)
        shown.table->paintInto(shown.bitmap);
}
BENCHMARK(BM_StatTableFullRepaint32x32)->Arg(STAT_MEAN)->Arg(STAT_COUNT)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    // The grid is a window: the GUI toolkit has to be up.
    return runGuiBenchmarks(argc, argv);
}
