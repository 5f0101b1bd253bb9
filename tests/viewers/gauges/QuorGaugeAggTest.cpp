#include "viewers/gauges/QuorGaugeAgg.h"

#include "toolkit/bitmapcanvas/CanvasProbes.h"
#include "viewers/widgets/GaugeWidgetFixture.h"
#include "ShowThrough.h"

#include "foundation/common/QuorContext.h"
#include "ecudata/realtime/LogHistoryMgr.h"
#include "support/InputOfId.h"
#include "viewers/widgets/GaugeCarrierBaseDesc.h"
#include "viewers/gauges/QuorWidgetBaseFactory.h"

#include "support/LogCapture.h"
#include "support/XWindows.h"

#include <wx/dcmemory.h>
#include <wx/region.h>

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <set>
#include <vector>

namespace
{
// Pixels of two pictures of one size whose colours differ.
int differingPixels(const wxImage& a, const wxImage& b)
{
    int differ = 0;
    const int pixels = a.GetWidth() * a.GetHeight();
    for (int i = 0; i < pixels; ++i)
        differ += std::memcmp(a.GetData() + i * 3, b.GetData() + i * 3, 3) != 0;
    return differ;
}

const double kDegree = 0.01745329;

// A live input that provides only the names it was given.
class ProvidingInput : public InputOfId
{
public:
    ProvidingInput() { id = 77; }
    bool isSymbolAvailable(const wxString& name) override { return provided.count(name) != 0; }
    std::set<wxString> provided{"rpm"};
};

class NeedleGaugeTest : public GaugeWidgetFixture
{
protected:
    void SetUp() override
    {
        GaugeWidgetFixture::SetUp();
        m_manager.addInput(&m_input);
        WidgetThemeTable* theme = addTheme("needle", false);
        theme->m_faceBorderB = wxColour(200, 40, 40);
        theme->m_faceBorderE = wxColour(40, 40, 200);
        m_theme = theme;
        m_rpm->setMinorDiv(5);
        m_rpm->m_properties["TickTextRadius"] = wxVariant(0.6);
        m_rpm->m_properties["TickTextHeight"] = wxVariant(0.08);
        m_rpm->m_properties["ValueTextHeight"] = wxVariant(0.1);
        m_rpm->m_properties["ValueAngle"] = wxVariant(0L);
        m_rpm->m_properties["ValuePos"] = wxVariant(50L);
        m_rpm->m_properties["UnitTextHeight"] = wxVariant(0.06);
        m_rpm->m_properties["UnitAngle"] = wxVariant(0L);
        m_rpm->m_properties["UnitPos"] = wxVariant(75L);
        m_rpm->m_properties["TitleTextHeight"] = wxVariant(0.05);
        m_rpm->m_properties["TitleAngle"] = wxVariant(180L);
        m_rpm->m_properties["TitlePos"] = wxVariant(50L);
        m_rpm->m_coloredAreas.Add(new ColoredArea(800, 1000, "red", 1));
    }

    void TearDown() override
    {
        GaugeWidgetFixture::TearDown();
        m_manager.addInput(nullptr);
    }

    // The value text below the centre (0) or above it (180).
    // Above the hub the value's text stays only on a dial of a full turn: on one with a gap the
    // text goes where the needle never passes.
    void placeValueText(long angle)
    {
        m_rpm->m_properties["ValueAngle"] = wxVariant(angle);
        m_rpm->m_properties["ValuePos"] = wxVariant(angle == 0 ? 50L : 35L);
        m_rpm->m_properties["StartAngle"] = wxVariant(angle == 0 ? 135L : 90L);
        m_rpm->m_properties["EndAngle"] = wxVariant(angle == 0 ? 405L : 450L);
    }

    QuorGaugeAgg* makeGauge(int quality, int side = 300)
    {
        SettingsDir::settings()->write("/graphics_quality_factor", static_cast<long>(quality));
        GaugeProperties r = record(side, side, 0, "needle");
        auto* gauge = bind(new QuorGaugeAgg(m_frame, wxID_ANY, &m_groups, m_descriptors, r));
        gauge->updateWidget();
        return gauge;
    }

    static wxBitmap paint(QuorGaugeAgg* gauge) { return rendered(gauge, gauge->GetSize()); }

    // The pixel at that window angle (radians, clockwise from 3 o'clock) and radius.
    static wxColour at(const wxBitmap& shown, const QuorGaugeAgg* gauge, double angle, double radius)
    {
        return pixel(shown, static_cast<int>(gauge->getCentreX() + std::cos(angle) * radius),
                     static_cast<int>(gauge->getCentreY() + std::sin(angle) * radius));
    }

    static double degrees(double d) { return d * kDegree; }

    ProvidingInput m_input;
    WidgetThemeTable* m_theme = nullptr;
};
} // namespace

TEST_F(NeedleGaugeTest, GeometryFollowsTheSquareAndTheThemeBorder)
{
    QuorGaugeAgg* gauge = makeGauge(2);
    EXPECT_EQ(gauge->getSide(), 300);
    EXPECT_EQ(gauge->getCentreX(), 150);
    EXPECT_DOUBLE_EQ(gauge->getOuterRadius(), 148.0);
    EXPECT_DOUBLE_EQ(gauge->getFaceRadius(), 0.9 * 148.0);
    EXPECT_DOUBLE_EQ(gauge->getTickOuterRadius(), 148.0 * (0.9 * 0.95));
    EXPECT_DOUBLE_EQ(gauge->getTickInnerRadius(), 0.9 * 0.83 * 148.0);
    EXPECT_DOUBLE_EQ(gauge->getCapRadius(), 0.15 * 148.0);
}

TEST_F(NeedleGaugeTest, ValuesOutsideTheRangeHoldTheNeedleButNotTheText)
{
    QuorGaugeAgg* gauge = makeGauge(2);
    const struct
    {
        double value;
        double angle;
        const char* text;
    } cases[] = {{2000, 405, "2000.0"}, {1000, 405, "1000.0"}, {500, 270, "500.0"}, {-50, 135, "-50.0"}};
    for (const auto& c : cases)
    {
        push("rpm", c.value);
        EXPECT_NEAR(gauge->valueToAngle(gauge->getValue()), degrees(c.angle), 1e-6) << c.value;
        EXPECT_EQ(gauge->valueText(), c.text) << c.value;
    }
    // Read back: the needle of 2000 lies along the end angle.
    push("rpm", 2000);
    const wxBitmap shown = paint(gauge);
    EXPECT_TRUE(near(at(shown, gauge, degrees(405), 80), wxColour(250, 250, 0)));
    EXPECT_FALSE(near(at(shown, gauge, degrees(270), 80), wxColour(250, 250, 0)));
}

TEST_F(NeedleGaugeTest, NotAvailableForInvalidValuesAndMissingSymbols)
{
    QuorGaugeAgg* gauge = makeGauge(2);
    push("rpm", 400);
    EXPECT_EQ(gauge->valueText(), "400.0");
    push("rpm", -1e6);
    EXPECT_EQ(gauge->valueText(), "N/A");
    EXPECT_NEAR(gauge->valueToAngle(gauge->getValue()), degrees(135), 1e-6);

    push("rpm", 400);
    m_input.provided.clear();
    EXPECT_EQ(gauge->valueText(), "N/A");
    m_input.provided.insert("rpm");
    EXPECT_EQ(gauge->valueText(), "400.0");
    gauge->setSymbolName("");
    EXPECT_EQ(gauge->valueText(), "N/A");
}

TEST_F(NeedleGaugeTest, PeaksFollowTheExtremesFromTheFirstValue)
{
    QuorGaugeAgg* gauge = makeGauge(2);
    const struct
    {
        double value, max, min;
        bool repaint;
    } cases[] = {{10, 10, 10, true}, {20, 20, 10, true}, {20, 20, 10, false},
                 {30, 30, 10, true}, {5, 30, 5, true},   {5, 30, 5, false}};
    for (const auto& c : cases)
    {
        const unsigned before = gauge->getRepaintRequests();
        push("rpm", c.value);
        EXPECT_EQ(gauge->getPeakMax(), c.max) << c.value;
        EXPECT_EQ(gauge->getPeakMin(), c.min) << c.value;
        EXPECT_EQ(gauge->getRepaintRequests() - before, c.repaint ? 1u : 0u) << c.value;
    }
    gauge->resetPeaks();
    EXPECT_EQ(gauge->getPeakMax(), 5);
    EXPECT_EQ(gauge->getPeakMin(), 5);
}

// After a pause of the link the minimum's needle and label read "-1000000.0", below the scale,
// and kept it once the link was back: the mark of a missing value was taken as a reading. A
// withdrawal or a missing value leaves the peaks as they were; a reset while nothing is live
// empties them, and the next reading starts both.
TEST_F(NeedleGaugeTest, PeaksHoldOnlyLiveReadingsThroughALinkPauseAndAResetWithoutValue)
{
    enum Step
    {
        kReading,
        kWithdrawn,
        kReset
    };
    const struct
    {
        const char* what;
        Step step;
        double value;
        bool held;
        double max, min;
        std::vector<wxString> labels;
    } steps[] = {
        {"a reading", kReading, 400, true, 400, 400, {}},
        {"a higher one", kReading, 700, true, 700, 400, {"400.0"}},
        {"a lower one", kReading, 300, true, 700, 300, {"700.0"}},
        {"the link paused", kWithdrawn, 0, true, 700, 300, {}},
        {"a frame without the value", kReading, -1e6, true, 700, 300, {}},
        {"the link back", kReading, 500, true, 700, 300, {"700.0", "300.0"}},
        {"paused again", kWithdrawn, 0, true, 700, 300, {}},
        {"reset while nothing is live", kReset, 0, false, 0, 0, {}},
        {"the first reading after it", kReading, 450, true, 450, 450, {}},
        {"then a higher one", kReading, 600, true, 600, 450, {"450.0"}},
    };
    QuorGaugeAgg* gauge = makeGauge(1);
    for (const auto& s : steps)
    {
        SCOPED_TRACE(s.what);
        switch (s.step)
        {
        case kReading: push("rpm", s.value); break;
        case kWithdrawn: m_manager.withdrawValues(); break;
        case kReset: gauge->resetPeaks(); break;
        }
        EXPECT_EQ(gauge->hasPeaks(), s.held);
        EXPECT_EQ(gauge->getPeakMax(), s.max);
        EXPECT_EQ(gauge->getPeakMin(), s.min);
        paint(gauge);
        // Only the peaks that stand apart from the value carry a label, and none without a value.
        EXPECT_EQ(gauge->getLastPaint().peakLabels, s.labels);
    }

    // A frame that marks the value missing before any reading starts nothing either.
    QuorGaugeAgg* fresh = makeGauge(1);
    push("rpm", -1e6);
    EXPECT_FALSE(fresh->hasPeaks());
    push("rpm", 200);
    EXPECT_EQ(fresh->getPeakMax(), 200);
    EXPECT_EQ(fresh->getPeakMin(), 200);
}

// Back on the ECU after a log the minimum's needle read the log's 32 kPa, lower than the engine
// ever went: the markers had kept the readings of the input left. A switch of the input empties
// them at once, the value shown from before starts nothing, and the new input's first reading
// starts both, also one that repeats the value shown. Another manager's switch is no switch.
TEST_F(NeedleGaugeTest, PeaksHoldReadingsOfTheInputShownOnly)
{
    enum Step
    {
        kReading,
        kSwitched,
        kOtherSwitched,
        kReset
    };
    const struct
    {
        const char* what;
        Step step;
        double value;
        bool held;
        double max, min;
        std::vector<wxString> labels;
    } steps[] = {
        {"a reading of the log", kReading, 400, true, 400, 400, {}},
        {"a higher one", kReading, 700, true, 700, 400, {"400.0"}},
        {"a lower one", kReading, 300, true, 700, 300, {"700.0"}},
        {"the input switched", kSwitched, 0, false, 300, 300, {}},
        {"a reset while the log's value shows", kReset, 0, false, 300, 300, {}},
        {"the ECU's first reading, the same as the log's last", kReading, 300, true, 300, 300, {}},
        {"a higher one", kReading, 650, true, 650, 300, {"300.0"}},
        {"another manager's input switched", kOtherSwitched, 0, true, 650, 300, {"300.0"}},
        {"a lower one", kReading, 250, true, 650, 250, {"650.0"}},
    };
    QuorGaugeAgg* gauge = makeGauge(1);
    RTDataMgrFacade other;
    for (const auto& s : steps)
    {
        SCOPED_TRACE(s.what);
        switch (s.step)
        {
        case kReading: push("rpm", s.value); break;
        case kSwitched: QuorWidgetBase::inputSwitched(&m_manager); break;
        case kOtherSwitched: QuorWidgetBase::inputSwitched(&other); break;
        case kReset: gauge->resetPeaks(); break;
        }
        EXPECT_EQ(gauge->hasPeaks(), s.held);
        EXPECT_EQ(gauge->getPeakMax(), s.max);
        EXPECT_EQ(gauge->getPeakMin(), s.min);
        paint(gauge);
        EXPECT_EQ(gauge->getLastPaint().peakLabels, s.labels);
    }
}

// A value that leaves the text and every needle where the drawing puts them (a whole pixel
// plain, the rasterizer's sub-pixel step smoothed) asks for no repaint; any other does.
TEST_F(NeedleGaugeTest, OnlyAValueThatChangesThePictureRepaints)
{
    const struct
    {
        int quality;
        bool smooth;
        double from, to;
        bool repaint;
    } cases[] = {{1, false, 400, 400.01, false},    {1, false, 400, 400.4, true},     {1, false, 400, 410, true},
                 {2, false, 400, 400.01, false},    {2, true, 400, 400.0000001, false}, {2, true, 400, 400.01, true},
                 {2, true, 400, 400.4, true}};
    for (const auto& c : cases)
    {
        m_theme->m_pointerAA = c.smooth ? 1 : 0;
        QuorGaugeAgg* gauge = makeGauge(c.quality);
        push("rpm", c.from);
        paint(gauge);
        const unsigned before = gauge->getRepaintRequests();
        push("rpm", c.to);
        EXPECT_EQ(gauge->getRepaintRequests() - before, c.repaint ? 1u : 0u) << c.quality << ": " << c.to;
    }
}

// Small steps that add up: each one that asks for no repaint leaves the picture exactly as
// the last one drawn, so no change is ever left unshown.
TEST_F(NeedleGaugeTest, AValueWithoutRepaintLeavesThePictureAsDrawn)
{
    const struct
    {
        int quality;
        bool smooth;
        double step;
    } cases[] = {{1, false, 0.03}, {2, false, 0.03}, {2, true, 0.0002}};
    for (const auto& c : cases)
    {
        m_theme->m_pointerAA = c.smooth ? 1 : 0;
        QuorGaugeAgg* gauge = makeGauge(c.quality);
        push("rpm", 400);
        wxImage drawn = paint(gauge).ConvertToImage();
        unsigned skipped = 0;
        for (int i = 1; i <= 100; ++i)
        {
            const unsigned before = gauge->getRepaintRequests();
            push("rpm", 400 + i * c.step);
            const wxImage now = paint(gauge).ConvertToImage();
            if (gauge->getRepaintRequests() == before)
            {
                ++skipped;
                ASSERT_EQ(std::memcmp(now.GetData(), drawn.GetData(), 300 * 300 * 3), 0)
                    << c.quality << (c.smooth ? " smooth" : "") << ": step " << i;
            }
            drawn = now;
        }
        EXPECT_GT(skipped, 10u) << c.quality << c.smooth;
        EXPECT_LT(skipped, 100u) << c.quality << c.smooth;
    }
}

TEST_F(NeedleGaugeTest, FirstValueEqualToTheStartStillCounts)
{
    QuorGaugeAgg* gauge = makeGauge(2);
    const unsigned before = gauge->getRepaintRequests();
    push("rpm", 0.0);
    EXPECT_EQ(gauge->getRepaintRequests() - before, 1u);
    push("rpm", 0.0);
    EXPECT_EQ(gauge->getRepaintRequests() - before, 1u);
    push("rpm", 40);
    EXPECT_EQ(gauge->getPeakMax(), 40);
    EXPECT_EQ(gauge->getPeakMin(), 0);
}

TEST_F(NeedleGaugeTest, WithoutDescriptorTheValueIsZeroAndOnlyTheLabelStepReports)
{
    QuorGaugeAgg* gauge = makeGauge(2);
    gauge->setDescriptor(nullptr);
    const unsigned before = gauge->getRepaintRequests();
    gauge->SetValue(300);
    EXPECT_EQ(gauge->getValue(), 0.0);
    EXPECT_EQ(gauge->getRepaintRequests(), before);
    for (int quality : {2, 1})
    {
        LogCapture log;
        QuorGaugeAgg* plain = makeGauge(quality);
        plain->setDescriptor(nullptr);
        paint(plain);
        EXPECT_EQ(log.count("QuorGaugeAgg::drawGaugeNumbers() - m_gd = NULL"), 1u) << quality;
        EXPECT_FALSE(plain->getLastPaint().value);
    }
}

TEST_F(NeedleGaugeTest, TextSizesSwitchLabelsAndValueOff)
{
    // Side 260 gives R = 128, so that the heights below come out exact.
    QuorGaugeAgg* gauge = makeGauge(2, 260);
    push("rpm", 100);
    const struct
    {
        double labelHeight, valueHeight;
        int labels;
        bool value;
    } cases[] = {{1.0, 0.1, 0, true}, {0.5, 0.1, 0, true}, {1.05, 0.1, 11, true}, {12, 0.0, 11, false}};
    for (const auto& c : cases)
    {
        m_rpm->m_properties["TickTextHeight"] = wxVariant(c.labelHeight / 128.0);
        m_rpm->m_properties["ValueTextHeight"] = wxVariant(c.valueHeight);
        gauge->updateWidget();
        paint(gauge);
        EXPECT_EQ(gauge->getLastPaint().labels, c.labels) << c.labelHeight;
        EXPECT_EQ(gauge->getLastPaint().value, c.value) << c.valueHeight;
    }
}

TEST_F(NeedleGaugeTest, AreasOutsideTheScaleUnknownOrEmptyAreNotDrawn)
{
    m_rpm->setHi(100);
    m_rpm->m_coloredAreas.Clear();
    QuorGaugeAgg* gauge = makeGauge(2);
    const struct
    {
        double from, to;
        const char* colour;
        unsigned drawn;
    } cases[] = {{20, 120, "red", 0}, {-10, 50, "red", 0}, {30, 60, "nosuch", 0},
                 {50, 50, "red", 0},  {70, 30, "red", 0},  {30, 60, "red", 1}};
    for (const auto& c : cases)
    {
        m_rpm->m_coloredAreas.Clear();
        m_rpm->m_coloredAreas.Add(new ColoredArea(c.from, c.to, c.colour, 1));
        gauge->updateWidget();
        const wxBitmap shown = paint(gauge);
        EXPECT_EQ(gauge->getZonesDrawn(), c.drawn) << c.from << ".." << c.to << " " << c.colour;
        // Between two ticks at 44.5 % of the scale, on the zone's mid radius.
        const double radius = (gauge->getTickInnerRadius() + gauge->getTickOuterRadius()) / 2;
        EXPECT_EQ(near(at(shown, gauge, degrees(135 + 0.445 * 270), radius), wxColour(220, 0, 0)), c.drawn == 1)
            << c.from << ".." << c.to << " " << c.colour;
    }
}

TEST_F(NeedleGaugeTest, AntiAliasedPaintShowsBezelFaceZoneNeedleAndCap)
{
    for (int pointerAA : {0, 1})
    {
        SCOPED_TRACE(pointerAA);
        m_theme->m_pointerAA = static_cast<uint8_t>(pointerAA);
        QuorGaugeAgg* gauge = makeGauge(2);
        push("rpm", 500);
        const wxBitmap shown = paint(gauge);
        ASSERT_NE(gauge->getCachedBackground(), nullptr);
        ASSERT_NE(gauge->getCachedCap(), nullptr);
        // The outer ring runs from border_b at the upper left to border_e at the lower right,
        // the inner ring the other way round.
        const double outer = 146;
        const double inner = (gauge->getFaceRadius() + 140.6) / 2;
        EXPECT_TRUE(near(at(shown, gauge, degrees(225), outer), wxColour(200, 40, 40), 20));
        EXPECT_TRUE(near(at(shown, gauge, degrees(45), outer), wxColour(40, 40, 200), 20));
        EXPECT_TRUE(near(at(shown, gauge, degrees(225), inner), wxColour(40, 40, 200), 20));
        EXPECT_TRUE(near(at(shown, gauge, degrees(45), inner), wxColour(200, 40, 40), 20));
        EXPECT_EQ(pixel(shown, 100, 150), wxColour(10, 20, 30));
        // The red zone from 800 to 1000, between two ticks.
        const double zone = (gauge->getTickInnerRadius() + gauge->getTickOuterRadius()) / 2;
        EXPECT_TRUE(near(at(shown, gauge, degrees(135 + 0.89 * 270), zone), wxColour(220, 0, 0)));
        EXPECT_TRUE(near(at(shown, gauge, degrees(270), 80), wxColour(250, 250, 0)));
        // The cap's inner disc is halfway between the two border colours.
        EXPECT_TRUE(near(pixel(shown, 150, 150), wxColour(120, 40, 120)));
    }
}

TEST_F(NeedleGaugeTest, PlainPaintHasABlackFaceNoZonesAndThinTicks)
{
    const wxColour div(0, 200, 0);
    for (int quality : {1, 2})
    {
        SCOPED_TRACE(quality);
        QuorGaugeAgg* gauge = makeGauge(quality);
        push("rpm", 0);
        const wxBitmap shown = paint(gauge);
        const bool plain = quality == 1;
        EXPECT_EQ(pixel(shown, 100, 150) == wxColour(0, 0, 0), plain);
        const double zone = (gauge->getTickInnerRadius() + gauge->getTickOuterRadius()) / 2;
        EXPECT_EQ(near(at(shown, gauge, degrees(135 + 0.89 * 270), zone), wxColour(220, 0, 0)), !plain);
        // The major tick straight up, across a row halfway along it.
        int tickPixels = 0;
        for (int x = 140; x <= 160; ++x)
            tickPixels += near(pixel(shown, x, 32), div, 30) ? 1 : 0;
        if (plain)
            EXPECT_EQ(tickPixels, 1);
        else
            EXPECT_GE(tickPixels, 2);
        EXPECT_EQ(gauge->getCachedBackground() != nullptr, !plain);
    }
}

TEST_F(NeedleGaugeTest, CachedBackgroundIsRenderedOnlyWhenDirty)
{
    QuorGaugeAgg* gauge = makeGauge(2);
    paint(gauge);
    const unsigned renders = gauge->getBackgroundRenders();
    push("rpm", 300);
    paint(gauge);
    push("rpm", 700);
    paint(gauge);
    EXPECT_EQ(gauge->getBackgroundRenders(), renders);
    EXPECT_FALSE(gauge->isBackgroundDirty());
    gauge->applyTheme(m_theme);
    EXPECT_TRUE(gauge->isBackgroundDirty());
    paint(gauge);
    EXPECT_EQ(gauge->getBackgroundRenders(), renders + 1);
}

// The plain face (ticks, numbers, unit, title) is drawn once and shown under every value: a
// value moves the needle and its text only, and each paint still shows all of it.
TEST_F(NeedleGaugeTest, PlainFaceIsDrawnOnceForAllValuesAndAgainForANewTitleOrSize)
{
    QuorGaugeAgg* gauge = makeGauge(1);
    push("rpm", 0);
    const wxBitmap first = paint(gauge);
    const unsigned faces = gauge->getFaceRenders();
    const QuorGaugeAgg::PaintRecord drawn = gauge->getLastPaint();
    EXPECT_GT(drawn.labels, 0);
    EXPECT_TRUE(drawn.unit);
    EXPECT_TRUE(drawn.title);
    for (double value : {300.0, 700.0, 900.0})
    {
        SCOPED_TRACE(value);
        push("rpm", value);
        const wxBitmap shown = paint(gauge);
        EXPECT_EQ(gauge->getFaceRenders(), faces);
        EXPECT_EQ(gauge->getLastPaint().labels, drawn.labels);
        EXPECT_TRUE(gauge->getLastPaint().unit);
        EXPECT_TRUE(gauge->getLastPaint().title);
        EXPECT_TRUE(gauge->getLastPaint().value);
        // The major tick straight up is still on the face.
        int tickPixels = 0;
        for (int x = 140; x <= 160; ++x)
            tickPixels += near(pixel(shown, x, 32), wxColour(0, 200, 0), 30) ? 1 : 0;
        EXPECT_EQ(tickPixels, 1);
    }
    // The needle moved: straight up (half the scale) it lies on the face only at 500.
    push("rpm", 500);
    const wxBitmap up = paint(gauge);
    EXPECT_NE(pixel(first, 150, 80), pixel(up, 150, 80));
    m_rpm->m_properties["CustomSymbolTitle"] = wxVariant("Another title");
    paint(gauge);
    EXPECT_EQ(gauge->getFaceRenders(), faces + 1);
    EXPECT_EQ(gauge->getLastPaint().titleText, QuorGaugeAgg::splitTitle("Another title"));
    rendered(gauge, wxSize(200, 200));
    EXPECT_EQ(gauge->getFaceRenders(), faces + 2);
    // A new scale or unit is a new unit text on the face.
    const struct
    {
        int32_t scale;
        const char* unit;
        const char* shown;
    } units[] = {{10, "rpm", "rpm x 10"}, {10, "1/min", "1/min x 10"}, {1, "1/min", "1/min"}};
    unsigned expected = faces + 2;
    for (const auto& u : units)
    {
        m_rpm->setScale(u.scale);
        m_rpm->setUnit(u.unit);
        push("rpm", 320);
        paint(gauge);
        EXPECT_EQ(gauge->getFaceRenders(), ++expected) << u.shown;
        EXPECT_EQ(gauge->unitText(), u.shown);
        paint(gauge);
        EXPECT_EQ(gauge->getFaceRenders(), expected) << u.shown;
    }
}

TEST_F(NeedleGaugeTest, ResizedWindowBecomesSquare)
{
    QuorGaugeAgg* gauge = makeGauge(2);
    const struct
    {
        wxSize asked, square;
    } cases[] = {{{300, 200}, {200, 200}}, {{180, 260}, {180, 180}}, {{250, 250}, {250, 250}}};
    for (const auto& c : cases)
    {
        gauge->SetSize(c.asked);
        EXPECT_TRUE(EventPump::until([&] { return gauge->GetSize() == c.square; }, 2000)) << c.asked.x << "x" << c.asked.y;
        EXPECT_TRUE(gauge->isBackgroundDirty());
        gauge->updateWidget();
        EXPECT_EQ(gauge->getSide(), c.square.x);
    }
}

TEST_F(NeedleGaugeTest, TitleInTwoLinesUpToSide1300AndAlongTheArcAbove)
{
    m_rpm->m_properties["CustomSymbolTitle"] = wxVariant("Engine speed now");
    EXPECT_EQ(QuorGaugeAgg::splitTitle("Engine speed now"), "Engine\nspeed now");
    EXPECT_EQ(QuorGaugeAgg::splitTitle("Boost"), "Boost");
    const struct
    {
        int side;
        bool onArc;
        const char* text;
    } cases[] = {{300, false, "Engine\nspeed now"}, {1300, false, "Engine\nspeed now"},
                 {1302, true, "Engine speed now"}};
    for (const auto& c : cases)
    {
        QuorGaugeAgg* gauge = makeGauge(1, c.side);
        push("rpm", 10);
        paint(gauge);
        EXPECT_TRUE(gauge->getLastPaint().title) << c.side;
        EXPECT_EQ(gauge->getLastPaint().titleOnArc, c.onArc) << c.side;
        EXPECT_EQ(gauge->getLastPaint().titleText, c.text) << c.side;
        m_widgets.pop_back();
        gauge->unregisterViewer();
        gauge->Destroy();
    }
}

// Mended: a title, value or unit that the descriptor places on the hub, over the numbers or
// under the needle at rest moves to the nearest place clear of them all and of each other.
TEST_F(NeedleGaugeTest, TextsThatTheDescriptorPutsOnTheHubTheNumbersOrTheRestingNeedleMoveClear)
{
    m_rpm->m_properties["CustomSymbolTitle"] = wxVariant("Engine speed");
    m_rpm->m_properties["TitleTextHeight"] = wxVariant(0.08);
    const struct
    {
        const char* what;
        const char* key;
        long position;
        long angle;
    } cases[] = {
        {"title on the hub", "Title", 5, 180},
        {"title over the numbers at the top", "Title", 66, 180},
        {"value on the hub", "Value", 0, 0},
        {"value under the needle at rest", "Value", 45, 45},
        {"unit over the first number", "Unit", 60, 45},
    };
    // 300 square: R = 148, the face 0.9 R; the plain hub's outline is trunc(R - 0.9 R) = 14 wide.
    const double r = 148.0;
    const double hub = 0.15 * r + 14 / 2.0;
    const double lowest = 135.0 * kDegree;
    for (const int quality : {1, 2})
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(c.what) + (quality == 2 ? ", anti-aliased" : ", plain"));
            const wxVariant angle = m_rpm->m_properties[wxString(c.key) + "Angle"];
            const wxVariant position = m_rpm->m_properties[wxString(c.key) + "Pos"];
            m_rpm->m_properties[wxString(c.key) + "Angle"] = wxVariant(c.angle);
            m_rpm->m_properties[wxString(c.key) + "Pos"] = wxVariant(c.position);
            QuorGaugeAgg* gauge = makeGauge(quality);
            push("rpm", 600);
            paint(gauge);
            const QuorGaugeAgg::PaintRecord drawn = gauge->getLastPaint();
            ASSERT_TRUE(drawn.title && drawn.value && drawn.unit);
            const std::pair<const char*, wxRect> texts[] = {
                {"title", drawn.titleRect}, {"value", drawn.valueRect}, {"unit", drawn.unitRect}};
            for (const auto& text : texts)
            {
                const wxRect& box = text.second;
                ASSERT_FALSE(box.IsEmpty()) << text.first;
                // The nearest point of the box to the centre lies outside the hub.
                const double nx = std::max<double>(box.x, std::min<double>(150, box.x + box.width));
                const double ny = std::max<double>(box.y, std::min<double>(150, box.y + box.height));
                EXPECT_GE(std::hypot(nx - 150, ny - 150), quality == 2 ? 0.15 * r : hub) << text.first << " on the hub";
                for (const wxRect& numeral : drawn.labelRects)
                    EXPECT_FALSE(numeral.Intersects(box)) << text.first << " over a number";
                for (const auto& other : texts)
                {
                    if (other.first != text.first)
                    {
                        EXPECT_FALSE(other.second.Intersects(box)) << text.first << " over the " << other.first;
                    }
                }
                // Along the resting needle, from the hub to its tip, no point lies in the box.
                for (double d = hub; d < 0.9 * 0.95 * r; d += 1.0)
                    EXPECT_FALSE(box.Contains(wxPoint(static_cast<int>(150 + std::cos(lowest) * d),
                                                      static_cast<int>(150 + std::sin(lowest) * d))))
                        << text.first << " under the needle at rest, " << d << " from the centre";
            }
            m_rpm->m_properties[wxString(c.key) + "Angle"] = angle;
            m_rpm->m_properties[wxString(c.key) + "Pos"] = position;
            m_widgets.pop_back();
            gauge->unregisterViewer();
            gauge->Destroy();
        }
}

TEST_F(NeedleGaugeTest, UnitCarriesTheScale)
{
    QuorGaugeAgg* gauge = makeGauge(2);
    EXPECT_EQ(gauge->unitText(), "rpm");
    m_rpm->setScale(1000);
    EXPECT_EQ(gauge->unitText(), "rpm x 1000");
}

TEST_F(NeedleGaugeTest, DegenerateDescriptorsDrawWithoutDividingByZero)
{
    const struct
    {
        double lo, hi;
        int major, minor, labels;
    } cases[] = {{100, 100, 10, 5, 0}, {0, 1000, 0, 5, 0}, {0, 1000, 10, 0, 11}, {0, 1000, -2, -5, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.major);
        m_rpm->setLo(c.lo);
        m_rpm->setHi(c.hi);
        m_rpm->setMajorDiv(c.major);
        m_rpm->setMinorDiv(c.minor);
        for (int quality : {1, 2})
        {
            QuorGaugeAgg* gauge = makeGauge(quality, 200);
            push("rpm", 150);
            paint(gauge);
            EXPECT_TRUE(std::isfinite(gauge->valueToAngle(150)));
            EXPECT_EQ(gauge->getLastPaint().labels, c.labels);
        }
    }
}

TEST_F(NeedleGaugeTest, ShapeIsTheInscribedDiscMovedUpLeftAndBorderTheRing)
{
    QuorGaugeAgg* gauge = makeGauge(2);
    const wxRegion shape = gauge->GetShape();
    EXPECT_EQ(shape.GetBox(), wxRect(0, 0, 296, 296));
    const struct
    {
        int x, y;
        bool inside;
    } discCases[] = {{148, 148, true}, {148, 0, true}, {0, 148, true}, {148, 295, true}, {148, 296, false},
                     {0, 0, false},    {-1, 148, false}, {44, 44, true}, {40, 40, false}};
    for (const auto& c : discCases)
        EXPECT_EQ(shape.Contains(c.x, c.y) == wxInRegion, c.inside) << c.x << "," << c.y;

    LogCapture log;
    const wxRegion ring = gauge->GetBorderRegion();
    EXPECT_EQ(log.count(" QuorGaugeAgg::GetBorderRegion() - size : 300"), 1u);
    const struct
    {
        int x, y;
        bool inside;
    } ringCases[] = {{150, 10, true}, {150, 150, false}, {150, 30, false}, {150, 3, false}, {12, 150, true}};
    for (const auto& c : ringCases)
        EXPECT_EQ(ring.Contains(c.x, c.y) == wxInRegion, c.inside) << c.x << "," << c.y;
}

TEST_F(NeedleGaugeTest, FactoryShapesASingleGaugeFrameAsADisc)
{
    QuorContext context;
    LogHistoryMgr history;
    context.setObject("GaugeDescManager", m_descriptors);
    context.setObject("GaugeGroupManager", &m_groups);
    context.setObject("RTDataMgrBase", &m_manager);
    context.setObject("LogHistoryBase", &history);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "needle carrier", wxPoint(20, 20), wxSize(300, 300),
                              wxFRAME_SHAPED | wxFRAME_NO_TASKBAR | wxBORDER_NONE);
    GaugeCarrierBaseDesc carrier;
    carrier.m_carrierWindow = frame;
    carrier.m_parentWindow = frame;
    carrier.m_singleWidget = true;
    QuorWidgetBaseFactory factory(&context);
    GaugeProperties properties = record(300, 300, 0, "needle");
    properties.descriptor = "defaultdesc";
    auto* gauge = dynamic_cast<QuorGaugeAgg*>(factory.CreateWidget(properties, &carrier));
    // The frame goes with the test, its gauge taken off the live data first.
    struct Closing
    {
        wxFrame* frame;
        QuorGaugeAgg* gauge;
        ~Closing()
        {
            if (gauge != nullptr)
                gauge->unregisterViewer();
            frame->Destroy();
        }
    } closing{frame, gauge};
    ASSERT_NE(gauge, nullptr);
    frame->Show();
    const unsigned long window = XWindows::waitForWindow("needle carrier", getpid(), std::chrono::seconds(5));
    ASSERT_NE(window, 0u);
    std::vector<XWindows::ShapeRect> shape;
    EXPECT_TRUE(EventPump::until(
        [&] {
            shape = XWindows::boundingShape(window);
            return shape.size() > 1;
        },
        5000));
    // The frame takes the 296 x 296 box of the gauge's disc and the gauge, its only child,
    // fills it; the frame's shape is the disc of that gauge moved back by (2, 2): centre
    // (148, 148), radius 146.
    EXPECT_EQ(frame->GetSize(), wxSize(296, 296));
    EXPECT_EQ(gauge->GetSize(), wxSize(296, 296));
    const struct
    {
        int x, y;
        bool inside;
    } cases[] = {{148, 148, true}, {148, 2, true},  {148, 1, false},  {2, 148, true},    {1, 148, false},
                 {45, 45, true},   {44, 44, false}, {293, 148, true}, {294, 148, false}, {148, 293, true}};
    for (const auto& c : cases)
        EXPECT_EQ(XWindows::shapeContains(shape, c.x, c.y), c.inside) << c.x << "," << c.y;
}

// The link goes with the needle on 870 and comes back with 870: the value shows as not
// available while it is not live, and its text again once it is, each with a repaint.
TEST_F(NeedleGaugeTest, TheSameValueWithdrawnAndBackShowsNotAvailableThenItsText)
{
    QuorGaugeAgg* gauge = makeGauge(2);
    push("rpm", 870);
    ASSERT_EQ(gauge->valueText(), "870.0");
    unsigned before = gauge->getRepaintRequests();
    m_manager.withdrawValues();
    EXPECT_EQ(gauge->valueText(), "N/A");
    EXPECT_EQ(gauge->getRepaintRequests() - before, 1u);
    before = gauge->getRepaintRequests();
    push("rpm", 870);
    EXPECT_EQ(gauge->valueText(), "870.0");
    EXPECT_EQ(gauge->getRepaintRequests() - before, 1u);
}

// The gauge paints each of its pixels, opaque, in both qualities: what lies under it never
// shows, so the carrier's area need not paint there.
TEST_F(NeedleGaugeTest, EveryPixelIsPaintedOverWhatLayUnderIt)
{
    const wxColour under(255, 0, 255);
    for (int quality : {1, 2})
    {
        SCOPED_TRACE(quality);
        QuorGaugeAgg* gauge = makeGauge(quality);
        push("rpm", 700);
        EXPECT_EQ(pixelsShowingThrough(gauge, under), 0);
    }
}

// What a gauge keeps between paints (face, cap, the texts' extents) never shows: after many
// values, and after a new size or theme, its picture is the one a gauge drawn only then shows.
TEST_F(NeedleGaugeTest, AKeptPictureIsTheOneAFreshGaugeDraws)
{
    WidgetThemeTable* other = addTheme("other", false);
    other->m_faceBorderB = wxColour(30, 160, 90);
    other->m_faceBorderE = wxColour(160, 30, 90);
    other->m_facePointer = wxColour(0, 120, 255);
    other->m_borderWidth = 0.12;
    const struct
    {
        int quality;
        int side;
        int newSide;
        bool newTheme;
    } cases[] = {{1, 300, 300, false}, {1, 300, 220, false}, {1, 220, 220, true}, {1, 300, 160, true},
                 {2, 300, 300, false}, {2, 300, 220, false}, {2, 220, 220, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.quality << " " << c.side << " -> " << c.newSide
                                        << (c.newTheme ? " new theme" : ""));
        QuorGaugeAgg* kept = makeGauge(c.quality, c.side);
        QuorGaugeAgg* fresh = makeGauge(c.quality, c.newSide);
        if (c.newTheme)
            fresh->applyTheme(other);
        for (double value : {120.0, 455.5, 870.0, 455.5, 300.25, 640.0})
        {
            push("rpm", value);
            paint(kept);
        }
        if (c.newSide != c.side)
        {
            kept->SetSize(c.newSide, c.newSide);
            kept->updateWidget();
        }
        if (c.newTheme)
            kept->applyTheme(other);
        paint(kept);
        push("rpm", 512.0);
        const wxImage shown = paint(kept).ConvertToImage();
        const wxImage drawn = paint(fresh).ConvertToImage();
        ASSERT_EQ(shown.GetSize(), drawn.GetSize());
        ASSERT_EQ(shown.GetSize(), wxSize(c.newSide, c.newSide));
        EXPECT_EQ(differingPixels(shown, drawn), 0);
    }
}

// The peak needles kept under the value's text and needle while they stand still: after each
// sequence of values, painted after every value and once more, the picture is the one a gauge
// painted once with the same values shows. They are laid under a paint only when they stood
// still since the last, drawn once for each such pair, and never where the text could touch them.
TEST_F(NeedleGaugeTest, KeptPeakNeedlesShowAsAFreshGaugeDrawsThem)
{
    const struct
    {
        const char* what;
        long valueAngle;
        std::vector<double> values;
        unsigned keptPaints;
        unsigned keptRenders;
    } cases[] = {
        {"rising, each value a new peak", 0, {100, 200, 300, 400, 500, 600}, 1, 1},
        {"falling, each value a new low", 0, {900, 800, 700, 600, 500}, 1, 1},
        {"inside held peaks", 0, {100, 900, 400, 420, 610, 380, 455.5, 700}, 7, 1},
        {"text below, held peaks under it", 0, {20, 980, 500, 510, 520, 530}, 5, 1},
        {"text above on a full turn, held peaks through it", 180, {450, 550, 500, 510, 490, 505}, 0, 0},
        {"held peaks, then new ones", 0, {100, 900, 400, 450, 950, 500, 520, 40, 300}, 6, 3},
        {"the same value again", 0, {300, 700, 500, 500, 500.01, 500}, 5, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        placeValueText(c.valueAngle);
        QuorGaugeAgg* kept = makeGauge(1);
        QuorGaugeAgg* fresh = makeGauge(1);
        for (const double value : c.values)
        {
            push("rpm", value);
            paint(kept);
        }
        const wxImage shown = paint(kept).ConvertToImage();
        const wxImage drawn = paint(fresh).ConvertToImage();
        ASSERT_EQ(shown.GetSize(), drawn.GetSize());
        const size_t bytes = static_cast<size_t>(shown.GetWidth()) * shown.GetHeight() * 3;
        EXPECT_EQ(std::memcmp(shown.GetData(), drawn.GetData(), bytes), 0);
        EXPECT_EQ(kept->getPeakLayerPaints(), c.keptPaints);
        EXPECT_EQ(kept->getPeakLayerRenders(), c.keptRenders);
        EXPECT_EQ(fresh->getPeakLayerPaints(), 0u);
    }
}

// On screen as well: a gauge that painted every value, the later ones over its kept peak
// needles, shows the pixels of one that paints the same values once.
TEST_F(NeedleGaugeTest, OnScreenKeptPeakNeedlesShowAsAGaugePaintedOnce)
{
    QuorGaugeAgg* kept = makeGauge(1);
    QuorGaugeAgg* fresh = makeGauge(1);
    kept->Move(0, 0);
    fresh->Move(320, 0);
    fresh->Hide();
    for (const double value : {100.0, 900.0, 400.0, 420.0, 610.0, 380.0, 455.5, 700.0})
    {
        push("rpm", value);
        const unsigned paints = kept->getPeakLayerPaints();
        EventPump::until([&] { return kept->getPeakLayerPaints() != paints; }, 300);
    }
    EXPECT_GT(kept->getPeakLayerPaints(), 3u);
    fresh->Show();
    fresh->Refresh();
    ASSERT_TRUE(EventPump::until([&] { return fresh->getFaceRenders() > 0; }, 3000));
    EventPump::forMs(100);
    EXPECT_EQ(fresh->getPeakLayerPaints(), 0u);
    EXPECT_EQ(fresh->getPeakMax(), kept->getPeakMax());
    EXPECT_EQ(fresh->getPeakMin(), kept->getPeakMin());
    const wxImage shown = CanvasProbes::screenImage(kept);
    const wxImage drawn = CanvasProbes::screenImage(fresh);
    ASSERT_EQ(shown.GetSize(), drawn.GetSize());
    const size_t bytes = static_cast<size_t>(shown.GetWidth()) * shown.GetHeight() * 3;
    EXPECT_EQ(std::memcmp(shown.GetData(), drawn.GetData(), bytes), 0);
}

// A new value repaints only the parts it moved (the value's text, the needles, the peak
// labels, each where it was and where it goes): after each sequence of values, painted as they
// come, the screen shows the pixels of a gauge that paints the same values once.
TEST_F(NeedleGaugeTest, OnScreenPartRepaintsShowAsAGaugePaintedOnce)
{
    const double kWithdrawn = -1e9;
    const struct
    {
        const char* what;
        long valueAngle;
        std::vector<double> values;
    } cases[] = {
        {"rising through the value's text", 0, {100, 300, 480, 500, 520, 700, 990}},
        {"falling to the start and beyond it", 0, {900, 600, 200, 0, -30, 10}},
        {"swinging over the peaks and their labels", 0, {500, 100, 900, 120, 880, 500, 505, 110}},
        {"text above, the needle through it", 180, {450, 550, 500, 510, 490, 505}},
        {"withdrawn and back", 0, {300, 700, kWithdrawn, 700, 420, kWithdrawn, 415}},
        {"small steps, some of them the same text", 0, {400, 400.01, 400.06, 400.2, 400.21}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        placeValueText(c.valueAngle);
        QuorGaugeAgg* kept = makeGauge(1);
        QuorGaugeAgg* fresh = makeGauge(1);
        kept->Move(0, 0);
        fresh->Move(320, 0);
        fresh->Hide();
        ASSERT_TRUE(EventPump::until([&] { return kept->getWindowPaints() > 0; }, 3000));
        for (const double value : c.values)
        {
            const unsigned paints = kept->getWindowPaints();
            if (value == kWithdrawn)
                m_manager.withdrawValues();
            else
                push("rpm", value);
            EventPump::until([&] { return kept->getWindowPaints() != paints; }, 300);
        }
        EXPECT_GE(kept->getPartRepaints(), 2u);
        EventPump::forMs(50);
        // Read before the other gauge shows: showing a window paints its neighbours whole.
        const wxImage shown = CanvasProbes::screenImage(kept);
        fresh->Show();
        fresh->Refresh();
        ASSERT_TRUE(EventPump::until([&] { return fresh->getWindowPaints() > 0; }, 3000));
        EventPump::forMs(100);
        EXPECT_EQ(fresh->getPeakMax(), kept->getPeakMax());
        EXPECT_EQ(fresh->getPeakMin(), kept->getPeakMin());
        const wxImage drawn = CanvasProbes::screenImage(fresh);
        ASSERT_EQ(shown.GetSize(), drawn.GetSize());
        EXPECT_EQ(differingPixels(shown, drawn), 0);
        kept->Hide();
        fresh->Hide();
    }
}
