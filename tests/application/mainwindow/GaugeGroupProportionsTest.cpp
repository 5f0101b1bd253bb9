// Every shipped gauge group on the page of the maximised running window, on the screen this
// program's X server has (one program for each screen size, with a window manager): each gauge
// keeps the shape of its stored row, the group is scaled by one factor that fits it in the page
// and stands in the middle of the room left, and no gauge is cut by the page, the window or the
// status bar; two gauges added in edit mode, as a user adds them, leave the others as they were.
#include "toolkit/bitmapcanvas/bcStatusBar.h"
#include "shell/toolbars/FrameLayoutHandler.h"
#include "shell/toolbars/TbTbEditMode.h"
#include "viewers/widgets/GaugeCarrierAuiMDIChildFrame.h"
#include "viewers/widgets/GaugeGroupManagerSQL.h"
#include "viewers/widgets/GroupMember.h"
#include "viewers/widgets/QuorWidgetBase.h"

#include "viewers/widgets/SqliteShell.h"
#include "support/EventPump.h"
#include "support/GroupPagesK5Window.h"
#include "support/MenuClicks.h"
#include "support/StderrToFile.h"
#include "support/TempDir.h"
#include "support/ToolBarClicks.h"
#include "support/ToolkitComplaints.h"
#include "support/WindowLookup.h"

#include <wx/aui/auibook.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
std::string boxText(const wxRect& r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

class GaugeGroupProportionsTest : public GroupPagesK5Window
{
protected:
    static int storedId(QuorWidgetBase* gauge)
    {
        auto* member = dynamic_cast<GroupMember*>(gauge);
        return member ? member->getGroupProperties().id : -1;
    }

    // The shipped groups' rows in the groups file.
    static int groupId(const std::string& group)
    {
        return group == "Engine" ? 1 : group == "Log review" ? 2 : group == "Warm-up" ? 3 : -1;
    }
    // Each gauge's row in the gauges file by id, in the file's own units.
    std::map<int, wxRect> storedRows(const char* group) const
    {
        const std::string output = sqliteShell(
            files, DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "gauges-1280x1024.db",
            "SELECT id, x, y, width, height FROM gauges WHERE name <> 'MULTIGAUGE' AND group_id = " +
                std::to_string(groupId(group)) + ";");
        std::map<int, wxRect> rows;
        std::istringstream lines(output);
        std::string line;
        while (std::getline(lines, line))
        {
            int id = 0;
            wxRect row;
            if (std::sscanf(line.c_str(), "%d|%d|%d|%d|%d", &id, &row.x, &row.y, &row.width, &row.height) == 5)
                rows[id] = row;
        }
        return rows;
    }
    // Where edit mode shows each gauge of the page by id: the layout's own places.
    std::map<int, wxRect> editModePlaces(const char* group) const
    {
        std::map<int, wxRect> places;
        for (QuorWidgetBase* gauge : shownGaugesOf(group))
            places[storedId(gauge)] = gauge->GetRect();
        return places;
    }

    void clickEditModeTool()
    {
        TbTbEditMode* tool = editModeTool();
        ASSERT_NE(tool, nullptr) << "the edit-mode tool of the main tool bar";
        const bool was = frame->getGaugeGroupManager()->isEditMode();
        ASSERT_TRUE(ToolBarClicks::click(tool->getToolBar(), tool->getToolId())) << "the tool on the screen";
        ASSERT_TRUE(EventPump::until([&] { return frame->getGaugeGroupManager()->isEditMode() != was; }, 5000));
        EventPump::forMs(500);
    }

    // A right click at the page's point opens the edit-mode menu; "Add new gauge", its first
    // row, and in it the row `row` (from 0) are taken by keys once the menu is on the screen.
    void addGaugeAt(GaugeCarrierAuiMDIChildFrame* carrier, const wxPoint& at, int row)
    {
        const size_t before = shownGaugesOf(carrier->getGroupName()).size();
        bool opened = false;
        const auto onOpen = [&](wxMenuEvent& event) {
            event.Skip();
            wxMenu* menu = event.GetMenu();
            if (opened || menu == nullptr || menu->GetMenuItemCount() == 0 ||
                menu->FindItemByPosition(0)->GetItemLabelText() != "Add new gauge")
                return;
            opened = true;
            carrier->CallAfter([row] {
                wxUIActionSimulator keys;
                EventPump::forMs(300);
                std::vector<int> path = {WXK_DOWN, WXK_RIGHT};
                for (int i = 0; i < row; ++i)
                    path.push_back(WXK_DOWN);
                path.push_back(WXK_RETURN);
                for (const int key : path)
                {
                    keys.Char(key);
                    EventPump::forMs(200);
                }
            });
        };
        carrier->Bind(wxEVT_MENU_OPEN, onOpen);
        const wxPoint screen = carrier->getScrollArea()->ClientToScreen(at);
        pointer.MouseMove(screen);
        EventPump::until([&] { return wxGetMousePosition() == screen; }, 2000);
        EventPump::forMs(100);
        pointer.MouseClick(wxMOUSE_BTN_RIGHT);
        const bool added =
            EventPump::until([&] { return shownGaugesOf(carrier->getGroupName()).size() == before + 1; }, 10000);
        carrier->Unbind(wxEVT_MENU_OPEN, onOpen);
        if (!added)
            MenuClicks::closeOpenMenus();
        ASSERT_TRUE(opened) << "the edit-mode menu on the screen";
        ASSERT_TRUE(added) << "a gauge added at " << at.x << "," << at.y;
        EventPump::forMs(600);
    }

    // The checks of one group's page against the layout by id (any unit); the gauges' places on
    // the page by id.
    std::map<int, wxRect> expectProportioned(const char* group, const std::map<int, wxRect>& rows)
    {
        SCOPED_TRACE(group);
        std::map<int, wxRect> shownById;
        GaugeCarrierAuiMDIChildFrame* carrier = page(group);
        if (carrier == nullptr)
        {
            ADD_FAILURE() << "no page";
            return shownById;
        }
        wxScrolledWindow* area = carrier->getScrollArea();

        // The page inside the window, above the status bar.
        const wxRect screen = wxDisplay(0u).GetGeometry();
        const wxRect view(area->GetScreenPosition(), area->GetClientSize());
        const wxRect inside(frame->ClientToScreen(wxPoint(0, 0)), frame->GetClientSize());
        EXPECT_TRUE(screen.Contains(inside)) << "the window's inside at " << boxText(inside);
        EXPECT_TRUE(inside.Contains(view)) << "the page at " << boxText(view) << " in the window's " << boxText(inside);
        if (bcStatusBar* status = frame->getQuorStatusBar(); status != nullptr && status->IsShown())
        {
            EXPECT_LE(view.GetBottom(), status->GetScreenRect().GetTop() - 1) << "the page above the status bar";
        }

        const std::vector<QuorWidgetBase*> gauges = shownGaugesOf(group);
        EXPECT_EQ(gauges.size(), rows.size()) << "a gauge on the page for each of the layout";

        // The layout from the group's own corner.
        int originX = 1 << 30, originY = 1 << 30, right = 0, bottom = 0;
        for (const auto& row : rows)
        {
            originX = std::min(originX, row.second.x);
            originY = std::min(originY, row.second.y);
        }
        for (const auto& row : rows)
        {
            right = std::max(right, row.second.x - originX + row.second.width);
            bottom = std::max(bottom, row.second.y - originY + row.second.height);
        }
        if (rows.empty() || right <= 0 || bottom <= 0)
        {
            ADD_FAILURE() << "no layout";
            return shownById;
        }
        // Pixels of the page for a unit of the layout: the largest one factor that fits it in the
        // page less a strip of 6 pixels all round, which keeps the gauges' drawings off the
        // page's edges and the status bar.
        const int border = 6;
        const double scale =
            std::min(double(view.width - 2 * border) / right, double(view.height - 2 * border) / bottom);
        const double marginX = (view.width - right * scale) / 2;
        const double marginY = (view.height - bottom * scale) / 2;

        wxRect all;
        for (QuorWidgetBase* gauge : gauges)
        {
            SCOPED_TRACE(symbolOf(gauge) + " " + gauge->GetClassInfo()->GetClassName());
            const wxRect at(gauge->GetScreenPosition(), gauge->GetSize());
            shownById[storedId(gauge)] = at;
            all = all.IsEmpty() ? at : all.Union(at);
            EXPECT_TRUE(view.Contains(at)) << "at " << boxText(at) << " cut by the page of " << boxText(view);
            const auto row = rows.find(storedId(gauge));
            if (row == rows.end())
            {
                ADD_FAILURE() << "no place in the layout for id " << storedId(gauge);
                continue;
            }
            const wxRect& stored = row->second;
            // The shorter side from the longer one and the layout's shape, to a pixel.
            if (stored.width >= stored.height)
                EXPECT_NEAR(at.height, double(at.width) * stored.height / stored.width, 1.0)
                    << boxText(at) << " for the layout's " << stored.width << "x" << stored.height;
            else
                EXPECT_NEAR(at.width, double(at.height) * stored.width / stored.height, 1.0)
                    << boxText(at) << " for the layout's " << stored.width << "x" << stored.height;
            // The one factor of the whole group, to the pixels the conversions round away; a gauge
            // that keeps 2:1 takes its width from its height, and so twice what that lost.
            EXPECT_NEAR(at.width, stored.width * scale, 3.0) << "one factor for the group";
            EXPECT_NEAR(at.height, stored.height * scale, 2.0) << "one factor for the group";
            EXPECT_NEAR(at.x - view.x, marginX + (stored.x - originX) * scale, 2.0) << "placed as the layout";
            EXPECT_NEAR(at.y - view.y, marginY + (stored.y - originY) * scale, 2.0)
                << "placed as the layout places it";
        }
        // The layout reaches the border on both sides of one axis and stands in the middle of the
        // other.
        const int left = all.x - view.x, top = all.y - view.y;
        const int rightGap = view.GetRight() - all.GetRight(), bottomGap = view.GetBottom() - all.GetBottom();
        EXPECT_TRUE(std::min({left, top, rightGap, bottomGap}) >= border - 1)
            << "the layout " << boxText(all) << " off the edges of the page " << boxText(view);
        EXPECT_TRUE((left <= border + 2 && rightGap <= border + 2) || (top <= border + 2 && bottomGap <= border + 2))
            << "the layout " << boxText(all) << " fills the page " << boxText(view) << " along one axis";
        EXPECT_NEAR(left, rightGap, 2) << "centred across";
        EXPECT_NEAR(top, bottomGap, 2) << "centred down";
        return shownById;
    }

    wxUIActionSimulator pointer;
    TempDir files;
    // The user keeps the gauges added in edit mode.
    SaveTheLayoutHook dialogs;
};
} // namespace

TEST_F(GaugeGroupProportionsTest, EveryShippedGroupKeepsItsGaugesShapesWholeInsideThePage)
{
    startOnline();
    if (HasFatalFailure())
        return;
    TempDir scratch;
    {
        StderrToFile err(scratch.file("stderr.txt"));
        maximise();
        for (const char* group : {"Engine", "Log review", "Warm-up"})
        {
            showGroup(group);
            if (HasFatalFailure())
                return;
            expectProportioned(group, storedRows(group));
        }
    }
    EXPECT_EQ(toolkitComplaints(TempDir::readText(scratch.file("stderr.txt"))), "");
    EXPECT_TRUE(dialogs.unexpected.empty());
}

TEST_F(GaugeGroupProportionsTest, TwoGaugesAddedInEditModeLeaveTheOthersAsTheyWere)
{
    startOnline();
    if (HasFatalFailure())
        return;
    TempDir scratch;
    {
        StderrToFile err(scratch.file("stderr.txt"));
        maximise();
        showGroup("Warm-up");
        if (HasFatalFailure())
            return;
        const std::map<int, wxRect> before = expectProportioned("Warm-up", storedRows("Warm-up"));
        GaugeCarrierAuiMDIChildFrame* carrier = page("Warm-up");
        ASSERT_NE(carrier, nullptr);
        const wxSize room = carrier->getScrollArea()->GetClientSize();

        clickEditModeTool();
        if (HasFatalFailure())
            return;
        // In edit mode the layout stands in its own places (990 by 220 of the file's units from
        // the corner, as wide again times the display's ratio): below it the page is empty.
        const int below = int(std::lround(220 * wxGetDisplaySize().x / 1280.0)) + 40;
        ASSERT_LT(below + 150, room.y) << "room below the layout";
        addGaugeAt(carrier, wxPoint(40, below), 1); // Digital
        if (HasFatalFailure())
            return;
        addGaugeAt(carrier, wxPoint(500, below), 6); // ArcBar
        if (HasFatalFailure())
            return;
        // A gauge may take a shape of its own as it comes: the layout is what edit mode shows.
        const std::map<int, wxRect> layout = editModePlaces("Warm-up");
        clickEditModeTool();
        if (HasFatalFailure())
            return;
        EventPump::forMs(500);

        EXPECT_EQ(carrier->getScrollArea()->GetClientSize(), room) << "the page keeps its size";
        const std::map<int, wxRect> after = expectProportioned("Warm-up", layout);
        EXPECT_EQ(after.size(), before.size() + 2);
        // The new gauges sit in room the page had: the others keep their size and place.
        for (const auto& place : before)
        {
            SCOPED_TRACE(place.first);
            const auto now = after.find(place.first);
            ASSERT_NE(now, after.end());
            EXPECT_NEAR(now->second.width, place.second.width, 1);
            EXPECT_NEAR(now->second.height, place.second.height, 1);
            EXPECT_NEAR(now->second.x, place.second.x, 1);
        }
    }
    EXPECT_EQ(toolkitComplaints(TempDir::readText(scratch.file("stderr.txt"))), "");
    EXPECT_TRUE(dialogs.unexpected.empty());
}
