#include "toolkit/bitmapcanvas/WindowTipperAgg.h"
#include "toolkit/bitmapcanvas/bcToolTip.h"
#include "foundation/geometry/wxRealSize.h"

#include "LabelTestSupport.h"

#include <wx/settings.h>

#include <functional>

using CanvasProbes::ProbeWidget;

namespace
{
class bcToolTipTest : public LabelHostTest
{
protected:
    // Ticks the fade to its end; false when it does not get there.
    static bool fadeTo(bcToolTip* tip, int level)
    {
        for (int i = 0; i < 100 && tip->getFadeLevel() != level; ++i)
            tick(tip);
        return tip->getFadeLevel() == level;
    }
    static void fire(bcToolTip* tip)
    {
        wxTimer timer;
        wxTimerEvent event(timer);
        tip->OnTimer(event);
    }
    static bool fading(const bcToolTip* tip)
    {
        return (tip->getAnimationFlags() & BitmapCanvasWidgetBase::ANIMATION_FADE) != 0;
    }
};
}

TEST_F(bcToolTipTest, ANewTipIsAnInvisiblePlaceholderAboveTheOtherWidgets)
{
    new ProbeWidget(host, 1, wxRect(0, 0, 10, 10), *wxRED);
    auto* tip = new bcToolTip(host, "ignored");
    EXPECT_EQ(tip->getText(0), "dummy");
    EXPECT_EQ(tip->getTextItem(0).m_style, TextItem::TEXTDESC_SHADOW);
    EXPECT_EQ(tip->getTextItem(0).m_colour, wxSystemSettings::GetColour(wxSYS_COLOUR_INFOTEXT));
    EXPECT_EQ(tip->getPropertyLong(BitmapCanvasWidgetBase::PROP_ZORDER, 0), 1 + 10000);
    EXPECT_EQ(tip->getFlags(), bcLabel::BCL_STYLE_AUTO_SIZE | bcLabel::BCL_STYLE_ARC_CORNERS);
    EXPECT_EQ(tip->getPropertyColour(bcLabel::PROP_FILL).Alpha(), 210);
    EXPECT_EQ(tip->getFadeLevel(), 0);
    EXPECT_FALSE(tip->AcceptsFocus());

    // The text is sized to: 6 more than the text both ways.
    tip->setText("a longer tip text");
    EXPECT_EQ(tip->getTextItem(0).m_style, TextItem::TEXTDESC_SHADOW);
    const wxRect text = tip->getTextRect(-1);
    EXPECT_EQ(tip->getSize().GetCeil(), wxSize(text.width + 6, text.height + 6));
}

TEST_F(bcToolTipTest, ATipIsDrawnForItsTextAsItFirstShowsAndAtOnceAfter)
{
    const struct
    {
        const char* way;
        std::function<void(bcToolTip*)> show;
    } ways[] = {
        {"at once", [](bcToolTip* tip) { tip->showAt(wxPoint(0, 0), 5000, 0); }},
        {"after the delay",
         [](bcToolTip* tip) {
             tip->showAt(wxPoint(0, 0), 5000, 500);
             fire(tip);
         }},
        {"faded in", [](bcToolTip* tip) { tip->fadeIn(); }},
    };
    // Opaque where the text and its box are drawn.
    const auto drawnPixels = [](const bcToolTip* tip) {
        const wxImage* image = tip->getImage();
        int drawn = 0;
        if (image != nullptr && image->HasAlpha())
            for (int i = 0; i < image->GetWidth() * image->GetHeight(); ++i)
                drawn += image->GetAlpha()[i] > 0 ? 1 : 0;
        return drawn;
    };
    for (const auto& w : ways)
    {
        auto* tip = new bcToolTip(host, "");
        tip->setText("a tip drawn only when it shows");
        const wxSize size = tip->getSize().GetCeil();
        ASSERT_NE(tip->getImage(), nullptr) << w.way;
        EXPECT_NE(tip->getImage()->GetSize(), size) << w.way << ": still the placeholder's picture";
        EXPECT_FALSE(tip->isDrawnForShowing()) << w.way;

        w.show(tip);
        EXPECT_TRUE(tip->isDrawnForShowing()) << w.way;
        EXPECT_EQ(tip->getImage()->GetSize(), size) << w.way;
        ASSERT_TRUE(fadeTo(tip, 100)) << w.way;
        EXPECT_GT(drawnPixels(tip), size.x * size.y / 2) << w.way;

        // Once shown, a new text is drawn as it comes.
        tip->setText("short");
        EXPECT_EQ(tip->getImage()->GetSize(), tip->getSize().GetCeil()) << w.way;
        EXPECT_NE(tip->getImage()->GetSize(), size) << w.way;
        tip->hide();
    }
}

TEST_F(bcToolTipTest, DelayFadeInDurationFadeOut)
{
    auto* tip = new bcToolTip(host, "");
    tip->setText("tip");
    tip->showAt(wxPoint(20, 30), 5000, 500);
    EXPECT_TRUE(tip->getTipTimer().IsRunning());
    EXPECT_TRUE(tip->getTipTimer().IsOneShot());
    EXPECT_EQ(tip->getTipTimer().GetInterval(), 500);
    EXPECT_TRUE(tip->isPendingShow());
    EXPECT_FALSE(fading(tip));
    EXPECT_EQ(tip->getRect().GetPosition(), wxPoint(20, 30));

    fire(tip); // the delay is over
    EXPECT_EQ(tip->getTipTimer().GetInterval(), 5000);
    EXPECT_TRUE(tip->getTipTimer().IsRunning());
    EXPECT_FALSE(tip->isPendingShow());
    EXPECT_TRUE(fadeTo(tip, 100));

    fire(tip); // the duration is over
    EXPECT_TRUE(fadeTo(tip, 0));
    EXPECT_FALSE(fading(tip));
}

TEST_F(bcToolTipTest, NoDelayFadesInAtOnceForTheDuration)
{
    auto* tip = new bcToolTip(host, "");
    tip->showAt(wxPoint(0, 0), 1200, 0);
    EXPECT_TRUE(fading(tip));
    EXPECT_FALSE(tip->isPendingShow());
    EXPECT_EQ(tip->getTipTimer().GetInterval(), 1200);
    EXPECT_EQ(tip->getDuration(), 1200);
    EXPECT_TRUE(fadeTo(tip, 100));
    EXPECT_EQ(tip->getText(0), "dummy");
}

TEST_F(bcToolTipTest, HidingOrTouchingTheTipStopsItsTimer)
{
    auto* tip = new bcToolTip(host, "");
    tip->showAt(wxPoint(0, 0), 5000, 500);
    tip->showAt(wxPoint(5, 6), 3000, 700);
    EXPECT_EQ(tip->getTipTimer().GetInterval(), 700);
    EXPECT_EQ(tip->getDuration(), 3000);
    EXPECT_EQ(tip->getRect().GetPosition(), wxPoint(5, 6));
    tip->hide();
    EXPECT_FALSE(tip->getTipTimer().IsRunning());
    for (int i = 0; i < 20; ++i)
        tick(tip);
    EXPECT_EQ(tip->getFadeLevel(), 0) << "hidden in the delay, it never shows";

    for (const wxEventType type : {wxEVT_ENTER_WINDOW, wxEVT_LEAVE_WINDOW})
    {
        tip->showAt(wxPoint(0, 0), 5000, 0);
        ASSERT_TRUE(fadeTo(tip, 100));
        wxMouseEvent touch(type);
        tip->ProcessEvent(touch);
        EXPECT_FALSE(tip->getTipTimer().IsRunning());
        EXPECT_TRUE(fadeTo(tip, 0));
    }
}

TEST_F(bcToolTipTest, TheTipStaysInsideTheRightAndBottomEdges)
{
    auto* tip = new bcToolTip(host, "");
    tip->setPropertyRealSize(BitmapCanvasWidgetBase::PROP_SIZE, wxRealSize(100, 20, 0.001));
    const struct
    {
        wxPoint asked;
        wxPoint placed;
    } cases[] = {
        {{250, 10}, {200, 10}},
        {{10, 95}, {10, 80}},
        {{299, 99}, {200, 80}},
        {{-5, 3}, {-5, 3}},
    };
    for (const auto& c : cases)
    {
        tip->showAt(c.asked, 5000, 500);
        EXPECT_EQ(tip->getRect().GetPosition(), c.placed) << c.asked.x << "," << c.asked.y;
    }
}

TEST_F(bcToolTipTest, AWidgetsCanvasTipShowsBelowThePointerAndHidesOnLeaving)
{
    auto* widget = new ProbeWidget(host, 1, wxRect(20, 10, 50, 30), *wxRED);
    widget->SetToolTip("first", true);
    bcToolTip* tip = widget->getBcToolTip();
    ASSERT_NE(tip, nullptr);
    const size_t children = host->getChildren().size();
    widget->SetToolTip("second", true);
    EXPECT_EQ(widget->getBcToolTip(), tip);
    EXPECT_EQ(host->getChildren().size(), children);
    EXPECT_EQ(tip->getText(0), "second");
    EXPECT_EQ(widget->GetToolTipText(), "") << "only the tip window's text is reported";

    wxMouseEvent enter(wxEVT_ENTER_WINDOW);
    enter.SetPosition(wxPoint(5, 4)); // in the widget
    widget->ProcessEvent(enter);
    EXPECT_TRUE(tip->getTipTimer().IsRunning());
    EXPECT_EQ(tip->getTipTimer().GetInterval(), 500);
    EXPECT_EQ(tip->getDuration(), 5000);
    EXPECT_EQ(tip->getRect().GetPosition(), wxPoint(25, 14 + 16));

    wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
    widget->ProcessEvent(leave);
    EXPECT_FALSE(tip->getTipTimer().IsRunning());

    // The widget going leaves the tip to the canvas; replacing it deletes it.
    widget->setBcToolTip(new bcToolTip(host, ""));
    EXPECT_EQ(host->getChildren().size(), children);
    delete widget;
    EXPECT_EQ(host->getChildren().size(), children - 1);
}

TEST_F(bcToolTipTest, ATipWindowWinsOverTheCanvasTip)
{
    auto* widget = new ProbeWidget(host, 1, wxRect(0, 0, 50, 30), *wxRED);
    widget->SetToolTip("drawn", true);
    widget->SetToolTip("window", false);
    ASSERT_NE(widget->getTipWindow(), nullptr);
    EXPECT_EQ(widget->GetToolTipText(), "window");
    wxMouseEvent enter(wxEVT_ENTER_WINDOW);
    widget->ProcessEvent(enter);
    EXPECT_FALSE(widget->getBcToolTip()->getTipTimer().IsRunning());
    widget->getTipWindow()->hideTip();
}
