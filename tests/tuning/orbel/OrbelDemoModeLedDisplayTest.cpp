#include "tuning/orbel/OrbelDemoModeLedDisplay.h"

#include "foundation/common/DirHelper.h"
#include "tuning/orbel/LedClickEvent.h"
#include "toolkit/drawing/LedLamp.h"
#include "toolkit/drawing/wxAgg2.h"

#include "toolkit/bitmapcanvas/CanvasProbes.h"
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

#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
struct Click
{
    int id;
    int index;
    int segment;
    wxVariant value;
};

// The middle of a hit polygon, which lies inside it: every outline is convex.
wxPoint middleOfHit(const SevenSegmentRenderer::HitPolygon& polygon)
{
    long sx = 0, sy = 0;
    for (const wxPoint& p : polygon)
    {
        sx += p.x;
        sy += p.y;
    }
    return wxPoint(int(sx / long(polygon.size())), int(sy / long(polygon.size())));
}

bool demoColour(const wxImage& image, const wxPoint& at, int r, int g, int b, int slack = 3)
{
    return pixelNear(image, at.x, at.y, wxColour(r, g, b), slack);
}

// A segment colour of alpha 224 over the black face.
bool overFace(const wxImage& image, const wxPoint& at, int r, int g, int b)
{
    return demoColour(image, at, r * 224 / 255, g * 224 / 255, b * 224 / 255);
}

class OrbelDemoModeLedDisplayTest : public ::testing::Test
{
protected:
    OrbelDemoModeLedDisplayTest()
    {
        wxInitAllImageHandlers();
        DirHelper::init(TestPaths::programDir());
        frame = new wxFrame(nullptr, wxID_ANY, "demo", wxPoint(20, 20), wxSize(420, 420), wxBORDER_NONE);
        holder = new wxPanel(frame);
        holder->Bind(EVT_LED_CLICK, [this](LedClickEvent& e) {
            clicks.push_back({e.GetId(), e.m_index, e.m_segment, e.m_value});
        });
        display = new OrbelDemoModeLedDisplay(holder, wxID_ANY, wxPoint(0, 0), wxSize(400, 400), 1, 0);
        display->Bind(wxEVT_PAINT, [this](wxPaintEvent& e) {
            ++paints;
            e.Skip();
        });
    }
    ~OrbelDemoModeLedDisplayTest() override
    {
        frame->Destroy();
        EventPump::forMs(10);
    }

    void show()
    {
        frame->Show();
        frame->Raise();
        EventPump::until([this] { return paints > 0; }, 3000);
        EventPump::forMs(100);
    }

    void repaint()
    {
        const int before = paints;
        display->refresh();
        EventPump::until([this, before] { return paints > before; }, 3000);
        EventPump::forMs(50);
    }

    wxImage picture()
    {
        wxAgg2 context(display->GetSize(), wxColour(0, 0, 0, 0));
        display->draw(context);
        std::unique_ptr<wxImage> image(context.getImage(false));
        return *image;
    }

    // A user's click at the display's point; what reached the parent.
    std::vector<Click> clickAt(const wxPoint& at)
    {
        clicks.clear();
        EXPECT_TRUE(CanvasProbes::clickAt(display, at));
        // Queued to the parent: given time on a loaded machine, and a pause for a second one.
        EventPump::until([this] { return !clicks.empty(); }, 600);
        EventPump::forMs(60);
        return clicks;
    }

    ModalRecorder boxes;
    TempDir tmp;
    wxFrame* frame;
    wxPanel* holder;
    OrbelDemoModeLedDisplay* display;
    std::vector<Click> clicks;
    int paints = 0;
};
}

TEST(LedClickEventTest, IdsAndCopies)
{
    EXPECT_NE(ID_LED_SEGMENT_CLICK, ID_LED_LAMP_CLICK);
    EXPECT_NE(ID_LED_LAMP_CLICK, ID_DEMO_DISABLE);
    EXPECT_NE(ID_LED_SEGMENT_CLICK, ID_DEMO_DISABLE);

    LedClickEvent click(ID_LED_LAMP_CLICK);
    click.m_index = 4;
    click.m_segment = 6;
    click.m_value = long(3);
    std::unique_ptr<wxEvent> copy(click.Clone());
    auto* same = dynamic_cast<LedClickEvent*>(copy.get());
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->GetId(), ID_LED_LAMP_CLICK);
    EXPECT_EQ(same->GetEventType(), EVT_LED_CLICK);
    EXPECT_EQ(same->m_index, 4);
    EXPECT_EQ(same->m_segment, 6);
    EXPECT_EQ(same->m_value.GetLong(), 3);

    // Made by name, as the class information does.
    std::unique_ptr<wxObject> made(wxCreateDynamicObject("LedClickEvent"));
    auto* fresh = dynamic_cast<LedClickEvent*>(made.get());
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetEventType(), EVT_LED_CLICK);
    EXPECT_EQ(fresh->GetId(), 0);
    EXPECT_TRUE(fresh->m_value.IsNull());
}

TEST_F(OrbelDemoModeLedDisplayTest, BeforeTheFirstPaintNothingAnswers)
{
    EXPECT_EQ(display->getRenderer(0), nullptr);
    EXPECT_EQ(display->getLed(0), nullptr);
    for (const wxPoint& at : {wxPoint(0, 0), wxPoint(120, 100), wxPoint(200, 160)})
    {
        wxMouseEvent down(wxEVT_LEFT_DOWN);
        down.SetPosition(at);
        down.SetEventObject(display);
        display->GetEventHandler()->ProcessEvent(down);
    }
    EventPump::forMs(100);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(OrbelDemoModeLedDisplayTest, DigitsAndLedsSitAroundTheCentre)
{
    show();
    const double cx = 200, cy = 200;
    for (int n = 0; n < OrbelDemoModeLedDisplay::DIGIT_COUNT; ++n)
    {
        SCOPED_TRACE(n);
        const SevenSegmentRenderer* digit = display->getRenderer(n);
        ASSERT_NE(digit, nullptr);
        const wxRealRect area = digit->getBoundingRect();
        if (n < 3)
        {
            EXPECT_NEAR(area.x, cx - 96 + n * 71.134, 0.01);
            EXPECT_EQ(area.y, cy - 100);
            EXPECT_EQ(area.height, 80);
        }
        else
        {
            EXPECT_NEAR(area.x, cx - 108.55 + (n - 3) * 57.796, 0.01);
            EXPECT_EQ(area.y, cy + 5);
            EXPECT_EQ(area.height, 65);
        }
    }
    const double size = 130.0 / 9.0;
    const wxRealPoint corners[] = {{cx - 109, cy - 75},
                                   {cx - 70 + 1 * 21.6667, cy - 117.3333},
                                   {cx - 70 + 2 * 21.6667, cy - 117.3333},
                                   {cx - 70 + 3 * 21.6667, cy - 117.3333},
                                   {cx - 70 + 4 * 21.6667, cy - 117.3333},
                                   {cx + 106, cy - 75}};
    for (int n = 0; n < OrbelDemoModeLedDisplay::LED_COUNT; ++n)
    {
        const wxRealRect& rect = display->getLed(n)->getRect();
        EXPECT_NEAR(rect.x, corners[n].x, 0.01) << n;
        EXPECT_NEAR(rect.y, corners[n].y, 0.01) << n;
        EXPECT_NEAR(rect.width, size, 1e-9) << n;
        EXPECT_TRUE(display->isLedDrawn(n)) << n;
    }

    // A larger window moves everything with its centre; sizes stay.
    display->SetSize(500, 400);
    repaint();
    EXPECT_NEAR(display->getRenderer(0)->getBoundingRect().x, 250 - 96, 0.01);
    EXPECT_NEAR(display->getLed(5)->getRect().x, 250 + 106, 0.01);
    EXPECT_NEAR(display->getLed(5)->getRect().width, size, 1e-9);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(OrbelDemoModeLedDisplayTest, CodesShowLitAndDarkSegments)
{
    show();
    // New: every digit dark, points too, in its row's scheme.
    wxImage image = picture();
    for (int n = 0; n < OrbelDemoModeLedDisplay::DIGIT_COUNT; ++n)
        for (int s = 0; s < SevenSegmentRenderer::HIT_POLYGON_COUNT; ++s)
        {
            const wxPoint at = middleOfHit(display->getRenderer(n)->getHitPolygon(s));
            const int dark = n < 3 ? 20 : 35;
            EXPECT_TRUE(overFace(image, at, dark, dark, dark)) << n << " " << s;
        }
    display->setDigitCode(0, 0xFF);
    display->setDigitCode(4, 0x100 | 0x06); // only the low byte counts
    display->setDigitCode(7, 0xFF);        // no such digit
    display->refresh();
    image = picture();
    for (int s = 0; s < SevenSegmentRenderer::HIT_POLYGON_COUNT; ++s)
        EXPECT_TRUE(overFace(image, middleOfHit(display->getRenderer(0)->getHitPolygon(s)), 226, 73, 61)) << s;
    const std::string lit = "0110000";
    for (int s = 0; s < SevenSegmentRenderer::SEGMENT_COUNT; ++s)
    {
        const wxPoint at = middleOfHit(display->getRenderer(4)->getHitPolygon(s));
        if (lit[s] == '1')
            EXPECT_TRUE(overFace(image, at, 173, 252, 56)) << s;
        else
            EXPECT_TRUE(overFace(image, at, 35, 35, 35)) << s;
    }
}

TEST_F(OrbelDemoModeLedDisplayTest, ClicksOnSegmentsAndLedsReachTheParent)
{
    show();
    CanvasProbes::PointerLock lock;
    frame->Raise();
    EventPump::forMs(100);
    const struct
    {
        int digit, segment;
    } segments[] = {{0, 0}, {1, 6}, {2, 7}, {3, 1}, {5, 4}, {6, 3}, {6, 7}};
    for (const auto& row : segments)
    {
        SCOPED_TRACE(::testing::Message() << row.digit << " " << row.segment);
        const wxPoint at = middleOfHit(display->getRenderer(row.digit)->getHitPolygon(row.segment));
        const std::vector<Click> got = clickAt(at);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].id, ID_LED_SEGMENT_CLICK);
        EXPECT_EQ(got[0].index, row.digit);
        EXPECT_EQ(got[0].segment, row.segment);
        EXPECT_TRUE(got[0].value.IsNull());
    }

    const int states[] = {1, 2, 3, -1, 0, 3};
    for (int n = 0; n < OrbelDemoModeLedDisplay::LED_COUNT; ++n)
        display->setLedState(n, states[n]);
    display->setLedState(6, 2);
    repaint();
    for (int n = 0; n < OrbelDemoModeLedDisplay::LED_COUNT; ++n)
    {
        SCOPED_TRACE(n);
        const wxRealRect& rect = display->getLed(n)->getRect();
        const std::vector<Click> got = clickAt(wxPoint(int(rect.x + rect.width / 2), int(rect.y + rect.height / 2)));
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].id, ID_LED_LAMP_CLICK);
        EXPECT_EQ(got[0].index, n);
        EXPECT_EQ(got[0].value.GetType(), "long");
        EXPECT_EQ(got[0].value.GetLong(), states[n]);
    }

    // The black face, the bezel and the knob answer nothing.
    for (const wxPoint& at : {wxPoint(200, 190), wxPoint(200, 305), wxPoint(200, 370), wxPoint(5, 5)})
        EXPECT_TRUE(clickAt(at).empty()) << at.x << "," << at.y;
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(OrbelDemoModeLedDisplayTest, HiddenDigitKeepsItsPlaceAndAnswersNothing)
{
    show();
    const wxPoint middle = middleOfHit(display->getRenderer(1)->getHitPolygon(6));
    const double nextX = display->getRenderer(2)->getBoundingRect().x;
    display->setDigitCode(1, -1);
    display->setDigitCode(2, 0x7F);
    repaint();
    EXPECT_EQ(display->getDigitCode(1), -1);
    EXPECT_EQ(display->getRenderer(2)->getBoundingRect().x, nextX);
    const wxImage image = picture();
    // Nothing but the face where the digit was.
    for (int s = 0; s < SevenSegmentRenderer::HIT_POLYGON_COUNT; ++s)
        EXPECT_TRUE(demoColour(image, middleOfHit(display->getRenderer(1)->getHitPolygon(s)), 0, 0, 0, 0)) << s;
    EXPECT_TRUE(overFace(image, middleOfHit(display->getRenderer(2)->getHitPolygon(6)), 226, 73, 61));

    CanvasProbes::PointerLock lock;
    frame->Raise();
    EventPump::forMs(100);
    EXPECT_TRUE(clickAt(middle).empty());
    const std::vector<Click> next = clickAt(middleOfHit(display->getRenderer(2)->getHitPolygon(6)));
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0].index, 2);
}

// An LED whose corner falls off the window is not drawn, and its place at the window's corner
// answers no click.
TEST_F(OrbelDemoModeLedDisplayTest, LedOffTheWindowAnswersNoClick)
{
    display->SetSize(200, 400);
    show();
    EXPECT_FALSE(display->isLedDrawn(0));
    EXPECT_TRUE(display->isLedDrawn(1));
    CanvasProbes::PointerLock lock;
    frame->Raise();
    EventPump::forMs(100);
    for (const wxPoint& at : {wxPoint(0, 0), wxPoint(3, 3), wxPoint(7, 7)})
        EXPECT_TRUE(clickAt(at).empty()) << at.x;
    const wxRealRect& rect = display->getLed(1)->getRect();
    const std::vector<Click> got = clickAt(wxPoint(int(rect.x + 7), int(rect.y + 7)));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].index, 1);
}

// Where a segment covers the square an undrawn LED would have kept at the corner, the segment
// answers.
TEST_F(OrbelDemoModeLedDisplayTest, SegmentAnswersOverAnUndrawnLedsCorner)
{
    display->SetSize(100, 200);
    show();
    ASSERT_FALSE(display->isLedDrawn(0));
    const SevenSegmentRenderer::HitPolygon& top = display->getRenderer(0)->getHitPolygon(0);
    wxPoint spot(-1, -1);
    for (int y = 1; y < 14 && spot.x < 0; ++y)
        for (int x = 1; x < 14 && spot.x < 0; ++x)
            if (pointInPolygon(top.data(), int(top.size()), wxPoint(x, y), nullptr))
                spot = wxPoint(x, y);
    ASSERT_GE(spot.x, 0) << "no segment in the corner";
    CanvasProbes::PointerLock lock;
    frame->Raise();
    EventPump::forMs(100);
    const std::vector<Click> got = clickAt(spot);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].id, ID_LED_SEGMENT_CLICK);
    EXPECT_EQ(got[0].index, 0);
    EXPECT_EQ(got[0].segment, 0);
}

TEST_F(OrbelDemoModeLedDisplayTest, DisplayLooksAsReviewed)
{
    const int codes[] = {0x3F | 0x80, 0x06, 0x5B, 0x4F, -1, 0x6D, 0x7D};
    for (int n = 0; n < OrbelDemoModeLedDisplay::DIGIT_COUNT; ++n)
        display->setDigitCode(n, codes[n]);
    const int states[] = {1, 2, 3, 0, -1, 1};
    for (int n = 0; n < OrbelDemoModeLedDisplay::LED_COUNT; ++n)
        display->setLedState(n, states[n]);
    show();
    ScreenShots::expectLooksAsReviewed(ScreenShots::shoot(display, tmp.path(), "demo_display"),
                                       std::string(TestPaths::dataDir()) + "/editors/orbel/demo_display.png", 150);
}
