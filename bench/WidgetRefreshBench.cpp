#include "BenchApp.h"
#include "BenchSupport.h"

#include "realtime/RTDataMgrFacade.h"
#include "widgets/GaugeDescManager.h"
#include "widgets/GaugeGroupManager.h"
#include "widgets/LiveValueText.h"
#include "widgets/QuorWidgetBase.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <memory>
#include <vector>

namespace
{
constexpr int kWidgets = 30;

// A widget that does what a drawn one does with a value short of painting: keeps it and
// marks a repaint pending, optionally formatting it first as a text widget does.
class BenchWidget : public QuorWidgetBase
{
public:
    BenchWidget(wxWindow* parent, GaugeGroupManagerIF* groups, GaugeDescManager* descriptors, GaugeProperties& record,
                bool formats)
        : QuorWidgetBase(parent, wxID_ANY, groups, descriptors, record)
        , m_formats(formats)
    {
    }
    void SetValue(double value) override
    {
        m_value = value;
        if (m_formats && m_gd != nullptr)
        {
            const wxString& text = m_printed.format(*m_gd, value);
            if (text != m_text)
            {
                m_text = text;
                m_repaintPending = true;
            }
            return;
        }
        m_repaintPending = true;
    }
    void updateWidget() override {}
    void refreshView() override {}
    wxRegion GetShape() override { return wxRegion(); }
    wxRegion GetBorderRegion() override { return wxRegion(); }
    void onGroupCommand(wxVariantHash&) override {}

    bool m_formats;
    bool m_repaintPending = false;
    LiveValueText m_printed;
    wxString m_text;
};

void refreshThirtyWidgets(benchmark::State& state, bool formats)
{
    GaugeDescManager descriptors(nullptr);
    auto* gauge = new QUORGaugeDesc;
    gauge->setNumFormat("%.1f");
    descriptors.AddGaugeDescriptor(gauge);
    GaugeGroupManager groups;
    RTDataMgrFacade manager;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench");
    std::vector<BenchWidget*> widgets;
    for (int i = 0; i < kWidgets; ++i)
    {
        GaugeProperties record;
        record.name = wxString::Format("sym%d", i);
        record.width = 100;
        record.height = 50;
        auto* widget = new BenchWidget(frame, &groups, &descriptors, record, formats);
        widget->setSymbolName(record.name);
        manager.registerViewer(widget);
        widget->m_manager = &manager;
        widgets.push_back(widget);
    }
    manager.setViewersChanged();
    manager.purgeViewers();
    DoubleHash& values = *manager.getValueMap();
    double v = 0;
    for (auto _ : state)
    {
        values["sym0"] = v;
        v += 0.37;
        manager.pushValues();
    }
    benchmark::DoNotOptimize(widgets.front()->getValue());
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    for (BenchWidget* widget : widgets)
        widget->unregisterViewer();
    manager.purgeViewers();
    frame->Destroy();
}

void BM_RefreshThirtyWidgets(benchmark::State& state)
{
    refreshThirtyWidgets(state, false);
}
BENCHMARK(BM_RefreshThirtyWidgets);

void BM_RefreshThirtyWidgetsFormatting(benchmark::State& state)
{
    refreshThirtyWidgets(state, true);
}
BENCHMARK(BM_RefreshThirtyWidgetsFormatting);
} // namespace

int main(int argc, char** argv)
{
    // The widgets are windows: the GUI toolkit has to be up.
    wxApp::SetInstance(new BenchApp());
    if (!wxEntryStart(argc, argv))
        return 2;
    wxTheApp->CallOnInit();
    const int result = runBenchmarksWithoutLog(argc, argv);
    wxEntryCleanup();
    return result;
}
