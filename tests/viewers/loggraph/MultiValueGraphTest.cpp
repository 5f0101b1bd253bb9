/*
 * Checks the log graph outside its search: how the factory builds it, which symbols it requests,
 * how it lays itself out, where it keeps its view, and how the repaint timer, key commands and
 * tool bar act on it. Most tests build a graph from the fixture's log and shared theme and profile
 * store, then read its members and child windows directly. Construction loads the stored view,
 * InitGauge fits and lays out the columns, and resetView takes up changed theme values, so tests
 * change their input before the step that reads it. Destruction stores the view, which is why the
 * storage tests delete a graph before they read the file or table.
 */
#include "MultiValueGraphFixture.h"

#include "viewers/widgets/SqliteShell.h"

#include "toolkit/bitmapcanvas/bcButton.h"
#include "toolkit/bitmapcanvas/bcLabel.h"
#include "viewers/loggraph/MultiValueGraphException.h"
#include "toolkit/drawing/wxAgg.h"
#include "viewers/gauges/QuorWidgetBaseFactory.h"
#include "toolkit/hotkeymanager/wxHotKeyManager.h"
#include "viewers/loggraph/MVG_ToolbarPanel.h"
#include "viewers/widgets/GaugeCarrierBaseDesc.h"
#include "viewers/widgets/GaugeDescManagerSQL.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/scrolbar.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
class MultiValueGraphTest : public MultiValueGraphFixture
{
};

// The store of grouped gauges' settings, with the graph's profile and theme store.
class GraphSettingsStore : public GaugeDescManagerSQL
{
public:
    explicit GraphSettingsStore(MTConfigData* data) : GaugeDescManagerSQL(data)
    {
        // Only creates the manager; a test has to open its databases before a graph uses the
        // store.
        multiGraphDescManager = std::make_unique<MultiGraphDescManager>();
    }
};

// Returns -1 when the marker has no bitmap, so that a missing marker is not taken for one of no
// height.
int markerHeight(MultiValueGraph* graph, int kind)
{
    const auto found = graph->m_markers[kind].find("bmp");
    if (found == graph->m_markers[kind].end())
        return -1;
    wxBitmap bitmap;
    bitmap << found->second;
    return bitmap.GetHeight();
}

} // namespace

TEST_F(MultiValueGraphTest, FactoryBuildsTheGraphOnlyWithHistoryAndLiveDataAndPicksProfileAndTheme)
{
    struct Case
    {
        const char* descriptor;
        const char* theme;
        int profile;
        // A text that is no number, or is empty, falls back to profile 1 and theme 1.
        int themeId;
    } cases[] = {{"2", "2", 2, 2}, {"x", "x", 1, 1}, {"", "", 1, 1}};
    // The factory shapes the carrier to the graph.
    auto* carrierFrame = new wxFrame(m_frame, wxID_ANY, "carrier", wxPoint(0, 0), wxSize(700, 500),
                                     wxDEFAULT_FRAME_STYLE | wxFRAME_SHAPED);
    carrierFrame->Show();
    GaugeCarrierBaseDesc carrier;
    carrier.m_carrierWindow = carrierFrame;
    carrier.m_parentWindow = carrierFrame;
    carrier.m_singleWidget = false;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.descriptor);
        // A fresh context each round, so the objects added one by one below start from none.
        QuorContext context;
        context.setObject("GaugeDescManager", m_store.get());
        context.setObject("GaugeGroupManager", &m_groups);
        QuorWidgetBaseFactory factory(&context);
        GaugeProperties properties = record(0, c.descriptor, c.theme);
        // The history and the live data manager are still absent here, and the manager still at
        // the next call; each time the factory must give null instead of a half-equipped graph.
        EXPECT_EQ(factory.CreateWidget(properties, &carrier), nullptr);
        context.setObject("LogHistoryBase", &m_log);
        EXPECT_EQ(factory.CreateWidget(properties, &carrier), nullptr);
        context.setObject("RTDataMgrBase", &m_manager);
        auto* graph = dynamic_cast<MultiValueGraph*>(factory.CreateWidget(properties, &carrier));
        ASSERT_NE(graph, nullptr);
        EXPECT_EQ(graph->getLogHistory(), &m_log);
        EXPECT_EQ(graph->m_profileId, c.profile);
        EXPECT_EQ(graph->m_themeId, c.themeId);
        EXPECT_TRUE(graph->isInitialized());
        // The graph leaves the manager before it is destroyed, so the manager holds no viewer that
        // is gone. Emptying the carrier's list keeps entries from carrying over to the next round.
        graph->unregisterViewer();
        m_manager.purgeViewers();
        graph->Destroy();
        carrier.m_widgets.clear();
        EventPump::forMs(5);
    }
}

TEST_F(MultiValueGraphTest, ProfileSymbolsAreRequestedOnceAndRenewedAfterAProfileChange)
{
    MultiValueGraph* graph = makeGraph();
    m_manager.registerViewer(graph);
    // The change is marked and purged twice on purpose: a second pass must not request the symbols
    // again, which would raise the counts below to 2.
    m_manager.setViewersChanged();
    m_manager.purgeViewers();
    m_manager.setViewersChanged();
    m_manager.purgeViewers();

    wxArrayString first;
    graphStore()->getProfile(1)->getSymbolNames(first);
    ASSERT_FALSE(first.empty());
    for (const wxString& name : first)
        EXPECT_EQ(m_manager.getUseCount(name), 1) << name;
    // Requested besides the symbols checked above, and kept through the profile change.
    EXPECT_EQ(m_manager.getUseCount("secl"), 1);

    // The profile editor changes the shown profile, then renews the requests.
    wxArrayString second;
    graphStore()->getProfile(2)->getSymbolNames(second);
    // Profile 1, the one shown, is replaced by a copy of profile 2, so its id stays the same while
    // its symbols change.
    graphStore()->setProfile(new MultiGraphProfile(*graphStore()->getProfile(2)), 1);
    graph->resetProfileSymbols();
    for (const wxString& name : second)
        EXPECT_EQ(m_manager.getUseCount(name), 1) << name;
    // Symbols found in both profiles stay at 1, as checked above; those found only in the old one
    // must drop to 0, or the manager would go on serving them.
    for (const wxString& name : first)
    {
        if (second.Index(name) == wxNOT_FOUND)
        {
            EXPECT_EQ(m_manager.getUseCount(name), 0) << name;
        }
    }
    EXPECT_EQ(m_manager.getUseCount("secl"), 1);
    graph->unregisterViewer();
}

TEST_F(MultiValueGraphTest, WithoutStoredSettingsTheToolbarShowsAndTheLogFillsTheWidth)
{
    MultiValueGraph* graph = makeShownGraph();
    EXPECT_TRUE(graph->getToolbar()->IsShown());
    EXPECT_TRUE(graph->getToolbar()->getToolState("refreshgauges").GetBool());
    EXPECT_EQ(graph->m_scrollBarPos, 0);
    EXPECT_EQ(graph->getToolbarButton()->getLabel(), "Close toolbar");
    EXPECT_TRUE(graph->isTimerRunning());

    // A log shorter than the width in pixels: the narrowest columns with which its records
    // fill the width, the view ending at the log's end and the rest a scroll away.
    const auto& columns = graph->getColumns();
    ASSERT_GE(columns.size(), 2u);
    const int width = graph->GetClientSize().GetWidth();
    const int cw = graph->columnWidth();
    EXPECT_EQ(graph->m_resolution, 1);
    // The 199 steps between the 200 records must cover the width, and with columns one pixel
    // narrower they must not. At a width of 1000 that gives 6 pixels: 199 * 6 = 1194, while 199 *
    // 5 = 995 falls short.
    EXPECT_GE((200 - 1) * cw, width);
    EXPECT_LT((200 - 1) * (cw - 1), width);
    EXPECT_EQ(columns.back()->recordIndex, 200 - 1);
    // The first column may be cut by the left edge, but by less than its own width; otherwise a
    // column out of sight would be kept.
    EXPECT_LE(columns.front()->x, 0);
    EXPECT_GT(columns.front()->x, -cw);
    // The right edge of the last record's column meets the right edge of the window.
    EXPECT_EQ(columns.back()->x + cw, width);
}

TEST_F(MultiValueGraphTest, StoredMagnifyIsLimitedToTheThemeRange)
{
    const long maxMagnify = theme()->getLong("maxmagnify", -1);
    // The case of 3 also needs a limit of at least 3 to come through unchanged.
    ASSERT_GT(maxMagnify, 1);
    struct Case
    {
        const char* text;
        // Too large is cut to the theme's limit, 0 is raised to 1, and an absent key gives 1.
        int expected;
    } cases[] = {{"999", static_cast<int>(maxMagnify)}, {"0", 1}, {"3", 3}, {nullptr, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text != nullptr ? c.text : "absent");
        std::string file = "[MultiGraph]\nresolution=2\n";
        if (c.text != nullptr)
            file += std::string("magnifyratio=") + c.text + "\n";
        SettingsDir::writeFile(0, file);
        // The config objects are dropped and registered anew after the file is written, so that
        // the next graph reads this case's text and not what an earlier case loaded.
        ConfigBase::destroyConfigFiles();
        ConfigBase::registerConfigFiles();
        MultiValueGraph* graph = makeGraph();
        EXPECT_EQ(graph->m_magnifyRatio, c.expected);
        // The resolution comes from the same file and shows that it was read, also where the
        // magnify ratio ends at 1.
        EXPECT_EQ(graph->m_resolution, 2);
        graph->Destroy();
        EventPump::forMs(5);
    }
}

TEST_F(MultiValueGraphTest, FreeGraphKeepsItsViewInTheSettingsFileAndComesBackAsClosed)
{
    // A log long enough that the fitted view takes several records to a column; the assertion on
    // the resolution below depends on it.
    m_log.fill(5000);
    MultiValueGraph* graph = makeShownGraph();
    // The caption's button, as its click reaches the graph.
    wxCommandEvent click(wxEVT_BUTTON, MultiValueGraph::ID_TOOLBAR_BUTTON);
    graph->GetEventHandler()->ProcessEvent(click);
    EXPECT_FALSE(graph->getToolbar()->IsShown());
    EXPECT_EQ(graph->getToolbarButton()->getLabel(), "Open toolbar");
    graph->m_scrollBarPos = 1;
    // Every value changed here differs from what a graph without stored settings shows, so finding
    // it again proves that it was stored.
    graph->getToolbar()->setToolState("refreshgauges", wxVariant(false));
    const int cursor = graph->m_cursorIdx;
    const int resolution = graph->m_resolution;
    ASSERT_GT(resolution, 1);
    // The view is stored as the graph is destroyed, so the save and the look at the disk come
    // after it.
    delete graph;
    ASSERT_TRUE(SettingsDir::settings()->save());
    const SettingsDir::KeysByGroup keys = SettingsDir::keysOnDisk(0);
    ASSERT_EQ(keys.count("MultiGraph"), 1u);
    std::vector<std::string> stored = keys.at("MultiGraph");
    // The order of the keys in the file is not under test.
    std::sort(stored.begin(), stored.end());
    // "followlive": whether a live view went on with the ECU, so that one built anew does too.
    EXPECT_EQ(stored, (std::vector<std::string>{"cursoridx", "followlive", "magnifyratio", "refreshgauges",
                                                "resolution", "scrollbarpos", "showstaticmarker", "showtoolbar",
                                                "showusermarker"}));

    // Built without InitGauge: the checks up to the cursor show what the constructor alone
    // restores.
    MultiValueGraph* again = makeGraph();
    EXPECT_FALSE(again->getToolbar()->IsShown());
    EXPECT_EQ(again->m_scrollBarPos, 1);
    EXPECT_EQ(again->getToolbarButton()->getLabel(), "Open toolbar");
    EXPECT_FALSE(again->getToolbar()->getToolState("refreshgauges").GetBool());
    EXPECT_EQ(again->m_cursorIdx, cursor);

    // The stored zoom comes back around the stored cursor.
    again->InitGauge();
    EXPECT_EQ(again->m_resolution, resolution);
    const auto& columns = again->getColumns();
    ASSERT_GE(columns.size(), 2u);
    // Neighbouring columns lie as many records apart as the resolution says.
    EXPECT_EQ(columns[1]->recordIndex - columns[0]->recordIndex, resolution);
    // The cursor's record lies within the columns shown, so the zoom did not come back at another
    // place in the log.
    EXPECT_LE(columns.front()->recordIndex, cursor);
    EXPECT_GE(columns.back()->recordIndex, cursor);
}

TEST_F(MultiValueGraphTest, GroupedGraphKeepsItsViewInTheGaugeSettingsStore)
{
    // A store with databases of its own in the test's directory, so the graph's row is the only
    // one the query below finds.
    GraphSettingsStore sqlStore(&m_data);
    sqlStore.getMultiGraphDescManager()->OpenDatabases(m_tmp.file("MultiGraphDesc.db"), m_tmp.file("MultiGraphTheme.db"));
    // The 7 is the gauge id under which the view is stored and found again.
    MultiValueGraph* graph = makeGraph(7, "1", "1", &sqlStore);
    // Nothing stored yet: the load fails and the first view is the fitted one.
    EXPECT_EQ(graph->m_resolution, -1);
    EXPECT_EQ(graph->m_cursorIdx, -1);
    // Hides the tool bar, which shows as 0 in the stored row.
    graph->toggleToolbar();
    graph->m_scrollBarPos = 1;
    delete graph;
    ASSERT_TRUE(SettingsDir::settings()->save());
    // A grouped graph must leave the free graph's settings alone.
    EXPECT_EQ(SettingsDir::keysOnDisk(0).count("MultiGraph"), 0u);
    // Read by a separate shell, so the values come from the file itself: gauge 7, tool bar hidden,
    // scroll bar position 1.
    EXPECT_EQ(sqliteShell(m_tmp, sqlStore.settingsPath,
                          "SELECT gauge_id, showtoolbar, scrollbarpos FROM MultiGraph;"),
              "7|0|1\n");

    MultiValueGraph* again = makeGraph(7, "1", "1", &sqlStore);
    EXPECT_FALSE(again->getToolbar()->IsShown());
    EXPECT_EQ(again->m_scrollBarPos, 1);
    EXPECT_EQ(again->getToolbarButton()->getLabel(), "Open toolbar");
    // The store is a local of this test and the graph writes to it when destroyed, so the graph
    // has to go first and not wait for its parent frame.
    delete again;
}

TEST_F(MultiValueGraphTest, SymbolNavigationWrapsAroundTheProfile)
{
    // Navigation runs through the lanes in order and through the symbols within each: rpm, idle,
    // map, tps.
    setLanes({{valueSymbol("rpm"), flagSymbol("idle")}, {valueSymbol("map")}, {valueSymbol("tps")}});
    MultiValueGraph* graph = makeGraph();
    struct Case
    {
        const char* selected;
        // From tps the next symbol wraps to rpm, and from rpm the previous one wraps to tps. With
        // nothing or an unknown symbol selected, next gives the first and previous the last.
        const char* next;
        const char* previous;
    } cases[] = {{"", "rpm", "tps"},          {"rpm", "idle", "tps"}, {"idle", "map", "rpm"},
                 {"tps", "rpm", "map"},       {"unknown", "rpm", "tps"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.selected);
        graph->m_selectedSymbol = c.selected;
        EXPECT_EQ(graph->nextSymbol(), c.next);
        EXPECT_EQ(graph->previousSymbol(), c.previous);
    }
    // The lanes are emptied under the living graph, which therefore has to look at the profile at
    // each call; without symbols both directions give an empty name.
    setLanes({});
    EXPECT_EQ(graph->nextSymbol(), "");
    EXPECT_EQ(graph->previousSymbol(), "");
}

TEST_F(MultiValueGraphTest, SymbolLimitExceptionNamesItsCodeAndTheClassIsKnownByName)
{
    // The lookup by name works only if the class is registered with wxWidgets' run-time type
    // information.
    const wxClassInfo* info = wxClassInfo::FindClass("MultiValueGraph");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->IsKindOf(wxCLASSINFO(QuorWidgetBase)));

    const MultiValueGraphException limit(MultiValueGraphException::MVGE_SYMBOL_LIMIT_REACHED);
    EXPECT_EQ(limit.getErrorName(), "MVGE_SYMBOL_LIMIT_REACHED");
    EXPECT_EQ(limit.getMessage(), "The symbol limit reached.");
    // A code without a name of its own gets one fixed text.
    EXPECT_EQ(MultiValueGraphException(5).getErrorName(), "UNKOWN");
}

TEST_F(MultiValueGraphTest, HelpLabelListsTheBindingsByTitleWithKeysBesideTheWidestTitle)
{
    // Entered in an order that is not that of the titles, so the sorted text below cannot come
    // from copying the list.
    wxHotKeyManager::setProfile("MultiValueGraph", {{"Ctrl+H", "MG_HELP", "Show help"},
                                                    {"Right", "MG_MOVE_CURSOR_SIMPLE_RIGHT", "Cursor right"},
                                                    {"Add", "MG_MAGNIFY_PLUS", "Magnify a lot more"}});
    MultiValueGraph* graph = makeGraph();
    bcLabel* help = graph->getHelpLabel();
    // Drawn when first shown, not before: most graphs never show it.
    EXPECT_EQ(help->getText(0), "");
    ASSERT_TRUE(graph->runKeyCommand("MG_HELP", false));
    EXPECT_TRUE(help->IsShown());
    // The same command shows the label and hides it again; the text drawn for the first showing
    // stays and is read afterwards.
    ASSERT_TRUE(graph->runKeyCommand("MG_HELP", false));
    // The profiles belong to the class and not to the graph, so they would otherwise reach the
    // tests that follow.
    wxHotKeyManager::clearProfiles();
    EXPECT_FALSE(help->IsShown());
    EXPECT_EQ(help->getText(0), "Cursor right\nMagnify a lot more\nShow help");
    // The keys follow the order of the titles, line by line, since the two columns are read side
    // by side.
    EXPECT_EQ(help->getText(1), "Right\nAdd\nCtrl+H");
    const wxRect titles = help->getTextRect(0);
    ASSERT_GT(titles.GetWidth(), 0);
    // The key column starts 5 pixels to the right of the widest title.
    EXPECT_DOUBLE_EQ(help->getTextItem(1).m_position.x, titles.GetWidth() + 5);
    EXPECT_EQ(help->getTextItem(0).m_fontFile, "arial.ttf");
    EXPECT_DOUBLE_EQ(help->getTextItem(1).m_height, 13.0);
}

TEST_F(MultiValueGraphTest, CaptionToolbarAndFooterMoveTheLanes)
{
    MultiValueGraph* graph = makeShownGraph();
    const int client = graph->GetClientSize().GetHeight();
    const wxRect lanes = graph->getGraphRect();
    const wxRect status = graph->getStatusLineRect();
    const int toolbarY = graph->getToolbar()->GetPosition().y;
    const int caption = graph->m_captionSize;
    // From the top come the caption, the time ruler and the tool bar's 28 pixels, then the lanes.
    EXPECT_EQ(lanes.y, caption + graph->m_timeRulerBarSize + 28);
    EXPECT_EQ(status.y, client - graph->m_statusBarSize);

    // The graph keeps its own copy of the size, so the new value counts only after resetView.
    theme()->values["captionsize"] = static_cast<double>(caption + 16);
    graph->resetView();
    EXPECT_EQ(graph->getGraphRect().y, lanes.y + 16);
    // What the caption gains the lanes lose, while the status line stays at the bottom edge.
    EXPECT_EQ(graph->getGraphRect().height, lanes.height - 16);
    EXPECT_EQ(graph->getToolbar()->GetPosition().y, toolbarY + 16);
    EXPECT_EQ(graph->getStatusLineRect(), status);

    const wxRect before = graph->getGraphRect();
    const int markerBefore = markerHeight(graph, 1);
    ASSERT_GT(markerBefore, 0);
    // The hidden tool bar gives its 28 pixels to the lanes, and the marker bitmaps have to be made
    // again at the new height or they would end short of the lanes.
    graph->toggleToolbar();
    EXPECT_EQ(graph->getGraphRect().y, before.y - 28);
    EXPECT_EQ(graph->getGraphRect().height, before.height + 28);
    EXPECT_EQ(markerHeight(graph, 1), markerBefore + 28);
    EXPECT_EQ(markerHeight(graph, 2), markerBefore + 28);

    const wxRect open = graph->getGraphRect();
    // Position 1 puts the scroll bar between the lanes and the status line, so it takes its height
    // from the lanes' lower end.
    graph->m_scrollBarPos = 1;
    graph->resetView();
    EXPECT_EQ(graph->getGraphRect().height, open.height - graph->m_scrollBarSize);
    EXPECT_EQ(graph->getScrollBar()->GetPosition().y, client - graph->m_statusBarSize - graph->m_scrollBarSize);
    // Both changes add up: 28 pixels gained from the tool bar, the scroll bar's height lost.
    EXPECT_EQ(markerHeight(graph, 1), markerBefore + 28 - graph->m_scrollBarSize);
}

TEST_F(MultiValueGraphTest, AThemeWithoutSizesStillLaysOutWithPositiveSizes)
{
    MultiGraphTheme* shipped = theme();
    for (const char* key : {"captionsize", "timerulerbarsize", "statusbarsize", "summarybarsize", "scrollbarsize",
                            "cellseparator", "maxmagnify", "mindatasize", "linewidth", "flaglinewidth"})
        shipped->values.erase(key);
    MultiValueGraph* graph = makeShownGraph();
    // With the keys erased, these sizes can come only from the graph's own defaults; a zero among
    // them would collapse a part of the layout.
    for (int size : {graph->m_captionSize, graph->m_timeRulerBarSize, graph->m_statusBarSize,
                     graph->m_summaryBarSize, graph->m_scrollBarSize, graph->m_cellSeparator, graph->m_maxMagnify,
                     graph->m_minDataSize})
        EXPECT_GT(size, 0);
    EXPECT_GT(graph->getGraphRect().height, 0);
    EXPECT_FALSE(graph->getColumns().empty());
}

TEST_F(MultiValueGraphTest, ReservesTallerThanTheWindowGiveNoColumns)
{
    // Lower than the caption, ruler, tool bar and status line need together, which leaves the
    // lanes no height.
    m_height = 60;
    MultiValueGraph* graph = makeShownGraph();
    EXPECT_TRUE(graph->getColumns().empty());
    wxAgg canvas(4, 4);
    // Still owned by the test after the call, which makes no column here, and so deleted below.
    DoubleHash* current = new DoubleHash(values({{"rpm", 5}}, 3));
    EXPECT_EQ(graph->renderColumn(canvas, current, values({{"rpm", 4}}, 2)), nullptr);
    delete current;
}

TEST_F(MultiValueGraphTest, FewerThanFourRecordsLeaveTheGraphUninitialised)
{
    m_log.fill(3);
    MultiValueGraph* graph = makeShownGraph();
    EXPECT_FALSE(graph->isInitialized());
    EXPECT_FALSE(graph->isTimerRunning());
    EXPECT_TRUE(graph->getColumns().empty());
    // Starts with no shifts, so an entry found afterwards could come only from the call below,
    // which must do nothing on a graph that is not initialised.
    graph->m_symbolShifts.clear();
    graph->m_selectedSymbol = "rpm";
    graph->shiftSelectedSymbol(-1);
    EXPECT_TRUE(graph->m_symbolShifts.empty());
    // A resize does not lay the graph out.
    graph->SetSize(0, 0, m_width + 50, m_height + 50);
    graph->updateLayout();
    // Still the initial 0: no layout has recorded a width.
    EXPECT_EQ(graph->m_lastClientWidth, 0);
    // Four records are the fewest with which the graph initialises; three, as above, are not
    // enough.
    m_log.fill(4);
    MultiValueGraph* enough = makeShownGraph();
    EXPECT_TRUE(enough->isInitialized());
}

TEST_F(MultiValueGraphTest, LiveDataDisablesTheRefreshButton)
{
    // A log without a file name counts as live data, which has no file to read anew.
    m_log.fileName.clear();
    MultiValueGraph* graph = makeShownGraph();
    EXPECT_FALSE(graph->getToolbar()->getRefreshButton()->IsEnabled());
    m_log.fileName = "log.quorlog";
    MultiValueGraph* fromFile = makeShownGraph();
    EXPECT_TRUE(fromFile->getToolbar()->getRefreshButton()->IsEnabled());
}

namespace
{
// Counts the repaints of the graph's area it asks for: the repaint timer's, in the parts around
// the tool bar, and any whole-window one; the drawn button and labels repaint their own
// rectangles.
class RefreshCountingGraph : public MultiValueGraph
{
public:
    using MultiValueGraph::MultiValueGraph;
    // Within a tick the areas are gathered, a null rectangle counting as the whole client area.
    // Outside a tick only calls without a rectangle count, so a control repainting its own part is
    // left out. The base class is called either way.
    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override
    {
        if (m_ticking)
            ticked.Union(rect != nullptr ? *rect : wxRect(wxPoint(0, 0), GetClientSize()));
        else if (rect == nullptr)
            ++refreshes;
        MultiValueGraph::Refresh(eraseBackground, rect);
    }
    // A tick that refreshes counts once, whatever parts it refreshes; `ticked` is their area.
    void tick(int timerId)
    {
        // The timer is never started; it only gives the event its id, so the test decides when a
        // tick comes.
        wxTimer timer(this, timerId);
        wxTimerEvent event(timer);
        ticked.Clear();
        // Set only around OnTimer, so that Refresh can tell the timer's calls from others.
        m_ticking = true;
        OnTimer(event);
        m_ticking = false;
        // Several rectangles from one tick add one to the count, and a tick that refreshes nothing
        // adds none.
        if (!ticked.IsEmpty())
            ++refreshes;
    }
    int refreshes = 0;
    wxRegion ticked;

private:
    bool m_ticking = false;
};
} // namespace

TEST_F(MultiValueGraphTest, TheRepaintTimerRefreshesOnlyWhenARedrawIsDue)
{
    GaugeProperties properties = record();
    // Built by hand because the fixture's helpers make a plain MultiValueGraph, whose refreshes
    // are not counted.
    auto* graph = new RefreshCountingGraph(m_frame, wxID_ANY, &m_groups, m_store.get(), properties, &m_log);
    graph->SetSize(0, 0, m_width, m_height);
    graph->InitGauge();
    // Drops what the set-up refreshed, so the counts below belong to the ticks.
    graph->refreshes = 0;
    graph->m_needsRedraw = true;
    // A timer with another id must neither repaint nor use up the pending redraw.
    graph->tick(5);
    EXPECT_EQ(graph->refreshes, 0);
    EXPECT_TRUE(graph->m_needsRedraw);
    graph->tick(MultiValueGraph::ID_REFRESH_TIMER);
    EXPECT_EQ(graph->refreshes, 1);
    EXPECT_FALSE(graph->m_needsRedraw);
    // The graph's whole area but the tool bar window over it, which draws its own controls.
    const wxRect bar = graph->getToolbar()->GetRect();
    ASSERT_TRUE(graph->getToolbar()->IsShown());
    wxRegion expected(wxRect(wxPoint(0, 0), graph->GetClientSize()));
    expected.Subtract(bar);
    wxRegion difference = graph->ticked;
    // Exclusive-or leaves what lies in just one of the two regions. An empty result means the same
    // area, however many rectangles the graph split it into.
    difference.Xor(expected);
    EXPECT_TRUE(difference.IsEmpty());
    // Nothing has changed since the last tick, so the count stays at 1.
    graph->tick(MultiValueGraph::ID_REFRESH_TIMER);
    EXPECT_EQ(graph->refreshes, 1);

    // A view change only marks the redraw.
    graph->resetView();
    graph->toggleToolbar();
    graph->shiftSelectedSymbol(1);
    // Three changes and not one refresh; the next tick would answer them all with a single
    // repaint.
    EXPECT_EQ(graph->refreshes, 1);
    EXPECT_TRUE(graph->m_needsRedraw);
}

TEST_F(MultiValueGraphTest, ToolbarKeepsItsStatesAndItsRefreshTakesTheNewLogLength)
{
    MultiValueGraph* graph = makeShownGraph();
    MVG_ToolbarPanel* toolbar = graph->getToolbar();
    wxArrayString zooms;
    zooms.Add("200%");
    zooms.Add("100%");
    zooms.Add("1/2");
    struct Case
    {
        // The order of the cases matters: the zoom box is filled first, so that "100%" can then be
        // picked from it. A known key returns 1, an unknown one 0.
        const char* key;
        wxVariant value;
        int handled;
    } cases[] = {{"zoomboxinit", wxVariant(zooms), 1}, {"setzoom", wxVariant("100%"), 1},
                 {"refreshgauges", wxVariant(false), 1}, {"enable_refresh_button", wxVariant(true), 1},
                 {"setfocus_to_zoombox", wxVariant(true), 1}, {"nosuch", wxVariant(true), 0}};
    for (const Case& c : cases)
        EXPECT_EQ(toolbar->setToolState(c.key, c.value), c.handled) << c.key;
    EXPECT_EQ(toolbar->getZoomBox()->GetCount(), 3u);
    // "100%" is the second of the three entries.
    EXPECT_EQ(toolbar->getZoomBox()->GetSelection(), 1);
    EXPECT_FALSE(toolbar->getToolState("refreshgauges").GetBool());
    // An unknown key gives a variant of type long, not a null one.
    EXPECT_EQ(toolbar->getToolState("nosuch").GetType(), "long");

    // The refresh button reads the log's length again and rebuilds the view.
    m_log.fill(300);
    // The graph works with the length it read earlier, although the log has already grown, until
    // the button is pressed.
    EXPECT_EQ(graph->m_recordCount, 200);
    wxCommandEvent click(wxEVT_BUTTON, MVG_ToolbarPanel::ID_UPDATE);
    toolbar->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(graph->m_recordCount, 300);
}
