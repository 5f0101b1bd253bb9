#include "BenchApp.h"
#include "BenchSupport.h"

#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"
#include "formats/description/MTConfigHelper.h"
#include "ecu/eculink/VORUPacket.h"
#include "viewers/gauges/LiveValueText.h"
#include "viewers/gauges/QuorGaugeDigital.h"
#include "viewers/gauges/QuorTextWidget.h"
#include "ecudata/realtime/RTDataInputVORU.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "viewers/widgets/GaugeDescManager.h"
#include "viewers/widgets/GaugeGroupManager.h"
#include "viewers/widgets/QuorWidgetBase.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdint>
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

// The descriptor every bench widget prints with.
void addTenthsDescriptor(GaugeDescManager& descriptors)
{
    auto* gauge = new QUORGaugeDesc;
    gauge->setNumFormat("%.1f");
    descriptors.AddGaugeDescriptor(gauge);
}

// Thirty widgets made as the factory makes them: bound to the symbol the name function
// gives, registered with the manager, the manager stored.
template <typename Widget, typename Name, typename Make>
std::vector<Widget*> makeWidgets(RTDataMgrFacade& manager, Name name, Make make)
{
    std::vector<Widget*> widgets;
    for (int i = 0; i < kWidgets; ++i)
    {
        GaugeProperties record;
        record.name = name(i);
        record.width = 100;
        record.height = 50;
        Widget* widget = make(record);
        widget->setSymbolName(record.name);
        manager.registerViewer(widget);
        widget->m_manager = &manager;
        widgets.push_back(widget);
    }
    return widgets;
}

// After the run: the rate, then the widgets leave the manager and go with their frame.
template <typename Widget>
void finish(benchmark::State& state, RTDataMgrFacade& manager, const std::vector<Widget*>& widgets, wxFrame* frame)
{
    benchmark::DoNotOptimize(widgets.front()->getValue());
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    for (Widget* widget : widgets)
        widget->unregisterViewer();
    manager.purgeViewers();
    frame->Destroy();
}

wxString benchSymbol(int i)
{
    return wxString::Format("sym%d", i);
}

void refreshThirtyWidgets(benchmark::State& state, bool formats)
{
    GaugeDescManager descriptors(nullptr);
    addTenthsDescriptor(descriptors);
    GaugeGroupManager groups;
    RTDataMgrFacade manager;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench");
    const std::vector<BenchWidget*> widgets =
        makeWidgets<BenchWidget>(manager, benchSymbol, [&](GaugeProperties& record) {
            return new BenchWidget(frame, &groups, &descriptors, record, formats);
        });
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
    finish(state, manager, widgets, frame);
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

// Thirty text widgets of a shown or a hidden window (argument 1 or 0), a new value for each
// on every frame: a hidden widget leaves the printing to its next paint.
void BM_RefreshThirtyTextWidgets(benchmark::State& state)
{
    GaugeDescManager descriptors(nullptr);
    addTenthsDescriptor(descriptors);
    GaugeGroupManager groups;
    RTDataMgrFacade manager;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(800, 600));
    frame->Show(state.range(0) != 0);
    const std::vector<QuorTextWidget*> widgets =
        makeWidgets<QuorTextWidget>(manager, benchSymbol, [&](GaugeProperties& record) {
            auto* widget = new QuorTextWidget(frame, wxID_ANY, &groups, &descriptors, record);
            widget->Show();
            return widget;
        });
    manager.setViewersChanged();
    manager.purgeViewers();
    DoubleHash& values = *manager.getValueMap();
    std::vector<double*> slots;
    for (int i = 0; i < kWidgets; ++i)
        slots.push_back(&values[benchSymbol(i)]);
    double v = 0;
    for (auto _ : state)
    {
        for (double* slot : slots)
            *slot = v;
        v += 0.37;
        manager.pushValues();
    }
    finish(state, manager, widgets, frame);
}
BENCHMARK(BM_RefreshThirtyTextWidgets)->Arg(1)->Arg(0);

// The description of the whole-path benchmarks: 60 one- and two-byte channels of page 1 and
// a chain of 10 calculated values; the frame's length in bytes.
int addLiveChannels(SymbolMgr& table)
{
    const int kChannels = 60;
    const int kCalculated = 10;
    int offset = 0;
    for (int i = 0; i < kChannels; ++i)
    {
        auto* symbol = new Symbol;
        const int size = i % 3 == 0 ? 2 : 1;
        symbol->setDefinition(wxString::Format("ch%d", i), "", false, 0, offset);
        symbol->setScaling(i % 2 == 0 ? 0.5 : 1.0, i % 5 == 0 ? -40.0 : 0.0, 0, 0, 0);
        symbol->setStorage(i % 7 == 0, size);
        symbol->m_recordId = 1;
        table.addSymbol(symbol);
        offset += size;
    }
    for (int i = 0; i < kCalculated; ++i)
    {
        auto* symbol = new Symbol;
        const wxString expression = i == 0 ? wxString("{ch0 + ch1}")
                                           : wxString::Format("{calc%d * 0.5 + ch%d}", i - 1, i);
        symbol->setExpression(wxString::Format("calc%d", i), expression);
        table.addSymbol(symbol);
    }
    MTConfigHelper::buildDependencies(table);
    return offset;
}

// 20 channels and the 10 calculated values, one for each of 30 widgets.
wxString channelOrCalculated(int i)
{
    return i < 20 ? wxString::Format("ch%d", 3 * i) : wxString::Format("calc%d", i - 20);
}

// Sixteen page-1 frames of the given length in which the first `changing` bytes move from
// frame to frame and the others stay.
std::vector<VORUPacket> liveFrames(int length, int changing)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    std::vector<VORUPacket> frames;
    for (int f = 0; f < 16; ++f)
    {
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<uint8_t>(i * 7 + (static_cast<int>(i) < changing ? f * 13 : 0));
        frames.emplace_back(0, 7, 1, static_cast<uint8_t>(bytes.size()), bytes.data());
    }
    return frames;
}

// Frames through the manager to its viewers, as the live road hands them over.
void runFrames(benchmark::State& state, RTDataMgrFacade& manager, const std::vector<VORUPacket>& frames)
{
    size_t next = 0;
    for (auto _ : state)
    {
        manager.onPacket(frames[next]);
        manager.notifyViewers();
        next = (next + 1) % frames.size();
    }
}

// What the whole-path benchmarks share: the description, the manager taking its frames,
// and the descriptor and groups the widgets are made with.
struct LiveRoad
{
    LiveRoad() : length(addLiveChannels(table)), descriptors(nullptr), manager(&table), input(&table, &full)
    {
        addTenthsDescriptor(descriptors);
        manager.setInput(&input);
    }
    SymbolMgr table;
    const int length;
    GaugeDescManager descriptors;
    GaugeGroupManager groups;
    DoubleHash full;
    RTDataMgrFacade manager;
    RTDataInputVORU input;
};

// The whole live path: a frame of 60 channels and 10 calculated values decoded, and 30
// formatting widgets refreshed from it, one symbol each (20 channels and the 10 calculated
// values). The argument is how many of the 60 channel bytes change from frame to frame.
void BM_LiveFrameToThirtyFormattingWidgets(benchmark::State& state)
{
    LiveRoad road;
    RTDataMgrFacade& manager = road.manager;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench");
    const std::vector<BenchWidget*> widgets =
        makeWidgets<BenchWidget>(manager, channelOrCalculated, [&](GaugeProperties& record) {
            return new BenchWidget(frame, &road.groups, &road.descriptors, record, true);
        });
    runFrames(state, manager, liveFrames(road.length, static_cast<int>(state.range(0))));
    finish(state, manager, widgets, frame);
}
BENCHMARK(BM_LiveFrameToThirtyFormattingWidgets)->Arg(60)->Arg(12);

// The same road into the program's own widgets, 15 text widgets and 15 digital gauges printing
// with "%.1f", in a shown window (first argument 1) or a hidden one (0); the second argument
// is how many channel bytes change. No event loop runs, so nothing is painted; "renders" is
// the text bitmaps made and the repaints asked for per frame, which a shown widget does for
// every new text.
void BM_LiveFrameToThirtyLiveWidgets(benchmark::State& state)
{
    LiveRoad road;
    RTDataMgrFacade& manager = road.manager;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(1000, 400));
    std::vector<QuorTextWidget*> texts;
    std::vector<QuorGaugeDigital*> digitals;
    const std::vector<QuorWidgetBase*> widgets =
        makeWidgets<QuorWidgetBase>(manager, channelOrCalculated, [&](GaugeProperties& record) -> QuorWidgetBase* {
            if ((texts.size() + digitals.size()) % 2 == 0)
            {
                record.type = 2;
                texts.push_back(new QuorTextWidget(frame, wxID_ANY, &road.groups, &road.descriptors, record));
                return texts.back();
            }
            record.type = 1;
            digitals.push_back(new QuorGaugeDigital(frame, wxID_ANY, &road.groups, &road.descriptors, record));
            digitals.back()->setQuiet(true);
            return digitals.back();
        });
    for (size_t i = 0; i < widgets.size(); ++i)
    {
        widgets[i]->SetSize(static_cast<int>(i % 6) * 160, static_cast<int>(i / 6) * 70, 150, 60);
        widgets[i]->updateWidget();
        widgets[i]->Show();
    }
    frame->Show(state.range(0) != 0);
    // Shown means on the screen: the window is mapped in the toolkit's loop.
    for (int i = 0; i < 200 && frame->IsShown() && !widgets.back()->IsShownOnScreen(); ++i)
    {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
    const auto renders = [&] {
        unsigned count = 0;
        for (QuorTextWidget* text : texts)
            count += text->getRenderCount();
        for (QuorGaugeDigital* digital : digitals)
            count += digital->getRepaintRequests();
        return count;
    };
    const unsigned before = renders();
    runFrames(state, manager, liveFrames(road.length, static_cast<int>(state.range(1))));
    state.counters["renders"] = benchmark::Counter(static_cast<double>(renders() - before) /
                                                   static_cast<double>(std::max<int64_t>(state.iterations(), 1)));
    state.counters["shown"] = widgets.back()->IsShownOnScreen() ? 1 : 0;
    state.counters["value"] = widgets.back()->getValue();
    finish(state, manager, widgets, frame);
}
BENCHMARK(BM_LiveFrameToThirtyLiveWidgets)->Args({0, 60})->Args({1, 60})->Args({1, 12})->Args({1, 0});
} // namespace

int main(int argc, char** argv)
{
    // The widgets are windows: the GUI toolkit has to be up.
    return runGuiBenchmarks(argc, argv);
}
