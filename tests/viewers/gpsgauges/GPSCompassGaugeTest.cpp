#include "viewers/gpsgauges/GPSCompassGauge.h"

#include "foundation/common/LiveValue.h"

#include "viewers/widgets/GaugeWidgetFixture.h"
#include "tuning/editors/ScreenShots.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdlib>

namespace
{
class GPSCompassGaugeTest : public GaugeWidgetFixture
{
protected:
    GPSCompassGauge* make(int width, int height, const char* theme = "")
    {
        GaugeProperties properties = record(width, height, 11, theme);
        auto* gauge = new GPSCompassGauge(m_frame, wxID_ANY, &m_groups, m_descriptors, properties);
        gauge->SetSize(width, height);
        gauge->InitGauge();
        return bind(gauge, "rpm");
    }
    static wxImage picture(GPSCompassGauge* gauge)
    {
        return rendered(gauge, gauge->GetSize()).ConvertToImage();
    }
    static bool isArrowGreen(const wxImage& image, int x, int y)
    {
        return near(wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)), wxColour(88, 160, 32), 30);
    }
};
} // namespace

TEST(GPSCompassGaugeRulesTest, SizeHeadingAndScaleNumbers)
{
    const struct
    {
        wxSize requested, kept;
    } sizes[] = {{{100, 100}, {100, 120}}, {{50, 100}, {83, 100}}, {{83, 100}, {83, 100}}, {{200, 241}, {200, 241}}};
    for (const auto& s : sizes)
        EXPECT_EQ(GPSCompassGauge::keptSize(s.requested), s.kept) << s.requested.x << "x" << s.requested.y;
    const struct
    {
        double heading;
        int degrees;
    } headings[] = {{359.9, 359}, {12.7, 12}, {0.0, 0}, {90.4, 90}};
    for (const auto& h : headings)
        EXPECT_EQ(GPSCompassGauge::pointingDegrees(h.heading), h.degrees) << h.heading;
    const int angles[] = {30, 60, 120, 150, 210, 240, 300, 330};
    const int numbers[] = {60, 30, 330, 300, 240, 210, 150, 120};
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(GPSCompassGauge::scaleNumber(angles[i]), numbers[i]) << angles[i];
}

TEST_F(GPSCompassGaugeTest, AResizeKeepsTheProportionsAndAnyValueBecomesTheHeading)
{
    GPSCompassGauge* gauge = make(100, 120);
    EXPECT_DOUBLE_EQ(gauge->getHeading(), 0.0) << "before any value";
    gauge->SetSize(100, 100);
    EXPECT_TRUE(EventPump::until([&] { return gauge->GetSize() == wxSize(100, 120); }, 2000));
    gauge->SetSize(50, 100);
    EXPECT_TRUE(EventPump::until([&] { return gauge->GetSize() == wxSize(83, 100); }, 2000));

    feed(gauge, {{"rpm", 123.4}});
    EventPump::forMs(20);
    EXPECT_DOUBLE_EQ(gauge->getHeading(), 123.4);
    EXPECT_TRUE(gauge->hasHeading());
}

// Before any value and whenever its source is lost (the missing-value mark, or a value below
// it), the compass draws no arrow and reads "Heading: N/A"; the next live heading is shown
// again. Read off the painted picture: no green of the arrow anywhere.
TEST_F(GPSCompassGaugeTest, WithoutALiveHeadingThereIsNoArrowAndNoNumber)
{
    GPSCompassGauge* gauge = make(200, 241);
    const auto greenPixels = [&] {
        const wxImage image = picture(gauge);
        int count = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                count += isArrowGreen(image, x, y) ? 1 : 0;
        return count;
    };
    EXPECT_FALSE(gauge->hasHeading()) << "before any value";
    EXPECT_EQ(gauge->headingText(), "Heading: N/A");
    EXPECT_EQ(greenPixels(), 0) << "before any value";
    const struct
    {
        double value;
        const char* reading;
    } steps[] = {{90.0, "Heading: 90.0"},        {LiveValue::kNone, "Heading: N/A"}, {275.5, "Heading: 275.5"},
                 {-1000000.0, "Heading: N/A"}, {-2e6, "Heading: N/A"},            {0.0, "Heading: 0.0"}};
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.value);
        feed(gauge, {{"rpm", step.value}});
        EventPump::forMs(20);
        EXPECT_EQ(gauge->headingText(), step.reading);
        const bool live = step.value > -1000000.0;
        EXPECT_EQ(gauge->hasHeading(), live);
        EXPECT_EQ(gauge->isValueValid(), live);
        if (live)
            EXPECT_GT(greenPixels(), 200) << "the arrow";
        else
            EXPECT_EQ(greenPixels(), 0) << "an arrow without a heading";
    }
}

// A heading repaints when the reading's tenths or the arrow's whole degrees change, and only
// then; a heading that does not leaves the very picture it had.
TEST_F(GPSCompassGaugeTest, OnlyAHeadingThatChangesThePictureRepaints)
{
    GPSCompassGauge* gauge = make(200, 241);
    const struct
    {
        double heading;
        bool repaint;
    } steps[] = {{0.0, true},   {0.0, false},  {0.04, false}, {0.06, true},  {0.08, false},
                 {0.94, true},  {0.96, true},  {1.04, true},  {1.02, false}, {12.3, true},  {12.31, false},
                 {-0.04, true}, {-0.02, false}, {359.92, true}, {359.94, false}};
    wxImage drawn = picture(gauge);
    for (const auto& s : steps)
    {
        const unsigned before = gauge->getRepaintRequests();
        gauge->SetValue(s.heading);
        EXPECT_EQ(gauge->getRepaintRequests() - before, s.repaint ? 1u : 0u) << s.heading;
        const wxImage now = picture(gauge);
        if (!s.repaint)
        {
            EXPECT_EQ(std::memcmp(now.GetData(), drawn.GetData(), 200 * 241 * 3), 0) << s.heading;
        }
        drawn = now;
    }
}

TEST_F(GPSCompassGaugeTest, TheArrowPointsAtTheHeadingUpBeingNorth)
{
    GPSCompassGauge* gauge = make(200, 241);
    const double cx = 100.0, cy = 241 / (2 / 0.83);
    const double reach = 0.75 * 0.59 * 100;
    const struct
    {
        double heading;
        double dx, dy;
    } cases[] = {{0, 0, -1}, {90, 1, 0}, {180, 0, 1}, {270, -1, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.heading);
        gauge->SetValue(c.heading);
        const wxImage image = picture(gauge);
        EXPECT_TRUE(isArrowGreen(image, static_cast<int>(cx + c.dx * reach), static_cast<int>(cy + c.dy * reach)));
        // Across from the tip only the thin tail: no green a little off its line.
        EXPECT_FALSE(isArrowGreen(image, static_cast<int>(cx - c.dx * reach + c.dy * 12),
                                  static_cast<int>(cy - c.dy * reach + c.dx * 12)));
    }
}

TEST_F(GPSCompassGaugeTest, TheCardIsDrawnOncePerSizeAndKeepsItsColoursOverAThemeChange)
{
    addTheme("first", false);
    WidgetThemeTable* second = addTheme("second", false);
    second->m_faceBackground = wxColour(200, 30, 30);
    second->m_faceDiv = wxColour(255, 255, 0);
    GPSCompassGauge* gauge = make(200, 241, "first");
    picture(gauge);
    picture(gauge);
    EXPECT_EQ(gauge->cardRenders(), 1);
    const wxImage before = picture(gauge);
    gauge->applyTheme(second);
    const wxImage after = picture(gauge);
    EXPECT_EQ(gauge->cardRenders(), 1) << "the cached card stays";
    // The backdrop outside the card takes the new colour at once.
    EXPECT_TRUE(near(wxColour(after.GetRed(2, 2), after.GetGreen(2, 2), after.GetBlue(2, 2)), wxColour(200, 30, 30), 4));
    // A scale mark (at 10 degrees) keeps the old division colour until the size changes.
    const double cx = 100, cy = static_cast<int>(241 / (2 / 0.83));
    // Halfway along the mark, which runs from the card's rim inwards.
    const double rim = 0.86 * 100, inner = (0.86 * 100 + 0.59 * 100) / 2;
    const double mark = (rim + inner) / 2;
    const int mx = static_cast<int>(cx + mark * std::cos(10 * 3.1415926 / 180));
    const int my = static_cast<int>(cy + mark * std::sin(10 * 3.1415926 / 180));
    const wxColour oldMark(before.GetRed(mx, my), before.GetGreen(mx, my), before.GetBlue(mx, my));
    EXPECT_GT(oldMark.Green(), oldMark.Red() + 60) << "the first theme's green division colour";
    EXPECT_EQ(wxColour(after.GetRed(mx, my), after.GetGreen(mx, my), after.GetBlue(mx, my)), oldMark);
    gauge->SetSize(210, 253);
    EXPECT_TRUE(EventPump::until([&] { return gauge->isFaceDirty(); }, 2000));
    picture(gauge);
    EXPECT_EQ(gauge->cardRenders(), 2);
}

TEST_F(GPSCompassGaugeTest, TheCompassMatchesItsReviewedPicture)
{
    addTheme("plain", false);
    GPSCompassGauge* gauge = make(200, 241, "plain");
    gauge->SetValue(359.9);
    const TempDir dir;
    const wxString actual = dir.path() + "/compass.png";
    ASSERT_TRUE(picture(gauge).SaveFile(actual, wxBITMAP_TYPE_PNG));
    const wxString reference = wxString(TestPaths::dataDir()) + "/maps/compass.png";
    ASSERT_TRUE(wxFileExists(reference)) << reference;
    const long differing = ScreenShots::differingPixels(actual, std::string(reference.utf8_str()));
    EXPECT_GE(differing, 0) << "compare failed for " << reference;
    EXPECT_LT(differing, 100) << reference;
}

// The reading under the card lies whole inside the gauge, whatever its digits and the gauge's
// size: no stroke of it reaches the gauge's left or right column. The font draws "0" and "8"
// wider than "9", so a text sized for "999.9" is not enough.
TEST_F(GPSCompassGaugeTest, TheReadingLiesWholeInsideTheGauge)
{
    addTheme("plain", false);
    const wxSize sizes[] = {{200, 241}, {100, 120}, {83, 100}, {300, 361}};
    const double headings[] = {180.0, 270.0, 0.0, 88.8, 359.9, 444.4, LiveValue::kNone};
    for (const wxSize& size : sizes)
    {
        GPSCompassGauge* gauge = make(size.x, size.y, "plain");
        for (double heading : headings)
        {
            gauge->SetValue(heading);
            SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y) + " " + gauge->headingText().ToStdString());
            const wxImage image = picture(gauge);
            // The text stands below the card, which ends at 0.93 of the width from the top.
            const int top = static_cast<int>(0.95 * size.x);
            // The reading's colour against the dark backdrop.
            const auto lit = [&](int x, int y) {
                return std::max({image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)}) > 128;
            };
            int inked = 0, atTheEdges = 0;
            for (int y = top; y < size.y; ++y)
            {
                for (int x = 0; x < size.x; ++x)
                    inked += lit(x, y) ? 1 : 0;
                atTheEdges += (lit(0, y) ? 1 : 0) + (lit(size.x - 1, y) ? 1 : 0);
            }
            EXPECT_GT(inked, size.x / 4) << "no reading drawn";
            EXPECT_EQ(atTheEdges, 0) << "the reading is cut at the gauge's edge";
        }
    }
}
