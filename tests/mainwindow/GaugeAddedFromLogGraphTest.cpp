// A needle gauge added from the log graph's own menu in edit mode, on the shipped start-up page
// online against the simulated K5: it lands wholly on the page with no gauge over it, shows the
// live reading, and comes back so after a restart.

#include "gauges/QuorGaugeAgg.h"
#include "loggraph/MultiValueGraph.h"
#include "mainwindow/MainFrame.h"
#include "toolbars/FrameLayoutHandler.h"
#include "toolbars/TbTbEditMode.h"
#include "widgets/GaugeCarrierAuiMDIChildFrame.h"
#include "widgets/GaugeGroupManagerSQL.h"
#include "widgets/QuorWidgetBase.h"

#include "../bitmapcanvas/CanvasProbes.h"
#include "../widgets/SqliteShell.h"
#include "support/ContextMenuKeys.h"
#include "support/EventPump.h"
#include "support/GaugePageNamed.h"
#include "support/ShippedGroupsK5Window.h"
#include "support/TempDir.h"
#include "support/ToolBarClicks.h"
#include "support/WindowLookup.h"

#include <gtest/gtest.h>

#include <wx/generic/msgdlgg.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Saves the layout when edit mode is left or the program exits, and lets the program exit.
class SaveTheLayout : public NameTheEcuHook
{
protected:
    int answer(wxDialog* dialog) override
    {
        auto* box = dynamic_cast<wxGenericMessageDialog*>(dialog);
        if (box != nullptr && box->GetTitle() == "Confirm exit")
            return wxID_YES;
        if (box != nullptr && box->GetTitle() == "Gauges layout")
            return wxID_YES;
        return wxID_NONE;
    }
};

// The pixels in which two pictures of one size differ; every pixel when the sizes differ.
int differingPixels(const wxImage& a, const wxImage& b)
{
    if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize())
        return a.IsOk() ? a.GetWidth() * a.GetHeight() : -1;
    int differing = 0;
    const unsigned char* p = a.GetData();
    const unsigned char* q = b.GetData();
    for (int i = 0; i < a.GetWidth() * a.GetHeight(); ++i, p += 3, q += 3)
        differing += (p[0] != q[0] || p[1] != q[1] || p[2] != q[2]) ? 1 : 0;
    return differing;
}

class GaugeAddedFromLogGraphTest : public ShippedGroupsK5Window
{
protected:
    GaugeGroupManagerSQL* manager() const { return frame->getGaugeGroupManager(); }
    GaugeCarrierAuiMDIChildFrame* page() const { return gaugePageNamed(frame, "Engine"); }

    template <typename Widget> std::vector<Widget*> onPage() const
    {
        std::vector<Widget*> found;
        if (GaugeCarrierAuiMDIChildFrame* carrier = page())
            WindowLookup::collect(carrier, found);
        return found;
    }
    // The page's needle gauge stored under that row, or none.
    QuorGaugeAgg* needleOfRow(int rowId) const
    {
        for (QuorGaugeAgg* needle : onPage<QuorGaugeAgg>())
            if (needle->getGroupProperties().id == rowId)
                return needle;
        return nullptr;
    }
    std::string stored(const std::string& statement) const
    {
        return sqliteShell(files, manager()->getDatabaseName(), statement);
    }

    void startShowingThePage()
    {
        startOnline();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(EventPump::until([&] { return page() != nullptr && page()->IsShownOnScreen(); }, 10000));
        EventPump::forMs(300);
    }
    void clickEditModeTool()
    {
        TbTbEditMode* tool = nullptr;
        for (QuorToolBarToolBase* one : frame->getFrameLayoutHandler()->getTools())
            if (auto* mode = dynamic_cast<TbTbEditMode*>(one))
                tool = mode;
        ASSERT_NE(tool, nullptr);
        ASSERT_TRUE(ToolBarClicks::click(tool->getToolBar(), tool->getToolId()));
        EventPump::forMs(400);
    }

    // The log graph's menu, add > QuorGauge, by a right click on the graph and the keys; the
    // row id of the gauge it added.
    int addFromTheLogGraph()
    {
        std::vector<MultiValueGraph*> graphs = onPage<MultiValueGraph>();
        EXPECT_EQ(graphs.size(), 1u) << "the page's one log graph";
        if (graphs.size() != 1)
            return -1;
        MultiValueGraph* graph = graphs.front();
        int add = -1;
        int entry = -1;
        {
            std::unique_ptr<wxMenu> menu(graph->createContextMenu());
            int position = 0;
            for (wxMenuItem* item : menu->GetMenuItems())
            {
                if (item->IsSeparator())
                    continue;
                if (item->GetItemLabelText() == "add" && item->GetSubMenu() != nullptr)
                {
                    add = position;
                    for (size_t i = 0; i < item->GetSubMenu()->GetMenuItemCount(); ++i)
                        if (item->GetSubMenu()->FindItemByPosition(i)->GetItemLabelText() == "QuorGauge")
                            entry = static_cast<int>(i);
                }
                ++position;
            }
            graph->releaseMenuIds();
        }
        EXPECT_GE(add, 0) << "no add in the log graph's edit-mode menu";
        EXPECT_GE(entry, 0) << "no QuorGauge under add";
        if (add < 0 || entry < 0)
            return -1;
        std::map<int, bool> before;
        for (QuorGaugeAgg* needle : onPage<QuorGaugeAgg>())
            before[needle->getGroupProperties().id] = true;
        const auto added = [&] {
            for (QuorGaugeAgg* needle : onPage<QuorGaugeAgg>())
                if (before.count(needle->getGroupProperties().id) == 0 && needle->IsShownOnScreen())
                    return true;
            return false;
        };
        // In edit mode the graph has its layout size and reaches past the page's visible part;
        // the click goes to its drawing on the page: under its tool bar, above the notice along
        // the page's foot and left of the help window over the page's upper right.
        wxWindow* area = page()->getScrollArea();
        wxRect shown = graph->GetRect().Intersect(wxRect(area->GetClientSize()));
        shown.Offset(-graph->GetPosition());
        int top = shown.y;
        for (wxWindow* child : graph->GetChildren())
            if (child->IsShown())
                top = std::max(top, child->GetRect().GetBottom() + 1);
        int bottom = shown.GetBottom();
        if (wxWindow* notice = page()->getHeldValuesNotice(); notice != nullptr && notice->IsShown())
            bottom = std::min(bottom, graph->ScreenToClient(notice->GetScreenPosition()).y - 1);
        EXPECT_LT(top, bottom) << "the graph's drawing shows on the page";
        if (top >= bottom)
            return -1;
        EXPECT_TRUE(CanvasProbes::pointTo(graph, wxPoint(shown.x + shown.width / 4, (top + bottom) / 2)));
        chooseFromContextMenu(graph, add + 1, entry, added);
        EXPECT_TRUE(added()) << "no needle gauge came on the page";
        for (QuorGaugeAgg* needle : onPage<QuorGaugeAgg>())
            if (before.count(needle->getGroupProperties().id) == 0)
                return needle->getGroupProperties().id;
        return -1;
    }

    // The gauge lies wholly inside the page's visible part, no other gauge of the page overlaps
    // it, and the screen shows a drawn gauge there, not the bare page.
    void expectWholeAndUncovered(QuorWidgetBase* gauge) const
    {
        wxWindow* area = page()->getScrollArea();
        const wxRect place = gauge->GetRect();
        SCOPED_TRACE(wxString::Format("at %d, %d, %d x %d", place.x, place.y, place.width, place.height).ToStdString());
        EXPECT_TRUE(wxRect(area->GetClientSize()).Contains(place))
            << "the page is " << area->GetClientSize().x << " x " << area->GetClientSize().y;
        for (QuorWidgetBase* other : onPage<QuorWidgetBase>())
        {
            if (other == gauge || !other->IsShown())
                continue;
            const wxRect otherPlace = other->GetRect();
            EXPECT_FALSE(otherPlace.Intersects(place))
                << other->GetClassInfo()->GetClassName() << " " << other->getGroupProperties().name << " at "
                << otherPlace.x << ", " << otherPlace.y << ", " << otherPlace.width << " x " << otherPlace.height;
        }
        const wxImage picture = CanvasProbes::screenImage(gauge);
        ASSERT_TRUE(picture.IsOk());
        const wxImage bare = picture.GetSubImage(wxRect(0, 0, 1, 1)).Scale(picture.GetWidth(), picture.GetHeight());
        EXPECT_GT(differingPixels(picture, bare), picture.GetWidth() * picture.GetHeight() / 20)
            << "a gauge on the screen, not an empty place";
    }

    SaveTheLayout answers;
    TempDir files;
};
} // namespace

TEST_F(GaugeAddedFromLogGraphTest, ANeedleAddedFromTheLogGraphLandsWhollyOnThePageUncoveredAndLiveAlsoAfterARestart)
{
    startShowingThePage();
    if (HasFatalFailure())
        return;
    clickEditModeTool();
    ASSERT_TRUE(EventPump::until([&] { return manager()->isEditMode(); }, 5000));

    const int rowId = addFromTheLogGraph();
    ASSERT_GT(rowId, 0);
    QuorGaugeAgg* added = needleOfRow(rowId);
    ASSERT_NE(added, nullptr);
    EventPump::forMs(300);
    {
        SCOPED_TRACE("added in edit mode");
        expectWholeAndUncovered(added);
        EXPECT_TRUE(added->isValueValid()) << "the reading of now, not n/A";
    }

    // Out of edit mode the layout is saved and the page fitted to it.
    clickEditModeTool();
    ASSERT_TRUE(EventPump::until([&] { return !manager()->isEditMode(); }, 5000));
    EventPump::forMs(500);
    added = needleOfRow(rowId);
    ASSERT_NE(added, nullptr);
    {
        SCOPED_TRACE("edit mode left");
        expectWholeAndUncovered(added);
        EXPECT_TRUE(EventPump::until([&] { return added->isValueValid(); }, 5000)) << "live readings";
    }
    // Stored clear of every other gauge of the group, so that the next start shows it so too.
    EXPECT_EQ(stored("SELECT COUNT(*) FROM gauges a, gauges b WHERE a.id = " + std::to_string(rowId) +
                     " AND b.group_id = a.group_id AND b.id <> a.id AND a.x < b.x + b.width AND b.x < a.x + a.width"
                     " AND a.y < b.y + b.height AND b.y < a.y + a.height;"),
              "0\n");

    closeWindows();
    startShowingThePage();
    if (HasFatalFailure())
        return;
    EventPump::forMs(500);
    added = needleOfRow(rowId);
    ASSERT_NE(added, nullptr) << "the saved gauge comes back";
    {
        SCOPED_TRACE("after a restart");
        expectWholeAndUncovered(added);
        EXPECT_TRUE(EventPump::until([&] { return added->isValueValid(); }, 5000)) << "live readings";
    }
    EXPECT_TRUE(answers.unexpected.empty()) << answers.unexpected.front();
}
