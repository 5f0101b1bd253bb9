#include "viewers/gauges/QuorGaugeDigital.h"

#include "viewers/widgets/GaugeWidgetFixture.h"
#include "ShowThrough.h"
#include "support/TestPaths.h"

#include <wx/dcmemory.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/region.h>

#include <cstring>

namespace
{
// The gauge at a chosen graphics quality, as k5gui.cfg would set it.
class QualityGauge : public QuorGaugeDigital
{
public:
    QualityGauge(wxWindow* parent, GaugeGroupManagerIF* groups, GaugeDescManager* descriptors, GaugeProperties& r,
                 uint8_t quality)
        : QuorGaugeDigital(parent, wxID_ANY, groups, descriptors, r)
    {
        m_graphicsQuality = quality;
    }
};

class DigitalGaugeTest : public GaugeWidgetFixture
{
protected:
    void SetUp() override
    {
        GaugeWidgetFixture::SetUp();
        m_rpm->m_properties["TitleTextHeightDigi"] = wxVariant(0.125);
        m_rpm->m_coloredAreas.Add(new ColoredArea(800, 1000, "red", 1));
        addTheme("bitmap", true);
        addTheme("flat", false);
        const wxString graphics = DirHelper::getDir(DirHelper::DIR_GRAPHICS, true);
        if (!wxDirExists(graphics))
            wxMkdir(graphics);
        ASSERT_TRUE(wxCopyFile(TestPaths::source("/resources/tree/graphics/vgdBG.png"), graphics + "vgdBG.png"));
    }

    QualityGauge* makeGauge(const char* theme = "bitmap", int width = 200, int height = 150, uint8_t quality = 2)
    {
        GaugeProperties r = record(width, height, 1, theme);
        auto* gauge = bind(new QualityGauge(m_frame, &m_groups, m_descriptors, r, quality));
        m_record = r;
        return gauge;
    }

    // What a paint would show.
    static wxBitmap paint(QuorGaugeDigital* gauge) { return rendered(gauge, gauge->GetSize()); }

    // A layout now, whatever ran before.
    static void layOut(QuorGaugeDigital* gauge)
    {
        gauge->restartLayoutClock(51);
        gauge->updateWidget();
    }

    GaugeProperties m_record;
};
} // namespace

TEST_F(DigitalGaugeTest, BitmapBorderGaugeOf200By100LaysOutFromItsBorderUnit)
{
    QualityGauge* gauge = makeGauge();
    EXPECT_EQ(m_record.height, 100);
    EXPECT_EQ(gauge->GetSize(), wxSize(200, 100));
    layOut(gauge);
    EXPECT_DOUBLE_EQ(gauge->getBorderUnit(), 6.0);
    EXPECT_EQ(gauge->getBarRect(), wxRect(24, 9, 152, 12));
    EXPECT_EQ(gauge->getValueFontSize(), 55);
}

TEST_F(DigitalGaugeTest, ResizingKeepsTheTwoToOneShape)
{
    QualityGauge* gauge = makeGauge();
    const struct
    {
        wxSize asked, fitted;
    } cases[] = {{{300, 400}, {300, 150}}, {{400, 100}, {200, 100}}, {{200, 100}, {200, 100}}};
    for (const auto& c : cases)
    {
        gauge->SetSize(c.asked);
        layOut(gauge);
        EXPECT_EQ(gauge->GetSize(), c.fitted) << c.asked.x << "x" << c.asked.y;
    }
}

TEST_F(DigitalGaugeTest, SizeEventWithin50msOfTheLastLayoutIsIgnored)
{
    QualityGauge* gauge = makeGauge("flat", 200, 100);
    wxSizeEvent size(wxSize(200, 100), gauge->GetId());
    size.SetEventObject(gauge);
    gauge->restartLayoutClock(51);
    gauge->GetEventHandler()->ProcessEvent(size);
    const unsigned layouts = gauge->getLayoutCount();
    gauge->restartLayoutClock(30);
    gauge->GetEventHandler()->ProcessEvent(size);
    EXPECT_EQ(gauge->getLayoutCount(), layouts);
    gauge->restartLayoutClock(51);
    gauge->GetEventHandler()->ProcessEvent(size);
    EXPECT_EQ(gauge->getLayoutCount(), layouts + 1);
}

TEST_F(DigitalGaugeTest, InactivePartOfTheBarFollowsTheValue)
{
    QualityGauge* gauge = makeGauge();
    layOut(gauge);
    paint(gauge);
    const wxRect bar = gauge->getBarRect();
    const struct
    {
        double value;
        int start;
    } cases[] = {{1000, bar.x + bar.width + 1}, {0, bar.x + 1}, {500, bar.x + 77}};
    for (const auto& c : cases)
    {
        push("rpm", c.value);
        EXPECT_EQ(gauge->inactiveStart(), c.start) << c.value;
    }
    push("rpm", -100);
    EXPECT_LT(gauge->inactiveStart(), bar.x);

    // Read back: the value at 500 leaves "normal" left of it and "inactive" right of it, and
    // the red area near Hi is covered.
    push("rpm", 500);
    const wxBitmap shown = paint(gauge);
    const int middle = bar.y + bar.height / 2;
    EXPECT_EQ(pixel(shown, bar.x + 10, middle), wxColour(0, 128, 0));
    EXPECT_EQ(pixel(shown, bar.x + 100, middle), wxColour(90, 90, 90));
    push("rpm", 1000);
    EXPECT_EQ(pixel(paint(gauge), bar.x + bar.width - 10, middle), wxColour(220, 0, 0));
}

TEST_F(DigitalGaugeTest, RepaintsOnlyWhenTheFormattedTextChanges)
{
    QualityGauge* gauge = makeGauge();
    const struct
    {
        double value;
        bool repaint;
    } cases[] = {{12.34, true}, {12.36, true}, {12.34, true}, {12.31, false}};
    for (const auto& c : cases)
    {
        const unsigned before = gauge->getRepaintRequests();
        push("rpm", c.value);
        EXPECT_EQ(gauge->getRepaintRequests() - before, c.repaint ? 1u : 0u) << c.value;
    }
    EXPECT_EQ(gauge->getValueText(), "12.3");
}

// The bar shows the value too: at quality 2 a move of its inactive part by a pixel repaints
// under the same text, and nothing else does; at quality 1 there is no bar to move.
TEST_F(DigitalGaugeTest, RepaintsWhenTheBarMovesUnderTheSameText)
{
    m_rpm->setHi(2);
    const struct
    {
        uint8_t quality;
        double from, to;
        bool repaint;
    } cases[] = {{2, 1.0, 1.04, true}, {2, 1.0, 1.0001, false}, {1, 1.0, 1.04, false}, {2, 1.04, 1.0, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << int(c.quality) << ": " << c.from << " -> " << c.to);
        QualityGauge* gauge = makeGauge("bitmap", 200, 150, c.quality);
        layOut(gauge);
        push("rpm", c.from);
        const wxImage before = paint(gauge).ConvertToImage();
        const unsigned requests = gauge->getRepaintRequests();
        push("rpm", c.to);
        EXPECT_EQ(gauge->getValueText(), "1.0");
        EXPECT_EQ(gauge->getRepaintRequests() - requests, c.repaint ? 1u : 0u);
        // What is not repainted would look as it did.
        const wxImage after = paint(gauge).ConvertToImage();
        ASSERT_EQ(before.GetSize(), after.GetSize());
        const size_t bytes = static_cast<size_t>(after.GetWidth()) * after.GetHeight() * 3;
        EXPECT_EQ(std::memcmp(before.GetData(), after.GetData(), bytes) != 0, c.repaint);
    }
}

// A hidden gauge neither prints nor asks for repaints; drawn again once shown, it has the
// newest value's text without another frame.
TEST_F(DigitalGaugeTest, HiddenGaugePrintsNothingAndShowsTheNewestValueOnceShown)
{
    QualityGauge* gauge = makeGauge();
    push("rpm", 12.34);
    ASSERT_EQ(gauge->getValueText(), "12.3");
    gauge->Hide();
    const unsigned before = gauge->getRepaintRequests();
    push("rpm", 40.0);
    push("rpm", 56.78);
    EXPECT_EQ(gauge->getRepaintRequests(), before);
    EXPECT_EQ(gauge->getValueText(), "12.3");
    gauge->Show();
    EXPECT_TRUE(EventPump::until([&] { return gauge->getValueText() == "56.8"; }, 3000));
}

TEST_F(DigitalGaugeTest, SameValueInANewFormatRepaintsWithTheNewText)
{
    QualityGauge* gauge = makeGauge();
    push("rpm", 12.34);
    ASSERT_EQ(gauge->getValueText(), "12.3");
    const unsigned before = gauge->getRepaintRequests();
    m_rpm->setNumFormat("%.2f");
    push("rpm", 12.34);
    EXPECT_EQ(gauge->getValueText(), "12.34");
    EXPECT_EQ(gauge->getRepaintRequests() - before, 1u);
    push("rpm", 12.34);
    EXPECT_EQ(gauge->getRepaintRequests() - before, 1u);
}

TEST_F(DigitalGaugeTest, InvalidValueShowsNotAvailableWithTrailingBlank)
{
    QualityGauge* gauge = makeGauge();
    push("rpm", -1e6);
    EXPECT_EQ(gauge->shownText(), "N/A ");
    push("rpm", -999999);
    EXPECT_EQ(gauge->shownText(), "-999999.0");
}

// Mended: the value's right end at W - uw - k (k the offset formula) lay past the unit's left
// end at W - uw - 1.2 u wherever k < 1.2 u, which ran the last digit into the unit.
TEST_F(DigitalGaugeTest, TheLastDigitEndsClearOfTheUnit)
{
    m_rpm->setUnit(wxS("\u03bb"));
    m_rpm->setNumFormat("%.2f");
    const struct
    {
        int width;
        double value;
    } cases[] = {{200, 1.01}, {220, 0.9}, {440, 1.01}, {600, 1000}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.width);
        QualityGauge* gauge = makeGauge("bitmap", c.width, c.width / 2);
        layOut(gauge);
        push("rpm", c.value);
        paint(gauge);
        const wxRect value = gauge->getValueRect();
        const wxRect unit = gauge->getUnitRect();
        ASSERT_FALSE(value.IsEmpty());
        ASSERT_FALSE(unit.IsEmpty());
        // A pixel of background at least between the two.
        EXPECT_LT(value.GetRight() + 1, unit.GetLeft()) << "value ends at " << value.GetRight() << ", unit starts at "
                                                         << unit.GetLeft();
        EXPECT_GT(value.GetLeft(), 0);
        EXPECT_LE(unit.GetRight(), c.width);
    }
}

TEST_F(DigitalGaugeTest, QualityOneDrawsNeitherBarNorFrame)
{
    const wxColour background(10, 20, 30);
    for (uint8_t quality : {1, 2})
    {
        SCOPED_TRACE(quality);
        QualityGauge* gauge = makeGauge("bitmap", 200, 100, quality);
        layOut(gauge);
        push("rpm", 0);
        const wxBitmap shown = paint(gauge);
        const wxRect bar = gauge->getBarRect();
        const bool barShown = pixel(shown, bar.x + 100, bar.y + bar.height / 2) != background;
        // The bezel of the frame picture runs along the top edge.
        const bool frameShown = pixel(shown, 100, 2) != background;
        EXPECT_EQ(barShown, quality == 2);
        EXPECT_EQ(frameShown, quality == 2);
    }
}

TEST_F(DigitalGaugeTest, ShapeIsTheFramePixelsOtherThanTheKeyColourMovedUpLeft)
{
    QualityGauge* gauge = makeGauge();
    layOut(gauge);
    const wxRegion shape = gauge->GetShape();
    const struct
    {
        int x, y;
        bool inside;
    } cases[] = {{98, 48, true}, {-2, -2, false}, {196, 96, false}, {98, -2, true}, {-2, 48, true}};
    for (const auto& c : cases)
        EXPECT_EQ(shape.Contains(c.x, c.y) == wxInRegion, c.inside) << c.x << "," << c.y;

    // A drawn outline is transparent black everywhere: the whole widget, moved.
    QualityGauge* flat = makeGauge("flat", 120, 90);
    layOut(flat);
    EXPECT_EQ(flat->GetShape().GetBox(), wxRect(-2, -2, 120, 90));
}

TEST_F(DigitalGaugeTest, BitmapBorderWithoutItsPictureStillLaysOut)
{
    ASSERT_TRUE(wxRemoveFile(DirHelper::getDir(DirHelper::DIR_GRAPHICS, true) + "vgdBG.png"));
    QualityGauge* gauge = makeGauge();
    EXPECT_FALSE(gauge->hasBackgroundImage());
    layOut(gauge);
    EXPECT_EQ(gauge->getBarRect(), wxRect(24, 9, 152, 12));
    EXPECT_EQ(gauge->getValueFontSize(), 55);
    push("rpm", 100);
    paint(gauge);
    EXPECT_TRUE(gauge->GetShape().IsEmpty());
}

TEST_F(DigitalGaugeTest, DegenerateRangeAndTenPointFontDivideByNothing)
{
    m_rpm->setLo(500);
    m_rpm->setHi(500);
    QualityGauge* gauge = makeGauge();
    layOut(gauge);
    push("rpm", 500);
    paint(gauge);
    const wxRect bar = gauge->getBarRect();
    EXPECT_EQ(gauge->inactiveStart(), bar.x + bar.width + 1);
    const struct
    {
        int points, gap;
    } gaps[] = {{10, 0}, {11, 45}, {55, 1}, {9, 45}, {100, 0}};
    for (const auto& g : gaps)
        EXPECT_EQ(QuorGaugeDigital::valueGap(g.points), g.gap) << g.points;
}

TEST_F(DigitalGaugeTest, SevenSegmentFaceIsInstalledOrTheDefault)
{
    const wxString face = QuorGaugeDigital::sevenSegmentFace();
    EXPECT_TRUE(face.empty() || face == "7 Segment" || face == "DSEG7 Classic") << face;
}

// The link goes with 34 shown and comes back with 34: "N/A " while the value is not live, the
// digits again once it is, each with a repaint, though the printed text never changed.
TEST_F(DigitalGaugeTest, TheSameValueWithdrawnAndBackShowsNotAvailableThenItsDigits)
{
    QualityGauge* gauge = makeGauge();
    push("rpm", 34);
    ASSERT_EQ(gauge->shownText(), "34.0");
    unsigned before = gauge->getRepaintRequests();
    m_manager.withdrawValues();
    EXPECT_EQ(gauge->shownText(), "N/A ");
    EXPECT_EQ(gauge->getRepaintRequests() - before, 1u);
    before = gauge->getRepaintRequests();
    push("rpm", 34);
    EXPECT_EQ(gauge->shownText(), "34.0");
    EXPECT_EQ(gauge->getRepaintRequests() - before, 1u);
}

// Nothing under the gauge shows through any paint: what lies under it is not painted for its
// changes, in either look and quality.
TEST_F(DigitalGaugeTest, EveryPixelIsPaintedOverWhatLayUnderIt)
{
    const wxColour under(255, 0, 255);
    const struct
    {
        const char* theme;
        uint8_t quality;
    } cases[] = {{"bitmap", 2}, {"bitmap", 1}, {"flat", 2}, {"flat", 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.theme << " " << int(c.quality));
        QualityGauge* gauge = makeGauge(c.theme, 200, 150, c.quality);
        layOut(gauge);
        push("rpm", 500);
        EXPECT_EQ(pixelsShowingThrough(gauge, under), 0);
    }
}
