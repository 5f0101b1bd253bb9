/*
 * Checks a slider drawn as a stack of bars, the widest at the top for the maximum and the shortest
 * at the bottom for the minimum. Clicks and motions go in at host coordinates, and the tests
 * compare the stored value, the hover value, the posted change events and the pixels of the
 * slider's image. Clicks are held to the range and post an event, whereas SetValue() stores what
 * it is given and posts nothing.
 */
#include "toolkit/bitmapcanvas/bcSlider.h"

#include "ControlsTestSupport.h"

#include <cstring>

using namespace ControlsTestSupport;

namespace
{
using SliderTest = ControlsTest;

// The bar colour (0, 100, 0, 220) over the white frame fill.
bool isBar(const Pixel& p)
{
    // An alpha of 220 covers 86%, so green becomes 100 * 0.863 + 255 * 0.137 = 121 and the other
    // two 35.
    return p.a == 255 && p.g > 100 && p.g < 130 && p.r < 50 && p.b < 50;
}

// The highlight (210, 0, 0, 220) over white.
bool isHighlight(const Pixel& p)
{
    // The same blend gives red 216 and the other two 35.
    return p.a == 255 && p.r > 200 && p.g < 50 && p.b < 50;
}
}

TEST_F(SliderTest, TheDefaultSliderStacksEighteenBars)
{
    // The 18 bars share 93 pixels of height: 93 / 18 = 5.17 per band, of which 4.17 is drawn.
    auto* slider = new bcSlider(host(), 5, 1, 18, 1);
    ASSERT_EQ(slider->getSize().GetCeil(), wxSize(100, 100));
    // Top bar (3, 3, 93, 4.17): rows 3 to 6, columns 3 to 95.
    for (const wxPoint& p : {wxPoint(3, 3), wxPoint(50, 5), wxPoint(95, 6)})
        EXPECT_TRUE(isBar(pixelOf(*slider, p.x, p.y))) << p.x << "," << p.y;
    EXPECT_FALSE(isBar(pixelOf(*slider, 97, 5)));
    EXPECT_FALSE(isBar(pixelOf(*slider, 50, 1)));
    // The next bar starts one band (5.17) lower and one step (4.07) shorter.
    EXPECT_TRUE(isBar(pixelOf(*slider, 50, 9)));
    // The second bar is 93 - 4.07 = 88.93 wide and ends near x 92, between this probe and the
    // next.
    EXPECT_TRUE(isBar(pixelOf(*slider, 90, 9)));
    EXPECT_FALSE(isBar(pixelOf(*slider, 93, 9)));
    // The bottom bar is the value's: highlighted, from y 90.83, 23.87 wide.
    EXPECT_TRUE(isHighlight(pixelOf(*slider, 10, 92)));
    EXPECT_TRUE(isHighlight(pixelOf(*slider, 25, 92)));
    EXPECT_FALSE(isHighlight(pixelOf(*slider, 28, 92)));
}

TEST_F(SliderTest, AClickSelectsTheValueOfItsBand)
{
    auto* slider = new bcSlider(host(), 5, 1, 18, 1, 0, wxPoint(20, 20));
    const struct
    {
        int y;
        int value;
    } rows[] = {{0, 18}, {2, 18}, {3, 18}, {8, 18}, {9, 17}, {50, 9}, {95, 1}, {97, 1}, {99, 1}};
    // The band is (y - 3) / 5.17 rounded down, and the value is 18 less the band. y 8 gives 0.97,
    // band 0, value 18; y 50 gives 9.1, band 9, value 9. y 0 and y 97 lie outside the bands and go
    // to the nearest end.
    for (const auto& r : rows)
    {
        // Cleared so that the count belongs to this click. The first four rows select 18, so a
        // click on the value already set has to post too.
        m_posted.clear();
        clickThroughRouter(wxPoint(40, 20 + r.y));
        EventPump::until([this] { return !postedOf(wxEVT_SCROLL_CHANGED).empty(); }, 1000);
        EXPECT_EQ(slider->GetValue(), r.value) << "y " << r.y;
        const auto changed = postedOf(wxEVT_SCROLL_CHANGED);
        ASSERT_EQ(changed.size(), 1u) << "y " << r.y;
        EXPECT_EQ(changed[0].integer, r.value) << "y " << r.y;
        EXPECT_EQ(changed[0].id, 5);
    }
}

TEST_F(SliderTest, ARealClickAtFiftySelectsNine)
{
    auto* slider = new bcSlider(host(), 5, 1, 18, 1, 0, wxPoint(20, 20));
    // Less the slider's corner (20, 20) this is (40, 50).
    ASSERT_TRUE(clickOn(wxPoint(60, 70)));
    EventPump::until([this] { return !postedOf(wxEVT_SCROLL_CHANGED).empty(); }, 1000);
    EXPECT_EQ(slider->GetValue(), 9);
    ASSERT_EQ(postedOf(wxEVT_SCROLL_CHANGED).size(), 1u);
    EXPECT_EQ(postedOf(wxEVT_SCROLL_CHANGED)[0].integer, 9);
}

TEST_F(SliderTest, SetValueStoresEvenAValueOutsideTheRangeAndPostsNothing)
{
    auto* slider = new bcSlider(host(), 5, 1, 18, 1);
    const int asked[] = {40, -3, 7, 18, 1, 0, 19};
    for (int value : asked)
    {
        slider->SetValue(value);
        EXPECT_EQ(slider->GetValue(), value);
    }
    // Narrowing the range leaves the value alone.
    slider->SetValue(18);
    slider->SetMax(10);
    slider->SetMin(12);
    EXPECT_EQ(slider->GetValue(), 18);
    EventPump::forMs(30);
    EXPECT_TRUE(m_posted.empty());
}

TEST_F(SliderTest, AValueOutsideTheRangeIsShownWithNoBarLit)
{
    auto* slider = new bcSlider(host(), 5, 1, 18, 1);
    // The number ends in the bottom right corner, clear of the short low bars.
    const wxRect corner(60, 80, 39, 19);
    slider->SetValue(18);
    // GetSubImage() copies the pixels, so they survive the redraw by the next SetValue().
    const wxImage atTheTop = slider->getImage()->GetSubImage(corner);
    slider->SetValue(40);
    const wxImage outside = slider->getImage()->GetSubImage(corner);
    EXPECT_NE(0, memcmp(atTheTop.GetData(), outside.GetData(), size_t(corner.width) * corner.height * 3))
        << "40 is drawn, not the 18 of a clamped value";
    // The bars share their left edge at x 3, so column 5 crosses the whole stack.
    for (int y = 3; y < 96; ++y)
        EXPECT_FALSE(isHighlight(pixelOf(*slider, 5, y))) << "y " << y;
}

TEST_F(SliderTest, AReversedRangeTakesEveryClickAsTheMaximum)
{
    // The bar count, maximum - minimum + 1, is 0 for the first pair and -5 for the second, so
    // there is no band height to divide by.
    const struct
    {
        int minimum;
        int maximum;
    } ranges[] = {{10, 9}, {10, 4}};
    for (const auto& range : ranges)
    {
        auto* slider = new bcSlider(host(), 5, range.minimum, range.maximum, 0, 0, wxPoint(20, 20));
        EXPECT_FALSE(isBar(pixelOf(*slider, 50, 5))) << range.minimum << ">" << range.maximum;
        for (int y : {0, 2, 50, 97})
        {
            m_posted.clear();
            slider->SetValue(0);
            clickThroughRouter(wxPoint(40, 20 + y));
            EventPump::until([this] { return !postedOf(wxEVT_SCROLL_CHANGED).empty(); }, 1000);
            EXPECT_EQ(slider->GetValue(), range.maximum) << range.minimum << ">" << range.maximum << " y " << y;
            const auto changed = postedOf(wxEVT_SCROLL_CHANGED);
            ASSERT_EQ(changed.size(), 1u) << range.minimum << ">" << range.maximum << " y " << y;
            EXPECT_EQ(changed[0].integer, range.maximum);
        }
        // Otherwise the next slider would share its place and its clicks with this one.
        delete slider;
    }
}

TEST_F(SliderTest, AReversedRangeDrawsNoBarsAndSelectsTheMaximum)
{
    auto* slider = new bcSlider(host(), 5, 10, 4, 6, 0, wxPoint(20, 20));
    EXPECT_FALSE(isBar(pixelOf(*slider, 50, 5)));
    EXPECT_FALSE(isHighlight(pixelOf(*slider, 50, 5)));
    // 7 lies between the two limits and still becomes 4: the maximum has the last word.
    slider->selectValue(7);
    EXPECT_EQ(slider->GetValue(), 4);
}

TEST_F(SliderTest, TooSmallForItsMarginsItSelectsNothing)
{
    // Margins take 7 pixels of each side, so one side of 7 or less leaves no room for bars.
    const wxSize sizes[] = {wxSize(7, 7), wxSize(100, 6), wxSize(6, 100)};
    for (const wxSize& size : sizes)
    {
        m_posted.clear();
        auto* slider = new bcSlider(host(), 5, 1, 18, 4, 0, wxPoint(20, 20), size);
        clickThroughRouter(wxPoint(22, 22));
        sendMouse(wxEVT_MOTION, wxPoint(23, 23));
        // No event is expected, so there is no condition to wait for and a fixed time is pumped.
        EventPump::forMs(30);
        EXPECT_EQ(slider->GetValue(), 4) << size.x << "x" << size.y;
        EXPECT_TRUE(postedOf(wxEVT_SCROLL_CHANGED).empty()) << size.x << "x" << size.y;
        EXPECT_TRUE(slider->getHoverValue().IsNull());
        delete slider;
    }
}

TEST_F(SliderTest, ThePointerHighlightsItsBarUntilItLeaves)
{
    auto* slider = new bcSlider(host(), 5, 1, 18, 1, 0, wxPoint(20, 20));
    // This is (20, 5) in the slider, in the top band, while the set value stays 1.
    sendMouse(wxEVT_MOTION, wxPoint(40, 25));
    EventPump::until([slider] { return !slider->getHoverValue().IsNull(); }, 1000);
    ASSERT_FALSE(slider->getHoverValue().IsNull());
    EXPECT_EQ(slider->getHoverValue().GetLong(), 18);
    EXPECT_TRUE(isHighlight(pixelOf(*slider, 50, 5)));
    EXPECT_TRUE(isHighlight(pixelOf(*slider, 10, 92))) << "the value's bar stays lit";
    sendMouse(wxEVT_MOTION, wxPoint(200, 150));
    EventPump::until([slider] { return slider->getHoverValue().IsNull(); }, 1000);
    EXPECT_TRUE(slider->getHoverValue().IsNull());
    EXPECT_TRUE(isBar(pixelOf(*slider, 50, 5)));
}
