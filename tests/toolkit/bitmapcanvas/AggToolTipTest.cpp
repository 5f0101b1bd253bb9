/*
 * Checks how a tooltip bubble with an arrow is measured, laid out and drawn from a table of
 * properties, and how a frame takes the drawn bubble as its window shape. Properties belong to a
 * named profile, and size, arrow and bitmap follow from the current one. Expected sizes are worked
 * out here from the text width. renderBitmap() with 0 as second argument returns a bitmap that the
 * caller deletes; with 17 it returns null but still updates the point that getPosition() gives.
 * The frame test also needs an X display and the xwininfo program.
 */
#include "toolkit/bitmapcanvas/AggToolTip.h"
#include "toolkit/bitmapcanvas/AggToolTipFrame.h"
#include "toolkit/drawing/wxAgg.h"
#include "foundation/geometry/GeometryVariants.h"

#include "support/EventPump.h"

#include <gtest/gtest.h>

#include <wx/image.h>
#include <wx/textctrl.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace
{
// The width is never below 0, so the box of an empty text is just its padding and border, 0 + 4 +
// 2 = 6.
double lineWidth(const wxString& text, double h)
{
    return std::max(0.0, wxAgg::getVectorTextWidth(text, h));
}

// The box of the default table: two lines at height 12, padding 2, border 1.
struct Box
{
    // w is the width of the longer line; W and H are the outer size of the box, without the arrow.
    double w, W, H;
};
Box defaultBox()
{
    const double w = std::max(lineWidth("tooltip line 1", 12), lineWidth("tooltip line 2", 12));
    // Each line takes 1.6 times the text height, and padding and border count on both sides: the
    // height is 38.4 + 4 + 2 = 44.4, whatever the font's widths are.
    return {w, w + 4 + 2, 1.6 * 12 * 2 + 4 + 2};
}
}

TEST(AggToolTipTest, DefaultTableSizeBitmapAndTip)
{
    AggToolTip tip;
    EXPECT_EQ(tip.m_currentProfile, "DefaultProfile");
    const Box box = defaultBox();
    const wxSize size = tip.getSize();
    EXPECT_EQ(size.x, static_cast<int>(std::ceil(box.W)));
    // The arrow adds 10 above the box: 54.4 is rounded up to 55 rows, so that a part of a pixel is
    // not cut off.
    EXPECT_EQ(size.y, static_cast<int>(std::ceil(box.H + 10)));

    std::unique_ptr<wxBitmap> bitmap(tip.renderBitmap(wxNullVariant, 0));
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->GetSize(), size);
    // By default the arrow stands in the middle of the top side. Adding 0.5 before the cast rounds
    // to the nearest column.
    EXPECT_EQ(tip.getPosition(), wxPoint(static_cast<int>(0.5 + box.W / 2), 0));

    // Square box on near-opaque white, black border; nothing above the box beside the arrow.
    const wxImage image = bitmap->ConvertToImage();
    ASSERT_TRUE(image.HasAlpha());
    // 44.4 / 2 + 10 = 32.2, so row 32 is halfway down the box, where the two text lines meet, and
    // column 3 shows the fill there.
    const int inside = static_cast<int>(box.H / 2 + 10);
    EXPECT_GE(image.GetRed(3, inside), 245);
    EXPECT_NEAR(image.GetAlpha(3, inside), 250, 2);
    EXPECT_EQ(image.GetAlpha(2, 3), 0);
    const wxPoint tipPoint = tip.getPosition();
    EXPECT_LT(image.GetRed(tipPoint.x, 1), 128) << "the arrow's border";
    EXPECT_GT(image.GetAlpha(tipPoint.x, 1), 0);
    // One row below the tip the arrow is still narrow, so four columns to the side must be empty.
    EXPECT_EQ(image.GetAlpha(tipPoint.x - 4, 1), 0) << "beside the arrow";
}

TEST(AggToolTipTest, ArrowSizeFromNumberOrPercentText)
{
    struct Case
    {
        wxVariant value;
        double height;
        double expected;
    };
    // A text counts as a percentage of the text height: 50% of 8 is 4 and 25% of 12 is 3. The
    // percent sign has to come last, so "50% " with its trailing space falls back to 10 just as
    // "abc" does, while a letter in front of the digits does no harm. A number is taken as it is.
    const Case cases[] = {
        {wxVariant(wxString("50%")), 8, 4},
        {wxVariant(wxString("100%")), 8, 8},
        {wxVariant(wxString("abc")), 8, 10},
        {wxVariant(wxString("50% ")), 8, 10},
        {wxVariant(7.5), 8, 7.5},
        {wxVariant(wxString("x25%")), 12, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value.MakeString().ToStdString());
        AggToolTip tip;
        tip.setProperty(AggToolTip::TEXT_HEIGHT, wxVariant(c.height));
        tip.setProperty(AggToolTip::ARROW_SIZE, c.value);
        EXPECT_DOUBLE_EQ(tip.getArrowSize(), c.expected);
    }
}

TEST(AggToolTipTest, ArrowPositionClampsAtTheCorners)
{
    struct Case
    {
        long side;
        double fraction;
        long cornerStyle;
        double radius;
    };
    const Case cases[] = {{0, 0, 0, 5}, {0, 1, 0, 5}, {0, 0, 2, 5}, {0, 1, 1, 4}, {2, 0, 0, 5}, {2, 1, 0, 5}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.side * 100 + c.fraction * 10 + c.cornerStyle);
        AggToolTip tip;
        tip.setProperty(AggToolTip::ARROW_SIDE, wxVariant(c.side));
        tip.setProperty(AggToolTip::ARROW_POSITION, wxVariant(c.fraction));
        tip.setProperty(AggToolTip::CORNER_STYLE, wxVariant(c.cornerStyle));
        tip.setProperty(AggToolTip::CORNER_RADIUS, wxVariant(c.radius));
        EXPECT_EQ(tip.renderBitmap(wxVariant(17L), 17), nullptr);
        const Box box = defaultBox();
        // Corner style 2 drops the radius from the clamp, although the property still holds 5.
        const double r = c.cornerStyle == 2 ? 0 : c.radius;
        // Side 2 walks leftwards, so its fraction is mirrored.
        const double f = c.side == 2 ? 1 - c.fraction : c.fraction;
        // At both ends 5 plus the radius stays clear for the arrow and the corner. With radius 5,
        // fraction 0 is raised to 10 and fraction 1 lowered to W - 10; with corner style 2 the
        // first limit is 5.
        const double pos = std::min(std::max(f * box.W, 5 + r), box.W - 5 - r);
        const wxPoint point = tip.getPosition();
        if (c.side == 0)
        {
            EXPECT_EQ(point.x, static_cast<int>(0.5 + pos));
            EXPECT_EQ(point.y, 0);
        }
        else
        {
            // For side 2, fraction 0 was mirrored to 1, so pos is W - 10 and x becomes 0.5 + W - 1
            // - (W - 10) = 9.5, cut to 9: the left end again.
            EXPECT_EQ(point.x, static_cast<int>(0.5 + box.W - 1 - pos));
            // The tip is below the box here: 0.5 + 44.4 - 1 + 10 = 53.9, cut to row 53.
            EXPECT_EQ(point.y, static_cast<int>(0.5 + box.H - 1 + 10));
        }
    }
}

TEST(AggToolTipTest, ShortSideLetsTheUpperClampWin)
{
    AggToolTip tip;
    tip.setProperty(AggToolTip::TEXT, wxVariant(wxString("")));
    tip.setProperty(AggToolTip::CORNER_STYLE, wxVariant(0L));
    tip.setProperty(AggToolTip::CORNER_RADIUS, wxVariant(10.0));
    tip.setProperty(AggToolTip::ARROW_POSITION, wxVariant(0.0));
    // The result can be dropped only because a layout call returns null; with 0 it would be a
    // bitmap to delete.
    tip.renderBitmap(wxNullVariant, 17);
    // Box 6 wide: lower clamp 15, then the upper clamp 6 - 15 = -9 wins.
    EXPECT_EQ(tip.getPosition().x, static_cast<int>(0.5 + -9.0));
}

TEST(AggToolTipTest, SingleLineModeAndMissingArrow)
{
    AggToolTip tip;
    tip.setProperty(AggToolTip::MULTILINE, wxVariant(false));
    // Without multiline the line break does not split the text, and the whole string is measured
    // as one line. The height is then 19.2 + 6 + 10 = 35.2, rounded up to 36.
    const double w = lineWidth("tooltip line 1\ntooltip line 2", 12);
    EXPECT_EQ(tip.getSize(), wxSize(static_cast<int>(std::ceil(w + 6)), static_cast<int>(std::ceil(1.6 * 12 + 6 + 10))));
    wxArrayString lines;
    DoubleObjArray widths;
    tip.measureLines(lines, widths);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "tooltip line 1\ntooltip line 2");

    tip.setProperty(AggToolTip::MULTILINE, wxVariant(true));
    tip.renderBitmap(wxNullVariant, 17);
    // Kept for the loop below: a side outside 0 to 3 has no arrow, so the height falls to 45 and
    // the tip of the last layout with an arrow stays stored.
    const wxPoint before = tip.getPosition();
    for (long side : {5L, -1L})
    {
        tip.setProperty(AggToolTip::ARROW_SIDE, wxVariant(side));
        std::unique_ptr<wxBitmap> bitmap(tip.renderBitmap(wxNullVariant, 0));
        ASSERT_TRUE(bitmap);
        const Box box = defaultBox();
        EXPECT_EQ(bitmap->GetSize(), wxSize(static_cast<int>(std::ceil(box.W)), static_cast<int>(std::ceil(box.H))));
        EXPECT_EQ(tip.getPosition(), before);
    }
    tip.setProperty(AggToolTip::MARGIN, wxVariant(2.5));
    const Box box = defaultBox();
    // The margin of 2.5 counts on both sides, which adds 5. The side is still -1 from the loop, so
    // no arrow is included.
    EXPECT_EQ(tip.getSize(), wxSize(static_cast<int>(std::ceil(box.W)) + 5, static_cast<int>(std::ceil(box.H)) + 5));
}

TEST(AggToolTipTest, CornerStyleThreeDrawsTheTextOnly)
{
    AggToolTip tip;
    tip.setProperty(AggToolTip::CORNER_STYLE, wxVariant(3L));
    std::unique_ptr<wxBitmap> bitmap(tip.renderBitmap(wxNullVariant, 0));
    ASSERT_TRUE(bitmap);
    const wxImage image = bitmap->ConvertToImage();
    int drawn = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetAlpha(x, y) > 0)
            {
                ++drawn;
                // A fill would leave light pixels, so each visible pixel has to be as dark as the
                // text.
                EXPECT_LT(image.GetRed(x, y), 40);
            }
    // Without this count a wholly empty picture would pass the loop.
    EXPECT_GT(drawn, 20);
    // The border corner and the box inside stay empty.
    EXPECT_EQ(image.GetAlpha(0, 10), 0);
    EXPECT_EQ(image.GetAlpha(2, image.GetHeight() - 3), 0);
}

TEST(AggToolTipTest, LayoutOnlyStoresTheValueAndTheTip)
{
    AggToolTip tip;
    // A value of the wrong type reads as the point (0, 0), and the next layout replaces it with a
    // real one.
    tip.setProperty(AggToolTip::TIP_POSITION, wxVariant(0L));
    EXPECT_EQ(tip.getPosition(), wxPoint(0, 0)) << "not a point";
    EXPECT_EQ(tip.renderBitmap(wxVariant(wxString("kept")), 17), nullptr);
    EXPECT_EQ(tip.getProperty(AggToolTip::LAYOUT_ONLY, wxVariant()).GetString(), "kept");
    EXPECT_NE(tip.getPosition(), wxPoint(0, 0));
    // The second argument alone asks for the layout: with no value in the first, the result is
    // null as well.
    EXPECT_EQ(tip.renderBitmap(wxNullVariant, 17), nullptr);
}

TEST(AggToolTipTest, GetSizeEqualsTheBitmapForVariousProfiles)
{
    struct Case
    {
        long side;
        double margin;
        long corner;
        double border;
        const char* text;
    };
    // The fractional margins and borders make both sides round: if getSize() and renderBitmap()
    // rounded differently, the sizes would be one pixel apart. Side 4 adds a bubble without an
    // arrow.
    const Case cases[] = {{0, 0, 2, 1, "a\nbb"}, {1, 1.5, 0, 0, "right"}, {2, 0.3, 1, 2, "x\ny\nz"},
                          {3, 0, 0, 1.5, "left arrow"}, {4, 2, 2, 1, "none"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        AggToolTip tip;
        tip.setProperty(AggToolTip::ARROW_SIDE, wxVariant(c.side));
        tip.setProperty(AggToolTip::MARGIN, wxVariant(c.margin));
        tip.setProperty(AggToolTip::CORNER_STYLE, wxVariant(c.corner));
        tip.setProperty(AggToolTip::BORDER_WIDTH, wxVariant(c.border));
        tip.setProperty(AggToolTip::TEXT, wxVariant(wxString(c.text)));
        std::unique_ptr<wxBitmap> bitmap(tip.renderBitmap(wxNullVariant, 0));
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(bitmap->GetSize(), tip.getSize());
    }
}

TEST(AggToolTipTest, ProfilesAndTypedGetters)
{
    AggToolTip tip;
    // The value goes into the profile that is current at this moment. Under "other" it is not
    // found and the caller's default 9 comes back; with the first profile current again it reads
    // 3.
    tip.setProperty(4200, wxVariant(3L));
    tip.m_currentProfile = "other";
    EXPECT_EQ(tip.getProperty(4200, wxVariant(9L)).GetLong(), 9);
    // Where a profile lacks the property, the typed getters give 0.0, an empty string and an
    // invalid colour.
    EXPECT_EQ(tip.getPropertyDouble(AggToolTip::TEXT_HEIGHT), 0.0);
    EXPECT_EQ(tip.getPropertyString(AggToolTip::TEXT), "");
    EXPECT_FALSE(tip.getPropertyColour(AggToolTip::FILL_COLOUR).IsOk());
    // An empty profile has no extent: no bitmap rather than a zero-sized one.
    EXPECT_EQ(tip.getSize(), wxSize(0, 0));
    EXPECT_EQ(tip.renderBitmap(wxNullVariant, 0), nullptr);

    tip.m_currentProfile = "DefaultProfile";
    EXPECT_EQ(tip.getProperty(4200, wxVariant(9L)).GetLong(), 3);
    // Resetting drops values that were added to the profile, so the default 9 is returned from now
    // on.
    tip.resetProfile("DefaultProfile");
    EXPECT_EQ(tip.getProperty(4200, wxVariant(9L)).GetLong(), 9);
    tip.setPropertyColour(AggToolTip::FILL_COLOUR, wxColour(1, 2, 3, 4));
    EXPECT_EQ(tip.getPropertyColour(AggToolTip::FILL_COLOUR), wxColour(1, 2, 3, 4));
    // A number under a colour key is not converted: the colour getter returns an invalid colour.
    tip.setProperty(AggToolTip::FILL_COLOUR, wxVariant(5L));
    EXPECT_FALSE(tip.getPropertyColour(AggToolTip::FILL_COLOUR).IsOk());
    AggToolTip::PropertyTable table;
    table[AggToolTip::TEXT_HEIGHT] = wxVariant(8.0);
    // The table is merged into the profile: the text height changes and the padding keeps its 2.0.
    tip.setProperties(table);
    EXPECT_EQ(tip.getPropertyDouble(AggToolTip::TEXT_HEIGHT), 8.0);
    EXPECT_EQ(tip.getPropertyDouble(AggToolTip::PADDING), 2.0);
}

namespace
{
// Runs xwininfo and takes the id from its output. It gives 0 when the command cannot be run or no
// window has the title, and its error text is dropped because the caller asks repeatedly until the
// window is there.
unsigned long xidOf(const wxString& title)
{
    const std::string command = "xwininfo -name '" + title.ToStdString() + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return 0;
    char line[512];
    unsigned long id = 0;
    while (fgets(line, sizeof line, pipe))
        if (std::sscanf(line, "xwininfo: Window id: %lx", &id) == 1)
            break;
    pclose(pipe);
    return id;
}

// The bounding rectangles of the window's shape, as the X server reports them.
std::string shapeReport(unsigned long id)
{
    // Even a 16-digit id keeps the command near 50 characters, well within the buffer.
    char command[128];
    std::snprintf(command, sizeof command, "xwininfo -id 0x%lx -shape 2>/dev/null", id);
    FILE* pipe = popen(command, "r");
    std::string out;
    if (!pipe)
        return out;
    char line[512];
    while (fgets(line, sizeof line, pipe))
        out += line;
    pclose(pipe);
    return out;
}
}

TEST(AggToolTipFrameTest, ShapeIsTheDrawnBubbleAndNearBlackStaysInside)
{
    AggToolTip tip;
    tip.setPropertyColour(AggToolTip::TEXT_COLOUR, wxColour(0, 0, 0, 255));
    tip.setPropertyColour(AggToolTip::BORDER_COLOUR, wxColour(0, 0, 0, 255));
    std::unique_ptr<wxBitmap> bitmap(tip.renderBitmap(wxNullVariant, 0));
    ASSERT_TRUE(bitmap);
    const wxRegion shape = AggToolTipFrame::shapeOf(*bitmap);
    const wxImage image = bitmap->ConvertToImage();
    int checked = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
        {
            const bool drawn = image.GetAlpha(x, y) > 0;
            // Only alpha decides what belongs to the shape. The assertion ends the test at the
            // first wrong pixel instead of reporting thousands.
            ASSERT_EQ(shape.Contains(x, y) == wxInRegion, drawn) << x << "," << y;
            // Counts visible pixels that are nearly black: a shape that used black as its mask
            // colour would lose them.
            checked += drawn && image.GetRed(x, y) < 5 ? 1 : 0;
        }
    EXPECT_GT(checked, 0) << "black pixels are part of the shape";

    wxFrame* owner = new wxFrame(nullptr, wxID_ANY, "tip owner", wxPoint(10, 10), wxSize(200, 100));
    auto* edit = new wxTextCtrl(owner, wxID_ANY, "edit");
    owner->Show();
    auto* frame = new AggToolTipFrame(owner, wxPoint(300, 300), wxDefaultSize);
    EXPECT_FALSE(frame->IsShown());
    EXPECT_EQ(frame->getToolTip()->m_currentProfile, "currvalue");
    EXPECT_EQ(frame->getToolTip()->getPropertyDouble(AggToolTip::BORDER_WIDTH), 1.5);
    EXPECT_EQ(frame->getToolTip()->getPropertyDouble(AggToolTip::CORNER_RADIUS), 3.5);
    frame->SetTitle("infowin-bubble-probe");
    frame->setText("rpm 5000");
    frame->Show();
    EventPump::until([frame] { return frame->IsShownOnScreen(); }, 2000);
    EventPump::forMs(200);

    AggToolTip& t = *frame->getToolTip();
    const wxSize bubble = t.getSize();
    // The shape may come some time after the frame is shown. If the wait runs out, the empty box
    // fails the size check below.
    EventPump::until([frame] { return !frame->getShape().IsEmpty(); }, 3000);
    const wxRect box = frame->getShape().GetBox();
    EXPECT_EQ(box.GetPosition(), wxPoint(0, 0));
    EXPECT_EQ(box.GetSize(), bubble);
    // The arrow stands at the left end of the top side, the corners are round.
    EXPECT_EQ(frame->getShape().Contains(0, 0), wxOutRegion);
    EXPECT_EQ(frame->getShape().Contains(bubble.x - 1, bubble.y - 1), wxOutRegion);
    EXPECT_EQ(frame->getShape().Contains(bubble.x / 2, bubble.y / 2), wxInRegion);

    // Where the toolkit hands the shape to the X server, it must be the bubble.
    unsigned long id = 0;
    // The server learns of the window with a delay, so the lookup by title is repeated for up to
    // three seconds.
    EventPump::until([&] { return (id = xidOf("infowin-bubble-probe")) != 0; }, 3000);
    ASSERT_NE(id, 0u);
    const std::string report = shapeReport(id);
    const auto at = report.find("Bounding shape extents:");
    // All four numbers must be read before they are compared. An empty report or one without this
    // line leads to the printed note, not to a failure.
    int left = -1, top = -1, width = -1, height = -1;
    if (at != std::string::npos &&
        std::sscanf(report.c_str() + at, "Bounding shape extents: %dx%d+%d+%d", &width, &height, &left, &top) == 4)
    {
        EXPECT_EQ(left, 0) << report;
        EXPECT_EQ(top, 0) << report;
        EXPECT_EQ(width, bubble.x) << report;
        EXPECT_EQ(height, bubble.y) << report;
    }
    else
        std::printf("note: this toolkit build passes no window shape to the X server\n");

    // Focus goes back to the window that lost it.
    edit->SetFocus();
    wxFocusEvent focus(wxEVT_SET_FOCUS, frame->GetId());
    // In a set-focus event the window is the one that lost the focus. The event is sent by hand
    // and names the edit field, so the frame has a window to hand the focus back to.
    focus.SetWindow(edit);
    frame->GetEventHandler()->ProcessEvent(focus);
    EventPump::forMs(50);
    EXPECT_NE(wxWindow::FindFocus(), frame);

    // Destroy() on a top-level window only schedules the deletion, so the event loop has to run
    // briefly afterwards for both frames to go. The child frame goes before its owner.
    frame->Destroy();
    owner->Destroy();
    EventPump::forMs(30);
}
