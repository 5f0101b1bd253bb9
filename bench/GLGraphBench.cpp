// The OpenGL value graph with a full history: each iteration takes one new value and draws
// one whole frame (background, the full curve, all texts) into the back buffer; the items
// processed are frames.
#include "foundation/common/DirHelper.h"
#include "foundation/config/Symbol.h"
#include "formats/description/MTConfigData.h"
#include "viewers/gauges/QuorGraphWidgetOpenGL.h"
#include "viewers/gauges/QuorOpenGLWidget.h"
#include "viewers/widgets/GaugeDescManager.h"
#include "viewers/widgets/GaugeGroupManager.h"
#include "viewers/widgets/GaugeProperties.h"
#include "viewers/widgets/QUORGaugeDesc.h"

#include "BenchApp.h"
#include "BenchPaths.h"
#include "BenchSupport.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <GL/gl.h>

#include <cmath>

namespace
{
void BM_GLGraphFullHistory(benchmark::State& state)
{
    MTConfigData data;
    data.addSymbol(Symbol::newConstant("rpm", 0, 0));
    GaugeDescManager descriptors(&data);
    auto* gd = new QUORGaugeDesc;
    gd->setName("engine speed");
    gd->setType("rpm");
    gd->setHi(8000);
    gd->setNumFormat("%.0f");
    descriptors.AddGaugeDescriptor(gd);
    descriptors.setSymbolRecord({"rpm", "rpm", "Engine speed", "engine"});
    GaugeGroupManager groups;

    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(460, 260));
    GaugeProperties properties;
    properties.name = "rpm";
    properties.type = 50;
    properties.x = 0;
    properties.y = 0;
    properties.width = static_cast<int>(state.range(0));
    properties.height = 200;
    auto* adapter = new QuorOpenGLWidget<QuorGraphWidgetOpenGL>(frame, wxID_ANY, &groups, &descriptors, properties);
    adapter->setSymbolName("rpm");
    auto* graph = static_cast<QuorGraphWidgetOpenGL*>(adapter->getWrappedWidget());
    frame->Show();
    adapter->Show();
    for (int i = 0; i < 200 && !graph->makeCurrent(); ++i)
        wxTheApp->Yield(true);
    if (!graph->makeCurrent())
    {
        state.SkipWithError("no GL context");
        frame->Destroy();
        return;
    }
    for (int i = 0; i < 10; ++i)
        wxTheApp->Yield(true);
    graph->updateWidget();
    for (int i = 0; i < 400; ++i)
        adapter->SetValue(4000 + 3000 * std::sin(i * 0.1));
    int n = 0;
    for (auto _ : state)
    {
        adapter->SetValue(4000 + 3000 * std::sin(++n * 0.1));
        graph->renderFrame();
        glFinish();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["history"] = static_cast<double>(graph->getHistory().size());
    state.counters["steps"] = static_cast<double>(graph->getHistoryLength());
    frame->Destroy();
    wxTheApp->Yield(true);
}
BENCHMARK(BM_GLGraphFullHistory)->Arg(350)->Arg(800)->Unit(benchmark::kMillisecond);
}

int main(int argc, char** argv)
{
    return runGuiBenchmarks(argc, argv, [] {
        DirHelper::init(BenchPaths::programDir());
    });
}
