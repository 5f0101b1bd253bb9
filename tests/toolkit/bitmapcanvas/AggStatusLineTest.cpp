/*
 * Sets up status lines without a window and checks where their items stand, which changes are
 * refused and what is painted. A line takes a rectangle and a margin, items are added to one side
 * with a table of named styles, and setItem() or setItemText() then fills them. Rectangles and
 * names are read back directly, while colours come from a 24-bit bitmap that paint() draws into.
 * The repaint test compares one reused line with a fresh line for each step, so it needs no stored
 * picture.
 */
#include "toolkit/bitmapcanvas/AggStatusLine.h"
#include "foundation/common/DirHelper.h"

#include "support/ShippedProgramTree.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <cstring>
#include <string>

namespace
{
// The two fills differ on purpose: "disabled" is filled grey and "enabled" is the default style
// with a transparent fill, so one pixel inside the frame tells which was used.
AggStatusLine::StyleTable twoStyles()
{
    AggStatusLine::StyleTable styles;
    const wxColour grey(128, 128, 128);
    styles["disabled"] = AggStatusStyle(wxColour(255, 255, 255), grey, grey, 1.0, 2.0);
    styles["enabled"] = AggStatusStyle();
    return styles;
}

// The program tree's fonts, with a writable directory of its own.
class AggStatusLineTest : public ::testing::Test
{
protected:
    // Built before each test body and destroyed after it, so it outlasts every line that a body
    // creates.
    ShippedProgramTree m_tree;
};
} // namespace

TEST_F(AggStatusLineTest, DefaultStyleIsBlackTextWithoutFillInABlackFrame)
{
    const AggStatusStyle style;
    EXPECT_EQ(style.textColour, wxColour(0, 0, 0, 255));
    EXPECT_EQ(style.fillColour, wxColour(0, 0, 0, 0));
    EXPECT_EQ(style.borderColour, wxColour(0, 0, 0, 255));
    EXPECT_DOUBLE_EQ(style.borderWidth, 1.0);
    EXPECT_DOUBLE_EQ(style.cornerRadius, 2.0);
}

TEST_F(AggStatusLineTest, ItemsStackFromTheirEdgeAndFitTheLineHeight)
{
    AggStatusLine line;
    EXPECT_EQ(line.getMargin(), 1);
    line.setRect(wxRect(0, 100, 400, 20));
    line.setMargin(2);
    line.addItem("magnify", AggStatusLine::ALIGN_RIGHT, AggStatusLine::StyleTable());
    line.addItem("time_selected", AggStatusLine::ALIGN_LEFT, twoStyles());
    ASSERT_TRUE(line.setItemText("magnify", "Magnify: 100%, Zoom: 1/1"));
    ASSERT_TRUE(line.setItem("time_selected", "disabled", "No selection"));
    const wxRect left = line.getItemRect("time_selected");
    const wxRect right = line.getItemRect("magnify");
    // The margin of 2 counts from the line's own corner: x is 0 + 2, y is 100 + 2, and the height
    // left is 20 - 2 * 2 = 16.
    EXPECT_EQ(left.GetPosition(), wxPoint(2, 102));
    EXPECT_EQ(left.GetHeight(), 16);
    // GetRight() is the last column inside the rectangle. The line ends at column 399 and the
    // margin takes it to 397.
    EXPECT_EQ(right.GetRight(), 400 - 1 - 2);
    EXPECT_GT(left.GetWidth(), 20);
    // A new height refits every item.
    line.setRect(wxRect(0, 100, 400, 30));
    EXPECT_EQ(line.getItemRect("time_selected").GetHeight(), 26);
    EXPECT_EQ(line.getItemRect("magnify").GetRight(), 400 - 1 - 2);
}

TEST_F(AggStatusLineTest, UnknownItemsAndStylesAreRefused)
{
    AggStatusLine line;
    line.setRect(wxRect(0, 0, 300, 20));
    line.addItem("time_selected", AggStatusLine::ALIGN_LEFT, twoStyles());
    EXPECT_FALSE(line.setItem("nosuch", "enabled", "x"));
    EXPECT_FALSE(line.setItemText("nosuch", "x"));
    EXPECT_FALSE(line.setItem("time_selected", "bold", "x"));
    // The refused style must keep its text out as well, so "x" was not stored.
    EXPECT_TRUE(line.getItemText("time_selected").empty());
    EXPECT_TRUE(line.setItem("time_selected", "enabled", "0:0.250 -> 0:1.000 = 0:0.750"));
    EXPECT_EQ(line.getItemText("time_selected"), "0:0.250 -> 0:1.000 = 0:0.750");
    EXPECT_EQ(line.getItemStyle("time_selected"), "enabled");
}

TEST_F(AggStatusLineTest, AnItemIsPaintedInItsCurrentStyle)
{
    AggStatusLine line;
    line.setRect(wxRect(0, 0, 300, 24));
    line.setMargin(2);
    line.addItem("time_selected", AggStatusLine::ALIGN_LEFT, twoStyles());
    line.setItem("time_selected", "disabled", "No selection");
    wxBitmap target(300, 24, 24);
    {
        // The DC lives in a block of its own because the bitmap has to be released from it before
        // ConvertToImage() reads the pixels.
        wxMemoryDC dc(target);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        line.paint(dc);
    }
    const wxImage image = target.ConvertToImage();
    const wxRect item = line.getItemRect("time_selected");
    // Just inside the frame, left of the text: the grey fill.
    const int x = item.x + 2;
    // The item covers rows 2 to 21, so y is 2 + 20 - 3 = 19, two rows above its last one.
    const int y = item.y + item.height - 3;
    EXPECT_NEAR(image.GetRed(x, y), 128, 20);
    EXPECT_NEAR(image.GetGreen(x, y), 128, 20);
    // Five columns past the item the black of Clear() must still be there.
    EXPECT_EQ(image.GetRed(item.GetRight() + 5, y), 0);
}

// Setting an item to what it shows already draws nothing again; another text or style does,
// and the line paints what a line set once to the last text and style paints.
TEST_F(AggStatusLineTest, AnItemSetToWhatItShowsIsNotDrawnAgain)
{
    AggStatusLine line;
    line.setRect(wxRect(0, 0, 300, 24));
    line.setMargin(2);
    line.addItem("time_selected", AggStatusLine::ALIGN_LEFT, twoStyles());
    line.setItem("time_selected", "disabled", "No selection");
    // Each row is judged against the state the row before it left, so their order matters; the
    // first repeats what was set just above. The last returns to an earlier look and still has to
    // draw, because only the current state counts as unchanged.
    const struct
    {
        const char* style;
        const char* text;
        bool drawn;
    } steps[] = {
        {"disabled", "No selection", false},
        {"enabled", "No selection", true},
        {"enabled", "0:01.000 -> 0:02.000 = 0:01.000", true},
        {"enabled", "0:01.000 -> 0:02.000 = 0:01.000", false},
        {"disabled", "No selection", true},
    };
    const auto painted = [](const AggStatusLine& shown) {
        wxBitmap target(300, 24, 24);
        {
            wxMemoryDC dc(target);
            dc.SetBackground(*wxBLACK_BRUSH);
            dc.Clear();
            shown.paint(dc);
        }
        return target.ConvertToImage();
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(std::string(step.style) + " " + step.text);
        const unsigned renders = line.renders();
        // True means that the item and style were accepted, also when nothing had to be drawn.
        EXPECT_TRUE(line.setItem("time_selected", step.style, step.text));
        EXPECT_EQ(line.renders() != renders, step.drawn);
        EXPECT_EQ(line.getItemStyle("time_selected"), step.style);
        EXPECT_EQ(line.getItemText("time_selected"), step.text);
        // A fresh line with the same geometry serves as the reference: remains of an earlier text
        // or style in the reused line would show up as different bytes.
        AggStatusLine once;
        once.setRect(wxRect(0, 0, 300, 24));
        once.setMargin(2);
        once.addItem("time_selected", AggStatusLine::ALIGN_LEFT, twoStyles());
        once.setItem("time_selected", step.style, step.text);
        const wxImage shown = painted(line);
        const wxImage expected = painted(once);
        // wxImage holds three bytes a pixel without padding, so 300 * 24 * 3 = 21600 bytes cover
        // the whole picture, background included.
        EXPECT_EQ(0, std::memcmp(shown.GetData(), expected.GetData(), 300 * 24 * 3));
    }
}
