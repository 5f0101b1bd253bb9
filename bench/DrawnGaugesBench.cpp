/*
 * Times a new value and the repaint that follows for a needle gauge and an arc bar. Both gauges
 * use the same descriptor, sit in a frame that is never shown and draw into a memory bitmap, so no
 * screen output is timed. Each benchmark sets its gauge up fully before the loop, then alternates
 * SetValue and render.
 */
#include "BenchApp.h"
#include "BenchSupport.h"

#include "viewers/gauges/ArcBarGauge.h"
#include "viewers/widgets/GaugeDescManager.h"
#include "viewers/widgets/GaugeGroupManager.h"
#include "viewers/gauges/QuorGaugeAgg.h"

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/init.h>

namespace
{
// The needle gauge at the anti-aliased quality k5gui.cfg would give it.
class AntiAliasedNeedle : public QuorGaugeAgg
{
public:
    AntiAliasedNeedle(wxWindow* parent, GaugeGroupManagerIF* groups, GaugeDescManager* descriptors,
                      GaugeProperties& record)
        : QuorGaugeAgg(parent, wxID_ANY, groups, descriptors, record)
    {
        // Set in the constructor body, after the base constructor has run, so this value replaces
        // whatever the base chose.
        m_graphicsQuality = 2;
    }
};

QUORGaugeDesc* makeDescriptor()
{
    auto* gauge = new QUORGaugeDesc;
    gauge->setNumFormat("%.0f");
    gauge->setHi(8000);
    gauge->setUnit("rpm");
    // Sizes are stored as doubles and positions and angles as longs; the L suffix picks the long
    // type of wxVariant.
    gauge->m_properties["TickTextRadius"] = wxVariant(0.6);
    gauge->m_properties["TickTextHeight"] = wxVariant(0.08);
    gauge->m_properties["ValueTextHeight"] = wxVariant(0.1);
    gauge->m_properties["ValuePos"] = wxVariant(50L);
    gauge->m_properties["UnitTextHeight"] = wxVariant(0.06);
    gauge->m_properties["UnitPos"] = wxVariant(75L);
    gauge->m_properties["TitleTextHeight"] = wxVariant(0.05);
    gauge->m_properties["TitleAngle"] = wxVariant(180L);
    gauge->m_properties["TitlePos"] = wxVariant(50L);
    gauge->m_coloredAreas.Add(new ColoredArea(6000, 8000, "danger", 1));
    gauge->buildScaleLabels();
    return gauge;
}

// One live value and the paint it asks for, at 300 x 300 from the cached background: blits,
// texts and three needles.
void BM_NeedlePaintFromCachedBackground(benchmark::State& state)
{
    GaugeDescManager descriptors(nullptr);
    descriptors.AddGaugeDescriptor(makeDescriptor());
    GaugeGroupManager groups;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(400, 400));
    GaugeProperties record;
    record.name = "rpm";
    record.width = 300;
    record.height = 300;
    auto* gauge = new AntiAliasedNeedle(frame, &groups, &descriptors, record);
    gauge->setQuiet(true);
    gauge->setSymbolName(record.name);
    gauge->SetSize(300, 300);
    gauge->updateWidget();
    wxBitmap bitmap(300, 300);
    wxMemoryDC dc(bitmap);
    // One paint ahead of the loop, so that the first drawing of the background is not part of the
    // timing.
    gauge->render(dc);
    double v = 0;
    for (auto _ : state)
    {
        // Every pass brings a different value. The limit is tested before the step, so the sweep
        // runs past the scale's end once: 7992 becomes 8029, and the next pass returns to 0.
        v = v >= 8000 ? 0 : v + 37;
        gauge->SetValue(v);
        gauge->render(dc);
    }
    benchmark::DoNotOptimize(gauge->getBackgroundRenders());
    dc.SelectObject(wxNullBitmap);
    frame->Destroy();
    // Destroy only queues a top-level window for deletion, which idle processing carries out.
    // Running it here deletes the frame and its gauge while the managers and the record, locals of
    // this function that the gauge was given, still exist.
    wxTheApp->ProcessIdle();
}
BENCHMARK(BM_NeedlePaintFromCachedBackground)->Unit(benchmark::kMicrosecond);

// One live value on a 300-wide arc bar and its paint: a state picture and the value text.
void BM_ArcBarValueChangeAndPaint(benchmark::State& state)
{
    GaugeDescManager descriptors(nullptr);
    descriptors.AddGaugeDescriptor(makeDescriptor());
    GaugeGroupManager groups;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(400, 400));
    GaugeProperties record;
    record.name = "rpm";
    record.type = 5;
    // Only the width is set here, so the bitmap below takes its size from the gauge after
    // updateWidget.
    record.width = 300;
    auto* gauge = new ArcBarGauge(frame, wxID_ANY, &groups, &descriptors, record);
    gauge->setQuiet(true);
    gauge->setSymbolName(record.name);
    gauge->updateWidget();
    wxBitmap bitmap(gauge->GetSize());
    wxMemoryDC dc(bitmap);
    double v = 0;
    for (auto _ : state)
    {
        v = v >= 8000 ? 0 : v + 37;
        gauge->SetValue(v);
        gauge->render(dc);
    }
    benchmark::DoNotOptimize(gauge->getLitCount());
    // Takes the bitmap out of the device context before the clean-up, since wxWidgets does not
    // allow a bitmap to be deleted while selected.
    dc.SelectObject(wxNullBitmap);
    frame->Destroy();
    wxTheApp->ProcessIdle();
}
BENCHMARK(BM_ArcBarValueChangeAndPaint)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    // The gauges are windows: the GUI toolkit has to be up.
    return runGuiBenchmarks(argc, argv);
}
