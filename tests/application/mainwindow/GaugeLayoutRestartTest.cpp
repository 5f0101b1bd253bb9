// The start-up page of the shipped layout edited and the program started again on the same
// tree: a gauge added in edit mode stays only when the user saved it, asked as edit mode is
// left by its tool or the program exits; every other gauge comes back as it was.

#include "foundation/config/DisplaySizeProvider.h"
#include "viewers/gauges/QuorGaugeAgg.h"
#include "application/mainwindow/MainFrame.h"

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

#include <wx/aui/auibook.h>
#include <wx/generic/msgdlgg.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Answers the layout question with the button of the given label; counts the questions.
class LayoutQuestion : public NameTheEcuHook
{
public:
    wxString button;
    int asked = 0;
    wxString lastMessage;

protected:
    int answer(wxDialog* dialog) override
    {
        auto* box = dynamic_cast<wxGenericMessageDialog*>(dialog);
        if (box != nullptr && box->GetTitle() == "Confirm exit")
            return wxID_YES;
        if (box == nullptr || box->GetTitle() != "Gauges layout")
            return wxID_NONE;
        ++asked;
        lastMessage = box->GetMessage();
        EXPECT_EQ(box->GetYesLabel(), "Save");
        EXPECT_EQ(box->GetNoLabel(), "Drop");
        EXPECT_EQ(box->GetCancelLabel(), "Cancel");
        if (button == "Save")
            return wxID_YES;
        if (button == "Drop")
            return wxID_NO;
        return wxID_CANCEL;
    }
};

// What a gauge of the page looks like to the user: its kind, symbol, theme and place.
struct Seen
{
    wxString theme;
    wxRect place;
    wxImage picture;
    bool operator==(const Seen& other) const { return theme == other.theme && place == other.place; }
};

class GaugeLayoutRestartTest : public ShippedGroupsK5Window
{
protected:
    GaugeGroupManagerSQL* manager() const { return frame->getGaugeGroupManager(); }
    GaugeCarrierAuiMDIChildFrame* page() const { return gaugePageNamed(frame, "Engine"); }
    // The page's gauges by kind and symbol (the page has one of each).
    std::map<std::string, Seen> gauges() const
    {
        std::vector<QuorWidgetBase*> found;
        if (GaugeCarrierAuiMDIChildFrame* carrier = page())
            WindowLookup::collect(carrier, found);
        std::map<std::string, Seen> seen;
        for (QuorWidgetBase* gauge : found)
        {
            const std::string key = std::string(wxString(gauge->GetClassInfo()->GetClassName()).utf8_str()) + " " +
                                    std::string(gauge->getGroupProperties().name.utf8_str());
            seen[key] = {gauge->getThemeName(), gauge->GetScreenRect(), CanvasProbes::screenImage(gauge)};
        }
        return seen;
    }
    // The gauges once two looks a quarter second apart agree (the log graph aside, which
    // scrolls with the clock): a slow machine may still be drawing a page's last gauges.
    std::map<std::string, Seen> settledGauges() const
    {
        std::map<std::string, Seen> last = gauges();
        for (int look = 0; look < 24; ++look)
        {
            EventPump::forMs(250);
            std::map<std::string, Seen> now = gauges();
            bool same = now.size() == last.size();
            for (auto a = now.begin(), b = last.begin(); same && a != now.end(); ++a, ++b)
                same = a->first == b->first && a->second.place == b->second.place &&
                       (a->first.rfind("MultiValueGraph", 0) == 0 || differingPixels(a->second.picture, b->second.picture) == 0);
            last.swap(now);
            if (same)
                break;
        }
        return last;
    }
    std::string rows() const
    {
        return sqliteShell(files, DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "gauges-1280x1024.db",
                           "SELECT id, name, type, x, y, width, height, theme, group_id FROM gauges ORDER BY id;");
    }
    void startShowingThePage()
    {
        // One real-time answer over and over: each start's gauges settle on the same values.
        persona->megatune().setRealtimeSource(
            [](uint32_t) { return SampleFirmwareEcu::Bytes(SampleFirmwareEcu::kRealtimeLength - 2, 0x20); });
        startOnline();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(EventPump::until([&] { return page() != nullptr && page()->IsShownOnScreen(); }, 10000));
        EventPump::forMs(300);
    }
    TbTbEditMode* editTool() const
    {
        for (QuorToolBarToolBase* one : frame->getFrameLayoutHandler()->getTools())
            if (auto* mode = dynamic_cast<TbTbEditMode*>(one))
                return mode;
        return nullptr;
    }
    void clickEditModeTool()
    {
        TbTbEditMode* tool = editTool();
        ASSERT_NE(tool, nullptr);
        ASSERT_TRUE(ToolBarClicks::click(tool->getToolBar(), tool->getToolId()));
        EventPump::forMs(400);
    }
    // Edit mode on by its tool, a route gauge added on the page.
    void addARouteGauge()
    {
        clickEditModeTool();
        ASSERT_TRUE(EventPump::until([&] { return manager()->isEditMode(); }, 5000));
        manager()->addGaugeFromMenu("Engine", "GPS route", wxPoint(300, 300));
        ASSERT_TRUE(EventPump::until([&] { return routeGauges(gauges()) == 1; }, 5000)) << "the route gauge is on the page";
        EventPump::forMs(300);
    }
    static size_t routeGauges(const std::map<std::string, Seen>& seen)
    {
        size_t count = 0;
        for (const auto& entry : seen)
            count += entry.first.rfind("GPSRouteGauge", 0) == 0 ? 1 : 0;
        return count;
    }
    static std::map<std::string, Seen> withoutRoute(std::map<std::string, Seen> seen)
    {
        for (auto it = seen.begin(); it != seen.end();)
            it = it->first.rfind("GPSRouteGauge", 0) == 0 ? seen.erase(it) : std::next(it);
        return seen;
    }

    // The gauge's own menu, Themes > that theme, as a user picks it: a right click on the gauge
    // and the keys, from another thread while the menu holds the window's.
    void pickTheme(QuorWidgetBase* gauge, const wxString& theme)
    {
        const ContextMenuPlace place = contextMenuPlace(gauge, "Themes", theme);
        const int themes = place.submenu;
        const int entry = place.entry;
        ASSERT_GE(themes, 0) << "no Themes in the gauge's menu";
        ASSERT_GE(entry, 0) << theme;
        ASSERT_TRUE(CanvasProbes::pointTo(gauge, wxPoint(gauge->GetClientSize().x / 2, gauge->GetClientSize().y / 2)));
        chooseFromContextMenu(gauge, themes + 1, entry, [&] { return gauge->getThemeName() == theme; });
    }

    LayoutQuestion question;
    TempDir files;
};
} // namespace

TEST_F(GaugeLayoutRestartTest, LeavingEditModeSavesOrDropsTheAddedGaugeForTheNextStart)
{
    struct Case
    {
        const char* answer;
        bool byExit;
        size_t routesAfterRestart;
    } cases[] = {
        {"Save", false, 1},
        {"Drop", false, 0},
        {"Save", true, 1},
        {"Drop", true, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.answer) + (c.byExit ? " at Exit" : " leaving edit mode"));
        startShowingThePage();
        if (HasFatalFailure())
            return;
        const std::string storedBefore = rows();
        const std::map<std::string, Seen> before = settledGauges();
        ASSERT_GE(before.size(), 6u);
        addARouteGauge();
        if (HasFatalFailure())
            return;

        // Cancel goes on editing, the gauge still there.
        question.asked = 0;
        question.button = "Cancel";
        if (c.byExit)
        {
            frame->Close(false);
            EventPump::forMs(300);
            ASSERT_TRUE(frame) << "Cancel keeps the program";
        }
        else
            clickEditModeTool();
        EXPECT_EQ(question.asked, 1);
        EXPECT_TRUE(manager()->isEditMode());
        EXPECT_EQ(routeGauges(gauges()), 1u);

        question.asked = 0;
        question.button = c.answer;
        if (c.byExit)
        {
            frame->Close(false);
            EXPECT_TRUE(EventPump::until([&] { return !frame; }, 10000)) << "the program ends";
        }
        else
        {
            clickEditModeTool();
            EXPECT_FALSE(manager()->isEditMode());
        }
        EXPECT_EQ(question.asked, 1);
        if (!c.byExit)
        {
            EXPECT_EQ(routeGauges(gauges()), c.routesAfterRestart) << "the page shows what the answer kept";
            closeWindows();
        }
        if (c.routesAfterRestart == 0)
            EXPECT_EQ(rows(), storedBefore) << "the file is as the last save left it";
        else
            EXPECT_NE(rows(), storedBefore);

        startShowingThePage();
        if (HasFatalFailure())
            return;
        const std::map<std::string, Seen> after = settledGauges();
        EXPECT_EQ(routeGauges(after), c.routesAfterRestart);
        EXPECT_TRUE(withoutRoute(after) == before) << "every other gauge as it was";
        // The needles, bars and digitals drawn as before too, where the added gauge does not
        // lie over them.
        wxRect route;
        for (const auto& entry : after)
            if (entry.first.rfind("GPSRouteGauge", 0) == 0)
                route = entry.second.place;
        for (const auto& entry : before)
        {
            const auto now = after.find(entry.first);
            // The log graph scrolls with the clock: its pixels are no one start's.
            if (now == after.end() || now->second.place.Intersects(route) || entry.first.rfind("MultiValueGraph", 0) == 0)
                continue;
            SCOPED_TRACE(entry.first);
            const wxImage& picture = entry.second.picture;
            ASSERT_TRUE(picture.IsOk());
            // A gauge on the screen, not an empty place.
            EXPECT_GT(differingPixels(picture, picture.GetSubImage(wxRect(0, 0, 1, 1)).Scale(picture.GetWidth(),
                                                                                               picture.GetHeight())),
                      picture.GetWidth() * picture.GetHeight() / 20);
            EXPECT_EQ(differingPixels(now->second.picture, picture), 0);
        }
        // Nothing changed since: leaving edit mode asks nothing.
        question.asked = 0;
        clickEditModeTool();
        clickEditModeTool();
        EXPECT_FALSE(manager()->isEditMode());
        EXPECT_EQ(question.asked, 0);
        // The next case starts from the shipped page.
        if (c.routesAfterRestart != 0)
        {
            closeWindows();
            sqliteShell(files, DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "gauges-1280x1024.db",
                        "DELETE FROM gauges WHERE type = 'GPS route';");
        }
        else
            closeWindows();
        EXPECT_TRUE(question.unexpected.empty()) << question.unexpected.front();
    }
}

TEST_F(GaugeLayoutRestartTest, ALayoutSavedByItsMenuLeavesEditModeWithoutAQuestion)
{
    startShowingThePage();
    if (HasFatalFailure())
        return;
    addARouteGauge();
    if (HasFatalFailure())
        return;
    // Save gauges layout (Ctrl+S) from the page's edit-mode menu.
    wxCommandEvent save(wxEVT_MENU, GaugeCarrierAuiMDIChildFrame::CARRIER_CMD_SAVE_LAYOUT);
    save.SetEventObject(page());
    page()->GetEventHandler()->ProcessEvent(save);
    question.asked = 0;
    clickEditModeTool();
    EXPECT_FALSE(manager()->isEditMode());
    EXPECT_EQ(question.asked, 0) << "nothing is left unsaved";
    closeWindows();

    startShowingThePage();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(routeGauges(gauges()), 1u);
    EXPECT_TRUE(question.unexpected.empty()) << question.unexpected.front();
}

// A page whose group wears another theme than the default: its gauges wear the group's, and a
// gauge given a theme of its own, the group's or the default by its menu wears that theme
// again after a restart, drawn as before.
TEST_F(GaugeLayoutRestartTest, AGaugeWearsTheThemeItWasGivenAfterARestart)
{
    startShowingThePage();
    if (HasFatalFailure())
        return;
    closeWindows();
    const wxString groups = DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "k5groups.db";
    sqliteShell(files, groups, "UPDATE groups SET theme = 'Black' WHERE name = 'Engine';");
    ASSERT_EQ(sqliteShell(files, groups, "SELECT theme FROM groups WHERE name = 'Engine';"), "Black\n");
    struct Case
    {
        const char* theme;
        const char* stored;
    } cases[] = {
        {"White", "White"},
        {"Black", ""},
        {"Gold", "Gold"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.theme);
        startShowingThePage();
        if (HasFatalFailure())
            return;
        // The Engine speed needle.
        std::vector<QuorGaugeAgg*> needles;
        WindowLookup::collect(page(), needles);
        QuorGaugeAgg* gauge = nullptr;
        for (QuorGaugeAgg* one : needles)
            if (one->getGroupProperties().name == "rpm")
                gauge = one;
        ASSERT_NE(gauge, nullptr) << "no Engine speed needle";
        const std::string needle = std::string(wxString(gauge->GetClassInfo()->GetClassName()).utf8_str()) + " rpm";
        // Stored without a theme of its own, every other gauge of the page wears its group's.
        // (The log graph has themes of its own.)
        for (const auto& entry : gauges())
        {
            if (entry.first != needle && entry.first.rfind("MultiValueGraph", 0) != 0)
            {
                EXPECT_EQ(entry.second.theme.ToStdString(), "Black") << entry.first;
            }
        }
        pickTheme(gauge, c.theme);
        if (HasFatalFailure())
            return;
        ASSERT_EQ(gauge->getThemeName().ToStdString(), c.theme);
        EXPECT_EQ(sqliteShell(files, DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "gauges-1280x1024.db",
                              "SELECT theme FROM gauges WHERE name = 'rpm' AND type = 'QuorGauge' AND group_id = 1;"),
                  std::string(c.stored) + "\n");
        EventPump::forMs(500);
        const std::map<std::string, Seen> before = settledGauges();
        closeWindows();

        startShowingThePage();
        if (HasFatalFailure())
            return;
        const std::map<std::string, Seen> after = settledGauges();
        ASSERT_EQ(after.count(needle), 1u);
        EXPECT_EQ(after.at(needle).theme.ToStdString(), c.theme);
        EXPECT_TRUE(after == before) << "every gauge in the theme and place it had";
        for (const auto& entry : before)
        {
            const auto now = after.find(entry.first);
            // The log graph scrolls with the clock: its pixels are no one start's.
            if (now == after.end() || entry.first.rfind("MultiValueGraph", 0) == 0)
                continue;
            SCOPED_TRACE(entry.first);
            EXPECT_EQ(differingPixels(now->second.picture, entry.second.picture), 0);
        }
        closeWindows();
        EXPECT_TRUE(question.unexpected.empty()) << question.unexpected.front();
    }
}

TEST_F(GaugeLayoutRestartTest, StartsWithNothingEditedKeepEveryGaugeAsItWas)
{
    // The display as the program learns it, and the window on it: the layout's pixels are
    // those of a 1280 wide display, and the page scales them to the window. The digital
    // gauges keep a shape of their own inside what the page gives them.
    const struct
    {
        wxSize display;
        wxSize window;
    } cases[] = {
        // The digital gauges given 219x110 and 219x109 on this page, cut to 218x109.
        {{1280, 800}, {1000, 768}},
        // Given 145x72, cut to 144x72: a layout of 220x110 on this display.
        {{1920, 1080}, {1024, 768}},
    };
    for (const auto& c : cases)
    {
        const wxSize display = c.display;
        const wxSize size = c.window;
        DisplaySizeProvider::set([display] { return display; });
        SCOPED_TRACE(testing::Message() << "a window of " << size.GetWidth() << "x" << size.GetHeight() << " on "
                                        << display.GetWidth() << "x" << display.GetHeight());
        std::string firstRows;
        std::map<std::string, Seen> firstSeen;
        for (int start = 1; start <= 3; ++start)
        {
            SCOPED_TRACE(testing::Message() << "start " << start);
            startShowingThePage();
            if (HasFatalFailure())
                return;
            // Sized twice in quick succession, as a window manager places a new window.
            frame->SetSize(size - wxSize(40, 30));
            EventPump::forMs(10);
            frame->SetSize(size);
            ASSERT_TRUE(EventPump::until([&] { return frame->GetSize() == size; }, 5000));
            EventPump::forMs(800);
            const std::map<std::string, Seen> seen = gauges();
            // Ended as the user ends it: the layout is written back on the way out.
            frame->Close(false);
            ASSERT_TRUE(EventPump::until([&] { return !frame; }, 10000)) << "the program ends";
            closeWindows();
            const std::string stored = rows();
            ASSERT_FALSE(stored.empty());
            if (start == 1)
            {
                firstRows = stored;
                firstSeen = seen;
                continue;
            }
            EXPECT_EQ(stored, firstRows) << "the stored layout is the one of the first start";
            ASSERT_EQ(seen.size(), firstSeen.size());
            for (const auto& entry : firstSeen)
            {
                const auto now = seen.find(entry.first);
                ASSERT_NE(now, seen.end()) << entry.first;
                SCOPED_TRACE(entry.first);
                EXPECT_EQ(now->second.place, entry.second.place);
                // The log graph scrolls with the clock: its pixels are no one start's.
                if (entry.first.rfind("MultiValueGraph", 0) != 0)
                {
                    EXPECT_EQ(differingPixels(now->second.picture, entry.second.picture), 0);
                }
            }
        }
    }
    EXPECT_TRUE(question.unexpected.empty()) << question.unexpected.front();
}
