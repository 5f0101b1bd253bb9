// Every shipped gauge group on the page of the maximised running window, on the screen this
// program's X server has (one program for each screen size, with a window manager): each text a
// gauge drew (title, value, unit, peak and minimum labels) lies clear of its other texts, of the
// numbers of its scale, of the needle's hub and of the needle's place at rest, and no gauge is
// cut by the page, the window or the status bar. The boxes are the ones the gauges recorded as
// they drew; a screenshot of each page is kept in the program's picture folder for a reader.
#include "bitmapcanvas/bcStatusBar.h"
#include "gauges/ArcBarGauge.h"
#include "gauges/QuorGaugeAgg.h"
#include "gauges/QuorGaugeDigital.h"
#include "widgets/GaugeCarrierAuiMDIChildFrame.h"
#include "widgets/GaugeGroupManagerSQL.h"
#include "widgets/GroupMember.h"
#include "widgets/QuorWidgetBase.h"

#include "ecusim/SampleFirmwareEcu.h"

#include "support/EventPump.h"
#include "support/GroupPagesK5Window.h"
#include "support/StderrToFile.h"
#include "support/TempDir.h"
#include "support/ToolkitComplaints.h"
#include "support/WindowLookup.h"

#include "../bitmapcanvas/CanvasProbes.h"

#include <wx/aui/auibook.h>
#include <wx/display.h>
#include <wx/filename.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
// A text a gauge drew, by what it is.
struct Text
{
    std::string what;
    wxRect box;
};

// Whether the triangle and the rectangle share a point: no axis of either separates them.
bool triangleMeets(const std::vector<wxPoint>& triangle, const wxRect& rect)
{
    if (triangle.size() != 3)
        return false;
    const double box[4][2] = {{double(rect.x), double(rect.y)},
                              {double(rect.x + rect.width), double(rect.y)},
                              {double(rect.x + rect.width), double(rect.y + rect.height)},
                              {double(rect.x), double(rect.y + rect.height)}};
    const auto apart = [&](double ax, double ay) {
        double lowT = 1e300, highT = -1e300, lowR = 1e300, highR = -1e300;
        for (const wxPoint& p : triangle)
        {
            lowT = std::min(lowT, ax * p.x + ay * p.y);
            highT = std::max(highT, ax * p.x + ay * p.y);
        }
        for (const auto& p : box)
        {
            lowR = std::min(lowR, ax * p[0] + ay * p[1]);
            highR = std::max(highR, ax * p[0] + ay * p[1]);
        }
        return highT < lowR || highR < lowT;
    };
    if (apart(1, 0) || apart(0, 1))
        return false;
    for (int i = 0; i < 3; ++i)
    {
        const wxPoint& a = triangle[size_t(i)];
        const wxPoint& b = triangle[size_t((i + 1) % 3)];
        if (apart(-(b.y - a.y), b.x - a.x))
            return false;
    }
    return true;
}

// Whether the rectangle reaches into the disc: its nearest point to the centre lies inside.
bool discMeets(const wxPoint& centre, double radius, const wxRect& rect)
{
    const double x = std::max<double>(rect.x, std::min<double>(centre.x, rect.x + rect.width));
    const double y = std::max<double>(rect.y, std::min<double>(centre.y, rect.y + rect.height));
    return std::hypot(x - centre.x, y - centre.y) < radius;
}

std::string boxText(const wxRect& r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

class GaugeTextsReadWholeTest : public GroupPagesK5Window
{
protected:
    // Now and then a low and a high reading, else one between: the needles' peak and minimum
    // labels stand apart from the value, the peaks on numbers of the scales.
    void sweepEngine()
    {
        const auto reading = [&](int low, int high, int mid, uint32_t n) {
            const uint32_t phase = n % 40;
            return phase == 0 ? low : phase == 1 ? high : mid;
        };
        std::vector<std::pair<int, SampleFirmwareEcu::Bytes>> frames;
        for (uint32_t phase = 0; phase < 3; ++phase)
        {
            SampleFirmwareEcu::Bytes data(SampleFirmwareEcu::kRealtimeLength - 2, 0);
            const auto put = [&](const char* name, int value, int size) {
                const int at = firmware.channelOffset(name);
                ASSERT_GE(at, 0) << name;
                if (size == 2)
                {
                    data[size_t(at)] = static_cast<uint8_t>(value >> 8);
                    data[size_t(at) + 1] = static_cast<uint8_t>(value & 0xFF);
                }
                else
                    data[size_t(at)] = static_cast<uint8_t>(value);
            };
            put("rpm", reading(1000, 5000, 3120, phase), 2);
            ASSERT_TRUE(firmware.putChannel(data, "map", reading(50, 200, 96, phase)));
            put("clt", reading(60, 160, 120, phase), 1);  // 20, 120, 80 C
            put("mat", reading(50, 110, 70, phase), 1);   // 10, 70, 30 C
            put("tps", reading(20, 180, 85, phase), 1);   // 10, 90, 42.5 %
            put("afr", 132, 1);
            put("batt", 138, 1);
            put("warmCorr", reading(100, 180, 104, phase), 1);
            put("egoCorr", reading(80, 120, 97, phase), 1);
            frames.emplace_back(int(phase), data);
        }
        persona->megatune().setRealtimeSource([frames](uint32_t n) {
            const uint32_t phase = n % 40;
            return frames[phase < 2 ? phase : 2].second;
        });
    }

    // Every needle with its peaks apart from its value and a live reading between them.
    bool needlesSwept(const char* group) const
    {
        for (QuorWidgetBase* gauge : gaugesOf(group))
            if (auto* needle = dynamic_cast<QuorGaugeAgg*>(gauge))
                if (!needle->isValueValid() || !(needle->getPeakMax() > needle->getValue()) ||
                    !(needle->getPeakMin() < needle->getValue()))
                    return false;
        return true;
    }

    static void expectApart(const std::vector<Text>& texts, const std::vector<wxRect>& numerals, QuorWidgetBase* gauge)
    {
        const wxRect whole(gauge->GetClientSize());
        for (size_t i = 0; i < texts.size(); ++i)
        {
            const Text& text = texts[i];
            EXPECT_FALSE(text.box.IsEmpty()) << text.what << " not drawn";
            EXPECT_TRUE(whole.Contains(text.box)) << text.what << " at " << boxText(text.box) << " cut by the gauge of "
                                                  << boxText(whole);
            // A pixel apart at least: touching texts read as one.
            const wxRect apart = wxRect(text.box).Inflate(1);
            for (size_t j = i + 1; j < texts.size(); ++j)
                EXPECT_FALSE(apart.Intersects(texts[j].box))
                    << text.what << " at " << boxText(text.box) << " over " << texts[j].what << " at "
                    << boxText(texts[j].box);
            for (const wxRect& numeral : numerals)
                EXPECT_FALSE(apart.Intersects(numeral))
                    << text.what << " at " << boxText(text.box) << " over a scale number at " << boxText(numeral);
        }
    }

    void checkGauge(QuorWidgetBase* gauge)
    {
        SCOPED_TRACE(symbolOf(gauge));
        wxBitmap bitmap(gauge->GetClientSize());
        std::vector<Text> texts;
        if (auto* needle = dynamic_cast<QuorGaugeAgg*>(gauge))
        {
            SCOPED_TRACE("needle");
            {
                wxMemoryDC dc(bitmap);
                needle->render(dc);
            }
            const QuorGaugeAgg::PaintRecord& drawn = needle->getLastPaint();
            ASSERT_GT(drawn.labels, 2);
            ASSERT_TRUE(drawn.title && !drawn.titleOnArc);
            texts = {{"title", drawn.titleRect}, {"value", drawn.valueRect}, {"unit", drawn.unitRect}};
            EXPECT_EQ(drawn.peakLabels.size(), 2u) << "the peak and the minimum labelled";
            for (size_t i = 0; i < drawn.peakLabelRects.size(); ++i)
                texts.push_back({"peak label " + drawn.peakLabels[i].ToStdString(), drawn.peakLabelRects[i]});
            expectApart(texts, drawn.labelRects, gauge);
            ASSERT_EQ(drawn.restNeedle.size(), 3u);
            EXPECT_GT(drawn.hubRadius, 2.0);
            for (const Text& text : texts)
            {
                EXPECT_FALSE(discMeets(drawn.hubCentre, drawn.hubRadius, text.box))
                    << text.what << " at " << boxText(text.box) << " on the hub of radius " << drawn.hubRadius;
                EXPECT_FALSE(triangleMeets(drawn.restNeedle, text.box))
                    << text.what << " at " << boxText(text.box) << " under the needle at rest";
            }
        }
        else if (auto* bar = dynamic_cast<ArcBarGauge*>(gauge))
        {
            SCOPED_TRACE("arc bar");
            {
                wxMemoryDC dc(bitmap);
                bar->render(dc);
            }
            texts = {{"title", bar->getTitleRect()}, {"value", bar->getValueInkRect()}, {"unit", bar->getUnitRect()}};
            std::vector<wxRect> numerals;
            for (const ArcBarGauge::LabelPlacement& label : bar->getLabelPlacements())
                numerals.push_back(label.box);
            ASSERT_GT(numerals.size(), 2u);
            expectApart(texts, numerals, gauge);
        }
        else if (auto* digits = dynamic_cast<QuorGaugeDigital*>(gauge))
        {
            SCOPED_TRACE("digital");
            {
                wxMemoryDC dc(bitmap);
                digits->render(dc);
            }
            texts = {{"title", digits->getTitleRect()}, {"value", digits->getValueRect()}, {"unit", digits->getUnitRect()}};
            expectApart(texts, {}, gauge);
        }
    }

    void checkGroup(const char* group, const wxString& pictures)
    {
        SCOPED_TRACE(group);
        showGroup(group);
        if (HasFatalFailure())
            return;
        EXPECT_TRUE(EventPump::until([&] { return needlesSwept(group); }, 20000)) << "the needles' peaks apart";
        EventPump::forMs(300);
        GaugeCarrierAuiMDIChildFrame* carrier = page(group);
        ASSERT_NE(carrier, nullptr);
        wxScrolledWindow* area = carrier->getScrollArea();
        ASSERT_NE(area, nullptr);
        const wxImage picture = CanvasProbes::screenImage(area);
        const wxString name = wxString(group).Lower().BeforeFirst(' ') + "-" + wxString::Format("%dx%d.png",
                                                                                                  wxGetDisplaySize().x,
                                                                                                  wxGetDisplaySize().y);
        EXPECT_TRUE(picture.SaveFile(pictures + "/" + name, wxBITMAP_TYPE_PNG)) << name;

        // The page inside the window, above the status bar; every gauge whole inside the page.
        const wxRect screen = wxDisplay(0u).GetGeometry();
        const wxRect view(area->GetScreenPosition(), area->GetClientSize());
        // The window manager may lay a maximised window's border beyond the screen's edge.
        const wxRect inside(frame->ClientToScreen(wxPoint(0, 0)), frame->GetClientSize());
        EXPECT_TRUE(screen.Contains(inside))
            << "the window's inside at " << boxText(inside) << " on the screen of " << boxText(screen);
        EXPECT_TRUE(inside.Contains(view)) << "the page at " << boxText(view) << " inside the window's " << boxText(inside);
        if (bcStatusBar* status = frame->getQuorStatusBar(); status != nullptr && status->IsShown())
        {
            EXPECT_LE(view.GetBottom(), status->GetScreenRect().GetTop() - 1) << "the page above the status bar";
        }
        const std::vector<QuorWidgetBase*> gauges = gaugesOf(group);
        ASSERT_FALSE(gauges.empty());
        for (QuorWidgetBase* gauge : gauges)
        {
            const wxRect at(gauge->GetScreenPosition(), gauge->GetSize());
            EXPECT_TRUE(view.Contains(at)) << symbolOf(gauge) << " at " << boxText(at) << " cut by the page of "
                                           << boxText(view);
            checkGauge(gauge);
        }
    }

    NameTheEcuHook dialogs;
};
} // namespace

TEST_F(GaugeTextsReadWholeTest, EveryShippedGroupsGaugesDrawTheirTextsClearOfEachOtherAndOfTheScale)
{
    startOnline();
    if (HasFatalFailure())
        return;
    sweepEngine();
    const wxString pictures = TB_GAUGE_TEXT_PICTURES;
    ASSERT_TRUE(wxFileName::Mkdir(pictures, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL) || wxDirExists(pictures));
    TempDir scratch;
    {
        StderrToFile err(scratch.file("stderr.txt"));
        maximise();
        for (const char* group : {"Engine", "Log review", "Warm-up"})
            checkGroup(group, pictures);
    }
    EXPECT_EQ(toolkitComplaints(TempDir::readText(scratch.file("stderr.txt"))), "");
    EXPECT_TRUE(dialogs.unexpected.empty());
}
