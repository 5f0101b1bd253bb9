#include "viewers/gauges/ArcBarGauge.h"

#include "toolkit/bitmapcanvas/CanvasProbes.h"
#include "viewers/widgets/GaugeWidgetFixture.h"
#include "ShowThrough.h"

#include "toolkit/drawing/wxAgg.h"
#include "support/LogCapture.h"
#include "support/PixelColour.h"

#include <wx/dcmemory.h>
#include <wx/region.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
class ArcBarGaugeTest : public GaugeWidgetFixture
{
protected:
    void SetUp() override
    {
        GaugeWidgetFixture::SetUp();
        m_theme = addTheme("arc", false);
        m_theme->m_colorDefines["yellow"] = wxColour(230, 230, 0);
    }

    ArcBarGauge* makeGauge(int width = 300, int quality = 1)
    {
        SettingsDir::settings()->write("/graphics_quality_factor", static_cast<long>(quality));
        GaugeProperties r = record(width, 250, 5, "arc");
        auto* gauge = new ArcBarGauge(m_frame, wxID_ANY, &m_groups, m_descriptors, r);
        m_record = r;
        bind(gauge);
        gauge->updateWidget();
        return gauge;
    }

    static wxBitmap paint(ArcBarGauge* gauge) { return rendered(gauge, gauge->GetSize()); }

    // The middle of the segment at that value position (0 at the left end of the arc).
    static wxPoint middleOf(const ArcBarGauge* gauge, int position)
    {
        const SegmentDesc& segment = *gauge->getSegments()[static_cast<size_t>(gauge->getSegmentCount() - 1 - position)];
        double x = 0;
        double y = 0;
        for (int i = 0; i < 4; ++i)
        {
            x += segment.getRealCorners()[i].x / 4;
            y += segment.getRealCorners()[i].y / 4;
        }
        return wxPoint(static_cast<int>(x), static_cast<int>(y));
    }

    WidgetThemeTable* m_theme = nullptr;
    GaugeProperties m_record;
};
} // namespace

TEST_F(ArcBarGaugeTest, ConstructionLogsTheMissingDescriptorOnceAndKeepsAThirdOfTheWidth)
{
    LogCapture log;
    ArcBarGauge* gauge = makeGauge(300);
    push("rpm", 10);
    EXPECT_EQ(log.count("m_gd is NULL !!"), 1u);
    EXPECT_EQ(log.count("ArcBarGauge CTOR START"), 1u);
    EXPECT_EQ(log.count("ArcBarGauge::CreateSegments() AlphaInc=1.00,53,53"), 1u);
    EXPECT_GE(log.countContaining("for function: ArcBarGauge::CreateBmpStates()"), 1u);
    EXPECT_EQ(m_record.height, 100);
    EXPECT_EQ(gauge->GetSize(), wxSize(300, 100));
    EXPECT_EQ(gauge->getSegmentCount(), 53);
    EXPECT_EQ(gauge->getStateCount(), 53u);
    EXPECT_EQ(gauge->getRadius(), 300);
    EXPECT_EQ(gauge->getCentreX(), 150);
    EXPECT_EQ(gauge->getCentreY(), 330);
    // trunc(300 / 10.6) = 28 at most: smaller where the widest value would cover a label (below).
    EXPECT_LE(gauge->getValueFont().GetPointSize(), 28);
    EXPECT_EQ(gauge->GetShape().GetBox(), wxRect(0, 0, 300, 100));
    EXPECT_TRUE(gauge->GetBorderRegion().IsEmpty());
}

TEST_F(ArcBarGaugeTest, LitSegmentsFollowTheClampedValueAndTheTextTheValueAsReceived)
{
    ArcBarGauge* gauge = makeGauge();
    const struct
    {
        double value;
        int lit;
        const char* text;
    } cases[] = {{500, 26, "500.0"},  {1000, 52, "1000.0"}, {2500, 52, "2500.0"}, {999, 52, "999.0"},
                 {19, 1, "19.0"},     {18, 0, "18.0"},      {0, 0, "0.0"},        {-40, 0, "-40.0"}};
    for (const auto& c : cases)
    {
        push("rpm", c.value);
        EXPECT_EQ(gauge->getLitCount(), c.lit) << c.value;
        EXPECT_EQ(gauge->getValueText(), c.text) << c.value;
        EXPECT_LE(gauge->getDisplayValue(), 1000.0);
        EXPECT_GE(gauge->getDisplayValue(), 0.0);
    }
}

TEST_F(ArcBarGaugeTest, FullBarLeavesTheLeftEndSegmentUnlit)
{
    ArcBarGauge* gauge = makeGauge();
    push("rpm", 1000);
    const wxBitmap full = paint(gauge);
    const wxColour normal(0, 128, 0);
    const wxColour inactive(90, 90, 90);
    const wxPoint leftEnd = middleOf(gauge, 0);
    EXPECT_TRUE(near(pixel(full, leftEnd.x, leftEnd.y), inactive)) << leftEnd.x << "," << leftEnd.y;
    for (int position : {1, 26, 52})
    {
        const wxPoint p = middleOf(gauge, position);
        EXPECT_TRUE(near(pixel(full, p.x, p.y), normal)) << position;
    }
    push("rpm", 500);
    const wxBitmap half = paint(gauge);
    EXPECT_TRUE(near(pixel(half, middleOf(gauge, 26).x, middleOf(gauge, 26).y), normal));
    EXPECT_TRUE(near(pixel(half, middleOf(gauge, 27).x, middleOf(gauge, 27).y), inactive));
    // The background, the green scale arc and the value text in its own colour.
    EXPECT_EQ(pixel(half, 1, 98), wxColour(10, 20, 30));
    int green = 0;
    for (int y = 0; y < 60; ++y)
        green += near(pixel(half, 150, y), wxColour(0, 255, 0), 60) ? 1 : 0;
    EXPECT_GT(green, 0);
    int text = 0;
    const wxRect box = gauge->getValueTextRect();
    for (int x = box.x; x < box.GetRight(); ++x)
        for (int y = box.y; y < box.GetBottom(); ++y)
            text += near(pixel(half, x, y), wxColour(255, 128, 0), 40) ? 1 : 0;
    EXPECT_GT(text, 0);
}

TEST_F(ArcBarGaugeTest, UnchangedLitCountRefreshesOnlyTheText)
{
    ArcBarGauge* gauge = makeGauge();
    push("rpm", 500);
    const wxRect before = gauge->getValueTextRect();
    const unsigned full = gauge->getFullRefreshes();
    const unsigned texts = gauge->getTextRefreshes();
    push("rpm", 505);
    EXPECT_EQ(gauge->getFullRefreshes(), full);
    EXPECT_EQ(gauge->getTextRefreshes(), texts + 1);
    wxRect expected = before;
    expected.Union(gauge->getValueTextRect());
    EXPECT_EQ(gauge->getLastTextRefresh(), expected);
    push("rpm", 700);
    EXPECT_EQ(gauge->getFullRefreshes(), full + 1);
}

// A value whose text reads as the last one's, at the same lit count, draws nothing again.
TEST_F(ArcBarGaugeTest, AValueShowingTheSameTextRefreshesNothing)
{
    ArcBarGauge* gauge = makeGauge();
    push("rpm", 505);
    const wxString shown = gauge->getValueText();
    const unsigned full = gauge->getFullRefreshes();
    const unsigned texts = gauge->getTextRefreshes();
    push("rpm", 505.01);
    EXPECT_EQ(gauge->getValueText(), shown);
    EXPECT_EQ(gauge->getTextRefreshes(), texts);
    EXPECT_EQ(gauge->getFullRefreshes(), full);
    push("rpm", 506);
    EXPECT_NE(gauge->getValueText(), shown);
    EXPECT_EQ(gauge->getTextRefreshes(), texts + 1);
}

TEST_F(ArcBarGaugeTest, NegativeLabelsGiveUpTheirPlace)
{
    ArcBarGauge* gauge = makeGauge();
    m_rpm->setLo(-20);
    m_rpm->setHi(100);
    m_rpm->setMajorDiv(6);
    m_rpm->m_scaleLabels.Clear();
    for (const char* label : {"-20", "0", "20", "40", "60", "80", "100"})
        m_rpm->m_scaleLabels.Add(label);
    gauge->updateWidget();
    const auto& labels = gauge->getLabelPlacements();
    ASSERT_EQ(labels.size(), 6u);
    for (size_t i = 0; i < labels.size(); ++i)
    {
        EXPECT_EQ(labels[i].text, m_rpm->m_scaleLabels[i + 1]);
        EXPECT_NEAR(labels[i].angle, 118.0 - static_cast<double>(i) * 53.0 / 5.0, 1e-9) << i;
    }
    EXPECT_NEAR(labels.back().angle, 65.0, 1e-9);
    // Left of the centre for 0, right of it for 100.
    EXPECT_LT(labels.front().topLeft.x, 150);
    EXPECT_GT(labels.back().topLeft.x, 150);
}

// Mended: at trunc(width / 10.6) points the digits (and "N/A" more so) reached the labels near
// the middle of the arc; they keep that size only where nothing they show covers a label.
TEST_F(ArcBarGaugeTest, TheValueKeepsItsSizeOnlyWhereNoTextItShowsCoversALabel)
{
    ArcBarGauge* gauge = makeGauge();
    m_rpm->setNumFormat("%.0f");
    // Labels at the two ends of the arc only: trunc(300 / 10.6) = 28 points.
    m_rpm->setMajorDiv(1);
    m_rpm->m_scaleLabels.Clear();
    for (const char* label : {"0", "1000"})
        m_rpm->m_scaleLabels.Add(label);
    gauge->updateWidget();
    EXPECT_EQ(gauge->getValueFont().GetPointSize(), 28);
    // Eleven labels along the arc, those of the middle right above the digits.
    m_rpm->setMajorDiv(10);
    m_rpm->m_scaleLabels.Clear();
    for (int label = 0; label <= 1000; label += 100)
        m_rpm->m_scaleLabels.Add(wxString::Format("%d.0", label));
    gauge->updateWidget();
    EXPECT_LT(gauge->getValueFont().GetPointSize(), 28);
    EXPECT_GE(gauge->getValueFont().GetPointSize(), 10);
    const struct
    {
        double value;
        const char* text;
    } shown[] = {{0, "0"}, {1000, "1000"}, {888, "888"}, {-1e6, "N/A"}};
    for (const auto& s : shown)
    {
        SCOPED_TRACE(s.text);
        push("rpm", s.value);
        ASSERT_EQ(gauge->getValueText(), s.text);
        paint(gauge);
        const wxRect ink = gauge->getValueInkRect();
        ASSERT_FALSE(ink.IsEmpty());
        for (const ArcBarGauge::LabelPlacement& label : gauge->getLabelPlacements())
            EXPECT_FALSE(label.box.Intersects(ink)) << label.text << " under the value";
    }
}

TEST_F(ArcBarGaugeTest, AreasColourValuePositionsAndLaterAreasStartOneOn)
{
    m_rpm->setHi(8000);
    m_rpm->m_coloredAreas.Add(new ColoredArea(6000, 8000, "red", 1));
    m_rpm->m_coloredAreas.Add(new ColoredArea(3000, 6000, "yellow", 2));
    m_rpm->m_coloredAreas.Add(new ColoredArea(100, 2000, "nosuch", 3));
    m_rpm->m_coloredAreas.Add(new ColoredArea(-100, 2000, "red", 4));
    ArcBarGauge* gauge = makeGauge();
    const wxColour red(220, 0, 0);
    const wxColour yellow(230, 230, 0);
    const wxColour normal(0, 128, 0);
    const auto& segments = gauge->getSegments();
    for (int position = 0; position < 53; ++position)
    {
        const wxColour expected = position >= 40 ? red : position >= 20 ? yellow : normal;
        EXPECT_EQ(segments[static_cast<size_t>(52 - position)]->m_activeColour, expected) << position;
        EXPECT_EQ(segments[static_cast<size_t>(52 - position)]->m_inactiveColour, wxColour(90, 90, 90));
    }

    // Alone, the first area reaches down to position 39: segments 13 down to 0.
    m_rpm->m_coloredAreas.Clear();
    m_rpm->m_coloredAreas.Add(new ColoredArea(6000, 8000, "red", 1));
    gauge->updateWidget();
    for (int segment = 0; segment < 53; ++segment)
        EXPECT_EQ(segments[static_cast<size_t>(segment)]->m_activeColour, segment <= 13 ? red : normal) << segment;
}

TEST_F(ArcBarGaugeTest, ThemeChangeRecolours)
{
    ArcBarGauge* gauge = makeGauge();
    WidgetThemeTable* other = addTheme("arc2", false);
    other->m_colorDefines["normal"] = wxColour(0, 0, 255);
    const unsigned layouts = gauge->getLayoutCount();
    gauge->applyTheme(other);
    EXPECT_EQ(gauge->getLayoutCount(), layouts + 1);
    EXPECT_EQ(gauge->getSegments().front()->m_activeColour, wxColour(0, 0, 255));
    push("rpm", 1000);
    const wxPoint p = middleOf(gauge, 30);
    EXPECT_TRUE(near(pixel(paint(gauge), p.x, p.y), wxColour(0, 0, 255)));
}

TEST_F(ArcBarGaugeTest, SizesDroppedWithinTheDebounceAreBuiltWhenItEnds)
{
    ArcBarGauge* gauge = makeGauge();
    // The sizes of showing the window come first.
    EventPump::forMs(50);
    EXPECT_TRUE(EventPump::until([&] { return !gauge->isResizeTimerRunning(); }, 2000));
    auto sizeTo = [gauge](int width, int height) {
        gauge->SetSize(width, height);
        wxSizeEvent size(wxSize(width, height), gauge->GetId());
        size.SetEventObject(gauge);
        gauge->GetEventHandler()->ProcessEvent(size);
    };
    const unsigned layouts = gauge->getLayoutCount();
    sizeTo(450, 150);
    EXPECT_EQ(gauge->getLayoutCount(), layouts + 1);
    EXPECT_EQ(gauge->getRadius(), 450);
    EXPECT_TRUE(gauge->isResizeTimerRunning());
    sizeTo(600, 200);
    sizeTo(540, 180);
    EXPECT_EQ(gauge->getLayoutCount(), layouts + 1);
    EXPECT_EQ(gauge->getRadius(), 450);
    EXPECT_TRUE(EventPump::until([&] { return gauge->getRadius() == 540 && !gauge->isResizeTimerRunning(); }, 3000));
    EXPECT_EQ(gauge->getStateCount(), 53u);
    wxBitmap shown = paint(gauge);
    EXPECT_EQ(shown.GetWidth(), 540);
    EXPECT_EQ(gauge->getStateBitmap(0).GetWidth(), 540);
}

TEST_F(ArcBarGaugeTest, RangesWithoutAShareOfHiLightNothingAndLoAboveZeroMapsByTheRange)
{
    const struct
    {
        double lo, hi, value;
        int lit;
    } cases[] = {{-100, 0, -50, 0},  {-100, -10, -20, 0}, {0, 0, 10, 0},         {500, 500, 500, 0},
                 {1000, 3000, 2000, 26}, {1000, 3000, 3000, 52}, {1000, 3000, 500, 0}};
    for (const auto& c : cases)
    {
        m_rpm->setLo(c.lo);
        m_rpm->setHi(c.hi);
        m_rpm->m_coloredAreas.Clear();
        m_rpm->m_coloredAreas.Add(new ColoredArea(2000, 3000, "red", 1));
        ArcBarGauge* gauge = makeGauge(240);
        push("rpm", c.value);
        EXPECT_EQ(gauge->getLitCount(), c.lit) << c.lo << ".." << c.hi << " " << c.value;
        paint(gauge);
        // On 1000..3000 the area 2000..3000 covers the upper half of the bar.
        if (c.lo == 1000)
        {
            EXPECT_EQ(gauge->getSegments()[26]->m_activeColour, wxColour(220, 0, 0));
            EXPECT_EQ(gauge->getSegments()[27]->m_activeColour, wxColour(0, 128, 0));
        }
    }
}

TEST_F(ArcBarGaugeTest, DegenerateDivisionsAndAreasBeyondTheBarAreBounded)
{
    m_rpm->m_coloredAreas.Add(new ColoredArea(900, 1e7, "red", 1));
    for (int divisions : {0, -3, 200})
    {
        m_rpm->setMajorDiv(divisions);
        ArcBarGauge* gauge = makeGauge(210);
        push("rpm", 700);
        paint(gauge);
        EXPECT_EQ(gauge->getStateCount(), 53u) << divisions;
        // Positions 47 to 52 only: an area past Hi ends at the end of the bar.
        for (int segment = 0; segment < 53; ++segment)
            EXPECT_EQ(gauge->getSegments()[static_cast<size_t>(segment)]->m_activeColour,
                      segment <= 5 ? wxColour(220, 0, 0) : wxColour(0, 128, 0))
                << segment;
    }
}

TEST_F(ArcBarGaugeTest, QualityZeroKeepsIntegerCornersAndStillLights)
{
    for (int quality : {0, 1, 2})
    {
        SCOPED_TRACE(quality);
        ArcBarGauge* gauge = makeGauge(300, quality);
        EXPECT_EQ(gauge->getGraphicsQuality(), quality == 0 ? 0 : 1);
        const SegmentDesc& segment = *gauge->getSegments()[10];
        EXPECT_EQ(segment.getMode(), quality == 0 ? 0 : 1);
        if (quality == 0)
        {
            for (int i = 0; i < 4; ++i)
            {
                EXPECT_EQ(segment.getRealCorners()[i].x, segment.getIntCorners()[i].x);
                EXPECT_EQ(segment.getRealCorners()[i].y, segment.getIntCorners()[i].y);
            }
        }
        push("rpm", 1000);
        const wxPoint p = middleOf(gauge, 42);
        EXPECT_TRUE(near(pixel(paint(gauge), p.x, p.y), wxColour(0, 128, 0)));
    }
}

TEST_F(ArcBarGaugeTest, SegmentGeometryTapersTowardTheLeftEnd)
{
    ArcBarGauge* gauge = makeGauge(300);
    const auto& segments = gauge->getSegments();
    // 100 / 2.37 thick at 65 degrees, 2.6 at the left end.
    auto thickness = [](const SegmentDesc& s) {
        const wxRealPoint a = s.getRealCorners()[0];
        const wxRealPoint b = s.getRealCorners()[1];
        return std::hypot(b.x - a.x, b.y - a.y);
    };
    const double t0 = 100 / 2.37;
    const double d = (t0 - 2.6) / 53;
    EXPECT_NEAR(thickness(*segments.front()), t0 - d, 1e-9);
    EXPECT_NEAR(thickness(*segments.back()), 2.6, 1e-9);
    const wxRealPoint inner = segments.front()->getRealCorners()[0];
    EXPECT_NEAR(inner.x, 150 + 300 * std::cos(65 * 0.01745329252), 1e-9);
    EXPECT_NEAR(inner.y, 330 - 300 * std::sin(65 * 0.01745329252), 1e-9);
    // The outer edge of the first segment ends on 0.99 of its thickness.
    const wxRealPoint end = segments.front()->getRealCorners()[2];
    const double outer = std::hypot(end.x - 150, end.y - 330);
    EXPECT_NEAR(outer, 300 + (t0 - d) * 0.99, 1e-9);
}

// A value that is not one (the inputs' -1e6 and below) and the link going both leave the bar
// unlit and say "N/A" instead of printing the marker as a reading; the next value shows again.
TEST_F(ArcBarGaugeTest, NoValueShowsNotAvailableAndAnUnlitBar)
{
    ArcBarGauge* gauge = makeGauge();
    push("rpm", 500);
    ASSERT_EQ(gauge->getValueText(), "500.0");
    push("rpm", -1e6);
    EXPECT_EQ(gauge->getValueText(), "N/A") << "an invalid value";
    EXPECT_EQ(gauge->getLitCount(), 0);
    push("rpm", 500);
    EXPECT_EQ(gauge->getValueText(), "500.0");
    m_manager.withdrawValues();
    EXPECT_EQ(gauge->getValueText(), "N/A") << "the link went";
    EXPECT_EQ(gauge->getLitCount(), 0);
    push("rpm", 500);
    EXPECT_EQ(gauge->getValueText(), "500.0");
    EXPECT_EQ(gauge->getLitCount(), 26);
}

TEST_F(ArcBarGaugeTest, EachStateIsTheOneBelowWithItsSegmentLaidOverPixelForPixel)
{
    m_rpm->m_coloredAreas.Add(new ColoredArea(600, 1000, "red", 1));
    ArcBarGauge* gauge = makeGauge(540);
    push("rpm", 0);
    const int count = gauge->getSegmentCount();
    ASSERT_EQ(gauge->getStateCount(), static_cast<size_t>(count));
    // Whole pictures for one state in eight, not for every state.
    EXPECT_EQ(gauge->getKeptStateCount(), static_cast<size_t>(count + 7) / 8);
    const wxBitmap unlit = gauge->getStateBitmap(0);
    ASSERT_TRUE(unlit.IsOk());
    const int width = unlit.GetWidth();
    const int height = unlit.GetHeight();
    // What each state showed when every one was drawn whole: the state below, and over it a
    // layer holding only the segment at the new position, in its lit colour.
    wxBitmap expected(width, height);
    {
        wxMemoryDC dc(expected);
        dc.DrawBitmap(unlit, 0, 0, false);
    }
    for (int k = 1; k < count; ++k)
    {
        SCOPED_TRACE(k);
        const SegmentDesc& segment = *gauge->getSegments()[static_cast<size_t>(count - 1 - k)];
        wxAgg layer(width, height);
        layer.clear(wxColour(0, 0, 0, 0));
        RealPointArray corners;
        for (int i = 0; i < 4; ++i)
            corners.Add(segment.getRealCorners()[i]);
        layer.setBrushColour(segment.m_activeColour);
        layer.fillPolygon(corners);
        {
            wxMemoryDC dc(expected);
            layer.blitTo(dc);
        }
        const wxImage want = expected.ConvertToImage();
        const wxImage got = gauge->getStateBitmap(static_cast<size_t>(k)).ConvertToImage();
        ASSERT_EQ(got.GetSize(), want.GetSize());
        long differing = 0;
        for (int i = 0; i < width * height * 3; ++i)
            differing += got.GetData()[i] != want.GetData()[i] ? 1 : 0;
        EXPECT_EQ(differing, 0);
    }
    EXPECT_FALSE(gauge->getStateBitmap(static_cast<size_t>(count)).IsOk());
}

// Nothing under the gauge shows through any paint: what lies under it is not painted for its
// changes, with the segments drawn smooth or plain.
TEST_F(ArcBarGaugeTest, EveryPixelIsPaintedOverWhatLayUnderIt)
{
    const wxColour under(255, 0, 255);
    for (int quality : {0, 1})
    {
        SCOPED_TRACE(quality);
        ArcBarGauge* gauge = makeGauge(300, quality);
        push("rpm", 500);
        EXPECT_EQ(pixelsShowingThrough(gauge, under), 0);
    }
}

// On screen, a gauge that painted every value as it came, each new text measured by the
// layout the one before was drawn with, shows the pixels of a gauge that paints the last
// value once, its text measured by the window.
TEST_F(ArcBarGaugeTest, OnScreenAGaugeThatFollowedEveryValueShowsAsOnePaintedOnce)
{
    const struct
    {
        const char* what;
        std::vector<double> values;
    } cases[] = {
        {"texts growing and shrinking", {5, 500, 12345, 7, 888.8, 60}},
        {"texts of one width", {100, 200, 300, 400}},
        {"the same text again", {250, 250.01, 250.02}},
    };
    // The program has an X server of its own: nothing else comes over the gauges.
    m_frame->Move(0, 0);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ArcBarGauge* kept = makeGauge();
        ArcBarGauge* fresh = makeGauge();
        kept->Move(0, 0);
        fresh->Move(320, 0);
        fresh->Hide();
        kept->Show();
        unsigned keptPaints = 0;
        unsigned freshPaints = 0;
        kept->Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
            ++keptPaints;
            event.Skip();
        });
        fresh->Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
            ++freshPaints;
            event.Skip();
        });
        ASSERT_TRUE(EventPump::until([&] { return keptPaints > 0; }, 3000));
        for (const double value : c.values)
        {
            const unsigned paints = keptPaints;
            push("rpm", value);
            EventPump::until([&] { return keptPaints != paints; }, 300);
        }
        // The screen is read over a connection of its own: what the gauges sent may still be on
        // its way to the server, so a picture counts once two reads agree.
        const auto settled = [](wxWindow* window) {
            wxImage last = CanvasProbes::screenImage(window);
            for (int i = 0; i < 20; ++i)
            {
                EventPump::forMs(50);
                wxImage now = CanvasProbes::screenImage(window);
                const bool same = now.GetSize() == last.GetSize() &&
                                  std::memcmp(now.GetData(), last.GetData(),
                                              static_cast<size_t>(now.GetWidth()) * now.GetHeight() * 3) == 0;
                last = now;
                if (same)
                    break;
            }
            return last;
        };
        // Read before the other gauge shows: showing a window paints its neighbours whole.
        const wxImage shown = settled(kept);
        fresh->Show();
        fresh->Refresh();
        ASSERT_TRUE(EventPump::until([&] { return freshPaints > 0; }, 3000));
        EventPump::forMs(100);
        EXPECT_EQ(kept->getValueText(), fresh->getValueText());
        EXPECT_EQ(kept->getValueTextRect(), fresh->getValueTextRect());
        const wxImage drawn = settled(fresh);
        ASSERT_TRUE(shown.IsOk());
        ASSERT_EQ(shown.GetSize(), drawn.GetSize());
        const size_t bytes = static_cast<size_t>(shown.GetWidth()) * shown.GetHeight() * 3;
        // The gauge itself was read, not an empty stretch of the screen.
        EXPECT_NE(std::count(shown.GetData(), shown.GetData() + bytes, shown.GetData()[0]),
                  static_cast<std::ptrdiff_t>(bytes));
        EXPECT_EQ(std::memcmp(shown.GetData(), drawn.GetData(), bytes), 0);
        kept->Hide();
        fresh->Hide();
    }
}

// A bar made at one size and then given another draws its value as one made at that size:
// the page's fit gives every gauge its size after it was built (a maximised window's arc bars
// showed the top half of their digits, cut by the bottom edge).
TEST_F(ArcBarGaugeTest, ABarResizedDrawsItsValueAsOneMadeAtThatSize)
{
    m_rpm->setNumFormat("%.0f");
    const struct
    {
        wxSize from;
        wxSize to;
    } sizes[] = {{{282, 94}, {306, 102}}, {{282, 94}, {408, 136}}, {{408, 136}, {282, 94}}, {{300, 100}, {450, 150}}};
    for (const auto& s : sizes)
    {
        SCOPED_TRACE(wxString::Format("%dx%d to %dx%d", s.from.x, s.from.y, s.to.x, s.to.y).ToStdString());
        ArcBarGauge* resized = makeGauge(s.from.x);
        resized->SetSize(s.from);
        resized->updateWidget();
        push("rpm", 800);
        paint(resized);
        resized->SetSize(s.to);
        resized->updateWidget();
        // A new value before the first paint at the new size.
        push("rpm", 700);
        const wxBitmap drawn = paint(resized);
        ArcBarGauge* made = makeGauge(s.to.x);
        made->SetSize(s.to);
        made->updateWidget();
        push("rpm", 700);
        const wxBitmap expected = paint(made);
        ASSERT_EQ(resized->getValueText(), "700");
        EXPECT_EQ(resized->getValueInkRect(), made->getValueInkRect());
        EXPECT_TRUE(wxRect(s.to).Contains(resized->getValueInkRect())) << "the digits inside the bar";
        EXPECT_EQ(differingPixels(drawn.ConvertToImage(), expected.ConvertToImage()), 0);
    }
}
