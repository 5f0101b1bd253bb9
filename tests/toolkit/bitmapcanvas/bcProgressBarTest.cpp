/*
 * Builds progress bars on the canvas of a host frame, changes their properties, and reads back
 * either their getters or the pixels of the image they keep. The fixture installs the default
 * theme and makes a new host for each test, while small helpers turn a bar's image into colours or
 * raw bytes that can be compared. Stripe movement is mostly driven by calling OnTimer by hand,
 * which makes the number of ticks exact. Where a real timer matters, the test pumps the event loop
 * until a condition holds or a time limit passes.
 */
#include "toolkit/bitmapcanvas/bcProgressBar.h"
#include "toolkit/bitmapcanvas/bcThemeTables.h"
#include "foundation/common/DirHelper.h"

#include "CanvasProbes.h"
#include "support/EventPump.h"
#include "support/ShippedProgramTree.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/image.h>

#include <cstdlib>
#include <memory>
#include <vector>

using namespace CanvasProbes;

namespace
{
// Counts its drawings, so that a test sees whether a change redrew.
class CountingBar : public bcProgressBar
{
public:
    using bcProgressBar::bcProgressBar;
    void DrawWidget() override
    {
        ++draws;
        bcProgressBar::DrawWidget();
    }
    // Set to zero after the base constructor has run. A virtual call made inside that constructor
    // reaches the base version, so drawings during construction are not counted here.
    int draws = 0;
};

struct Rgb
{
    int r, g, b;
};

// Without a usable image each channel is -1, which no real pixel can have and which isBarColour
// rejects. The coordinates must lie inside the image.
Rgb pixel(const bcProgressBar& bar, int x, int y)
{
    const wxImage* image = bar.getImage();
    if (image == nullptr || !image->IsOk())
        return {-1, -1, -1};
    return {image->GetRed(x, y), image->GetGreen(x, y), image->GetBlue(x, y)};
}

// The bar colour (171, 8, 8) and its darker shade; the backdrop and border are greys.
bool isBarColour(const Rgb& c)
{
    // Red must lead both other channels by more than 60: 171 against 8 passes, while a grey has
    // equal channels and fails however bright it is.
    return c.r > c.g + 60 && c.r > c.b + 60;
}

bool isBlack(const Rgb& c)
{
    // Accepts nearly black as well: (15, 15, 15) passes and (25, 25, 25) does not.
    return c.r < 20 && c.g < 20 && c.b < 20;
}

// Returns a copy, so that the bytes taken before a change can still be compared after the bar has
// redrawn. There are three bytes per pixel, 5400 for a bar of 100 by 18, and none when there is no
// image.
std::vector<unsigned char> imageBytes(const bcProgressBar& bar)
{
    const wxImage* image = bar.getImage();
    if (image == nullptr || !image->IsOk())
        return {};
    const unsigned char* data = image->GetData();
    return std::vector<unsigned char>(data, data + 3 * image->GetWidth() * image->GetHeight());
}

class ProgressBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BitmapCanvasParentBase::initDefaultTheme();
        m_host = std::make_unique<HostFrame>("progress bar", wxPoint(40, 40), wxSize(300, 120));
    }
    // Drops the frame while the program tree still exists, since the fixture's members are
    // destroyed after TearDown has returned.
    void TearDown() override
    {
        m_host.reset();
    }
    BitmapCanvasParentBase* canvas() { return m_host->host; }

    ShippedProgramTree m_tree;
    std::unique_ptr<HostFrame> m_host;
};
}

TEST_F(ProgressBarTest, DefaultBarIs100By18WithItsRangeAndA12PixelFont)
{
    auto* bar = new bcProgressBar(canvas(), -1, wxPoint(0, 0));
    EXPECT_DOUBLE_EQ(bar->getSize().width, 100);
    EXPECT_DOUBLE_EQ(bar->getSize().height, 18);
    EXPECT_DOUBLE_EQ(bar->getFontSize(), 12);
    EXPECT_DOUBLE_EQ(bar->getValue(), 0);
    EXPECT_DOUBLE_EQ(bar->getMinimum(), 0);
    EXPECT_DOUBLE_EQ(bar->getMaximum(), 100);
    EXPECT_DOUBLE_EQ(bar->getStep(), 0);
    EXPECT_EQ(bar->getPropertyString(bcProgressBar::PROP_FORMAT, ""), "%0.1f");
    EXPECT_EQ(bar->getPropertyLong(bcProgressBar::PROP_INTERVAL, 0), 30);
    EXPECT_FALSE(bar->isTimerRunning());
    ASSERT_NE(bar->getImage(), nullptr);
    EXPECT_EQ(bar->getImage()->GetWidth(), 100);

    // The font follows the height at two thirds of it: 18 gives 12 and 30 gives 20.
    auto* tall = new bcProgressBar(canvas(), -1, wxPoint(0, 20), wxSize(200, 30));
    EXPECT_DOUBLE_EQ(tall->getFontSize(), 20);
    // Made by class name through the wxWidgets class table, which calls the default constructor.
    // No canvas is involved, so the pointer here owns the bar.
    std::unique_ptr<wxObject> made(wxCreateDynamicObject("bcProgressBar"));
    auto* unattached = dynamic_cast<bcProgressBar*>(made.get());
    ASSERT_NE(unattached, nullptr);
    EXPECT_EQ(unattached->getParent(), nullptr);
}

TEST_F(ProgressBarTest, ChangesBelowATenThousandthNeitherStoreNorRedraw)
{
    struct Case
    {
        void (bcProgressBar::*set)(double);
        double (bcProgressBar::*get)() const;
        double start;
    };
    // Pairs each setter with its getter through member pointers, so that one loop puts all three
    // properties through the same steps.
    const Case cases[] = {
        {&bcProgressBar::setValue, &bcProgressBar::getValue, 0.0},
        {&bcProgressBar::setMinimum, &bcProgressBar::getMinimum, 0.0},
        {&bcProgressBar::setMaximum, &bcProgressBar::getMaximum, 100.0},
    };
    for (const Case& c : cases)
    {
        auto* bar = new CountingBar(canvas(), -1, wxPoint(0, 0));
        // Read after construction, so the checks below count just the drawings caused by the
        // setters.
        const int drawn = bar->draws;
        (bar->*c.set)(c.start + 0.00009);
        // A change of 0.00009 is dropped completely: the old number is still there, not a slightly
        // shifted one.
        EXPECT_DOUBLE_EQ((bar->*c.get)(), c.start);
        EXPECT_EQ(bar->draws, drawn);
        (bar->*c.set)(c.start + 0.0002);
        EXPECT_DOUBLE_EQ((bar->*c.get)(), c.start + 0.0002);
        // One accepted change must cost exactly one drawing.
        EXPECT_EQ(bar->draws, drawn + 1);
        delete bar;
    }
}

TEST_F(ProgressBarTest, FillCoversTheShareOfTheFrame)
{
    const struct
    {
        double borderWidth;
        double minimum, maximum, value;
        int lastFilled;   // -1: no fill at all
        // -1: the fill reaches the edge, so there is no unfilled pixel to look at.
        int firstUnfilled;
        bool border;
    } cases[] = {
        // Frame (0.5, 0.5, 99, 17): half of it ends at x = 50.
        {1, 0, 100, 50, 49, 50, true},
        // Past the maximum the fill runs to the widget's edge, under the border.
        {1, 0, 100, 150, 98, -1, true},
        {1, 0, 100, 0, -1, 2, true},
        {1, 50, 150, 100, 49, 50, true},
        // No border: the frame is the whole widget.
        {0, 0, 100, 50, 49, 50, false},
        // Half a pixel: inset by a quarter, still no border.
        {0.5, 0, 100, 50, 49, 50, false},
        // An empty range shows no fill and divides nothing.
        {1, 100, 100, 50, -1, 2, true},
        {1, 100, 100, 100, -1, 2, true},
    };
    for (const auto& c : cases)
    {
        auto* bar = new bcProgressBar(canvas(), -1, wxPoint(0, 0));
        bar->setPropertyDouble(BC_THEME_FRAME_WIDTH, c.borderWidth);
        bar->setMaximum(c.maximum);
        bar->setMinimum(c.minimum);
        bar->setValue(c.value);
        // With the range 0 to 100 and the value 0 none of the setters above changes anything, so
        // none of them redraws. The explicit refresh gets the new frame width into the image in
        // that case too.
        bar->refresh(true);
        // The middle row of a bar 18 high, away from the top and bottom border and from the
        // rounded corners.
        const int y = 9;
        if (c.lastFilled >= 0)
        {
            // Half full ends at x = 50 whatever the inset: 0.25 + 99.5 / 2 = 50 for a border of
            // 0.5, which makes column 49 the last filled one. The range 50 to 150 with the value
            // 100 gives the same half, (100 - 50) / (150 - 50).
            EXPECT_TRUE(isBarColour(pixel(*bar, c.lastFilled, y))) << c.value << " bw " << c.borderWidth;
            EXPECT_TRUE(isBarColour(pixel(*bar, 2, y))) << c.value;
        }
        else
        {
            // Searches the whole row, because a wrong fill need not start at the left edge.
            for (int x = 0; x < 100; ++x)
                EXPECT_FALSE(isBarColour(pixel(*bar, x, y))) << x << " of " << c.value;
        }
        if (c.firstUnfilled >= 0)
        {
            EXPECT_FALSE(isBarColour(pixel(*bar, c.firstUnfilled, y))) << c.value;
        }
        // The outermost columns on both sides show whether a border was drawn. A width of 0.5 must
        // leave them lighter than the black limit.
        EXPECT_EQ(isBlack(pixel(*bar, 0, y)), c.border) << c.borderWidth;
        EXPECT_EQ(isBlack(pixel(*bar, 99, y)), c.border) << c.borderWidth;
        delete bar;
    }
}

TEST_F(ProgressBarTest, TextIsTheTitleDirectlyFollowedByTheFormattedValue)
{
    const struct
    {
        long style;
        const char* title;
        const char* format;  // null: the default
        double value;
        const char* text;
    } cases[] = {
        {BCPB_SHOW_VALUE, "", nullptr, 12.34, "12.3"},
        {BCPB_SHOW_VALUE, "", "%0.0f %%", 12.34, "12 %"},
        {BCPB_SHOW_TITLE | BCPB_SHOW_VALUE, "Pages ", nullptr, 7, "Pages 7.0"},
        {BCPB_SHOW_TITLE | BCPB_SHOW_VALUE, "Pages", "%0.0f", 7, "Pages7"},
        {BCPB_SHOW_TITLE, "Pages", nullptr, 7, "Pages"},
        {BCPB_SHOW_VALUE, "Pages", "", 7, ""},
        {0, "Pages", nullptr, 7, ""},
    };
    for (const auto& c : cases)
    {
        auto* bar = new bcProgressBar(canvas(), -1, wxPoint(0, 0), wxDefaultSize, c.style);
        bar->setPropertyString(bcProgressBar::PROP_TITLE, c.title);
        // Null and the empty string are different cases: null leaves the default format in place,
        // while an empty format is really set and yields no text.
        if (c.format != nullptr)
            bar->setPropertyString(bcProgressBar::PROP_FORMAT, c.format);
        // Taken after title and format are set, so a difference from this image comes from the new
        // value.
        const std::vector<unsigned char> before = imageBytes(*bar);
        bar->setValue(c.value);
        EXPECT_EQ(bar->getDisplayText(), c.text) << c.style;
        // Drawn text changes the middle of the bar against the same bar without it.
        auto* plain = new bcProgressBar(canvas(), -1, wxPoint(0, 20));
        // The same value gives both bars the same fill, which leaves text as the one thing that
        // can make their images differ.
        plain->setValue(c.value);
        EXPECT_EQ(imageBytes(*bar) != imageBytes(*plain), wxString(c.text).size() > 0) << c.text;
        // The value moves away from 0 in each case, so the fill changes the image even when no
        // text is shown.
        EXPECT_NE(imageBytes(*bar), before);
        delete plain;
        delete bar;
    }
}

TEST_F(ProgressBarTest, WithoutItsFontATextBarKeepsItsImage)
{
    auto* bar = new bcProgressBar(canvas(), -1, wxPoint(0, 0), wxDefaultSize, BCPB_SHOW_VALUE);
    bar->setValue(20);
    const std::vector<unsigned char> drawn = imageBytes(*bar);
    // Two empty vectors would compare equal, and the comparison below would then pass without an
    // image.
    ASSERT_FALSE(drawn.empty());
    bar->setPropertyString(BC_THEME_FONT_FILE, "no-such-font.ttf");
    // The fill would move from 20 to 70, but a drawing that cannot load its font must leave the
    // earlier image whole, not half drawn.
    bar->setValue(70);
    EXPECT_EQ(imageBytes(*bar), drawn);

    // Without text the font is never needed.
    auto* silent = new bcProgressBar(canvas(), -1, wxPoint(0, 20));
    silent->setPropertyString(BC_THEME_FONT_FILE, "no-such-font.ttf");
    const std::vector<unsigned char> empty = imageBytes(*silent);
    silent->setValue(70);
    EXPECT_NE(imageBytes(*silent), empty);
    // Column 60 lies inside a fill that ends near 70, so the bar was really drawn with the new
    // value.
    EXPECT_TRUE(isBarColour(pixel(*silent, 60, 9)));
}

TEST_F(ProgressBarTest, StripesMoveByTheStepAndStartOverAfterTwoHeights)
{
    const struct
    {
        double height;
        double step;  // 0: a thirteenth of the height
        int ticksToReset;
        double lastBeforeReset;
    } cases[] = {
        {18, 4, 9, 32},       // 36 is reached and reset at once
        {18.5, 4, 10, 36},    // the limit is 2 x ceil(18.5) = 38
        {18.5, 2, 19, 36},    // 38 itself resets
        {13, 0, 26, 25},      // steps of 1
        {26, 0, 26, 50},      // steps of 2
    };
    for (const auto& c : cases)
    {
        auto* bar = new bcProgressBar(canvas(), -1, wxPoint(0, 0), wxSize(100, 10), BCPB_ANIMATED);
        // wxSize holds whole pixels, so a height such as 18.5 has to be set afterwards.
        bar->setSize(100, c.height);
        if (c.step != 0)
            bar->setPropertyDouble(bcProgressBar::PROP_STEP, c.step);
        // Never started; it just supplies the source for a timer event that is handed to the bar
        // directly.
        wxTimer clock;
    wxTimerEvent tick(clock);
        double last = 0;
        int ticks = 0;
        // The limit of 100 ends the loop if the stripes fail to start over. No events are
        // dispatched here, so a timer of the bar's own cannot add ticks.
        while (ticks < 100)
        {
            bar->OnTimer(tick);
            ++ticks;
            // An offset of 0 after a tick marks the restart. With height 18 and step 4, eight
            // ticks lead to 32, and the ninth reaches 36 = 2 x 18 and is seen as 0.
            if (bar->getStripeOffset() == 0)
                break;
            last = bar->getStripeOffset();
        }
        EXPECT_EQ(ticks, c.ticksToReset) << c.height << " step " << c.step;
        EXPECT_NEAR(last, c.lastBeforeReset, 1e-9) << c.height;
        delete bar;
    }

    auto* bar = new bcProgressBar(canvas(), -1, wxPoint(0, 0), wxDefaultSize, BCPB_ANIMATED);
    wxTimer clock;
    wxTimerEvent tick(clock);
    bar->OnTimer(tick);
    // The default step is not rounded to whole pixels: 18 / 13 is about 1.38.
    EXPECT_NEAR(bar->getStripeOffset(), 18.0 / 13.0, 1e-9);
}

TEST_F(ProgressBarTest, AnimatedBarDrawsStripesInASquareFrameWithoutText)
{
    auto* bar = new bcProgressBar(canvas(), -1, wxPoint(0, 0), wxDefaultSize, BCPB_ANIMATED | BCPB_SHOW_VALUE);
    // The stripes cover every x once per period of two heights, at some row.
    int striped = 0;
    // Columns 1 to 98 and rows 1 to 16 leave out the one-pixel border. A column counts once, at
    // the first row where a stripe crosses it.
    for (int x = 1; x < 99; ++x)
        for (int y = 1; y < 17; ++y)
            if (isBarColour(pixel(*bar, x, y)))
            {
                ++striped;
                break;
            }
    EXPECT_GT(striped, 90);
    // Square corners: the border's corner pixel is as dark as its sides.
    EXPECT_TRUE(isBlack(pixel(*bar, 0, 0)));

    auto* value = new bcProgressBar(canvas(), -1, wxPoint(0, 20));
    // The value bar has rounded corners, so its border does not blacken the corner pixel.
    EXPECT_FALSE(isBlack(pixel(*value, 0, 0)));
}

TEST_F(ProgressBarTest, OnlyAnAnimatedBarRunsItsTimer)
{
    auto* still = new bcProgressBar(canvas(), -1, wxPoint(0, 0));
    still->startTimer();
    EXPECT_FALSE(still->isTimerRunning());
    // A still bar ignores the new interval: the timer stays off and the stored 30 is kept.
    still->setTimerInterval(10);
    EXPECT_FALSE(still->isTimerRunning());
    EXPECT_EQ(still->getPropertyLong(bcProgressBar::PROP_INTERVAL, 0), 30);

    auto* moving = new bcProgressBar(canvas(), -1, wxPoint(0, 20), wxDefaultSize, BCPB_ANIMATED);
    moving->setTimerInterval(10);
    EXPECT_EQ(moving->getPropertyLong(bcProgressBar::PROP_INTERVAL, 0), 10);
    // Setting the interval has started the timer, without a call to startTimer.
    EXPECT_TRUE(moving->isTimerRunning());
    EXPECT_TRUE(EventPump::until([&] { return moving->getStripeOffset() > 0; }, 2000));
    moving->stopTimer();
    EXPECT_FALSE(moving->isTimerRunning());

    // Leaving the animated form stops the timer at its next tick.
    moving->startTimer();
    EXPECT_TRUE(moving->isTimerRunning());
    moving->removeFlags(BCPB_ANIMATED);
    wxTimer clock;
    wxTimerEvent tick(clock);
    // Removing the flag does not stop the timer itself; the handler notices it. The offset is read
    // first to show that this last tick stops the timer without moving the stripes.
    const double offset = moving->getStripeOffset();
    moving->OnTimer(tick);
    EXPECT_FALSE(moving->isTimerRunning());
    EXPECT_DOUBLE_EQ(moving->getStripeOffset(), offset);
}

TEST_F(ProgressBarTest, TheBaseAnimationTicksReachTheBarsOwnHandler)
{
    m_host->show();
    auto* animated = new bcProgressBar(canvas(), -1, wxPoint(0, 0), wxDefaultSize, BCPB_ANIMATED);
    auto* still = new bcProgressBar(canvas(), -1, wxPoint(0, 20));
    animated->startFade(false);
    still->startFade(false);
    EXPECT_TRUE(EventPump::until([&] { return animated->getStripeOffset() > 0; }, 2000));
    // The wait above can end at the animated bar's first tick, so this gives the still bar time to
    // receive ticks as well.
    EventPump::forMs(100);
    // The ticks move the stripes instead of the fade, and fade nothing on a value bar.
    EXPECT_EQ(animated->getFadeLevel(), 100);
    EXPECT_EQ(still->getFadeLevel(), 100);
    EXPECT_FALSE(still->isTimerRunning());
}
