/*
 * Checks that the text gauge fits its font to the client area, prints the value in the current
 * number format and does not render again for a frame whose text is the same. Widgets come from
 * makeText; the tests about values send "rpm" frames through push, then read back the printed
 * text, the render count or pixels of the bitmap. The number format sits in the descriptor m_rpm,
 * not in the widget, so a test can change it between two frames. Render counts are compared with a
 * baseline taken in the same test.
 */
#include "viewers/gauges/QuorTextWidget.h"

#include "viewers/widgets/GaugeWidgetFixture.h"

#include <wx/region.h>

#include <algorithm>

namespace
{
class TextWidgetTest : public GaugeWidgetFixture
{
protected:
    // The record asks for the theme "lab"; the point size and recolour tests add that theme before
    // they call this.
    QuorTextWidget* makeText(int width = 200, int height = 60)
    {
        GaugeProperties r = record(width, height, 2, "lab");
        return bind(new QuorTextWidget(m_frame, wxID_ANY, &m_groups, m_descriptors, r));
    }

    // Whether some pixel of the area is close to the colour.
    static bool areaHolds(const wxBitmap& bitmap, const wxRect& area, const wxColour& colour)
    {
        const wxImage image = bitmap.ConvertToImage();
        // GetBottom and GetRight name the last row and column inside the area, hence <=. The area
        // has to lie within the bitmap, as no pixel access is clipped here.
        for (int y = area.GetTop(); y <= area.GetBottom(); ++y)
            for (int x = area.GetLeft(); x <= area.GetRight(); ++x)
                if (near(wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)), colour, 30))
                    return true;
        return false;
    }
};
} // namespace

TEST_F(TextWidgetTest, PointSizeFollowsTheClientArea)
{
    addTheme("lab", false);
    QuorTextWidget* widget = makeText();
    // Heights 45 and 30 give a third of the height, 15 and 10. Height 60 gives 19 at width 200 but
    // 1 at width 20, so the width limits the size too.
    const struct
    {
        int width, height, points;
    } cases[] = {{200, 60, 19}, {200, 45, 15}, {300, 30, 10}, {20, 60, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(wxString::Format("%dx%d", c.width, c.height).ToStdString());
        EXPECT_EQ(QuorTextWidget::pointSizeFor(c.width, c.height), c.points);
        widget->SetClientSize(c.width, c.height);
        widget->updateWidget();
        EXPECT_EQ(widget->GetClientSize(), wxSize(c.width, c.height));
        EXPECT_EQ(widget->getPointSize(), c.points);
        ASSERT_NE(widget->getRenderedBitmap(), nullptr);
        EXPECT_EQ(widget->getRenderedBitmap()->GetSize(), wxSize(c.width, c.height));
    }
    // Too small for any text: still a bitmap, no failure.
    widget->SetClientSize(8, 2);
    widget->updateWidget();
    EXPECT_LE(widget->getPointSize(), 0);
    EXPECT_NE(widget->getRenderedBitmap(), nullptr);
}

TEST_F(TextWidgetTest, ValuesOfTheSameTextRenderOnce)
{
    m_rpm->setNumFormat("%.0f");
    QuorTextWidget* widget = makeText();
    push("rpm", 99.6);
    // Taken after the first value, so renders caused by building and binding the widget do not
    // count.
    const unsigned renders = widget->getRenderCount();
    EXPECT_EQ(widget->getValueText(), "100");
    // 99.6 and 100.4 both print as "100" under "%.0f", so the second frame must not add a render;
    // 101.0 changes the text and adds exactly one.
    push("rpm", 100.4);
    EXPECT_EQ(widget->getRenderCount(), renders);
    push("rpm", 101.0);
    EXPECT_EQ(widget->getValueText(), "101");
    EXPECT_EQ(widget->getRenderCount(), renders + 1);
}

// The printed text is kept between frames of the same value: whatever else changes, the
// next frame shows the text the value prints to now.
TEST_F(TextWidgetTest, SameValueAfterAChangeOfFormatOrValidityShowsItsNewText)
{
    QuorTextWidget* widget = makeText();
    // The rows run in order on one widget and build on each other: "valid again" expects "   12"
    // because "%5.0f" is still set from two rows before.
    const struct
    {
        const char* change;
        void (*apply)(QUORGaugeDesc& d);
        // The last two rows use 0.0 and -0.0, which compare equal but print differently, so
        // comparing values with == is not enough to reuse the old text.
        double value;
        // 12.25 is exact in binary and lies halfway between two one-decimal texts; the expected
        // "12.2" is the tie rounded to the even digit.
        const char* text;
    } cases[] = {
        {"first value", [](QUORGaugeDesc&) {}, 12.25, "12.2"},
        {"same value", [](QUORGaugeDesc&) {}, 12.25, "12.2"},
        {"format set", [](QUORGaugeDesc& d) { d.setNumFormat("%.3f"); }, 12.25, "12.250"},
        {"entry written", [](QUORGaugeDesc& d) { d.m_properties["numformat"] = wxString("%.1f bar"); }, 12.25,
         "12.2 bar"},
        {"properties replaced",
         [](QUORGaugeDesc& d) {
             // Swaps the whole property map without calling a setter on the bound descriptor, so
             // the new format has to be noticed from the map's content.
             QUORGaugeDesc other;
             other.setNumFormat("%5.0f");
             d.m_properties = other.m_properties;
         },
         12.25, "   12"},
        {"invalid value", [](QUORGaugeDesc&) {}, -1e6, "N/A"},
        {"valid again", [](QUORGaugeDesc&) {}, 12.25, "   12"},
        {"negative zero", [](QUORGaugeDesc& d) { d.setNumFormat("%.1f"); }, 0.0, "0.0"},
        {"other zero", [](QUORGaugeDesc&) {}, -0.0, "-0.0"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.change);
        c.apply(*m_rpm);
        push("rpm", c.value);
        EXPECT_EQ(widget->getValueText(), c.text);
    }
}

TEST_F(TextWidgetTest, InvalidValueShowsNotAvailableAndTheNextValidOneItsDigits)
{
    QuorTextWidget* widget = makeText();
    // Pins the limit: -1000000 and -2000000 read as missing, while -999999 is still a number and
    // prints with its digits.
    const struct
    {
        double value;
        const char* text;
    } cases[] = {{-1e6, "N/A"}, {12.25, "12.2"}, {-2e6, "N/A"}, {-999999.0, "-999999.0"}};
    for (const auto& c : cases)
    {
        push("rpm", c.value);
        EXPECT_EQ(widget->getValueText(), c.text) << c.value;
    }
}

// A hidden widget prints nothing while frames come, and its first paint once shown has the
// text of the newest value, with no frame after the showing.
TEST_F(TextWidgetTest, HiddenWidgetPrintsNothingAndShowsTheNewestValueOnceShown)
{
    const struct
    {
        const char* hidden;
        bool wholeWindow;
        double last;
        const char* text;
    } cases[] = {{"widget", false, 300.0, "300.0"}, {"window", true, 300.0, "300.0"},
                 {"widget, last value invalid", false, -1e6, "N/A"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.hidden);
        QuorTextWidget* widget = makeText();
        push("rpm", 100.0);
        ASSERT_EQ(widget->getValueText(), "100.0");
        // Hiding the frame leaves the widget's own shown flag set, so the "window" row covers a
        // widget that is invisible only through its parent.
        wxWindow* hidden = c.wholeWindow ? static_cast<wxWindow*>(m_frame) : widget;
        hidden->Hide();
        const unsigned renders = widget->getRenderCount();
        push("rpm", 200.0);
        push("rpm", c.last);
        EXPECT_EQ(widget->getRenderCount(), renders);
        EXPECT_EQ(widget->getValueText(), "100.0");

        // No push follows; only events are pumped, so the new text can come from nothing but the
        // showing itself.
        hidden->Show();
        EXPECT_TRUE(EventPump::until([&] { return widget->getValueText() == c.text; }, 3000));
        EXPECT_GT(widget->getRenderCount(), renders);
        // Unregistered and taken off the fixture's list before Destroy, so the next row's frames
        // do not go to this widget and no dead pointer stays in m_widgets.
        widget->unregisterViewer();
        m_widgets.erase(std::remove(m_widgets.begin(), m_widgets.end(), widget), m_widgets.end());
        widget->Destroy();
    }
}

TEST_F(TextWidgetTest, ForeignNumberFormatIsNotHandedToPrintf)
{
    // Given to printf with one double, "%s" would read a pointer that was not passed and "%n"
    // would write through one. The expected "42" shows that a plain format is used instead.
    m_rpm->setNumFormat("%s%s%n");
    QuorTextWidget* widget = makeText();
    push("rpm", 42.0);
    EXPECT_EQ(widget->getValueText(), "42");
}

TEST_F(TextWidgetTest, ThemeChangeRecoloursTheRenderedBitmapAtOnce)
{
    addTheme("lab", false);
    QuorTextWidget* widget = makeText(200, 60);
    widget->SetClientSize(200, 60);
    push("rpm", 888.8);
    WidgetThemeTable* other = addTheme("other", false);
    other->m_faceBackground = wxColour(200, 0, 0);
    other->m_textTitle = wxColour(0, 0, 255);
    other->m_textValue = wxColour(0, 255, 0);
    other->m_textSuffix = wxColour(255, 255, 0);
    // Neither a frame nor updateWidget follows, so the bitmap read next has to be rendered by
    // applyTheme.
    widget->applyTheme(other);
    const wxBitmap* bitmap = widget->getRenderedBitmap();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(pixel(*bitmap, 0, 59), wxColour(200, 0, 0));
    const int w = bitmap->GetWidth();
    const int h = bitmap->GetHeight();
    // For 200x60 the three areas are the left half of the top, the middle third of the bottom (x
    // 66 to 131) and the last quarter of the bottom (from x 150), so each colour is also checked
    // for its place.
    EXPECT_TRUE(areaHolds(*bitmap, wxRect(0, 0, w / 2, h / 2), other->m_textTitle));
    EXPECT_TRUE(areaHolds(*bitmap, wxRect(w / 3, h / 2, w / 3, h / 2), other->m_textValue));
    EXPECT_TRUE(areaHolds(*bitmap, wxRect(w * 3 / 4, h / 2, w / 4, h / 2), other->m_textSuffix));
}

TEST_F(TextWidgetTest, ShapeIsTheSizeGrownAndMoved)
{
    QuorTextWidget* widget = makeText(100, 30);
    widget->SetSize(100, 30);
    // 100x30 grows by 2 each way to 102x32 and starts at (-2, -3), so the shape still ends at
    // column 99 but already at row 28.
    EXPECT_EQ(widget->GetShape().GetBox(), wxRect(-2, -3, 102, 32));
    EXPECT_TRUE(widget->GetBorderRegion().IsEmpty());
}
