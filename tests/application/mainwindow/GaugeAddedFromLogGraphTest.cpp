// A needle gauge added from the log graph's own menu in edit mode, on the shipped start-up page
// online against the simulated K5, and one added from the menu of a table editor on that page:
// it lands wholly on the page with no gauge over it, shows the live reading, and comes back so
// after a restart. Outside edit mode the table editor's menu offers to add none.

#include "viewers/gauges/QuorGaugeAgg.h"
#include "viewers/loggraph/MultiValueGraph.h"
#include "application/mainwindow/MainFrame.h"
#include "tuning/tables/QUORTableEditor.h"
#include "tuning/tables/TableEditor.h"
#include "shell/toolbars/FrameLayoutHandler.h"
#include "shell/toolbars/TbTbEditMode.h"
#include "viewers/widgets/GaugeCarrierAuiMDIChildFrame.h"
#include "viewers/widgets/GaugeGroupManagerSQL.h"
#include "viewers/widgets/QuorWidgetBase.h"

#include "toolkit/bitmapcanvas/CanvasProbes.h"
#include "viewers/widgets/SqliteShell.h"
#include "support/ContextMenuKeys.h"
#include "support/EventPump.h"
#include "support/GaugePageNamed.h"
#include "support/PixelColour.h"
#include "support/ShippedGroupsK5Window.h"
#include "support/TempDir.h"
#include "support/ToolBarClicks.h"
#include "support/WindowLookup.h"

#include <gtest/gtest.h>

#include <wx/generic/msgdlgg.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <functional>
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
    // The page's gauge of that kind stored under that row, or none.
    template <typename Widget = QuorGaugeAgg> Widget* ofRow(int rowId) const
    {
        for (Widget* gauge : onPage<Widget>())
            if (gauge->getGroupProperties().id == rowId)
                return gauge;
        return nullptr;
    }
    QuorGaugeAgg* needleOfRow(int rowId) const { return ofRow<QuorGaugeAgg>(rowId); }
    // The gauges laid out on the page itself, not the parts of one.
    std::vector<QuorControlBase*> gaugesOnPage() const
    {
        std::vector<QuorControlBase*> gauges;
        for (QuorControlBase* gauge : onPage<QuorControlBase>())
            if (gauge->GetParent() == page()->getScrollArea())
                gauges.push_back(gauge);
        return gauges;
    }
    // Waits for the gauge of that kind the step adds; its row id, or -1.
    template <typename Widget> int rowAddedBy(const std::function<void(const std::function<bool()>&)>& step)
    {
        std::map<int, bool> before;
        for (QuorControlBase* gauge : gaugesOnPage())
            before[gauge->getGroupProperties().id] = true;
        const auto added = [&] {
            for (Widget* gauge : onPage<Widget>())
                if (before.count(gauge->getGroupProperties().id) == 0 && gauge->IsShownOnScreen())
                    return true;
            return false;
        };
        step(added);
        EXPECT_TRUE(added()) << "no new gauge came on the page";
        for (Widget* gauge : onPage<Widget>())
            if (before.count(gauge->getGroupProperties().id) == 0)
                return gauge->getGroupProperties().id;
        return -1;
    }
    std::string stored(const std::string& statement) const
    {
        return sqliteShell(files, manager()->getDatabaseName(), statement);
    }
    // How many other gauges of its group the row's stored place overlaps.
    std::string storedOverlaps(int rowId) const
    {
        return stored("SELECT COUNT(*) FROM gauges a, gauges b WHERE a.id = " + std::to_string(rowId) +
                      " AND b.group_id = a.group_id AND b.id <> a.id AND a.x < b.x + b.width AND b.x < a.x + a.width"
                      " AND a.y < b.y + b.height AND b.y < a.y + a.height;");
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

    // The log graph's menu, add > the entry, by a right click on the graph and the keys; the
    // row id of the gauge of that kind it added.
    template <typename Widget = QuorGaugeAgg> int addFromTheLogGraph(const wxString& label = "QuorGauge")
    {
        std::vector<MultiValueGraph*> graphs = onPage<MultiValueGraph>();
        EXPECT_EQ(graphs.size(), 1u) << "the page's one log graph";
        if (graphs.size() != 1)
            return -1;
        MultiValueGraph* graph = graphs.front();
        const ContextMenuPlace place = contextMenuPlace(graph, "add", label);
        const int add = place.submenu;
        const int entry = place.entry;
        EXPECT_GE(add, 0) << "no add in the log graph's edit-mode menu";
        EXPECT_GE(entry, 0) << "no " << label << " under add";
        if (add < 0 || entry < 0)
            return -1;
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
        return rowAddedBy<Widget>(
            [&](const std::function<bool()>& added) { chooseFromContextMenu(graph, add + 1, entry, added); });
    }

    // The grid of the table editor, pointed at on a cell the screen shows of it: inside the
    // page, off the notice along its foot and off every other window over it.
    QUORTableEditor* pointAtACell(TableEditor* table) const
    {
        auto* grid = dynamic_cast<QUORTableEditor*>(table->getTableControl());
        EXPECT_NE(grid, nullptr) << "a 2D table's grid";
        if (grid == nullptr)
            return nullptr;
        wxWindow* area = page()->getScrollArea();
        const wxRect pageOnScreen(area->GetScreenPosition(), area->GetClientSize());
        std::vector<wxRect> over;
        if (wxWindow* notice = page()->getHeldValuesNotice(); notice != nullptr && notice->IsShown())
            over.push_back(notice->GetScreenRect());
        for (wxWindow* window : wxTopLevelWindows)
            if (window->IsShown() && window != wxGetTopLevelParent(grid))
                over.push_back(window->GetScreenRect());
        const wxRect gridOnScreen(grid->GetScreenPosition(), grid->GetClientSize());
        for (int row = 0; row < grid->getRowCount(); ++row)
            for (int column = 0; column < grid->getColumnCount(); ++column)
            {
                const wxRect cell = grid->cellRect(row, column);
                if (cell.IsEmpty())
                    continue;
                const wxPoint centre(cell.x + cell.width / 2, cell.y + cell.height / 2);
                const wxPoint screen = grid->ClientToScreen(centre);
                if (!pageOnScreen.Contains(screen) || !gridOnScreen.Contains(screen) ||
                    std::any_of(over.begin(), over.end(), [&](const wxRect& place) { return place.Contains(screen); }))
                    continue;
                EXPECT_TRUE(CanvasProbes::pointTo(grid, centre));
                return grid;
            }
        ADD_FAILURE() << "no cell of the table shows on the page: each lies off it or under a window over it";
        return nullptr;
    }
    // The table editor's menu, add > QuorGauge, by a right click on a cell and the keys; the
    // row id of the needle gauge it added.
    int addFromTheTableEditor(TableEditor* table)
    {
        QUORTableEditor* grid = pointAtACell(table);
        if (grid == nullptr)
            return -1;
        const std::vector<ContextMenuEntry> entries = contextMenuEntries(grid);
        int add = -1;
        int entry = -1;
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].label == "add")
            {
                add = static_cast<int>(i);
                const auto found = std::find(entries[i].submenu.begin(), entries[i].submenu.end(), "QuorGauge");
                if (found != entries[i].submenu.end())
                    entry = static_cast<int>(found - entries[i].submenu.begin());
            }
        EXPECT_GE(add, 0) << "no add in the table editor's edit-mode menu";
        EXPECT_GE(entry, 0) << "no QuorGauge under add";
        if (add < 0 || entry < 0 || pointAtACell(table) == nullptr)
            return -1;
        return rowAddedBy<QuorGaugeAgg>(
            [&](const std::function<bool()>& added) { chooseFromContextMenu(grid, add + 1, entry, added); });
    }

    // The gauge lies wholly inside the page's visible part, no other gauge of the page overlaps
    // it, and the screen shows a drawn gauge there, not the bare page.
    void expectWholeAndUncovered(QuorControlBase* gauge) const
    {
        wxWindow* area = page()->getScrollArea();
        const wxRect place = gauge->GetRect();
        SCOPED_TRACE(wxString::Format("at %d, %d, %d x %d", place.x, place.y, place.width, place.height).ToStdString());
        EXPECT_TRUE(wxRect(area->GetClientSize()).Contains(place))
            << "the page is " << area->GetClientSize().x << " x " << area->GetClientSize().y;
        for (QuorControlBase* other : gaugesOnPage())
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

    // Just added in edit mode: whole, nothing over it, and the reading of now, not n/A (edit
    // mode holds the other gauges' values back).
    void expectAddedInEditMode(int rowId)
    {
        SCOPED_TRACE("added in edit mode");
        QuorGaugeAgg* added = needleOfRow(rowId);
        ASSERT_NE(added, nullptr) << "the gauge of row " << rowId;
        EventPump::forMs(300);
        expectWholeAndUncovered(added);
        EXPECT_TRUE(added->isValueValid()) << "the reading of now, not n/A";
    }

    // The gauge of the row stands whole on the page, nothing over it, with live readings.
    void expectLandedLive(int rowId, const char* when)
    {
        SCOPED_TRACE(when);
        QuorGaugeAgg* added = needleOfRow(rowId);
        ASSERT_NE(added, nullptr) << "the gauge of row " << rowId;
        expectWholeAndUncovered(added);
        EXPECT_TRUE(EventPump::until([&] { return added->isValueValid(); }, 5000)) << "live readings";
    }

    // Out of edit mode by its tool: the layout is saved and the page fitted to it.
    void leaveEditModeExpectingItLanded(int rowId)
    {
        clickEditModeTool();
        ASSERT_TRUE(EventPump::until([&] { return !manager()->isEditMode(); }, 5000));
        EventPump::forMs(500);
        expectLandedLive(rowId, "edit mode left");
    }

    // The next start shows the saved gauge as it was.
    void restartExpectingItLanded(int rowId)
    {
        closeWindows();
        startShowingThePage();
        if (HasFatalFailure())
            return;
        EventPump::forMs(500);
        expectLandedLive(rowId, "after a restart");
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
    ASSERT_NO_FATAL_FAILURE(expectAddedInEditMode(rowId));

    ASSERT_NO_FATAL_FAILURE(leaveEditModeExpectingItLanded(rowId));
    // Stored clear of every other gauge of the group, so that the next start shows it so too.
    EXPECT_EQ(storedOverlaps(rowId), "0\n");

    ASSERT_NO_FATAL_FAILURE(restartExpectingItLanded(rowId));
    EXPECT_TRUE(answers.unexpected.empty()) << answers.unexpected.front();
}

// The same fixture, a suite of its own: a table editor on the page is one more gauge whose menu
// adds gauges.
class GaugeAddedFromATableEditorTest : public GaugeAddedFromLogGraphTest
{
};

TEST_F(GaugeAddedFromATableEditorTest, ANeedleAddedFromATableEditorsMenuLandsWhollyOnThePageUncoveredAndLive)
{
    startShowingThePage();
    if (HasFatalFailure())
        return;
    // A table editor comes on the page as a user brings one there: in edit mode, add > Table.
    clickEditModeTool();
    ASSERT_TRUE(EventPump::until([&] { return manager()->isEditMode(); }, 5000));
    const int tableRow = addFromTheLogGraph<TableEditor>("Table");
    ASSERT_GT(tableRow, 0);
    EventPump::forMs(300);
    ASSERT_NE(ofRow<TableEditor>(tableRow), nullptr);

    const int rowId = addFromTheTableEditor(ofRow<TableEditor>(tableRow));
    ASSERT_GT(rowId, 0);
    ASSERT_NO_FATAL_FAILURE(expectAddedInEditMode(rowId));

    ASSERT_NO_FATAL_FAILURE(leaveEditModeExpectingItLanded(rowId));
    {
        SCOPED_TRACE("edit mode left");
        expectWholeAndUncovered(ofRow<TableEditor>(tableRow));
    }
    EXPECT_EQ(storedOverlaps(rowId), "0\n");
    EXPECT_EQ(storedOverlaps(tableRow), "0\n");

    // Outside edit mode the table editor's menu is the table's own: it adds no gauge, so no
    // gauge lands where the page has no room for it.
    {
        SCOPED_TRACE("outside edit mode");
        QUORTableEditor* grid = pointAtACell(ofRow<TableEditor>(tableRow));
        ASSERT_NE(grid, nullptr);
        const std::vector<ContextMenuEntry> entries = contextMenuEntries(grid);
        EXPECT_FALSE(entries.empty()) << "the cell's menu opened";
        for (const ContextMenuEntry& entry : entries)
            EXPECT_NE(entry.label, "add");
        EXPECT_EQ(stored("SELECT COUNT(*) FROM gauges WHERE group_id = (SELECT group_id FROM gauges WHERE id = " +
                         std::to_string(rowId) + ") AND id > " + std::to_string(rowId) + ";"),
                  "0\n");
    }

    ASSERT_NO_FATAL_FAILURE(restartExpectingItLanded(rowId));
    EXPECT_TRUE(answers.unexpected.empty()) << answers.unexpected.front();
}
