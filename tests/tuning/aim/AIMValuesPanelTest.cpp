/*
 * Checks a panel that draws two faces, the selected slot above and the displayed one below, each
 * with a top and a bottom row of digits, plus mode labels, LEDs and one button. Setters store
 * formats, values or texts, updateTexts turns them into row strings, and getRowString reads those
 * back. The fixture shows the panel in a real frame and waits for its first paint, so tests can
 * count repaints, compare pixels of the drawn picture and click on it. Expected colours are worked
 * out by blending over the background, and expected text ends by measuring the same font.
 */
#include "tuning/aim/AIMValuesPanel.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/ObserverBase.h"
#include "toolkit/drawing/LedLamp.h"
#include "toolkit/drawing/wxAgg2.h"

#include "toolkit/bitmapcanvas/CanvasProbes.h"
#include "tuning/orbel/PaintCounter.h"
#include "tuning/editors/ScreenShots.h"
#include "support/EventPump.h"
#include "support/ModalRecorder.h"
#include "support/PixelColour.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/settings.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace
{
// Keeps each text the panel sends, in order. The using line keeps the base class's other notify
// overloads visible, which the override would otherwise hide.
struct ButtonListener : ObserverBase
{
    using ObserverBase::notify;
    void notify(const wxString& text) override { heard.push_back(text); }
    std::vector<wxString> heard;
};

bool previewColour(const wxImage& image, int x, int y, int r, int g, int b, int slack)
{
    return pixelNear(image, x, y, wxColour(r, g, b), slack);
}

// The columns holding pixels of the colour within the band of rows; (-1, -1) when none.
std::pair<int, int> inkColumns(const wxImage& image, int top, int bottom, int r, int g, int b, int slack)
{
    // -1 marks that no column has matched yet, and stays in both places when the colour is absent.
    std::pair<int, int> columns(-1, -1);
    for (int x = 0; x < image.GetWidth(); ++x)
        for (int y = top; y <= bottom; ++y)
            if (previewColour(image, x, y, r, g, b, slack))
            {
                // x only rises, so first is set once, at the leftmost match, while second is
                // overwritten by each later match and ends at the rightmost.
                if (columns.first < 0)
                    columns.first = x;
                columns.second = x;
                // One matching pixel is enough for a column; this leaves the loop over rows and
                // goes on with the next x.
                break;
            }
    return columns;
}

// Width in pixels of the text in Arial at the given size. The 10 by 10 canvas serves only for
// measuring. DirHelper must know the program folder by then, which the fixture's constructor sees
// to.
double arialWidth(const wxString& text, double size)
{
    wxAgg2 context(10, 10, *wxWHITE);
    EXPECT_TRUE(context.setFont(DirHelper::getDir(DirHelper::DIR_FONTS, true) + "arial.ttf", size, 0, 0));
    return context.getTextExtent(text, 0, 0, 0).width;
}

// Sizes are compared first, so memcmp stays within both buffers. wxImage holds three bytes a pixel
// here, red, green and blue; an alpha channel would not be compared.
bool samePicture(const wxImage& a, const wxImage& b)
{
    return a.GetSize() == b.GetSize() &&
           std::memcmp(a.GetData(), b.GetData(), size_t(a.GetWidth()) * a.GetHeight() * 3) == 0;
}

bool sameArea(const wxImage& a, const wxImage& b, const wxRect& area)
{
    return samePicture(a.GetSubImage(area), b.GetSubImage(area));
}

// Owns the frame with the panel under test. Each list gets three mode names, so 0 to 2 are the
// label indexes that name something.
class AIMValuesPanelTest : public ::testing::Test, protected PaintCounter
{
protected:
    AIMValuesPanelTest()
    {
        wxInitAllImageHandlers();
        DirHelper::init(TestPaths::programDir());
        frame = new wxFrame(nullptr, wxID_ANY, "values", wxPoint(20, 20), wxSize(360, 510), wxBORDER_NONE);
        auto* holder = new wxPanel(frame);
        preview = new AIMValuesPanel(holder, wxID_ANY);
        preview->addObserver(&listener);
        for (const char* name : {"Lambda", "EGT", "RPM"})
            preview->m_topModeNames.Add(name);
        for (const char* name : {"ANALOG", "Afr", "AIM Custom"})
            preview->m_bottomModeNames.Add(name);
        // Watching starts before the frame is shown, so the first paint is seen and waitFirstPaint
        // can end; the paint counts in the tests then start from a settled panel.
        watch(preview);
        frame->Show();
        waitFirstPaint();
    }
    ~AIMValuesPanelTest() override
    {
        // The observer is taken off while the panel surely exists, since it goes away with the
        // frame.
        preview->removeObserver(&listener);
        frame->Destroy();
        EventPump::forMs(10);
    }

    // The qualified call reaches the base's function, which this one hides.
    wxImage picture() { return PaintCounter::picture(preview); }

    // displayed picks the face and bottom the row. The row string follows at the next updateTexts,
    // so callers run that before reading it.
    void setRow(bool bottom, const wxString& format, double value, bool displayed)
    {
        if (bottom)
        {
            preview->setBottomFormat(format, displayed);
            preview->setBottomValue(value, displayed);
        }
        else
        {
            preview->setTopFormat(format, displayed);
            preview->setTopValue(value, displayed);
        }
    }

    ModalRecorder boxes;
    TempDir tmp;
    ButtonListener listener;
    wxFrame* frame;
    AIMValuesPanel* preview;
};
}

TEST_F(AIMValuesPanelTest, RowsFormatByTheirPattern)
{
    // Top rows hold three places and bottom rows four, plus one for the point if the format has
    // one. Fractions are cut, not rounded: 1.99 as XX.X gives 01.9. Text too long loses its end:
    // 123.4 becomes "123." in four places. A sign uses one integer place, so -12.25 as XXX.X gives
    // -12.2, and -0.5 without a point is cut to zero and shows no sign.
    const struct
    {
        bool bottom;
        const char* format;
        double value;
        const char* shown;
    } rows[] = {
        {false, "No Dot", 7, "007"},
        {false, "No Dot", 1234, "123"},
        {true, "No Dot", 42, "0042"},
        {true, "No Dot", 123456, "1234"},
        {false, "XX.X", 12.34, "12.3"},
        {false, "XX.X", 5, "05.0"},
        {false, "XX.X", 1.99, "01.9"},
        {false, "XX.X", 123.4, "123."},
        {false, "X.XX", 1.5, "1.50"},
        {false, "X.XX", 12.5, "12.5"},
        {true, "X.XXX", 1.5, "1.500"},
        {true, "X.XXX", 12.5, "12.50"},
        {true, "XX.XX", 3.5, "03.50"},
        {true, "XXX.X", 12.5, "012.5"},
        // Fractions cut in double precision: not 00.2, not 1.22.
        {false, "XX.X", 0.3, "00.3"},
        {false, "X.XX", 1.23, "1.23"},
        {true, "X.XXX", 0.9999, "0.999"},
        // One sign, the integer places after it; no-point rows pad as printf does.
        {false, "XX.X", -1.5, "-1.5"},
        {false, "XX.X", -0.5, "-0.5"},
        {true, "XXX.X", -12.25, "-12.2"},
        {true, "X.XXX", -1.5, "-1.50"},
        {false, "No Dot", -5, "-05"},
        {false, "No Dot", -0.5, "000"},
        {true, "No Dot", -999, "-999"},
        // Far outside the rows: the leading characters, whatever the size.
        {true, "No Dot", 1e15, "1000"},
        {false, "XX.X", -3e8, "-300"},
    };
    for (const auto& row : rows)
        for (bool displayed : {false, true})
        {
            SCOPED_TRACE(::testing::Message() << row.format << " " << row.value << " displayed " << displayed);
            setRow(row.bottom, row.format, row.value, displayed);
            preview->updateTexts();
            EXPECT_EQ(preview->getRowString(displayed, row.bottom ? 1 : 0), row.shown);
        }
}

TEST_F(AIMValuesPanelTest, TextsAndUnknownFormats)
{
    // The row strings are empty until the first updateTexts, which then fills in the starting
    // values, all nines.
    EXPECT_EQ(preview->getRowString(false, 0), "");
    preview->updateTexts();
    for (bool displayed : {false, true})
    {
        EXPECT_EQ(preview->getRowString(displayed, 0), "999");
        EXPECT_EQ(preview->getRowString(displayed, 1), "9999");
    }

    // A text shows whole, whatever its length, until a value is set again.
    preview->setTopText("  . ", false);
    preview->setBottomText("a much longer text", true);
    preview->updateTexts();
    EXPECT_EQ(preview->getRowString(false, 0), "  . ");
    EXPECT_EQ(preview->getRowString(true, 1), "a much longer text");
    // At the no-value mark or below, the text shows; just above it, the number.
    preview->setTopText("---", true);
    preview->setTopValue(PREVIEW_NO_VALUE, true);
    preview->updateTexts();
    EXPECT_EQ(preview->getRowString(true, 0), "---");
    preview->setTopValue(-999999998.0, true);
    // The number's text begins with "-999999998", and the three places keep "-99".
    preview->updateTexts();
    EXPECT_EQ(preview->getRowString(true, 0), "-99");
    preview->setTopValue(-1e12, true);
    // The "---" set earlier survived the number shown in between, so it comes back without being
    // set again.
    preview->updateTexts();
    EXPECT_EQ(preview->getRowString(true, 0), "---");

    // A format the row does not know keeps what the row showed, cut to the row.
    preview->setBottomValue(12.5, true);
    // XX.X is known to the top row but not to the bottom one, so 12.5 is not formatted and the old
    // text stays, cut to five characters.
    preview->setBottomFormat("XX.X", true);
    preview->updateTexts();
    EXPECT_EQ(preview->getRowString(true, 1), "a muc");
    preview->setTopFormat("X.XXX", false);
    preview->setTopValue(5, false);
    preview->updateTexts();
    EXPECT_EQ(preview->getRowString(false, 0), "  . ");

    // Both values of a face at once.
    preview->setTopFormat("No Dot", false);
    // The first value is for the top row, the second for the bottom. The top format had to be made
    // valid again first, or the row would have kept its old text.
    preview->setValues(12, 34, false);
    preview->updateTexts();
    EXPECT_EQ(preview->getRowString(false, 0), "012");
    EXPECT_EQ(preview->getRowString(false, 1), "0034");
}

TEST_F(AIMValuesPanelTest, RepaintsOnlyWhatChanges)
{
    // Filling several row strings costs a single paint, and a second call that finds the same
    // strings costs none.
    EXPECT_EQ(paintsAfter([this] { preview->updateTexts(); }, 1), 1);
    EXPECT_EQ(paintsAfter([this] { preview->updateTexts(); }, 0), 0);
    // A new value with the same digits draws nothing new.
    EXPECT_EQ(paintsAfter([this] {
                  // 999.7 is cut to "999", the text already shown.
                  preview->setTopValue(999.7, false);
                  preview->updateTexts();
              }, 0), 0);
    EXPECT_EQ(paintsAfter([this] {
                  preview->setTopValue(998, false);
                  preview->updateTexts();
              }, 1), 1);
    // A format alone paints nothing, as the row string is not rebuilt until updateTexts.
    EXPECT_EQ(paintsAfter([this] { preview->setTopFormat("XX.X", true); }, 0), 0);
    // A fresh panel already holds -1 for both slots, so this changes nothing.
    EXPECT_EQ(paintsAfter([this] { preview->setSlots(-1, -1); }, 0), 0);
    EXPECT_EQ(paintsAfter([this] { preview->setSlots(2, -1); }, 1), 1);
    EXPECT_EQ(paintsAfter([this] { preview->setSlots(2, -1); }, 0), 0);
    EXPECT_EQ(paintsAfter([this] { preview->setModeLabels(0, 0, -1, -1); }, 1), 1);
    EXPECT_EQ(paintsAfter([this] { preview->setLedState(2, 1); }, 1), 1);
    // The LEDs are numbered 0 to 5, so 6 is ignored: no paint and, as checked below, no message
    // box.
    EXPECT_EQ(paintsAfter([this] { preview->setLedState(6, 1); }, 0), 0);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(AIMValuesPanelTest, ModeLabelsOfTheDisplayedFaceStayWhereMinusOneIsGiven)
{
    // The label band of each row right of the rings: the arrow's tail and the name.
    const wxRect selectedLabels(210, 80, 140, 70);
    const wxRect displayedLabels(210, 300, 140, 70);
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    // Label grey 85 at opacity 200 of 255, laid over the button face colour. With a face value of
    // 240 this gives (85 * 200 + 240 * 55) / 255 = 118.
    const int grey[3] = {(85 * 200 + face.Red() * 55) / 255, (85 * 200 + face.Green() * 55) / 255,
                         (85 * 200 + face.Blue() * 55) / 255};
    // The first two indexes are the selected face's top and bottom labels, the last two those of
    // the displayed face.
    preview->setModeLabels(1, 1, 2, 2);
    const wxImage both = picture();
    preview->setModeLabels(0, 0, -1, -1);
    const wxImage kept = picture();
    EXPECT_TRUE(sameArea(both, kept, displayedLabels));
    // The upper band must differ, or the equal lower band could just mean that nothing was
    // redrawn.
    EXPECT_FALSE(sameArea(both, kept, selectedLabels));
    preview->setModeLabels(0, 0, 1, 1);
    EXPECT_FALSE(sameArea(kept, picture(), displayedLabels));

    // An index outside its list draws no label: no label grey in the band.
    preview->setModeLabels(-2, 3, 5, -3);
    // 3 is the first index past the three names, and -2 and -3 are negative without being the -1
    // that keeps a label.
    const wxImage none = picture();
    for (const wxRect& band : {selectedLabels, displayedLabels})
        EXPECT_EQ(inkColumns(none.GetSubImage(band), 0, band.height - 1, grey[0], grey[1], grey[2], 8).first, -1);
    // A label's name starts at x 228.5, right of its arrow.
    preview->setModeLabels(2, -1, -1, -1);
    const wxImage names = picture();
    const wxRect nameArea(226, 80, 124, 20);
    const auto columns = inkColumns(names.GetSubImage(nameArea), 0, nameArea.height - 1, grey[0], grey[1], grey[2], 40);
    // Columns are counted within the cut-out area, so its left edge is added back to get panel
    // coordinates.
    EXPECT_NEAR(columns.first + nameArea.x, 229, 2);
    EXPECT_NEAR(columns.second + nameArea.x, 228.5 + arialWidth("RPM", 13), 3);
}

TEST_F(AIMValuesPanelTest, FacesShowRowsTitlesAndLeds)
{
    preview->setSlots(3, 5);
    preview->setTopFormat("No Dot", false);
    preview->setTopValue(888, false);
    preview->updateTexts();
    wxArrayInt states;
    // Eight states for six LEDs: the last two have no LED to go to.
    for (int s : {1, 2, 3, -1, 0, 7, 1, 1})
        states.Add(s);
    preview->setLedStates(states);
    const wxImage image = picture();

    // Top rows red, bottom rows green, each centred on the faces.
    const struct
    {
        int top, bottom;
        int r, g, b;
    } rows[] = {{60, 112, 226, 73, 61}, {126, 158, 173, 252, 56}, {285, 337, 226, 73, 61}, {351, 383, 173, 252, 56}};
    for (const auto& row : rows)
    {
        // Digits are drawn at opacity 224 over black, so a red of 226 appears as 226 * 224 / 255 =
        // 198.
        const auto columns = inkColumns(image, row.top, row.bottom, row.r * 224 / 255, row.g * 224 / 255,
                                        row.b * 224 / 255, 30);
        ASSERT_GE(columns.first, 0) << row.top;
        // 111.75 is the middle shared by all four rows, compared with the midpoint of the first
        // and last inked columns. The width check below rules out a lone digit or a speck.
        EXPECT_NEAR((columns.first + columns.second) / 2.0, 111.75, 6) << row.top;
        EXPECT_GT(columns.second - columns.first, 60) << row.top;
    }

    // Titles in black with the slot numbers.
    const auto title = inkColumns(image, 2, 16, 0, 0, 0, 40);
    // The right end is checked against the measured width of the whole title, slot number
    // included, since setSlots gave 3 above and 5 below.
    EXPECT_NEAR(title.first, 10, 2);
    EXPECT_NEAR(title.second, 10 + arialWidth("Values of the selected slot (Slot 3)", 14), 3);
    const auto lower = inkColumns(image, 232, 246, 0, 0, 0, 40);
    EXPECT_NEAR(lower.first, 15, 2);
    EXPECT_NEAR(lower.second, 15 + arialWidth("Displayed on the Orbel (Slot 5)", 14), 3);

    // Six LEDs at their places in their state colours, over the black face; the wide outline
    // lays the colour over the fill once more.
    const struct
    {
        double x, y;
        int state;
        int r, g, b;
    } leds[] = {{48.375, 311, 1, 173, 252, 56}, {76.375, 282, 2, 255, 0, 0}, {89.375, 282, 3, 252, 167, 67},
                {102.375, 282, -1, 0, 0, 0},    {115.375, 282, 0, 20, 20, 20}, {170.125, 311, 7, 20, 20, 20}};
    for (int i = 0; i < AIMValuesPanel::LED_COUNT; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(preview->getLedState(i), leds[i].state);
        EXPECT_EQ(preview->getLed(i).getRect(), wxRealRect(leds[i].x, leds[i].y, 3, 3));
        // One layer at opacity 224 lets 31/255 of the black through, two layers the square of
        // that, about 0.015. A green of 252 thus appears as 248. State -1 is black anyway, so its
        // factor has no effect.
        const double cover = leds[i].state == -1 ? 1.0 : 1.0 - (31.0 / 255) * (31.0 / 255);
        // Half of the 3 pixel side is added to sample the LED's middle, away from its blended
        // edges.
        EXPECT_TRUE(previewColour(image, int(leds[i].x + 1.5), int(leds[i].y + 1.5), int(leds[i].r * cover),
                                  int(leds[i].g * cover), int(leds[i].b * cover), 3));
    }
    // A short list leaves the later LEDs as they were.
    wxArrayInt two;
    two.Add(2);
    two.Add(2);
    preview->setLedStates(two);
    EXPECT_EQ(preview->getLedState(1), 2);
    // LED 2 is the first one past the two-entry list and still has its 3.
    EXPECT_EQ(preview->getLedState(2), 3);
}

TEST_F(AIMValuesPanelTest, ColourSchemes)
{
    const wxColour red(226, 73, 61, 224);
    const wxColour green(173, 252, 56, 224);
    // From red over red, each scheme's change is seen.
    const struct
    {
        int scheme;
        wxColour top, bottom;
    } rows[] = {{1, red, green}, {2, red, red}, {3, red, red}, {4, red, green}, {5, red, red},
                {6, red, green}, {0, red, red}, {9, red, red}};
    for (const auto& row : rows)
    {
        // Scheme 0 gives each row the same start. The row for 0 itself follows 6, which left the
        // bottom green, so its red shows that 0 sets the colour.
        preview->setColourScheme(0);
        preview->setColourScheme(row.scheme);
        EXPECT_EQ(preview->getTopColour(), row.top) << row.scheme;
        EXPECT_EQ(preview->getBottomColour(), row.bottom) << row.scheme;
    }
    // From the usual scheme, 5 turns the bottom rows red and 2 keeps them.
    preview->setColourScheme(1);
    // After scheme 0, keeping red and setting red look alike; starting from green tells 2 and 5
    // apart.
    preview->setColourScheme(2);
    EXPECT_EQ(preview->getBottomColour(), green);
    preview->setColourScheme(5);
    EXPECT_EQ(preview->getBottomColour(), red);
}

// A user's clicks: only the lower face's button, within 10 pixels of its centre, is heard.
TEST_F(AIMValuesPanelTest, TheSlotButtonIsHeardOnlyNearItsCentre)
{
    CanvasProbes::PointerLock lock;
    frame->Raise();
    EventPump::forMs(100);
    // heard is the running total after each click, not the count for that click. The click at y
    // 412 is heard and the one at 415 is not, so the total stays at 1; 404 raises it to 2.
    const struct
    {
        wxPoint at;
        size_t heard;
    } clicks[] = {{{111, 412}, 1}, {{111, 415}, 1}, {{112, 180}, 1}, {{111, 404}, 2}, {{20, 20}, 2}};
    for (const auto& click : clicks)
    {
        ASSERT_TRUE(CanvasProbes::clickAt(preview, click.at));
        EventPump::until([&] { return listener.heard.size() >= click.heard; }, 2000);
        // When a click should add nothing, the wait above ends at once, so this pause is what
        // gives an unwanted notice time to arrive.
        EventPump::forMs(100);
        EXPECT_EQ(listener.heard.size(), click.heard) << click.at.x << "," << click.at.y;
    }
    for (const wxString& text : listener.heard)
        EXPECT_EQ(text, "button");
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(AIMValuesPanelTest, PreviewLooksAsReviewed)
{
    preview->setSlots(2, 4);
    preview->setTopFormat("XX.X", false);
    preview->setTopValue(12.34, false);
    preview->setBottomFormat("No Dot", false);
    preview->setBottomValue(6500, false);
    // No value is set for this row, so the text shows in place of a number. The other rows come
    // out as 12.3, 6500 and 0.987.
    preview->setTopText("---", true);
    preview->setBottomFormat("X.XXX", true);
    preview->setBottomValue(0.987, true);
    preview->setModeLabels(0, 1, 2, 2);
    wxArrayInt states;
    for (int s : {1, 2, 3, 0, 1, 2})
        states.Add(s);
    preview->setLedStates(states);
    // Called last, so the picture is taken with the row strings built from all the settings above.
    preview->updateTexts();
    ScreenShots::expectLooksAsReviewed(ScreenShots::shoot(preview, tmp.path(), "values_preview"),
                                       std::string(TestPaths::dataDir()) + "/editors/orbel/values_preview.png", 150);
}
