// The start-up group's page of the shipped layout in edit mode, worked as a user works it: the
// edit-mode tool clicked, gauges pressed, dragged and let go, their corner handles held, keys
// typed and the context menu worked by keys, all through the X server. A dragged gauge goes
// where the button came up and nothing else moves, a corner handle sizes its gauge, the size
// dialog shows the gauge's own place, a pasted gauge lands beside the one copied, and a gauge
// pasted or dragged lies whole on the page, in front, with its reading.
#include "toolkit/bitmapcanvas/InfoPanel.h"
#include "toolkit/bitmapcanvas/InfoPanelRegistry.h"
#include "viewers/gauges/QuorGaugeAgg.h"
#include "viewers/loggraph/MultiValueGraph.h"
#include "ecudata/realtime/LogHistoryMgr.h"
#include "shell/toolbars/FrameLayoutHandler.h"
#include "shell/toolbars/TbTbEditMode.h"
#include "viewers/widgets/GaugeCarrierAuiMDIChildFrame.h"
#include "viewers/widgets/GaugeGroupManagerSQL.h"
#include "viewers/widgets/GroupMember.h"
#include "viewers/widgets/QuorWidgetBase.h"
#include "viewers/widgets/SizePosDialog.h"

#include "viewers/widgets/SqliteShell.h"
#include "support/GaugePageNamed.h"
#include "support/MenuClicks.h"
#include "support/PixelColour.h"
#include "support/ShippedGroupsK5Window.h"
#include "support/ToolBarClicks.h"

#include "toolkit/bitmapcanvas/CanvasProbes.h"

#include <wx/aui/auibook.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/time.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
wxRect shifted(wxRect rect, int dx, int dy)
{
    rect.Offset(dx, dy);
    return rect;
}

// Reads what the size dialog shows and closes it unchanged.
class ReadTheSizeDialog : public NameTheEcuHook
{
public:
    std::vector<long> shown;
    bool asked = false;

protected:
    int answer(wxDialog* dialog) override
    {
        auto* sizes = dynamic_cast<SizePosDialog*>(dialog);
        if (sizes == nullptr)
            return wxID_NONE;
        asked = true;
        for (wxTextCtrl* field : {sizes->m_xField, sizes->m_yField, sizes->m_widthField, sizes->m_heightField})
        {
            long value = -1;
            field->GetValue().ToLong(&value);
            shown.push_back(value);
        }
        return wxID_CANCEL;
    }
};

class MainFrameGaugeEditModeTest : public ShippedGroupsK5Window
{
protected:
    GaugeGroupManagerSQL* manager() const { return frame->getGaugeGroupManager(); }
    GaugeCarrierAuiMDIChildFrame* page() const { return gaugePageNamed(frame, "Engine"); }
    std::vector<QuorWidgetBase*> gauges() const
    {
        std::vector<QuorWidgetBase*> found;
        if (GaugeCarrierAuiMDIChildFrame* carrier = page())
            WindowLookup::collect(carrier, found);
        return found;
    }
    // The shipped page's needle of the manifold pressure.
    QuorWidgetBase* pressureNeedle() const
    {
        for (QuorWidgetBase* gauge : gauges())
            if (dynamic_cast<QuorGaugeAgg*>(gauge) != nullptr && gauge->getGroupProperties().name == "map")
                return gauge;
        return nullptr;
    }
    std::string store(const std::string& sql) const
    {
        return sqliteShell(files, DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "gauges-1280x1024.db", sql);
    }

    // Online with the start-up page shown, then edit mode by a click on its tool.
    void startEditing()
    {
        startOnline();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(EventPump::until([&] { return page() != nullptr && page()->IsShownOnScreen(); }, 10000));
        clickEditModeTool(true);
        if (HasFatalFailure())
            return;
        ASSERT_NE(pressureNeedle(), nullptr);
    }
    // The edit-mode tool clicked on the screen, until edit mode is as wanted.
    void clickEditModeTool(bool editing)
    {
        TbTbEditMode* tool = nullptr;
        for (QuorToolBarToolBase* one : frame->getFrameLayoutHandler()->getTools())
            if (auto* mode = dynamic_cast<TbTbEditMode*>(one))
                tool = mode;
        ASSERT_NE(tool, nullptr) << "the edit-mode tool of the main tool bar";
        ASSERT_TRUE(ToolBarClicks::click(tool->getToolBar(), tool->getToolId())) << "the tool on the screen";
        ASSERT_TRUE(EventPump::until([&] { return manager()->isEditMode() == editing; }, 5000))
            << "the tool switched edit mode " << (editing ? "on" : "off");
        EventPump::forMs(300);
    }
    // How many different values each of the page's live gauges showed over that time, the
    // log graph aside; how many live records came meanwhile, and how many engine speeds.
    struct Watched
    {
        std::map<QuorWidgetBase*, std::set<double>> shown;
        int records = 0;
        std::set<double> speeds;
    };
    Watched watch(int ms) const
    {
        Watched seen;
        LogHistoryMgr* history = LogHistoryMgr::getInstance();
        const auto count = [&] { return history ? history->getRecordCount(LogHistoryBase::LHK_REALTIME) : 0; };
        const int first = count();
        const wxLongLong end = wxGetLocalTimeMillis() + ms;
        while (wxGetLocalTimeMillis() < end)
        {
            for (QuorWidgetBase* gauge : gauges())
                if (dynamic_cast<MultiValueGraph*>(gauge) == nullptr && gauge->isValueValid())
                    seen.shown[gauge].insert(gauge->getValue());
            EventPump::forMs(20);
        }
        seen.records = count() - first;
        for (int index = first; index < first + seen.records; ++index)
        {
            const std::unique_ptr<DoubleHash> record = history->getRecord(index);
            if (record && record->count("rpm"))
                seen.speeds.insert((*record)["rpm"]);
        }
        return seen;
    }

    // The pointer there, on the screen, before anything is pressed.
    void pointerTo(const wxPoint& screen)
    {
        pointer.MouseMove(screen);
        EXPECT_TRUE(EventPump::until([&] { return wxGetMousePosition() == screen; }, 2000)) << screen.x << "," << screen.y;
        EventPump::forMs(80);
    }
    // Pressed at the first point, carried through the others, let go at the last.
    void drag(const std::vector<wxPoint>& path)
    {
        pointerTo(path.front());
        pointer.MouseDown();
        EventPump::forMs(120);
        for (size_t i = 1; i < path.size(); ++i)
        {
            pointerTo(path[i]);
            EventPump::forMs(80);
        }
        pointer.MouseUp();
        EventPump::forMs(250);
    }
    // A plain click in the gauge's middle selects it alone; a pause after, so that the next
    // click makes no double click.
    void select(QuorWidgetBase* gauge)
    {
        pointerTo(gauge->GetScreenRect().GetPosition() + gauge->GetSize() / 2);
        pointer.MouseClick();
        ASSERT_TRUE(EventPump::until([&] { return gauge->isSelected(); }, 2000));
        EventPump::forMs(600);
    }
    void typeControl(char key)
    {
        pointer.Char(key, wxMOD_CONTROL);
        EventPump::forMs(400);
    }
    std::map<QuorWidgetBase*, wxRect> screenPlaces() const
    {
        std::map<QuorWidgetBase*, wxRect> places;
        for (QuorWidgetBase* gauge : gauges())
            places[gauge] = gauge->GetScreenRect();
        return places;
    }

    wxUIActionSimulator pointer;
    TempDir files;
};
} // namespace

// In edit mode the needles and digitals stood still (3190 rpm for more than 20 s while the
// engine's speed moved on the log graph) with nothing saying that the numbers were old. The
// gauges take no frames while the layout is edited: the page says so, over the gauges, for as
// long as it lasts, and the gauges follow the engine again as it ends.
TEST_F(MainFrameGaugeEditModeTest, WhileTheGaugesHoldTheirValuesThePageSaysSo)
{
    NameTheEcuHook dialogs;
    startOnline();
    ASSERT_TRUE(EventPump::until([&] { return page() != nullptr && page()->IsShownOnScreen(); }, 10000));
    QuorWidgetBase* speed = nullptr;
    ASSERT_TRUE(EventPump::until(
        [&] {
            for (QuorWidgetBase* gauge : gauges())
                if (dynamic_cast<QuorGaugeAgg*>(gauge) != nullptr && gauge->getGroupProperties().name == "rpm")
                    speed = gauge;
            return speed != nullptr && speed->isValueValid();
        },
        10000))
        << "the page's live speed needle";
    // The simulated engine's speed moves by a few rpm from one answer to the next.
    const Watched live = watch(1500);
    ASSERT_GT(live.speeds.size(), 2u) << "the engine's speed moves";
    EXPECT_GT(live.shown.at(speed).size(), 2u) << "the needle follows it";
    EXPECT_TRUE(page()->getHeldValuesNotice() == nullptr || !page()->getHeldValuesNotice()->IsShown());

    clickEditModeTool(true);
    if (HasFatalFailure())
        return;
    const Watched editing = watch(3000);
    ASSERT_GT(editing.speeds.size(), 2u) << "the engine's speed still moves";
    for (const auto& gauge : editing.shown)
    {
        SCOPED_TRACE((gauge.first->getGroupProperties().name + " " + gauge.first->GetClassInfo()->GetClassName())
                         .ToStdString());
        EXPECT_EQ(gauge.second.size(), 1u) << "a held gauge shows one value";
    }
    // The notice on the page, in the lower left corner, not hidden by any gauge: its colour
    // fills most of it on the screen.
    wxWindow* notice = page()->getHeldValuesNotice();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->IsShownOnScreen());
    const std::vector<wxStaticText*> texts = [&] {
        std::vector<wxStaticText*> found;
        WindowLookup::collect(notice, found);
        return found;
    }();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts.front()->GetLabel(), GaugeCarrierAuiMDIChildFrame::kHeldValuesText);
    const wxRect pageRect = page()->GetScreenRect();
    const wxRect noticeRect = notice->GetScreenRect();
    EXPECT_TRUE(pageRect.Contains(noticeRect)) << "on the page";
    EXPECT_LT(noticeRect.GetBottom(), pageRect.GetBottom());
    EXPECT_LT(noticeRect.x - pageRect.x, 10) << "at its left edge";
    EXPECT_LT(pageRect.GetBottom() - noticeRect.GetBottom(), 10) << "at its foot";
    const wxImage shown = CanvasProbes::screenImage(notice);
    ASSERT_TRUE(shown.IsOk());
    const int backing = countNear(shown, wxRect(shown.GetSize()), wxColour(255, 221, 87), 10);
    EXPECT_GT(backing, shown.GetWidth() * shown.GetHeight() / 2) << "the notice is drawn over the gauges";

    // Edit mode ends: the notice goes, the gauges follow the engine again.
    clickEditModeTool(false);
    if (HasFatalFailure())
        return;
    EXPECT_FALSE(notice->IsShown());
    const Watched after = watch(1500);
    ASSERT_TRUE(after.shown.count(speed));
    EXPECT_GT(after.shown.at(speed).size(), 2u) << "the needle follows the engine again";
    EXPECT_TRUE(dialogs.unexpected.empty());
}

// The edit-mode tool opens the help window of edit mode beside the page: titled, and with the
// page the program ships, not an empty window with only its slider.
TEST_F(MainFrameGaugeEditModeTest, TheHelpWindowOfEditModeIsTitledAndShowsTheShippedPage)
{
    NameTheEcuHook dialogs;
    startOnline();
    ASSERT_TRUE(EventPump::until([&] { return page() != nullptr && page()->IsShownOnScreen(); }, 10000));
    clickEditModeTool(true);
    if (HasFatalFailure())
        return;
    InfoPanel* help = nullptr;
    ASSERT_TRUE(EventPump::until(
        [&] {
            help = findInfoPanel(GaugeCarrierAuiMDIChildFrame::kHelpPanelName);
            return help != nullptr && help->IsShownOnScreen();
        },
        5000))
        << "no help window";
    EXPECT_EQ(help->GetTitle(), "Edit mode help");
    EXPECT_NE(help->getHtmlWindow()->ToText().Find("Gauge edit mode"), wxNOT_FOUND) << help->getHtmlWindow()->ToText();
    clickEditModeTool(false);
    EXPECT_TRUE(EventPump::until([&] { return !help->IsShown(); }, 3000));
}

TEST_F(MainFrameGaugeEditModeTest, ADraggedGaugeAloneMovesToWhereTheButtonCameUp)
{
    NameTheEcuHook dialogs;
    startEditing();
    if (HasFatalFailure())
        return;
    QuorWidgetBase* needle = pressureNeedle();
    wxWindow* area = page()->getScrollArea();
    const wxRect areaBefore = area->GetScreenRect();
    const std::map<QuorWidgetBase*, wxRect> before = screenPlaces();
    const wxPoint placeBefore = needle->GetPosition();
    ASSERT_GT(before.size(), 5u) << "the shipped page's gauges and its log graph";

    // 150 to the right, then 80 down, from a point inside the needle's dial.
    const wxPoint grip = needle->GetScreenRect().GetPosition() + needle->GetSize() / 2 + wxPoint(10, 10);
    drag({grip, grip + wxPoint(150, 0), grip + wxPoint(150, 80)});

    EXPECT_FALSE(needle->isDragging());
    EXPECT_EQ(needle->GetPosition(), placeBefore + wxPoint(150, 80)) << "in the page";
    EXPECT_EQ(area->GetScreenRect(), areaBefore) << "the page stays";
    for (const auto& place : screenPlaces())
    {
        SCOPED_TRACE((place.first->getGroupProperties().name + " " + place.first->GetClassInfo()->GetClassName()).ToStdString());
        const wxRect expected = place.first == needle ? shifted(before.at(needle), 150, 80) : before.at(place.first);
        EXPECT_EQ(place.second, expected);
    }
    EXPECT_TRUE(dialogs.unexpected.empty());
}

TEST_F(MainFrameGaugeEditModeTest, EachCornerHandleSizesTheGaugeFromTheOppositeCorner)
{
    NameTheEcuHook dialogs;
    startEditing();
    if (HasFatalFailure())
        return;
    QuorWidgetBase* needle = pressureNeedle();
    QuorWidgetBase* bar = nullptr;
    for (QuorWidgetBase* gauge : gauges())
        if (gauge->getGroupProperties().name == "clt")
            bar = gauge;
    ASSERT_NE(bar, nullptr);
    // The handles are 5 by 5 pixels in the corners of the selected gauge; each is held in its
    // middle, two pixels in from its corner. The needle keeps its round face square, so its
    // corners go along the diagonal; the bar takes any shape. Neither reaches a neighbour or
    // the help panel over the page's top right corner.
    const struct
    {
        const char* corner;
        bool needle;
        wxPoint grip;  // from the corner named, inwards
        wxPoint moved; // how far the pointer carries it
        int dx, dy, dw, dh;
    } cases[] = {
        {"top left", true, {2, 2}, {20, 20}, 20, 20, -20, -20},
        {"bottom right", true, {-3, -3}, {-30, -30}, 0, 0, -30, -30},
        {"top right", true, {-3, 2}, {10, -10}, 0, -10, 10, 10},
        {"bottom left", true, {2, -3}, {-10, 10}, -10, 0, 10, 10},
        {"bottom left", false, {2, -3}, {20, -10}, 20, 0, -20, -10},
        {"top left", false, {2, 2}, {10, 20}, 10, 20, -10, -20},
    };
    for (const auto& c : cases)
    {
        QuorWidgetBase* gauge = c.needle ? needle : bar;
        SCOPED_TRACE(std::string(c.corner) + (c.needle ? " of the needle" : " of the bar"));
        select(gauge);
        const std::map<QuorWidgetBase*, wxRect> before = screenPlaces();
        const wxRect place = gauge->GetRect();
        const wxRect screen = gauge->GetScreenRect();
        const std::string corner = c.corner;
        const wxPoint from(corner.find("left") != std::string::npos ? screen.GetLeft() : screen.GetRight(),
                           corner.find("top") != std::string::npos ? screen.GetTop() : screen.GetBottom());
        drag({from + c.grip, from + c.grip + c.moved});
        EXPECT_FALSE(gauge->isResizing());
        EXPECT_EQ(gauge->GetRect(), wxRect(place.x + c.dx, place.y + c.dy, place.width + c.dw, place.height + c.dh));
        for (const auto& other : screenPlaces())
        {
            if (other.first == gauge)
                continue;
            EXPECT_EQ(other.second, before.at(other.first)) << other.first->getGroupProperties().name;
        }
        EventPump::forMs(600);
    }
    EXPECT_TRUE(dialogs.unexpected.empty());
}

TEST_F(MainFrameGaugeEditModeTest, TheSizeDialogShowsTheGaugesOwnPlaceAndSize)
{
    ReadTheSizeDialog dialogs;
    startEditing();
    if (HasFatalFailure())
        return;
    QuorWidgetBase* needle = pressureNeedle();
    // The menu a right click opens, its row chosen by keys once the menu is on the screen: the
    // row before the last, "Duplicate to...", as the toolkit skips the separator between them.
    bool opened = false;
    needle->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
        event.Skip();
        wxMenu* menu = event.GetMenu();
        if (menu == nullptr || opened || menu->GetMenuItemCount() < 3)
            return;
        const size_t count = menu->GetMenuItemCount();
        if (menu->FindItemByPosition(count - 1)->GetItemLabelText() != "Duplicate to..." ||
            menu->FindItemByPosition(count - 3)->GetItemLabelText() != "Set Size and Positons")
            return;
        opened = true;
        needle->CallAfter([] {
            wxUIActionSimulator keys;
            EventPump::forMs(300);
            for (const int key : {WXK_UP, WXK_UP, WXK_RETURN})
            {
                keys.Char(key);
                EventPump::forMs(150);
            }
        });
    });
    pointerTo(needle->GetScreenRect().GetPosition() + needle->GetSize() / 2);
    pointer.MouseClick(wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(EventPump::until([&] { return dialogs.asked; }, 10000)) << "the size dialog from the gauge's menu";
    MenuClicks::closeOpenMenus();

    // The shipped row of the needle: at 230, 0 in the page, 220 by 220.
    EXPECT_EQ(store("SELECT x, y, width, height FROM gauges WHERE group_id = 1 AND name = 'map' AND type = 'QuorGauge';"),
              "230|0|220|220\n");
    EXPECT_EQ(dialogs.shown, (std::vector<long>{230, 0, 220, 220}));
    EXPECT_EQ(needle->GetRect(), wxRect(230, 0, 220, 220)) << "cancelled: nothing changed";
    EXPECT_TRUE(dialogs.unexpected.empty());
}

TEST_F(MainFrameGaugeEditModeTest, APastedGaugeLandsBesideTheCopiedOneInsideThePage)
{
    NameTheEcuHook dialogs;
    startEditing();
    if (HasFatalFailure())
        return;
    QuorWidgetBase* needle = pressureNeedle();
    const wxRect original = needle->GetRect();
    const size_t count = gauges().size();
    select(needle);
    typeControl('c');
    typeControl('v');
    ASSERT_TRUE(EventPump::until([&] { return gauges().size() == count + 1; }, 5000)) << "one gauge pasted";
    typeControl('v');
    ASSERT_TRUE(EventPump::until([&] { return gauges().size() == count + 2; }, 5000)) << "and another";

    std::vector<wxRect> pasted;
    for (QuorWidgetBase* gauge : gauges())
        if (gauge != needle && dynamic_cast<QuorGaugeAgg*>(gauge) != nullptr && gauge->getGroupProperties().name == "map")
            pasted.push_back(gauge->GetRect());
    ASSERT_EQ(pasted.size(), 2u);
    std::sort(pasted.begin(), pasted.end(), [](const wxRect& a, const wxRect& b) { return a.x < b.x; });
    // 20 pixels down and to the right of the copied needle, the second paste 20 more.
    EXPECT_EQ(pasted[0], shifted(original, 20, 20));
    EXPECT_EQ(pasted[1], shifted(original, 40, 40));
    const wxRect room(wxPoint(0, 0), page()->getScrollArea()->GetClientSize());
    for (const wxRect& place : pasted)
        EXPECT_TRUE(room.Contains(place)) << place.x << "," << place.y << " in the page";
    // Stored so, as new rows of the group.
    EXPECT_EQ(store("SELECT x, y, width, height FROM gauges WHERE group_id = 1 AND name = 'map' AND type = 'QuorGauge' "
                    "ORDER BY id;"),
              "230|0|220|220\n250|20|220|220\n270|40|220|220\n");
    EXPECT_TRUE(dialogs.unexpected.empty());
}

namespace
{
// Where the window stands among its siblings on the display, the topmost 0; -1 when the toolkit
// does not tell. Looked up at run time: the tests do not link GTK or GDK themselves.
int stackingPlace(wxWindow* window)
{
    struct List
    {
        void* data;
        List* next;
        List* prev;
    };
    using WidgetWindow = void* (*)(void*);
    using Parent = void* (*)(void*);
    using Children = List* (*)(void*);
    auto widgetWindow = reinterpret_cast<WidgetWindow>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    auto parentOf = reinterpret_cast<Parent>(dlsym(RTLD_DEFAULT, "gdk_window_get_parent"));
    auto childrenOf = reinterpret_cast<Children>(dlsym(RTLD_DEFAULT, "gdk_window_peek_children"));
    void* own = widgetWindow != nullptr ? widgetWindow(window->GetHandle()) : nullptr;
    void* parent = own != nullptr && parentOf != nullptr ? parentOf(own) : nullptr;
    int place = 0;
    for (List* child = parent != nullptr && childrenOf != nullptr ? childrenOf(parent) : nullptr; child != nullptr;
         child = child->next, ++place)
        if (child->data == own)
            return place;
    return -1;
}
} // namespace

// A gauge dragged low went under the log graph and past the page's end; a pasted one read "N/A".
// Each road, and a gauge added from the menu, through the X server: the gauge lies whole on the
// page, over the log graph, and shows the live reading.
TEST_F(MainFrameGaugeEditModeTest, APastedOrDraggedGaugeLandsWholeOnThePageInFrontWithItsReading)
{
    enum Road
    {
        kPasted,
        kDragged,
        kAdded
    };
    const struct
    {
        const char* name;
        Road road;
    } roads[] = {{"added from the menu near the page's far corner", kAdded},
                 {"dragged past the page's end", kDragged},
                 {"pasted", kPasted}};
    NameTheEcuHook dialogs;
    startEditing();
    if (HasFatalFailure())
        return;
    for (const auto& road : roads)
    {
        SCOPED_TRACE(road.name);
        wxWindow* area = page()->getScrollArea();
        const wxSize room = area->GetClientSize();
        QuorWidgetBase* needle = pressureNeedle();
        const std::vector<QuorWidgetBase*> before = gauges();
        QuorGaugeAgg* landed = nullptr;
        const auto newNeedle = [&]() -> QuorGaugeAgg* {
            for (QuorWidgetBase* gauge : gauges())
                if (std::find(before.begin(), before.end(), gauge) == before.end())
                    if (auto* dial = dynamic_cast<QuorGaugeAgg*>(gauge))
                        return dial;
            return nullptr;
        };
        if (road.road == kPasted)
        {
            select(needle);
            typeControl('c');
            typeControl('v');
            EventPump::until([&] { return newNeedle() != nullptr; }, 5000);
            landed = newNeedle();
        }
        else if (road.road == kAdded)
        {
            // The lowest free spot of the page, rightmost in its row, where a gauge of any size would
            // run past the page's end: off the gauges and the log graph on it, and off what lies
            // over it (its notice, the help beside it). Right-clicked, "Add new gauge" >
            // "QuorGauge" by keys.
            const auto covered = [&](const wxPoint& at) {
                for (wxWindow* child : area->GetChildren())
                    if (child->IsShown() && child->GetRect().Contains(at))
                        return true;
                const wxPoint screen = area->ClientToScreen(at);
                for (wxWindow* ours = area; ours->GetParent() != nullptr && !ours->IsTopLevel(); ours = ours->GetParent())
                    for (wxWindow* over : ours->GetParent()->GetChildren())
                        if (over != ours && !over->IsTopLevel() && over->IsShown() && over->GetScreenRect().Contains(screen))
                            return true;
                for (wxWindow* over : wxTopLevelWindows)
                    if (over != frame.get() && over->IsShown() && over->GetScreenRect().Contains(screen))
                        return true;
                return false;
            };
            // The help window over the page's right side closed, as the user would to make room.
            for (wxWindow* over : wxTopLevelWindows)
                if (over != frame.get() && over->IsShown() && over->GetScreenRect().Intersects(area->GetScreenRect()))
                    over->Close();
            EventPump::forMs(300);
            // The scroll bars lie over the page's last pixels.
            wxPoint spot(-1, -1);
            for (int y = 4; y < room.y - 16; y += 4)
                for (int x = 4; x < room.x - 16; x += 4)
                    if (!covered(wxPoint(x, y)))
                        spot = wxPoint(x, y);
            ASSERT_GE(spot.x, 0) << "a free spot on the page";
            bool opened = false;
            const auto onOpen = [&](wxMenuEvent& event) {
                event.Skip();
                wxMenu* menu = event.GetMenu();
                if (opened || menu == nullptr || menu->GetMenuItemCount() == 0 ||
                    menu->FindItemByPosition(0)->GetItemLabelText() != "Add new gauge")
                    return;
                opened = true;
                page()->CallAfter([] {
                    wxUIActionSimulator keys;
                    EventPump::forMs(300);
                    for (const int key : {WXK_DOWN, WXK_RIGHT, WXK_RETURN})
                    {
                        keys.Char(key);
                        EventPump::forMs(200);
                    }
                });
            };
            page()->Bind(wxEVT_MENU_OPEN, onOpen);
            pointerTo(area->ClientToScreen(spot));
            pointer.MouseClick(wxMOUSE_BTN_RIGHT);
            EventPump::until([&] { return newNeedle() != nullptr; }, 10000);
            page()->Unbind(wxEVT_MENU_OPEN, onOpen);
            landed = newNeedle();
            if (landed == nullptr)
                MenuClicks::closeOpenMenus();
            ASSERT_TRUE(opened) << "the edit-mode menu on the screen, right-clicked at " << spot.x << "," << spot.y
                                << " of the page of " << room.x << "x" << room.y;
        }
        else
        {
            // Pressed inside the dial and carried down past the page's end.
            const wxPoint grip = needle->GetScreenRect().GetPosition() + needle->GetSize() / 2 + wxPoint(10, 10);
            const wxPoint end = area->ClientToScreen(wxPoint(grip.x - area->GetScreenPosition().x, room.y + 60));
            drag({grip, grip + wxPoint(0, 80), end});
            landed = dynamic_cast<QuorGaugeAgg*>(needle);
        }
        ASSERT_NE(landed, nullptr) << "the gauge";
        EventPump::forMs(500);
        // The page as the user saw it (a scroll bar may come after); where a paste lands in it
        // the test of pasting tells.
        const wxRect place = landed->GetRect();
        if (road.road != kPasted)
        {
            EXPECT_TRUE(wxRect(room).Contains(place)) << place.x << "," << place.y << " " << place.width << "x"
                                                      << place.height << " on the page of " << room.x << "x" << room.y;
        }
        EXPECT_TRUE(landed->isValueValid()) << "the live reading";
        EXPECT_NE(landed->valueText(), "N/A");
        // Over the log graph, which it may lie on.
        MultiValueGraph* graph = WindowLookup::childOf<MultiValueGraph>(page());
        ASSERT_NE(graph, nullptr);
        ASSERT_EQ(graph->GetParent(), landed->GetParent());
        const int gaugePlace = stackingPlace(landed);
        ASSERT_GE(gaugePlace, 0) << "the gauge's place among its siblings";
        EXPECT_LT(gaugePlace, stackingPlace(graph)) << "in front of the log graph";
    }
    EXPECT_TRUE(dialogs.unexpected.empty());
}
