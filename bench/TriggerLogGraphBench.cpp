// One refresh tick of the trigger-log graph with a million collected events: the total time,
// the view and the redraw of the chart, which here covers every event (the whole log in view,
// the worst a tick can meet).
#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "ecu/triggerframes/TriggerLogEvent.h"
#include "viewers/triggerlog/TriggerLogGraph.h"
#include "viewers/triggerlog/TriggerLogManager.h"

#include "BenchApp.h"
#include "BenchSupport.h"

#include <wx/filename.h>
#include <wx/timer.h>
#include <wx/utils.h>

namespace
{
void BM_GraphTickMillionEvents(benchmark::State& state)
{
    BitmapCanvasParentBase::initDefaultTheme();
    // An empty log file binds the graph; the events then come as a capture's do.
    const wxString path = wxFileName::CreateTempFileName("tb-bench-graph");
    auto* graph = new TriggerLogGraph(nullptr, nullptr, wxEmptyString);
    graph->setManager(new TriggerLogManager(nullptr, path, graph, TriggerLogManager::kModeFile));
    graph->getRefreshTimer().Stop();
    // 333,334 frames of two primary and one secondary event, 100 ticks (0.4 ms) apart.
    int tick = 0;
    for (int n = 0; n < 333334; ++n)
    {
        TriggerFrame frame;
        frame.m_type = 2;
        frame.m_words.push_back(tick = (tick + 100) & 0xFFFF);
        frame.m_words.push_back(tick = (tick + 100) & 0xFFFF);
        frame.m_headerWord = static_cast<uint16_t>(tick = (tick + 100) & 0xFFFF);
        TriggerLogEvent event;
        event.setFrame(frame);
        graph->GetEventHandler()->ProcessEvent(event);
    }
    // The window must be on screen before a paint reaches it.
    for (int i = 0; i < 50 && !graph->IsShownOnScreen(); ++i)
    {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    wxTheApp->Yield(true);
    for (auto _ : state)
    {
        wxTimerEvent tickEvent(graph->getRefreshTimer());
        graph->GetEventHandler()->ProcessEvent(tickEvent);
        graph->Refresh(false);
        graph->Update();
    }
    if (!graph->hasChartImage())
        state.SkipWithError("the chart was never drawn");
    state.SetItemsProcessed(state.iterations() * 1000002);
    graph->Destroy();
    wxTheApp->ProcessIdle();
    wxRemoveFile(path);
}
BENCHMARK(BM_GraphTickMillionEvents)->Unit(benchmark::kMillisecond);
}

int main(int argc, char** argv)
{
    // The window and its chart need the GUI toolkit up.
    return runGuiBenchmarks(argc, argv);
}
