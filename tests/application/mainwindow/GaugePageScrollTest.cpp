// The gauge page on a 1280 x 800 desktop with a window manager, low enough that it scrolls over
// its layout by a little; where the desktop's scroll bars take room beside the page the gauges
// at its right and bottom edges stand partly under them. Clicks, keys and live records leave the page where it was; Tab still brings the
// gauge it moves to into view.
#include "viewers/loggraph/MVG_ToolbarPanel.h"
#include "viewers/loggraph/MultiValueGraph.h"
#include "ecudata/realtime/LogHistoryMgr.h"
#include "viewers/widgets/GaugeCarrierAuiMDIChildFrame.h"
#include "viewers/widgets/GaugePageArea.h"

#include "support/GaugePageNamed.h"
#include "support/ShippedGroupsK5Window.h"

#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

// Points read as points in a failure.
static void PrintTo(const wxPoint& point, std::ostream* out)
{
    *out << "(" << point.x << ", " << point.y << ")";
}

namespace
{
// The desktop's kind of scroll bars: drawn over the page, or taking room beside it.
struct Desktop
{
    const char* name;
    bool barsBeside;
};

void useScrollBars(bool beside)
{
    // Read by the toolkit as each scrolled window is made.
    if (beside)
        setenv("GTK_OVERLAY_SCROLLING", "0", 1);
    else
        unsetenv("GTK_OVERLAY_SCROLLING");
}

void clickAt(wxWindow* window, const wxPoint& at)
{
    wxUIActionSimulator mouse;
    mouse.MouseMove(window->ClientToScreen(at));
    EventPump::forMs(100);
    mouse.MouseClick();
    EventPump::forMs(400);
}

void type(int key, int modifiers = wxMOD_NONE)
{
    wxUIActionSimulator keys;
    keys.Char(key, modifiers);
    EventPump::forMs(250);
}

std::string focusName()
{
    wxWindow* focus = wxWindow::FindFocus();
    return focus != nullptr ? wxString(focus->GetClassInfo()->GetClassName()).utf8_string() : "nobody";
}

class GaugePageScrollTest : public ShippedGroupsK5Window, public ::testing::WithParamInterface<Desktop>
{
protected:
    ~GaugePageScrollTest() override
    {
        closeWindows();
        useScrollBars(false);
    }

    GaugeCarrierAuiMDIChildFrame* enginePage() const { return gaugePageNamed(frame, "Engine"); }
    static int historyLength()
    {
        LogHistoryMgr* history = LogHistoryMgr::getInstance();
        return history != nullptr ? history->getRecordCount(LogHistoryBase::LHK_REALTIME) : 0;
    }

    NameTheEcuHook dialogs;
};

// Live records on the Engine page: clicks on the graph's plot, its tool strip and zoom box and
// on every gauge, keys to the graph and the zoom box, and seconds of records leave the page
// scrolled as it was, every gauge where it stood on the screen.
TEST_P(GaugePageScrollTest, TheEnginePageStaysWhereItWasThroughClicksKeysAndNewRecords)
{
    useScrollBars(GetParam().barsBeside);
    startOnline();
    if (HasFatalFailure())
        return;
    GaugeCarrierAuiMDIChildFrame* page = nullptr;
    MultiValueGraph* graph = nullptr;
    ASSERT_TRUE(EventPump::until(
        [&] {
            page = enginePage();
            graph = page != nullptr ? WindowLookup::childOf<MultiValueGraph>(page) : nullptr;
            return graph != nullptr && graph->isInitialized() && graph->IsShownOnScreen();
        },
        15000));
    EventPump::forMs(1000);
    wxScrolledWindow* area = page->getScrollArea();
    // A page a little lower than half the layout's height (530 on this screen), where the page
    // stops shrinking it and scrolls.
    frame->SetSize(frame->GetSize() - wxSize(0, area->GetSize().y - 250));
    EventPump::forMs(1000);
    const wxSize view = area->GetClientSize();
    const wxSize range = area->GetVirtualSize();
    // The page this checks: one that can scroll, though only by a little.
    ASSERT_TRUE(range.x > view.x || range.y > view.y) << view.x << "x" << view.y << " of " << range.x << "x" << range.y;

    const wxPoint start = area->GetViewStart();
    std::vector<wxWindow*> gauges;
    std::vector<wxPoint> places;
    for (wxWindow* child : area->GetChildren())
        if (child->IsShown())
        {
            gauges.push_back(child);
            places.push_back(child->GetScreenPosition());
        }
    ASSERT_GT(gauges.size(), 2u);
    const auto stays = [&](const std::string& after) {
        EXPECT_EQ(area->GetViewStart(), start) << "after " << after << ", focus on " << focusName();
        for (size_t i = 0; i < gauges.size(); ++i)
            EXPECT_EQ(gauges[i]->GetScreenPosition(), places[i])
                << "gauge " << i << " (" << wxString(gauges[i]->GetClassInfo()->GetClassName()).utf8_string()
                << ") after " << after;
    };

    const wxRect plot = graph->getGraphRect();
    const wxPoint onPlot(plot.x + plot.width * 3 / 5, plot.y + plot.height / 2);
    clickAt(graph, onPlot);
    stays("a click on the plot");
    for (int key : {WXK_LEFT, WXK_UP, WXK_DOWN, WXK_PAGEUP, WXK_HOME, WXK_END})
        type(key);
    type(WXK_END, wxMOD_CONTROL);
    stays("keys to the graph");

    if (!graph->getToolbar()->IsShown())
        type('T');
    MVG_ToolbarPanel* strip = graph->getToolbar();
    ASSERT_TRUE(strip->IsShownOnScreen());
    wxComboBox* zoom = strip->getZoomBox();
    clickAt(zoom, wxPoint(10, zoom->GetSize().y / 2));
    stays("a click into the zoom box");
    type(WXK_DOWN);
    type(WXK_RIGHT);
    type(WXK_ESCAPE);
    stays("keys in the zoom box");
    clickAt(strip->getZoomInButton(), wxPoint(5, 5));
    stays("a click on the zoom-in tool");
    type('Z');
    type(WXK_ESCAPE);
    stays("Z and Esc");

    for (size_t i = 0; i < gauges.size(); ++i)
    {
        if (gauges[i] == graph)
            continue;
        // The middle of what shows of it.
        const wxRect shown = wxRect(area->GetScreenPosition(), view).Intersect(gauges[i]->GetScreenRect());
        clickAt(gauges[i], gauges[i]->ScreenToClient(wxPoint(shown.x + shown.width / 2, shown.y + shown.height / 2)));
        stays("a click on gauge " + std::to_string(i));
    }
    clickAt(graph, onPlot);
    const int records = historyLength();
    EventPump::forMs(3000);
    EXPECT_GT(historyLength(), records + 10) << "records came";
    stays("the new records");
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

INSTANTIATE_TEST_SUITE_P(Desktops, GaugePageScrollTest,
                         ::testing::Values(Desktop{"BarsOverThePage", false}, Desktop{"BarsBesideThePage", true}),
                         [](const ::testing::TestParamInfo<Desktop>& info) { return std::string(info.param.name); });

// A page area of its own in a window smaller than what it holds: Tab moves the keyboard from
// one control to the next and brings each wholly into view, while a click on one that stands
// partly out of view leaves the area where it was.
TEST(GaugePageAreaTabTest, TabBringsTheControlItMovesToIntoViewAndAClickDoesNot)
{
    useScrollBars(true);
    auto* window = new wxFrame(nullptr, wxID_ANY, "Page area", wxPoint(50, 50), wxSize(420, 320));
    // Gone also when a check below ends the case early.
    struct Closer
    {
        wxFrame* window;
        ~Closer()
        {
            window->Destroy();
            EventPump::forMs(100);
        }
    } closer{window};
    auto* area = new GaugePageArea(window);
    // Laid out so that, in Tab order, each comes after one out of view somewhere else.
    struct Place
    {
        const char* what;
        wxPoint at;
    };
    const std::vector<Place> layout = {
        {"top left", {10, 10}},        {"far right", {700, 10}},  {"far below", {10, 700}},
        {"below right", {650, 650}},   {"back at the top", {100, 60}},
    };
    std::vector<wxButton*> controls;
    for (const Place& place : layout)
        controls.push_back(new wxButton(area, wxID_ANY, place.what, place.at, wxSize(120, 40)));
    area->SetScrollbars(10, 10, 100, 100, 0, 0);
    window->Show();
    window->Raise();
    ASSERT_TRUE(EventPump::until([&] { return window->IsActive() && controls[0]->IsShownOnScreen(); }, 5000));
    EventPump::forMs(300);

    const auto inView = [&](wxWindow* control) {
        return wxRect(area->GetScreenPosition(), area->GetClientSize()).Contains(control->GetScreenRect());
    };
    clickAt(controls[0], wxPoint(20, 20));
    ASSERT_EQ(wxWindow::FindFocus(), controls[0]) << focusName();
    ASSERT_EQ(area->GetViewStart(), wxPoint(0, 0));

    for (size_t i = 1; i < controls.size(); ++i)
    {
        SCOPED_TRACE(layout[i].what);
        type(WXK_TAB);
        EXPECT_EQ(wxWindow::FindFocus(), controls[i]) << focusName();
        EXPECT_TRUE(inView(controls[i])) << "view starts at " << area->GetViewStart().x << "," << area->GetViewStart().y;
    }

    // Back to the corner; the control at the far right stands partly out of it.
    area->Scroll(0, 0);
    EventPump::forMs(200);
    auto* edge = new wxButton(area, wxID_ANY, "edge", wxPoint(area->GetClientSize().x - 60, 100), wxSize(120, 40));
    EventPump::forMs(300);
    ASSERT_FALSE(inView(edge));
    clickAt(edge, wxPoint(20, 20));
    EXPECT_EQ(wxWindow::FindFocus(), edge) << focusName();
    EXPECT_EQ(area->GetViewStart(), wxPoint(0, 0)) << "the click scrolled the area";
}
} // namespace
