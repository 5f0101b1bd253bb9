/*
 * Draws bcLabel widgets into their own images and checks the results through getters and through
 * the ink found in the pixels. A typical test builds a label under host, changes it, then compares
 * texts, rectangles or image data with values worked out from spacing, border and font height.
 * Tests that read pixels first get the label drawn, by passing true as the last constructor
 * argument, by calling DrawWidget, or by an operation that draws. Tests on glyph positions switch
 * fill and border off through the style, so that whatever has alpha is text. Labels created under
 * host are not deleted here.
 */
#include "toolkit/bitmapcanvas/BorderProviderBase.h"
#include "toolkit/bitmapcanvas/SunkenBorderDrawer.h"
#include "toolkit/bitmapcanvas/bcLabel.h"
#include "toolkit/drawing/wxAgg2.h"

#include "LabelTestSupport.h"
#include "support/LogCapture.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace
{
// Counts what the item operations make the label do.
class CountingLabel : public bcLabel
{
public:
    using bcLabel::bcLabel;
    // Counts and then forwards to the base, so the label under test still draws as it would
    // without the counter.
    void DrawWidget() override
    {
        ++draws;
        bcLabel::DrawWidget();
    }
    void refresh(bool redraw) override
    {
        ++refreshes;
        bcLabel::refresh(redraw);
    }
    // The members are initialised after the base constructor has run, and a virtual call made
    // inside that constructor does not reach these overrides. Building a label therefore leaves
    // both counts at 0.
    int draws = 0;
    int refreshes = 0;
};

// Sets text and level and leaves every other field as TextItem's default constructor made it.
// Without a level the item goes to level 0, where the constructor's text also lives.
TextItem item(const wxString& text, uint8_t level = 0)
{
    TextItem t;
    t.m_text = text;
    t.m_level = level;
    return t;
}

// Plain text on nothing: only the glyphs leave alpha.
constexpr long kBare = bcLabel::BCL_STYLE_TRANSPARENT | bcLabel::BCL_STYLE_NO_BORDER;

class bcLabelTest : public LabelHostTest
{
protected:
    // Measures with the label's own selectFont on a throwaway context, so the expected baselines
    // come from the same font file and height as the drawn text instead of from fixed pixel
    // numbers.
    double lineHeight(bcLabel* label, const wxString& text, double height = 12)
    {
        wxAgg2 context(10, 10, wxColour(0, 0, 0, 0));
        EXPECT_TRUE(label->selectFont(context, bcLabel::fontPath("arial.ttf"), height, 0));
        return context.getTextExtent(text, 0, 0, 0).height;
    }
};
}

TEST_F(bcLabelTest, PutUpdateAndSetStoreDrawAndRepaintAsTheirNamesSay)
{
    auto* label = new CountingLabel(host, 1, "start", wxPoint(0, 0), wxSize(80, 30), 0, false);
    // The numbers are running totals, because one label goes through all steps and the counters
    // are not reset. Update adds a draw (1, 0), set adds a draw and a refresh (2, 1), putText adds
    // nothing, and setText ends at (3, 2).
    const struct
    {
        const char* step;
        void (*run)(bcLabel*);
        int draws;
        int refreshes;
    } steps[] = {
        {"put", [](bcLabel* l) { l->putTextItem(item("one")); }, 0, 0},
        {"update", [](bcLabel* l) { l->updateTextItem(item("two")); }, 1, 0},
        {"set", [](bcLabel* l) { l->setTextItem(item("three")); }, 2, 1},
        {"putText", [](bcLabel* l) { l->putText("four", 3); }, 2, 1},
        {"setText", [](bcLabel* l) { l->setText("five", 3); }, 3, 2},
    };
    for (const auto& s : steps)
    {
        s.run(label);
        EXPECT_EQ(label->draws, s.draws) << s.step;
        EXPECT_EQ(label->refreshes, s.refreshes) << s.step;
    }
    // Three items went to level 0 in turn and two texts to level 3; the last one stored at each
    // level has replaced those before it.
    EXPECT_EQ(label->getText(0), "three");
    EXPECT_EQ(label->getText(3), "five");
}

TEST_F(bcLabelTest, AnEmptyTextRemovesItsLevelAndSetTextDropsTheStyle)
{
    auto* label = new bcLabel(host, 1, "zero", wxPoint(0, 0), wxSize(80, 30));
    TextItem styled("styled", 7, wxALIGN_RIGHT, 20, wxRealPoint(4, 5), *wxRED, 0.5, 10, "other.ttf",
                    TextItem::TEXTDESC_UNDERLINE);
    label->putTextItem(styled);
    EXPECT_EQ(label->getTextItem(7).toString(), styled.toString());

    // setText does not edit the stored item but replaces it with a default one. Colour, offset,
    // font and underline of the styled item are gone, and text and level are all that differ from
    // defaultTextItem.
    label->setText("plain", 7);
    TextItem expected = defaultTextItem;
    expected.m_text = "plain";
    expected.m_level = 7;
    EXPECT_EQ(label->getTextItem(7).toString(), expected.toString());

    // Storing an empty text is how a level is deleted. Afterwards the getters fall back to an
    // empty string and to defaultTextItem, so a caller needs hasTextItem to tell a missing level
    // from a default one.
    label->putTextItem(item("", 7));
    EXPECT_FALSE(label->hasTextItem(7));
    EXPECT_EQ(label->getText(7), "");
    EXPECT_EQ(label->getTextItem(7).toString(), defaultTextItem.toString());
    // Nothing there to remove: nothing changes.
    label->putTextItem(item("", 9));
    EXPECT_TRUE(label->hasTextItem(0));
    EXPECT_EQ(label->getTextRect(9), wxRect(0, 0, 0, 0));
}

TEST_F(bcLabelTest, LinesStackByTheirHeightAndEmptyLinesCount)
{
    auto* label = new bcLabel(host, 1, "A\n\nB", wxPoint(0, 0), wxSize(100, 60), kBare, true);
    // The spacing around the text; half of it lies above the first line. Line n has its baseline
    // at p / 2 + n * h, so with h = 14 the first is at 15 and the third at 43.
    const double p = 2;
    const double h = lineHeight(label, "B");
    // The bands below are cut out with h, so a font that failed to load must stop the test before
    // they become empty or negative.
    ASSERT_GT(h, 5);
    const wxImage& image = *label->getImage();
    const int firstBaseline = static_cast<int>(std::lround(p / 2 + h));
    const int thirdBaseline = static_cast<int>(std::lround(p / 2 + 3 * h));
    // The three bands follow from h. With h = 14 and a first baseline of 15 they are rows 0 to 16,
    // rows 17 to 28, and from row 31 on. A and B have no descenders, so the lowest ink of a band
    // marks the baseline.
    const Ink first = inkOf(image, wxRect(0, 0, 100, firstBaseline + 2));
    const Ink middle = inkOf(image, wxRect(0, firstBaseline + 2, 100, static_cast<int>(h) - 2));
    const Ink third = inkOf(image, wxRect(0, firstBaseline + 2 + static_cast<int>(h), 100, 30));
    ASSERT_TRUE(first.any());
    EXPECT_NEAR(first.bottom, firstBaseline, 1.5);
    EXPECT_FALSE(middle.any()) << "the empty middle line draws nothing";
    ASSERT_TRUE(third.any());
    EXPECT_NEAR(third.bottom, thirdBaseline, 1.5);

    // An offset moves every line by it.
    auto* moved = new bcLabel(host, 2, TextItem("A\n\nB", 0, 0, 12, wxRealPoint(0, 10), *wxBLACK, 0, 0, "arial.ttf", 0),
                              wxPoint(0, 0), wxSize(100, 60), kBare, true);
    EXPECT_NEAR(inkOf(*moved->getImage()).bottom, thirdBaseline + 10, 1.5);
}

TEST_F(bcLabelTest, AlignmentPlacesEachLine)
{
    // W must equal the width given to the labels below. The expected edges count spacing p and
    // border b even though kBare draws no border: left is 0 + 2 + 1 = 3, right is 200 - 2 - 1 =
    // 197.
    const double W = 200, p = 2, b = 1;
    const struct
    {
        const char* name;
        int align;
        // For right alignment a non-zero x replaces the label's right edge, giving 120 - 2 - 1 =
        // 117. For centring it is added to the middle, giving 30 + 100 = 130.
        double x;
        double expectLeft;  // NAN: not checked
        double expectRight;
        double expectCentre;
    } cases[] = {
        {"left", 0, 0, p + b, NAN, NAN},
        {"left with offset", 0, 20, 20 + p + b, NAN, NAN},
        {"right", wxALIGN_RIGHT, 0, NAN, W - p - b, NAN},
        {"centre and right is right", wxALIGN_RIGHT | wxALIGN_CENTRE_HORIZONTAL, 0, NAN, W - p - b, NAN},
        {"right of an offset", wxALIGN_RIGHT, 120, NAN, 120 - p - b, NAN},
        {"centred", wxALIGN_CENTRE_HORIZONTAL, 0, NAN, NAN, W / 2},
        {"centred by the vertical bit", wxALIGN_CENTRE_VERTICAL, 0, NAN, NAN, W / 2},
        {"centred ignores spacing, not the offset", wxALIGN_CENTRE_HORIZONTAL, 30, NAN, NAN, 30 + W / 2},
    };
    int id = 10;
    for (const auto& c : cases)
    {
        // HMH is symmetrical and begins and ends with a straight stem, so its ink edges lie close
        // to the text box and its ink centre matches the centre of the box.
        TextItem t("HMH", 0, c.align, 12, wxRealPoint(c.x, 0), *wxBLACK, 0, 0, "arial.ttf", 0);
        auto* label = new bcLabel(host, id++, t, wxPoint(0, 0), wxSize(W, 30), kBare, true);
        const Ink ink = inkOf(*label->getImage());
        ASSERT_TRUE(ink.any()) << c.name;
        // Glyphs sit a pixel or so inside their advance box.
        if (!std::isnan(c.expectLeft))
        {
            EXPECT_NEAR(ink.left, c.expectLeft, 2.5) << c.name;
        }
        if (!std::isnan(c.expectRight))
        {
            // ink.right is the last inked column, so one is added to get the edge behind it.
            EXPECT_NEAR(ink.right + 1, c.expectRight, 2.5) << c.name;
        }
        if (!std::isnan(c.expectCentre))
        {
            // The same added one keeps the centre exact: ink in columns 80 to 119 gives (80 + 119
            // + 1) / 2 = 100.
            EXPECT_NEAR((ink.left + ink.right + 1) / 2.0, c.expectCentre, 2.0) << c.name;
        }
    }
}

TEST_F(bcLabelTest, AutoSizeAddsSpacingBorderAndEdgeMargin)
{
    const struct
    {
        long style;
        // Pixels added to the text in each direction. 6 matches spacing 2 plus border 1 on both
        // sides, and the edge margin brings it to 9.
        int extra;
    } cases[] = {
        {bcLabel::BCL_STYLE_AUTO_SIZE, 6},
        {bcLabel::BCL_STYLE_AUTO_SIZE | bcLabel::BCL_STYLE_EDGE_MARGIN, 9},
        {bcLabel::kDialogStyle, 6},
    };
    for (const auto& c : cases)
    {
        // wxDefaultSize carries no usable width or height, so the size compared below has to come
        // from the measured text. Level -1 in getTextRect stands for all levels together.
        auto* label = new bcLabel(host, -1, "two\nlines", wxPoint(0, 0), wxDefaultSize, c.style, true);
        const wxRect text = label->getTextRect(-1);
        EXPECT_GT(text.width, 10);
        EXPECT_EQ(label->getSize().GetCeil(), wxSize(text.width + c.extra, text.height + c.extra)) << c.style;
        EXPECT_EQ(label->getImage()->GetSize(), label->getSize().GetCeil());
    }
    // Without auto-size the default size holds.
    auto* fixed = new bcLabel(host, -1, "text");
    EXPECT_EQ(fixed->getSize().GetCeil(), wxSize(100, 100));
}

TEST_F(bcLabelTest, TheTextRectIsTheUnionOfTheItemsAtTheOrigin)
{
    auto* label = new bcLabel(host, 1, "short", wxPoint(0, 0), wxSize(100, 40));
    label->putTextItem(TextItem("a longer text", 1, 0, 12, wxRealPoint(10, 5), *wxBLACK, 0, 0, "arial.ttf", 0));
    // An item's rectangle keeps the item's offset as its position, whereas getTextRect moves the
    // result to (0, 0). For items of 30x14 at (0, 0) and 70x14 at (10, 5) the union over all
    // levels is 80x19 at the origin.
    const wxRect first = label->getTextItemRect(label->getTextItem(0));
    const wxRect offset = label->getTextItemRect(label->getTextItem(1));
    EXPECT_EQ(offset.GetPosition(), wxPoint(10, 5));
    const wxRect level1 = label->getTextRect(1);
    EXPECT_EQ(level1, wxRect(0, 0, offset.width, offset.height));
    // Union changes the rectangle it is called on, hence the copy.
    wxRect both = first;
    both.Union(offset);
    EXPECT_EQ(label->getTextRect(-1), wxRect(0, 0, both.width, both.height));
}

TEST_F(bcLabelTest, OneFontFileAtTwoHeightsIsTwoFaces)
{
    auto* label = new bcLabel(host, 1, "Hg", wxPoint(0, 0), wxSize(100, 60), kBare);
    label->putTextItem(TextItem("Hg", 1, 0, 20, wxRealPoint(0, 0), *wxBLACK, 0, 0, "arial.ttf", 0));
    const wxRect small = label->getTextRect(0);
    const wxRect large = label->getTextRect(1);
    // Both rectangles have been measured by now, so both heights are loaded. A cache keyed by the
    // file name alone would hold one entry and give both items the same glyph size.
    EXPECT_EQ(label->getFontCacheSize(), 2u);
    EXPECT_GT(large.height, small.height + 5);
    EXPECT_GT(large.width, small.width);
}

TEST_F(bcLabelTest, LabelsOfOneFaceDrawTheSameWhateverTheOthersDrewBefore)
{
    // The labels share the face and its glyphs: a turned or heavier text drawn in between
    // must not change how the next label draws.
    const auto text = [](double weight, double angle) {
        return TextItem("Hg shared AV", 0, 0, 15, wxRealPoint(0, 0), *wxBLACK, weight, angle, "arial.ttf", 0);
    };
    // Auto-size makes the image follow the text's measurements, so a disturbed metric already
    // shows as a different image size.
    const long style = kBare | bcLabel::BCL_STYLE_AUTO_SIZE;
    auto* first = new bcLabel(host, 1, text(0, 0), wxPoint(0, 0), wxDefaultSize, style, true);
    // wxImage shares its pixels on assignment. Copy makes the reference independent of whatever
    // later happens to the first label's image.
    const wxImage alone = first->getImage()->Copy();
    ASSERT_TRUE(inkOf(alone).any());
    const struct
    {
        double weight, angle;
    } between[] = {{0, 90}, {0, 33}, {1, 0}, {0.5, 180}};
    for (const auto& other : between)
    {
        new bcLabel(host, 2, text(other.weight, other.angle), wxPoint(0, 0), wxDefaultSize, style, true);
        auto* again = new bcLabel(host, 3, text(0, 0), wxPoint(0, 0), wxDefaultSize, style, true);
        const wxImage& image = *again->getImage();
        // The comparisons below read the same number of bytes from both images, so the sizes must
        // agree first.
        ASSERT_EQ(image.GetSize(), alone.GetSize()) << other.weight << " " << other.angle;
        // This is the number of pixels: colour takes three bytes for each, alpha one.
        const size_t bytes = static_cast<size_t>(image.GetWidth()) * static_cast<size_t>(image.GetHeight());
        EXPECT_EQ(std::memcmp(image.GetData(), alone.GetData(), bytes * 3), 0) << other.weight << " " << other.angle;
        // GetAlpha returns null for an image without alpha, which memcmp must not be given.
        ASSERT_TRUE(image.HasAlpha() && alone.HasAlpha());
        EXPECT_EQ(std::memcmp(image.GetAlpha(), alone.GetAlpha(), bytes), 0) << other.weight << " " << other.angle;
    }
}

TEST_F(bcLabelTest, AMissingFontSkipsItsItemAndLogsTheItem)
{
    LogCapture log;
    auto* label = new bcLabel(host, 1, "kept", wxPoint(0, 0), wxSize(100, 30), kBare, true);
    const Ink before = inkOf(*label->getImage());
    ASSERT_TRUE(before.any());
    // The percent signs must reach the log as plain text; used as a format string, the message
    // would ask for arguments that do not exist. The offset of 15 puts the item below the first
    // line, where stray ink would show.
    TextItem broken("broken %s %n", 2, 0, 12, wxRealPoint(0, 15), *wxBLACK, 0, 0, "nosuchfont.ttf", 0);
    label->setTextItem(broken);
    // setTextItem draws once, so exactly one entry is expected.
    EXPECT_EQ(log.count("bcLabel::DrawWidget could not load font. text:" + broken.toString()), 1u);
    // The other item still draws, and the broken one adds no ink below it.
    const Ink after = inkOf(*label->getImage());
    EXPECT_EQ(after.bottom, before.bottom);
    EXPECT_EQ(label->getTextItemRect(broken), wxRect(0, 0, 0, 0));

    // Nothing loadable: an auto-sized label shrinks to its frame.
    auto* empty = new bcLabel(host, 3, broken, wxPoint(0, 0), wxDefaultSize, bcLabel::BCL_STYLE_AUTO_SIZE, true);
    // With no measurable text the size is 0 + 6 in both directions.
    EXPECT_EQ(empty->getSize().GetCeil(), wxSize(6, 6));
}

TEST_F(bcLabelTest, TheFrameFollowsTheStyle)
{
    const wxColour fill(10, 200, 30);
    const struct
    {
        const char* name;
        long style;
        double borderWidth;
        bool filled;
        bool outlined;
    } cases[] = {
        {"plain", 0, 1, true, true},
        {"transparent", bcLabel::BCL_STYLE_TRANSPARENT, 1, false, true},
        {"no border", bcLabel::BCL_STYLE_NO_BORDER, 1, true, false},
        {"border width 0", 0, 0, true, false},
    };
    for (const auto& c : cases)
    {
        // An empty item leaves no glyphs, so the sampled pixels show fill and border alone.
        auto* label = new bcLabel(host, -1, TextItem(), wxPoint(0, 0), wxSize(40, 20), c.style, false);
        label->setPropertyVariant(bcLabel::PROP_FILL, fill);
        label->setPropertyDouble(bcLabel::PROP_BORDER_WIDTH, c.borderWidth);
        label->DrawWidget();
        // (20, 10) is the middle of the 40x20 label and shows the fill; (0, 10) lies on the left
        // border. Alpha is tested together with colour, because the colour of a transparent pixel
        // means nothing.
        const wxImage& image = *label->getImage();
        // Border colour: the theme's black, one pixel wide at the left.
        EXPECT_EQ(image.GetAlpha(20, 10) > 200 && image.GetGreen(20, 10) == 200, c.filled) << c.name;
        const bool dark = image.GetAlpha(0, 10) > 200 && image.GetGreen(0, 10) < 60;
        EXPECT_EQ(dark, c.outlined) << c.name;
    }

    // With a border drawer the drawer paints the frame: sunken means dark on top.
    auto* drawn = new bcLabel(host, -1, TextItem(), wxPoint(0, 0), wxSize(40, 20), bcLabel::BCL_STYLE_BORDER_DRAWER);
    drawn->setPropertyVariant(bcLabel::PROP_FILL, *wxWHITE);
    drawn->setBorderDrawer(new SunkenBorderDrawer(0));
    drawn->DrawWidget();
    const wxImage& image = *drawn->getImage();
    // 0.8431 * 255 is about 215, darker than the white fill of 255.
    EXPECT_NEAR(image.GetRed(20, 0), 0.8431 * 255, 1.0);
    EXPECT_EQ(image.GetRed(20, 10), 255);
    // Without one the frame is left out.
    drawn->setBorderDrawer(nullptr);
    drawn->DrawWidget();
    // The style still asks for a drawer, so the label does not fall back to its plain outline and
    // the top row stays transparent.
    EXPECT_EQ(drawn->getImage()->GetAlpha(20, 0), 0);
}

TEST_F(bcLabelTest, ALabelIsMadeByClassNameOrFromAPropertyTable)
{
    for (const char* name : {"bcLabel", "bcStaticBitmap"})
    {
        // wxCreateDynamicObject returns null for a name that is not registered with wx. The object
        // made here has no parent, so the unique_ptr owns it.
        std::unique_ptr<wxObject> made(wxCreateDynamicObject(name));
        auto* widget = dynamic_cast<BitmapCanvasWidgetBase*>(made.get());
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_EQ(widget->getParent(), nullptr);
        EXPECT_FALSE(widget->AcceptsFocus());
    }

    BitmapCanvasWidgetBase::PropertyMap table;
    table[BitmapCanvasWidgetBase::PROP_ID] = 42L;
    // The probe supplies position and size in the form the property table stores them, so the test
    // need not know the value types.
    auto* probe = new bcLabel(host, 1, "x", wxPoint(3, 4), wxSize(60, 20));
    table[BitmapCanvasWidgetBase::PROP_POSITION] = probe->getProperties().at(BitmapCanvasWidgetBase::PROP_POSITION);
    table[BitmapCanvasWidgetBase::PROP_SIZE] = probe->getProperties().at(BitmapCanvasWidgetBase::PROP_SIZE);
    auto* label = new bcLabel(host, "from a table", table, true);
    EXPECT_EQ(label->getId(), 42);
    EXPECT_EQ(label->getRect(), wxRect(3, 4, 60, 20));
    EXPECT_EQ(label->getText(0), "from a table");
    // The table has no entry for the flags, and they come out as 0.
    EXPECT_EQ(label->getFlags(), 0);
    ASSERT_NE(label->getImage(), nullptr);
    EXPECT_EQ(label->getImage()->GetSize(), wxSize(60, 20));
}
