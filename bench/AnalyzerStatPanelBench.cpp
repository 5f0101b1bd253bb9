// The analyser's statistics page takes a figure for every analysed sample: the counter that
// changes with each sample, and a figure whose text stays the same and must cost no relabel.
#include "viewers/rtdatastat/RTLiveAnalyzerStatPanel.h"

#include "BenchApp.h"
#include "BenchSupport.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

namespace
{
void BM_StatPanelChangingTotal(benchmark::State& state)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "stats");
    auto* panel = new RTLiveAnalyzerStatPanel(frame);
    unsigned n = 0;
    for (auto _ : state)
        panel->setValue("total", wxString::Format("%u", ++n));
    frame->Destroy();
}
BENCHMARK(BM_StatPanelChangingTotal);

void BM_StatPanelUnchangedFigure(benchmark::State& state)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "stats");
    auto* panel = new RTLiveAnalyzerStatPanel(frame);
    const wxString same = "--";
    for (auto _ : state)
        panel->setValue("max_cellchange", same);
    frame->Destroy();
}
BENCHMARK(BM_StatPanelUnchangedFigure);
}

int main(int argc, char** argv)
{
    return runGuiBenchmarks(argc, argv);
}
