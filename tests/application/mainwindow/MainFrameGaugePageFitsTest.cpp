// The Engine group's page of the running window on the screen this program's X server has (one
// program for each screen size): in the default window, maximised and in a small window every
// gauge lies inside the page or can be scrolled into it, and the group, keeping its shape, fills
// the page across or down and stands in the middle of the other way.
// The screenshots stay in the case's temporary folder.
#include "application/mainwindow/MainFrameCommands.h"
#include "viewers/widgets/GaugeCarrierAuiMDIChildFrame.h"
#include "viewers/widgets/QuorControlBase.h"

#include "support/GaugePageNamed.h"
#include "support/PixelColour.h"
#include "support/ShippedGroupsK5Window.h"
#include "support/TempDir.h"

#include "toolkit/bitmapcanvas/CanvasProbes.h"

#include <wx/aui/auibook.h>
#include <wx/display.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace
{
class MainFrameGaugePageFitsTest : public ShippedGroupsK5Window
{
protected:
    GaugeCarrierAuiMDIChildFrame* page() const { return gaugePageNamed(frame, "Engine"); }
    std::vector<QuorControlBase*> gauges(GaugeCarrierAuiMDIChildFrame* carrier) const
    {
        std::vector<QuorControlBase*> shown;
        for (const auto& entry : carrier->getIDtoControls())
            if (entry.second != nullptr && entry.second->IsShown())
                shown.push_back(entry.second);
        return shown;
    }
    // Waits until the page has stopped changing: a resize reaches the page, then its gauges.
    void settle()
    {
        EventPump::forMs(600);
        wxYield();
        EventPump::forMs(300);
    }
    // Columns (from the right, or the left) or rows (from the bottom, or the top) of the picture
    // that are black all through, as the page's background is where no gauge stands.
    static int blackStrip(const wxImage& picture, bool columns, bool fromEnd = true)
    {
        const int outer = columns ? picture.GetWidth() : picture.GetHeight();
        const int inner = columns ? picture.GetHeight() : picture.GetWidth();
        int strip = 0;
        for (int n = 0; n < outer; ++n, ++strip)
        {
            const int i = fromEnd ? outer - 1 - n : n;
            const wxRect line = columns ? wxRect(i, 0, 1, inner) : wxRect(0, i, inner, 1);
            if (countNear(picture, line, *wxBLACK, 6) != inner)
                break;
        }
        return strip;
    }

    // Whether the picture's black strips show the group filling the page across or down, up to
    // the strip of 6 pixels the page keeps free all round (and the 2 a round dial leaves inside
    // its own square), and centred the other way (a strip on each side alike, to a few pixels).
    static bool fillsOneWayCentred(const wxImage& picture)
    {
        const int left = blackStrip(picture, true, false), right = blackStrip(picture, true);
        const int top = blackStrip(picture, false, false), bottom = blackStrip(picture, false);
        return std::min({left, right, top, bottom}) >= 6 &&
               ((left <= 10 && right <= 10) || (top <= 10 && bottom <= 10)) && std::abs(left - right) <= 4 &&
               std::abs(top - bottom) <= 4;
    }

    // The screenshot of the visible page, saved under the name, and its checks: every gauge's
    // rectangle inside the page's visible area, the group filling it one way and centred.
    void expectPageFits(const wxString& what)
    {
        SCOPED_TRACE(what.ToStdString());
        GaugeCarrierAuiMDIChildFrame* carrier = page();
        ASSERT_NE(carrier, nullptr);
        wxScrolledWindow* area = carrier->getScrollArea();
        const wxRect screen = wxDisplay(0u).GetGeometry();
        EXPECT_TRUE(screen.Contains(frame->GetScreenRect())) << "the window on the screen";
        // The graph draws its new size at its own next turn.
        wxImage picture;
        EventPump::until(
            [&] {
                picture = CanvasProbes::screenImage(area);
                return fillsOneWayCentred(picture);
            },
            5000);
        EXPECT_TRUE(picture.SaveFile(pictures.file(what + ".png"), wxBITMAP_TYPE_PNG));
        const wxRect visible(wxPoint(0, 0), area->GetClientSize());
        const std::vector<QuorControlBase*> shown = gauges(carrier);
        ASSERT_EQ(shown.size(), 7u) << "the Engine group's gauges and graph";
        for (QuorControlBase* gauge : shown)
            EXPECT_TRUE(visible.Contains(gauge->GetRect()))
                << gauge->GetName() << " at " << gauge->GetRect().x << "," << gauge->GetRect().y << " "
                << gauge->GetRect().width << "x" << gauge->GetRect().height << " in " << visible.width << "x"
                << visible.height;
        EXPECT_TRUE(fillsOneWayCentred(picture))
            << "black columns " << blackStrip(picture, true, false) << " left, " << blackStrip(picture, true)
            << " right; rows " << blackStrip(picture, false, false) << " top, " << blackStrip(picture, false)
            << " bottom";
    }

    void startShown()
    {
        startOnline();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(EventPump::until([&] { return page() != nullptr; }, 10000));
        // View > Reset Layout: the window a first start gives.
        command(MF_RESET_LAYOUT);
        settle();
    }

    NameTheEcuHook dialogs;
    TempDir pictures;
};
} // namespace

TEST_F(MainFrameGaugePageFitsTest, TheDefaultWindowShowsTheWholeGroupInItsShapeFillingItsPageOneWay)
{
    startShown();
    if (HasFatalFailure())
        return;
    expectPageFits(wxString::Format("default-window-on-%dx%d", wxGetDisplaySize().x, wxGetDisplaySize().y));
    EXPECT_TRUE(dialogs.unexpected.empty());
}

TEST_F(MainFrameGaugePageFitsTest, AMaximisedWindowShowsTheWholeGroupInItsShapeFillingItsPageOneWay)
{
    startShown();
    if (HasFatalFailure())
        return;
    frame->Maximize(true);
    settle();
    // The test's X server has no window manager to carry the request out: the window gets the
    // screen's work area, as a window manager gives it a maximised window.
    if (!frame->IsMaximized() || frame->GetSize() != wxDisplay(0u).GetClientArea().GetSize())
    {
        frame->SetSize(wxDisplay(0u).GetClientArea());
        settle();
    }
    EXPECT_EQ(frame->GetSize(), wxDisplay(0u).GetClientArea().GetSize());
    expectPageFits(wxString::Format("maximised-on-%dx%d", wxGetDisplaySize().x, wxGetDisplaySize().y));

    // And back to the default window: the page shrinks with it.
    frame->Maximize(false);
    command(MF_RESET_LAYOUT);
    settle();
    expectPageFits("default-again");
    EXPECT_TRUE(dialogs.unexpected.empty());
}

// Below half its size the layout scrolls: every gauge is reached with the scroll bars.
TEST_F(MainFrameGaugePageFitsTest, ASmallWindowScrollsToEveryGauge)
{
    startShown();
    if (HasFatalFailure())
        return;
    frame->SetSize(wxSize(520, 380));
    settle();
    GaugeCarrierAuiMDIChildFrame* carrier = page();
    ASSERT_NE(carrier, nullptr);
    wxScrolledWindow* area = carrier->getScrollArea();
    const std::vector<QuorControlBase*> shown = gauges(carrier);
    ASSERT_EQ(shown.size(), 7u);
    wxRect all;
    for (QuorControlBase* gauge : shown)
        all = all.IsEmpty() ? gauge->GetRect() : all.Union(gauge->GetRect());
    ASSERT_GT(all.GetBottom(), area->GetClientSize().y) << "the layout is larger than the page";
    EXPECT_GE(area->GetVirtualSize().y, all.GetBottom()) << "the scroll range takes in the lowest gauge";
    EXPECT_TRUE(area->HasScrollbar(wxVERTICAL));
    CanvasProbes::screenImage(area).SaveFile(pictures.file("small-window-top.png"), wxBITMAP_TYPE_PNG);

    // Scrolled to the end, the lowest gauge (the graph) stands inside the page.
    int units = 0;
    area->GetScrollPixelsPerUnit(nullptr, &units);
    area->Scroll(0, area->GetVirtualSize().y / std::max(units, 1));
    settle();
    const wxRect visible(wxPoint(0, 0), area->GetClientSize());
    QuorControlBase* lowest = shown.front();
    for (QuorControlBase* gauge : shown)
        if (gauge->GetRect().GetBottom() > lowest->GetRect().GetBottom())
            lowest = gauge;
    EXPECT_GE(lowest->GetRect().GetBottom(), 0);
    EXPECT_LE(lowest->GetRect().GetBottom(), visible.GetBottom() + 1) << "the graph's bottom edge reached";
    CanvasProbes::screenImage(area).SaveFile(pictures.file("small-window-scrolled.png"), wxBITMAP_TYPE_PNG);
    EXPECT_TRUE(dialogs.unexpected.empty());
}
