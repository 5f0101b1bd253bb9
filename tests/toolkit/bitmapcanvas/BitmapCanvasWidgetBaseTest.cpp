#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "toolkit/bitmapcanvas/BitmapCanvasWidgetBase.h"
#include "toolkit/bitmapcanvas/WindowTipperAgg.h"
#include "toolkit/bitmapcanvas/bcThemeTables.h"
#include "foundation/common/DirHelper.h"
#include "toolkit/drawing/VariantToString.h"
#include "foundation/geometry/GeometryVariants.h"

#include "CanvasProbes.h"
#include "SteppedTipper.h"
#include "support/EventPump.h"
#include "support/ShippedProgramTree.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/timer.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace CanvasProbes;

namespace
{
class WidgetBaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setDefaultTheme(-1);
        log().clear();
        m_frame = std::make_unique<HostFrame>("canvas widgets", wxPoint(420, 300), wxSize(100, 50));
        host = m_frame->host;
    }
    void TearDown() override
    {
        m_frame.reset();
    }

    // One tick of the widget's own timer, driven by the test.
    static void tick(BitmapCanvasWidgetBase* widget)
    {
        wxTimer timer;
        wxTimerEvent event(timer);
        widget->OnTimer(event);
    }

    PointerLock m_lock;
    ShippedProgramTree m_tree;
    std::unique_ptr<HostFrame> m_frame;
    TestHost* host = nullptr;
};

std::vector<unsigned char> alphaOf(const wxImage& image)
{
    const unsigned char* a = image.GetAlpha();
    return std::vector<unsigned char>(a, a + image.GetWidth() * image.GetHeight());
}
}

TEST_F(WidgetBaseTest, GettersAnswerTheOwnValueTheDefaultOrTheTheme)
{
    auto* w = new ProbeWidget(host, 1, wxRect(0, 0, 10, 10), *wxRED);
    w->setPropertyLong(1, 7);
    w->setPropertyDouble(2, 2.5);
    w->setPropertyString(3, "42");
    w->setPropertyVariant(4, wxColour(1, 2, 3, 4));
    w->setPropertyBool(5, true);

    EXPECT_EQ(w->getPropertyLong(1, 0), 7);
    EXPECT_EQ(w->getPropertyLong(99, 3), 3);
    EXPECT_EQ(w->getPropertyLong(99), -1);
    EXPECT_EQ(w->getPropertyLong(3, 0), 42);   // a number in text converts
    EXPECT_EQ(w->getPropertyLong(4, 9), 0);    // a colour does not: the type's default
    EXPECT_DOUBLE_EQ(w->getPropertyDoubleOr(2, 0), 2.5);
    EXPECT_DOUBLE_EQ(w->getPropertyDoubleOr(1, 0), 7.0);
    EXPECT_DOUBLE_EQ(w->getPropertyDoubleOr(99, 1.5), 1.5);
    EXPECT_DOUBLE_EQ(w->getPropertyDouble(BC_THEME_FONT_SIZE), 12.0);
    EXPECT_DOUBLE_EQ(w->getPropertyDouble(99), -1.0);
    EXPECT_EQ(w->getPropertyColour(4, *wxBLACK), wxColour(1, 2, 3, 4));
    EXPECT_EQ(w->getPropertyColour(99, *wxBLACK), *wxBLACK);
    EXPECT_EQ(w->getPropertyColour(BC_THEME_INDICATOR), wxColour(171, 8, 8, 255));
    EXPECT_FALSE(w->getPropertyColour(99).IsOk());
    EXPECT_EQ(w->getPropertyString(3, "x"), "42");
    EXPECT_EQ(w->getPropertyString(99, "x"), "x");
    EXPECT_EQ(w->getPropertyStringOr(BC_THEME_FONT_FILE), "arial.ttf");
    EXPECT_EQ(w->getPropertyStringOr(99), "");
    EXPECT_TRUE(w->getPropertyBool(5, false));
    EXPECT_TRUE(w->getPropertyBool(99, true));
    EXPECT_FALSE(w->getPropertyBool(99));
    EXPECT_EQ(w->getPropertySize(99), wxDefaultSize);
    EXPECT_EQ(w->getPropertyPoint(99), wxDefaultPosition);
    EXPECT_EQ(w->getPropertyRealSize(99), wxRealSize(-1, -1));
    EXPECT_EQ(w->getPropertyRealPoint(99), wxRealPoint(0, 0));
    EXPECT_EQ(w->getPropertyRealPoint(99, wxRealPoint(3, 4)), wxRealPoint(3, 4));
}

TEST_F(WidgetBaseTest, GeometryTruncatesTheRectangleAndSetRectKeepsTheSizesFraction)
{
    auto* w = new ProbeWidget(host, 1, wxRect(0, 0, 10, 10), *wxRED);
    w->setPropertyRealPoint(BitmapCanvasWidgetBase::PROP_POSITION, wxRealPointEx(10.7, 20.2));
    w->setPropertyRealSize(BitmapCanvasWidgetBase::PROP_SIZE, wxRealSize(30.5, 12.9));
    EXPECT_EQ(w->getRect(), wxRect(10, 20, 30, 12));
    EXPECT_EQ(w->getRealRect(), wxRealRect(10.7, 20.2, 30.5, 12.9));

    w->setRect(wxRealRect(10.7, 5.9, 30.5, 8.25));
    EXPECT_EQ(w->getPosition(), wxRealPoint(10, 5));
    EXPECT_DOUBLE_EQ(w->getSize().width, 30.5);
    EXPECT_DOUBLE_EQ(w->getSize().height, 8.25);

    // On a canvas of 100 x 50.
    ASSERT_EQ(host->getClientSize(), wxSize(100, 50));
    w->setSize(30.2, 10);
    w->centreInParent();
    EXPECT_EQ(w->getPosition(), wxRealPoint(34, 20));
}

TEST_F(WidgetBaseTest, MovingRepaintsWithoutDrawingAndResizingDrawsOnce)
{
    auto* w = new ProbeWidget(host, 1, wxRect(0, 0, 10, 10), *wxRED);
    const int draws = w->draws;
    w->setPosition(wxPoint(20, 5));
    EXPECT_EQ(w->draws, draws);
    EXPECT_EQ(w->getRect(), wxRect(20, 5, 10, 10));
    w->setSize(wxRealSize(12.5, 8));
    EXPECT_EQ(w->draws, draws + 1);
    EXPECT_EQ(w->getBitmap(true)->GetSize(), wxSize(13, 8));
}

TEST_F(WidgetBaseTest, SwapZOrderCountsAnAbsentOneAsZero)
{
    auto* five = new ProbeWidget(host, 1, wxRect(0, 0, 10, 10), *wxRED, 5);
    BitmapCanvasWidgetBase::PropertyMap bare;
    bare[BitmapCanvasWidgetBase::PROP_SHOWN] = true;
    auto* none = new ProbeWidget(host, bare);
    EXPECT_FALSE(none->hasProperty(BitmapCanvasWidgetBase::PROP_ZORDER));
    five->swapZOrder(none);
    EXPECT_EQ(five->getPropertyLong(BitmapCanvasWidgetBase::PROP_ZORDER, -1), 0);
    EXPECT_EQ(none->getPropertyLong(BitmapCanvasWidgetBase::PROP_ZORDER, -1), 5);
}

TEST_F(WidgetBaseTest, FlagChangesRedrawOnlyWhenABitChanges)
{
    auto* w = new ProbeWidget(host, 1, wxRect(0, 0, 10, 10), *wxRED);
    w->setFlags(1);
    const struct
    {
        bool add;
        long bits;
        uint32_t state;
        int refreshes;
    } steps[] = {
        {true, 1 | 2, 3, 1},    // one of two new
        {true, 1 | 2, 3, 0},    // both there
        {false, 2 | 4, 1, 1},   // one of two set: both cleared
        {false, 2 | 4, 1, 0},   // none set
        {false, 1, 0, 1},
    };
    for (const auto& s : steps)
    {
        w->refreshes = 0;
        s.add ? w->addFlags(s.bits) : w->removeFlags(s.bits);
        EXPECT_EQ(w->getState(), s.state) << s.bits;
        EXPECT_EQ(w->refreshes, s.refreshes) << s.bits;
    }
}

TEST_F(WidgetBaseTest, EnableRedrawsOnChangeAndShowAlwaysRepaints)
{
    auto* w = new ProbeWidget(host, 1, wxRect(10, 10, 20, 20), wxColour(200, 100, 50));
    m_frame->show();
    const int draws = w->draws;
    w->Enable(true);
    EXPECT_EQ(w->draws, draws);
    EXPECT_EQ(w->getBitmap(false), nullptr);

    w->Disable();
    EXPECT_EQ(w->draws, draws + 1);
    ASSERT_NE(w->getBitmap(false), nullptr);
    // Grey by luminance, brightened by 1.3.
    const wxImage grey = w->getBitmap(false)->ConvertToImage();
    const int luminance = static_cast<int>(200 * 0.299 + 100 * 0.587 + 50 * 0.114);
    const int expected = static_cast<int>(luminance * 1.3);
    EXPECT_NEAR(grey.GetRed(5, 5), expected, 1);
    EXPECT_EQ(grey.GetRed(5, 5), grey.GetGreen(5, 5));
    EXPECT_EQ(grey.GetGreen(5, 5), grey.GetBlue(5, 5));
    // Painted with the disabled look.
    host->Refresh(false);
    host->Update();
    EventPump::forMs(150);
    EXPECT_NEAR(screenPixel(host, wxPoint(15, 15)).Red(), expected, 1);

    // Show repaints even without a change.
    EventPump::forMs(50);
    const int paints = host->paints;
    w->Show(true);
    EXPECT_TRUE(EventPump::until([&] { return host->paints > paints; }, 1000));
    w->Hide();
    EXPECT_FALSE(w->IsShown());
    w->Hide();
    EXPECT_FALSE(w->IsShown());
}

TEST_F(WidgetBaseTest, AWidgetFromAPropertyMapTakesItWholeAndGetsAnIdWhenItHasNone)
{
    BitmapCanvasWidgetBase::PropertyMap map;
    map[BitmapCanvasWidgetBase::PROP_POSITION] = wxRealPointExToVariant(wxRealPointEx(3.9, 4.2));
    map[BitmapCanvasWidgetBase::PROP_SIZE] = wxRealSizeToVariant(wxRealSize(20.5, 10));
    map[7] = wxVariant(long(70));
    auto* a = new ProbeWidget(host, map);
    auto* b = new ProbeWidget(host, map);
    EXPECT_FALSE(a->IsShown());
    EXPECT_FALSE(a->IsEnabled());
    EXPECT_EQ(a->getPropertyLong(7, 0), 70);
    EXPECT_EQ(a->getRealRect(), wxRealRect(3.9, 4.2, 20.5, 10));
    EXPECT_NE(a->getId(), 0);
    EXPECT_NE(a->getId(), b->getId());
    // Nothing is added to the caller's map.
    EXPECT_EQ(map.size(), 3u);

    map[BitmapCanvasWidgetBase::PROP_ID] = wxVariant(long(321));
    map[BitmapCanvasWidgetBase::PROP_SHOWN] = true;
    map[BitmapCanvasWidgetBase::PROP_ENABLED] = true;
    auto* c = new ProbeWidget(host, map);
    EXPECT_EQ(c->getId(), 321);
    EXPECT_TRUE(c->IsShown());
    EXPECT_TRUE(c->IsEnabled());
}

TEST_F(WidgetBaseTest, PostEventWithoutAHandlerQueuesToTheCanvasWindowOnly)
{
    auto* w = new ProbeWidget(host, 31, wxRect(0, 0, 10, 10), *wxRED);
    int onHost = 0;
    int onHandler = 0;
    host->Bind(wxEVT_CHECKBOX, [&](wxCommandEvent& e) { onHost += e.GetId() == 31; });
    wxEvtHandler handler;
    handler.Bind(wxEVT_CHECKBOX, [&](wxCommandEvent&) { ++onHandler; });
    wxCommandEvent event(wxEVT_CHECKBOX, 31);
    w->postEvent(event);
    EXPECT_EQ(onHost, 0);   // queued, not processed
    EventPump::until([&] { return onHost == 1; }, 1000);
    EXPECT_EQ(onHost, 1);
    w->SetEventHandler(&handler);
    w->postEvent(event);
    EventPump::until([&] { return onHost == 2 && onHandler == 1; }, 1000);
    EXPECT_EQ(onHandler, 1);
    EXPECT_EQ(onHost, 2);
    w->SetEventHandler(nullptr);
}

TEST_F(WidgetBaseTest, FadesPassTheirLevelsTickByTickAndEndOnTarget)
{
    auto* w = new ProbeWidget(host, 1, wxRect(0, 0, 16, 8), *wxRED);
    w->setFadeLevel(0, false);
    w->startFade(true);
    EXPECT_TRUE(w->isTimerRunning());
    std::vector<int> levels;
    while (w->getAnimationFlags() != 0 && levels.size() < 20)
    {
        tick(w);
        levels.push_back(w->getFadeLevel());
    }
    EXPECT_EQ(levels, (std::vector<int>{40, 64, 79, 88, 93, 96, 98, 99, 100}));
    EXPECT_FALSE(w->isTimerRunning());

    levels.clear();
    w->startFade(false);
    while (w->getAnimationFlags() != 0 && levels.size() < 20)
    {
        tick(w);
        levels.push_back(w->getFadeLevel());
    }
    EXPECT_EQ(levels, (std::vector<int>{60, 36, 22, 14, 9, 6, 4, 3, 2, 0}));
    EXPECT_FALSE(w->isTimerRunning());
}

TEST_F(WidgetBaseTest, FadeLevelsClampAndFullLevelRestoresTheAlphaExactly)
{
    auto* w = new ProbeWidget(host, 1, wxRect(0, 0, 8, 4), wxColour(10, 20, 30, 200));
    const std::vector<unsigned char> drawn = alphaOf(*w->getImage());
    ASSERT_EQ(drawn.front(), 200);
    const struct
    {
        int asked;
        int level;
        unsigned char alpha;
    } rows[] = {{150, 100, 200}, {-5, 0, 0}, {50, 50, 100}, {33, 33, 66}, {100, 100, 200}};
    for (const auto& r : rows)
    {
        w->setFadeLevel(r.asked, false);
        EXPECT_EQ(w->getFadeLevel(), r.level) << r.asked;
        EXPECT_EQ(alphaOf(*w->getImage()).front(), r.alpha) << r.asked;
        EXPECT_EQ(w->getBitmap(true)->ConvertToImage().GetAlpha(0, 0), r.alpha) << r.asked;
    }
    EXPECT_EQ(alphaOf(*w->getImage()), drawn);

    // A redraw keeps a fade.
    w->setFadeLevel(50, false);
    w->DrawWidget();
    EXPECT_EQ(alphaOf(*w->getImage()).front(), 100);
}

TEST_F(WidgetBaseTest, AMovePassesItsPositionsAndEndsExactlyOnTarget)
{
    auto* w = new ProbeWidget(host, 1, wxRect(0, 7, 10, 10), *wxRED);
    w->startMoveTo(wxPoint(100, 7));
    std::vector<double> xs;
    while (w->getAnimationFlags() != 0 && xs.size() < 20)
    {
        tick(w);
        xs.push_back(w->getPosition().x);
        EXPECT_DOUBLE_EQ(w->getPosition().y, 7);
    }
    const std::vector<double> expected{40, 64, 78.4, 87.2, 92.4, 95.6, 97.6, 98.8, 100};
    ASSERT_EQ(xs.size(), expected.size());
    for (size_t i = 0; i < xs.size(); ++i)
        EXPECT_NEAR(xs[i], expected[i], 1e-9) << i;
    EXPECT_FALSE(w->isTimerRunning());

    // Already there: the first tick ends it without a step.
    w->startMoveTo(wxPoint(100, 7));
    tick(w);
    EXPECT_EQ(w->getAnimationFlags(), 0u);
    EXPECT_EQ(w->getAnimationStep(), 0);
}

TEST_F(WidgetBaseTest, AMoveWithAFadeEndsWithTheLaterOne)
{
    auto* w = new ProbeWidget(host, 1, wxRect(0, 0, 10, 10), *wxRED);
    w->startMoveTo(wxPoint(100, 0));   // nine ticks
    w->startFade(false);               // ten ticks
    for (int i = 0; i < 9; ++i)
        tick(w);
    EXPECT_EQ(w->getAnimationFlags(), unsigned(BitmapCanvasWidgetBase::ANIMATION_FADE));
    EXPECT_TRUE(w->isTimerRunning());
    EXPECT_DOUBLE_EQ(w->getPosition().x, 100);
    tick(w);
    EXPECT_EQ(w->getAnimationFlags(), 0u);
    EXPECT_FALSE(w->isTimerRunning());
    EXPECT_EQ(w->getFadeLevel(), 0);
}

TEST_F(WidgetBaseTest, HiddenWidgetsIgnoreFadesAndUndrawnOnesEndThem)
{
    auto* w = new ProbeWidget(host, 1, wxRect(0, 0, 10, 10), *wxRED);
    w->Hide();
    w->startFade(false);
    EXPECT_EQ(w->getAnimationFlags(), 0u);
    EXPECT_FALSE(w->isTimerRunning());

    // Nothing drawn yet: the level cannot move, so the fade must not tick for ever.
    BitmapCanvasWidgetBase::PropertyMap map;
    map[BitmapCanvasWidgetBase::PROP_SHOWN] = true;
    auto* undrawn = new ProbeWidget(host, map);
    undrawn->startFade(false);
    tick(undrawn);
    EXPECT_EQ(undrawn->getAnimationFlags(), 0u);
    EXPECT_FALSE(undrawn->isTimerRunning());
}

TEST_F(WidgetBaseTest, ARealTimerRunsAFadeToItsEnd)
{
    auto* w = new ProbeWidget(host, 1, wxRect(0, 0, 10, 10), *wxRED);
    m_frame->show();
    w->startFade(false);
    EXPECT_TRUE(EventPump::until([&] { return w->getFadeLevel() == 0 && !w->isTimerRunning(); }, 3000));
}

TEST_F(WidgetBaseTest, ToolTipTextGoesToOneTipWindow)
{
    auto* w = new ProbeWidget(host, 1, wxRect(0, 0, 10, 10), *wxRED);
    EXPECT_EQ(w->GetToolTipText(), "");
    w->SetToolTip("first");
    WindowTipperAgg* tip = w->getTipWindow();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->GetParent(), host);
    w->SetToolTip("second");
    EXPECT_EQ(w->getTipWindow(), tip);
    EXPECT_EQ(w->GetToolTipText(), "second");
    EXPECT_FALSE(tip->IsShown());
    // The drawn on-canvas form is not there yet; the tip window keeps its text.
    w->SetToolTip("on canvas", true);
    EXPECT_EQ(w->GetToolTipText(), "second");

    auto* other = new WindowTipperAgg(host, -1, wxDefaultPosition);
    w->setTipWindow(other);
    EXPECT_EQ(w->getTipWindow(), other);
    EventPump::forMs(20);
}

TEST_F(WidgetBaseTest, TheTipShowsHalfASecondAfterEnteringBelowThePointerForFiveSeconds)
{
    auto* w = new ProbeWidget(host, 1, wxRect(10, 10, 40, 30), *wxRED);
    auto* tip = new SteppedTipper(host);
    w->setTipWindow(tip);
    w->SetToolTip("Tip text");
    ASSERT_EQ(w->getTipWindow(), tip);
    m_frame->show();
    ASSERT_TRUE(pointTo(host, wxPoint(80, 45)));
    ASSERT_TRUE(pointTo(host, wxPoint(20, 20)));
    EXPECT_TRUE(tip->isShowPending());
    EXPECT_FALSE(tip->IsShown());
    EXPECT_EQ(tip->started, std::vector<int>{500});
    ASSERT_TRUE(tip->fire());
    EXPECT_TRUE(tip->IsShown());
    EXPECT_EQ(tip->GetScreenPosition(), host->ClientToScreen(wxPoint(20, 36)));
    EXPECT_EQ(tip->started, (std::vector<int>{500, 5000}));
    ASSERT_TRUE(tip->fire());
    EXPECT_FALSE(tip->IsShown());

    // Leaving the widget in the delay cancels the show.
    ASSERT_TRUE(pointTo(host, wxPoint(80, 45)));
    ASSERT_TRUE(pointTo(host, wxPoint(25, 20)));
    EXPECT_TRUE(tip->running);
    ASSERT_TRUE(pointTo(host, wxPoint(80, 45)));
    EXPECT_FALSE(tip->isShowPending());
    EXPECT_FALSE(tip->running);
    EXPECT_FALSE(tip->IsShown());
}
