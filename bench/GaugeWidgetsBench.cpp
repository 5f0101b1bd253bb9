#include "BenchApp.h"
#include "BenchSupport.h"

#include "ecudata/realtime/RTDataMgrFacade.h"
#include "viewers/widgets/GaugeDescManager.h"
#include "viewers/widgets/GaugeGroupManager.h"
#include "viewers/gauges/QuorGaugeDigital.h"
#include "viewers/gauges/QuorGraphWidgetAgg.h"
#include "viewers/gauges/QuorTextWidget.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <vector>

namespace
{
constexpr int kWidgets = 30;

// Values through refresh and SetValue of 30 widgets of one kind, without painting (no event
// loop runs): the text changes on every value, or the values move below the format's
// precision (a new text once in a thousand values).
template <class Widget>
void setValues(benchmark::State& state, int gaugeType, bool changingText)
{
    GaugeDescManager descriptors(nullptr);
    auto* gauge = new QUORGaugeDesc;
    gauge->setNumFormat("%.0f");
    gauge->setHi(1e9);
    descriptors.AddGaugeDescriptor(gauge);
    GaugeGroupManager groups;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(800, 600));
    std::vector<Widget*> widgets;
    for (int i = 0; i < kWidgets; ++i)
    {
        GaugeProperties record;
        record.name = "rpm";
        record.type = gaugeType;
        record.width = 200;
        record.height = 100;
        auto* widget = new Widget(frame, wxID_ANY, &groups, &descriptors, record);
        widget->setQuiet(true);
        widget->setSymbolName(record.name);
        widget->SetSize(200, 100);
        widget->updateWidget();
        widgets.push_back(widget);
    }
    DoubleHash values;
    double v = 0;
    for (auto _ : state)
    {
        values["rpm"] = v;
        v += changingText ? 1.0 : 0.001;
        for (Widget* widget : widgets)
            widget->refresh(&values);
    }
    benchmark::DoNotOptimize(widgets.front()->getValue());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kWidgets);
    frame->Destroy();
    wxTheApp->ProcessIdle();
}

void BM_DigitalBelowPrecision(benchmark::State& state)
{
    setValues<QuorGaugeDigital>(state, 1, false);
}
BENCHMARK(BM_DigitalBelowPrecision);
void BM_DigitalNewText(benchmark::State& state)
{
    setValues<QuorGaugeDigital>(state, 1, true);
}
BENCHMARK(BM_DigitalNewText);
void BM_TextBelowPrecision(benchmark::State& state)
{
    setValues<QuorTextWidget>(state, 2, false);
}
BENCHMARK(BM_TextBelowPrecision);
void BM_TextNewText(benchmark::State& state)
{
    setValues<QuorTextWidget>(state, 2, true);
}
BENCHMARK(BM_TextNewText);
void BM_GraphNewValue(benchmark::State& state)
{
    setValues<QuorGraphWidgetAgg>(state, 3, true);
}
BENCHMARK(BM_GraphNewValue);
} // namespace

int main(int argc, char** argv)
{
    // The widgets are windows: the GUI toolkit has to be up.
    return runGuiBenchmarks(argc, argv);
}
