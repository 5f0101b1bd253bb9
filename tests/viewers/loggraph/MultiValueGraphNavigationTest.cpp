#include "MultiValueGraphFixture.h"

#include "toolkit/bitmapcanvas/AggStatusLine.h"
#include "toolkit/bitmapcanvas/bcButton.h"
#include "toolkit/bitmapcanvas/bcLabel.h"
#include "foundation/common/BuildVariant.h"
#include "foundation/common/LiveValue.h"
#include "toolkit/hotkeymanager/wxHotKeyManager.h"
#include "viewers/loggraph/MVG_ToolbarPanel.h"
#include "viewers/loggraph/NumValueBoxes.h"
#include "foundation/platform/wxKeyBind.h"

#include "support/FreshHotKeyTree.h"
#include "support/ModalRecorder.h"

#include <gtk/gtk.h>
#include <wx/combobox.h>
#include <wx/scrolbar.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>

namespace
{
// The test profile: one key per command, the select modifier on Shift.
struct KeyOf
{
    const char* command;
    int code;
    int modifiers;
};
constexpr int kCtrl = wxKeyBind::MOD_CONTROL;
constexpr int kAlt = wxKeyBind::MOD_ALT;
const KeyOf kKeys[] = {
    {"MG_MOVE_CURSOR_SIMPLE_LEFT", WXK_LEFT, 0},
    {"MG_MOVE_CURSOR_SIMPLE_RIGHT", WXK_RIGHT, 0},
    {"MG_MOVE_CURSOR_FAST_LEFT", WXK_UP, 0},
    {"MG_MOVE_CURSOR_FAST_RIGHT", WXK_DOWN, 0},
    {"MG_MOVE_CURSOR_START", WXK_HOME, 0},
    {"MG_MOVE_CURSOR_END", WXK_END, 0},
    {"MG_MOVE_CURSOR_PAGE_LEFT", WXK_PAGEUP, 0},
    {"MG_MOVE_CURSOR_PAGE_RIGHT", WXK_PAGEDOWN, 0},
    {"MG_MOVE_CURSOR_GRAPH_START", WXK_HOME, kCtrl},
    {"MG_MOVE_CURSOR_GRAPH_END", WXK_END, kCtrl},
    {"MG_MAGNIFY_PLUS", 'A', kCtrl},
    {"MG_MAGNIFY_MINUS", 'B', kCtrl},
    {"MG_SHOW_MAGNIFY_BOX", 'C', kCtrl},
    {"MG_MAGNIFY_ALL", 'D', kCtrl},
    {"MG_MAGNIFY_PREVIOUS", 'E', kCtrl},
    {"MG_MAGNIFY_SELECTION", 'F', kCtrl},
    {"MG_JUMP_TO_ZOOM_BOX", 'C', kAlt},
    {"MG_MAGNIFY_PLUS_FAST", 'A', kAlt},
    {"MG_MAGNIFY_MINUS_FAST", 'B', kAlt},
    {"MG_SYMBOL_MAGNIFY_PLUS", 'H', kCtrl},
    {"MG_SYMBOL_MAGNIFY_MINUS", 'I', kCtrl},
    {"MG_SYMBOL_MAGNIFY_RESET", 'J', kCtrl},
    {"MG_SYMBOL_MAGNIFY_RESET_ALL", 'K', kCtrl},
    {"MG_SYMBOL_OFFSET_PLUS", 'L', kCtrl},
    {"MG_SYMBOL_OFFSET_MINUS", 'M', kCtrl},
    {"MG_SYMBOL_OFFSET_RESET", 'N', kCtrl},
    {"MG_SYMBOL_OFFSET_RESET_ALL", 'O', kCtrl},
    {"MG_HELP", WXK_F1, 0},
    {"MG_PLAY_PAUSE_LOG", 'P', kCtrl},
    {"MG_SHOW_HIDE_TOOLBAR", 'Q', kCtrl},
    {"MG_TAB_SELECT_SYMBOLS", WXK_TAB, 0},
    {"MG_TAB_SELECT_SYMBOLS_PREV", WXK_TAB, kCtrl},
    {"MG_JUMP_PREV_MARKER", 'R', kCtrl},
    {"MG_JUMP_NEXT_MARKER", 'S', kCtrl},
    {"MG_OPEN_DESC_EDITOR_ALL", 'T', kCtrl},
    {"MG_OPEN_DESC_EDITOR_SELECTED_NODE", 'U', kCtrl},
    {"MG_OPEN_DESC_EDITOR_SELECTED_SYMBOL", 'V', kCtrl},
    {"MG_MARKER_SETTINGS_DIALOG", 'W', kCtrl},
    {"MG_OPEN_SEARCH_DLG", 'X', kCtrl},
    {"MG_CLEAR_SEARCH_RESULT", 'Y', kCtrl},
    {"MG_LOCK_UNLOCK", 'Z', kCtrl},
};

class GraphNavigationTest : public MultiValueGraphFixture
{
protected:
    void SetUp() override
    {
        MultiValueGraphFixture::SetUp();
        std::vector<wxHotKeyManager::Binding> bindings;
        for (const KeyOf& key : kKeys)
        {
            bindings.push_back({wxKeyBind::KeyModifierToString(key.modifiers) + wxKeyBind::KeyCodeToString(key.code),
                                key.command, wxString()});
        }
        bindings.push_back({wxKeyBind::KeyModifierToString(wxKeyBind::MOD_SHIFT), "MG_SELECT_GLOBAL_MODIFIER",
                            wxString()});
        wxHotKeyManager::setProfile("MultiValueGraph", bindings);
    }

    void TearDown() override
    {
        MultiValueGraphFixture::TearDown();
        wxHotKeyManager::clearProfiles();
    }

    // A shown graph over n records with one column per pixel at most 4 wide and single steps.
    MultiValueGraph* graphOver(int n)
    {
        m_log.fill(n);
        setLanes({{valueSymbol("rpm"), valueSymbol("map")}, {valueSymbol("tps")}});
        MultiValueGraph* graph = makeShownGraph();
        graph->m_maxMagnify = 4;
        graph->m_minDataSize = 1;
        graph->m_magnifySteps = 1;
        graph->m_cursorSmallStep = 1;
        graph->m_cursorAccel = 10;
        return graph;
    }

    // A live session of 5000 records that the manager feeds, magnified twice, the cursor where
    // the user left it; on screen, it also paints.
    MultiValueGraph* liveGraphAt(int cursor, bool onScreen)
    {
        m_log.fileName.clear();
        MultiValueGraph* graph = graphOver(5000);
        m_manager.registerViewer(graph);
        if (onScreen)
            graph->Show();
        graph->setMagnifyZoom(2, 1, true);
        graph->jumpCursorTo(cursor);
        return graph;
    }

    // The live history grows to count records; whether the graph took them in time, with these
    // live values pushed meanwhile.
    bool liveRecordsReach(MultiValueGraph* graph, int count, DoubleHash pushed = DoubleHash())
    {
        m_log.fill(count);
        return EventPump::until(
            [&] {
                graph->refresh(&pushed);
                return graph->recordCount() == count;
            },
            5000);
    }

    void closeLiveGraph(MultiValueGraph* graph)
    {
        m_manager.unregisterViewer(graph);
        graph->Destroy();
        EventPump::forMs(5);
    }

    static bool sendKey(MultiValueGraph* graph, wxEventType type, int code, int modifiers, bool shift)
    {
        wxKeyEvent event(type);
        event.m_keyCode = code;
        event.SetControlDown((modifiers & kCtrl) != 0);
        event.SetAltDown((modifiers & kAlt) != 0);
        event.SetShiftDown(shift);
        event.SetEventObject(graph);
        event.SetId(graph->GetId());
        graph->GetEventHandler()->ProcessEvent(event);
        return !event.GetSkipped();
    }

    // Presses the command's key; true when the graph consumed it.
    static bool press(MultiValueGraph* graph, const std::string& command, bool shift = false)
    {
        for (const KeyOf& key : kKeys)
        {
            if (command == key.command)
                return sendKey(graph, wxEVT_KEY_DOWN, key.code, key.modifiers, shift);
        }
        ADD_FAILURE() << "no key for " << command;
        return false;
    }

    static void release(MultiValueGraph* graph, int code = WXK_RIGHT)
    {
        sendKey(graph, wxEVT_KEY_UP, code, 0, false);
    }

    static std::pair<int, int> zoom(MultiValueGraph* graph) { return {graph->m_magnifyRatio, graph->m_resolution}; }

    // Every neighbouring pair of columns one resolution step apart.
    static void expectEvenSteps(MultiValueGraph* graph)
    {
        const auto& columns = graph->getColumns();
        for (size_t i = 1; i < columns.size(); ++i)
            ASSERT_EQ(columns[i]->recordIndex - columns[i - 1]->recordIndex, graph->m_resolution) << "column " << i;
    }

    static wxArrayString zoomBoxEntries(MultiValueGraph* graph)
    {
        return graph->getToolbar()->getZoomBox()->GetStrings();
    }
};

TEST_F(GraphNavigationTest, MagnifyKeysStepAndScaleByTheTable)
{
    MultiValueGraph* graph = graphOver(5000);
    struct Row
    {
        const char* command;
        std::pair<int, int> from;
        std::pair<int, int> to;
    } rows[] = {
        {"MG_MAGNIFY_PLUS", {1, 3}, {1, 2}},       {"MG_MAGNIFY_PLUS", {1, 1}, {2, 1}},
        {"MG_MAGNIFY_MINUS", {2, 1}, {1, 1}},      {"MG_MAGNIFY_MINUS", {1, 1}, {1, 2}},
        {"MG_MAGNIFY_PLUS_FAST", {1, 5}, {1, 2}},  {"MG_MAGNIFY_PLUS_FAST", {3, 1}, {4, 1}},
        {"MG_MAGNIFY_MINUS_FAST", {3, 1}, {1, 1}}, {"MG_MAGNIFY_MINUS_FAST", {1, 1}, {1, 2}},
        {"MG_MAGNIFY_MINUS_FAST", {1, 3}, {1, 6}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.command << " from " << row.from.first << "," << row.from.second);
        ASSERT_TRUE(graph->setMagnifyZoom(row.from.first, row.from.second, true));
        ASSERT_EQ(zoom(graph), row.from);
        graph->m_needsRedraw = false;
        EXPECT_TRUE(press(graph, row.command));
        EXPECT_EQ(zoom(graph), row.to);
        EXPECT_TRUE(graph->m_needsRedraw);
        EXPECT_EQ(graph->m_magnifyHistory.back(), row.to);
        EXPECT_EQ(graph->getStatusBar()->getItemText("magnify"),
                  wxString::Format("Magnify: %i%%, Zoom: 1/%i", row.to.first * 100, row.to.second));
        EXPECT_EQ(graph->columnWidth(), row.to.first);
        expectEvenSteps(graph);
    }
}

TEST_F(GraphNavigationTest, SettingsBeyondTheLogOrTheThemeAreCut)
{
    MultiValueGraph* graph = graphOver(5000);
    const int width = graph->GetClientSize().GetWidth();
    // The largest resolution: the one at which records 0 to 4999 fit the W columns of one pixel,
    // ceil(4999 / (W - 1)), or ceil(N / (W / mindatasize + 1)) when that is larger.
    const int rmax = std::max(static_cast<int>(std::ceil(5000.0 / (width + 1))),
                              static_cast<int>(std::ceil(4999.0 / (width - 1))));
    struct Row
    {
        std::pair<int, int> asked;
        std::pair<int, int> applied;
    } rows[] = {{{99, 1}, {4, 1}}, {{1, 1000}, {1, rmax}}, {{0, 0}, {1, 1}}, {{-5, -5}, {1, 1}}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.asked.first << "," << row.asked.second);
        EXPECT_TRUE(graph->setMagnifyZoom(row.asked.first, row.asked.second, true));
        EXPECT_EQ(zoom(graph), row.applied);
        EXPECT_EQ(graph->getStatusBar()->getItemText("magnify"),
                  wxString::Format("Magnify: %i%%, Zoom: 1/%i", row.applied.first * 100, row.applied.second));
        EXPECT_TRUE(graph->m_keyZoomPending);
        // The view lies within the log.
        EXPECT_GE(graph->firstVisibleIndex(), 0);
        EXPECT_LE(graph->lastVisibleIndex(), 4999);
    }
}

TEST_F(GraphNavigationTest, TooFewRecordsChangeNothing)
{
    MultiValueGraph* graph = graphOver(3);
    const std::pair<int, int> before = zoom(graph);
    EXPECT_FALSE(graph->setMagnifyZoom(2, 1, true));
    EXPECT_FALSE(graph->fitToRange(0, 2));
    EXPECT_FALSE(graph->scrollTo(1));
    EXPECT_FALSE(graph->stepMagnify(1));
    graph->moveCursorBy(1, false);
    graph->jumpCursorTo(2);
    EXPECT_EQ(zoom(graph), before);
    EXPECT_TRUE(graph->m_magnifyHistory.empty());
    EXPECT_TRUE(graph->getColumns().empty());
}

TEST_F(GraphNavigationTest, ZoomBoxListsMagnifyRatiosThenResolutionsAndFollowsTheView)
{
    MultiValueGraph* graph = graphOver(5000);
    graph->initZoomBox();
    const int width = graph->GetClientSize().GetWidth();
    const int rmax = static_cast<int>(std::ceil(5000.0 / (width + 1)));
    wxArrayString expected;
    for (const char* text : {"400%", "300%", "200%", "100%"})
        expected.Add(text);
    for (int i = 2; i <= rmax; ++i)
        expected.Add(wxString::Format("1/%i", i));
    EXPECT_EQ(zoomBoxEntries(graph), expected);

    wxComboBox* box = graph->getToolbar()->getZoomBox();
    graph->setMagnifyZoom(1, 3, true);
    EXPECT_EQ(box->GetStringSelection(), "1/3");
    graph->setMagnifyZoom(2, 1, true);
    EXPECT_EQ(box->GetStringSelection(), "200%");
}

TEST_F(GraphNavigationTest, SetzoomTakesTheBoxTextAndRefusesMinusOne)
{
    MultiValueGraph* graph = graphOver(5000);
    struct Row
    {
        const char* text;
        bool accepted;
        std::pair<int, int> zoom;
    } rows[] = {{"1/4", true, {1, 4}}, {"300%", true, {3, 1}}, {"100", true, {1, 1}},
                {"-1", false, {1, 1}}, {"1/-1", false, {1, 1}}, {"zoom", false, {1, 1}}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.text);
        const size_t pushed = graph->m_magnifyHistory.size();
        EXPECT_EQ(graph->onToolbarCommand("setzoom", row.text), row.accepted);
        EXPECT_EQ(zoom(graph), row.zoom);
        EXPECT_EQ(graph->m_magnifyHistory.size(), pushed + (row.accepted ? 1 : 0));
    }
}

TEST_F(GraphNavigationTest, ToolbarCommandsSayWhetherTheyActed)
{
    // The marker dialog is answered at once.
    ModalRecorder modals(wxID_CANCEL);
    MultiValueGraph* graph = graphOver(5000);
    graph->setMagnifyZoom(1, 3, true);
    struct Row
    {
        const char* command;
        const char* value;
        bool result;
    } rows[] = {{"deltazoom", "1", true},      {"fittosel", "0", false},       {"openmarkersdlg", "0", true},
                {"opendesceditor", "0", true}, {"openthemeeditor", "0", true}, {"startsearch", "0", true},
                {"nosuchcommand", "0", false}, {"", "", false}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.command);
        EXPECT_EQ(graph->onToolbarCommand(row.command, row.value), row.result);
    }
    // The plus button came first: one step from 1/3.
    EXPECT_EQ(zoom(graph), std::make_pair(1, 2));
    EXPECT_TRUE(graph->onToolbarCommand("deltazoom", "-1"));
    EXPECT_EQ(zoom(graph), std::make_pair(1, 3));

    // With a selection the fit shows both of its ends.
    graph->m_cursorIdx = 2000;
    graph->m_selectionIdx = 2100;
    EXPECT_TRUE(graph->onToolbarCommand("fittosel", "0"));
    EXPECT_LE(graph->firstVisibleIndex(), 2000);
    EXPECT_GE(graph->lastVisibleIndex(), 2100);
}

TEST_F(GraphNavigationTest, RefreshLockedLengthTakesTheGrownHistory)
{
    MultiValueGraph* graph = graphOver(300);
    EXPECT_EQ(graph->recordCount(), 300);
    m_log.fill(900);
    // The graph keeps the length it was made with until asked.
    EXPECT_EQ(graph->recordCount(), 300);
    EXPECT_TRUE(graph->onToolbarCommand("refreshlockedlen", "0"));
    EXPECT_EQ(graph->recordCount(), 900);
    EXPECT_TRUE(graph->needsRedraw());
}

TEST_F(GraphNavigationTest, GoingBackNeedsTwoEntriesAndEqualChangesPushTwice)
{
    MultiValueGraph* graph = graphOver(5000);
    EXPECT_TRUE(graph->m_magnifyHistory.empty());
    const std::pair<int, int> first = zoom(graph);
    graph->m_needsRedraw = false;
    EXPECT_TRUE(press(graph, "MG_MAGNIFY_PREVIOUS"));
    EXPECT_FALSE(graph->m_needsRedraw);
    EXPECT_EQ(zoom(graph), first);

    graph->setMagnifyZoom(2, 1, true);
    EXPECT_TRUE(press(graph, "MG_MAGNIFY_PREVIOUS"));
    EXPECT_EQ(graph->m_magnifyHistory.size(), 1u);
    EXPECT_EQ(zoom(graph), std::make_pair(2, 1));

    graph->setMagnifyZoom(2, 1, true);
    ASSERT_EQ(graph->m_magnifyHistory.size(), 2u);
    EXPECT_EQ(graph->m_magnifyHistory[0], graph->m_magnifyHistory[1]);
    graph->setMagnifyZoom(3, 1, true);
    graph->m_needsRedraw = false;
    EXPECT_TRUE(press(graph, "MG_MAGNIFY_PREVIOUS"));
    EXPECT_TRUE(graph->m_needsRedraw);
    EXPECT_EQ(zoom(graph), std::make_pair(2, 1));
    EXPECT_EQ(graph->m_magnifyHistory.size(), 2u);
}

// The first record was only the predecessor of the first column: the cursor never reached it.
TEST_F(GraphNavigationTest, GraphStartLandsOnTheFirstRecordAndGraphEndOnTheLastRecord)
{
    MultiValueGraph* graph = graphOver(5000);
    graph->setMagnifyZoom(1, 3, true);
    EXPECT_TRUE(press(graph, "MG_MOVE_CURSOR_GRAPH_START"));
    EXPECT_EQ(graph->m_cursorIdx, 0);
    EXPECT_EQ(graph->firstVisibleIndex(), 0);
    EXPECT_TRUE(press(graph, "MG_MOVE_CURSOR_GRAPH_END"));
    EXPECT_EQ(graph->lastVisibleIndex(), 4999);
    EXPECT_EQ(graph->m_cursorIdx, 4999);
    expectEvenSteps(graph);
}

TEST_F(GraphNavigationTest, ScrollingLessThanAStepStillMovesOneStepAndLeavesTheCursor)
{
    MultiValueGraph* graph = graphOver(5000);
    graph->setMagnifyZoom(1, 4, true);
    const int first = graph->firstVisibleIndex();
    const int cursor = graph->m_cursorIdx;
    const int shown = graph->lastVisibleIndex() - first;
    EXPECT_TRUE(graph->scrollTo(first + 1));
    EXPECT_EQ(graph->firstVisibleIndex(), first + 4);
    EXPECT_TRUE(graph->scrollTo(first + 2));
    EXPECT_EQ(graph->firstVisibleIndex(), first);
    EXPECT_FALSE(graph->scrollTo(first));
    // Far beyond either end: the view stops at the log.
    EXPECT_TRUE(graph->scrollTo(100000));
    EXPECT_EQ(graph->firstVisibleIndex(), 4999 - shown);
    EXPECT_TRUE(graph->scrollTo(-100));
    EXPECT_EQ(graph->firstVisibleIndex(), 0);
    EXPECT_EQ(graph->m_cursorIdx, cursor);
    expectEvenSteps(graph);

    // The scroll bar's position is a record index.
    wxScrollEvent thumb(wxEVT_SCROLL_THUMBRELEASE, MultiValueGraph::ID_SCROLLBAR, 1000, wxHORIZONTAL);
    thumb.SetEventObject(graph->getScrollBar());
    graph->getScrollBar()->GetEventHandler()->ProcessEvent(thumb);
    EXPECT_EQ(graph->firstVisibleIndex(), 1000);
    EXPECT_EQ(graph->getScrollBar()->GetThumbPosition(), 1000);
}

TEST_F(GraphNavigationTest, GrowingAddsColumnsInFrontAtTheLogsEndAndBehindAtItsStart)
{
    struct Row
    {
        const char* where;
        bool atEnd;
    } rows[] = {{"end", true}, {"start", false}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.where);
        MultiValueGraph* graph = graphOver(5000);
        graph->setMagnifyZoom(2, 1, true);
        graph->jumpCursorTo(row.atEnd ? 4999 : 0);
        const int first = graph->firstVisibleIndex();
        const int last = graph->lastVisibleIndex();
        ASSERT_EQ(row.atEnd ? last : first, row.atEnd ? 4999 : 0);
        graph->SetSize(0, 0, 800, m_height);
        graph->updateLayout();
        if (row.atEnd)
        {
            EXPECT_EQ(graph->lastVisibleIndex(), last);
            EXPECT_LT(graph->firstVisibleIndex(), first);
        }
        else
        {
            EXPECT_EQ(graph->firstVisibleIndex(), first);
            EXPECT_GT(graph->lastVisibleIndex(), last);
        }
        // The grown view fills the new width.
        EXPECT_GE(static_cast<int>(graph->getColumns().size()), 800 / 2);
        expectEvenSteps(graph);
        // Shrinking drops columns at the front.
        graph->SetSize(0, 0, 300, m_height);
        graph->updateLayout();
        EXPECT_LE(static_cast<int>(graph->getColumns().size()), 300 / 2 + 2);
        expectEvenSteps(graph);
        graph->Destroy();
        EventPump::forMs(5);
    }
}

TEST_F(GraphNavigationTest, NoDataSizeAndANarrowGraphDivideByNothing)
{
    MultiValueGraph* graph = graphOver(5000);
    graph->m_minDataSize = 0;
    EXPECT_TRUE(graph->setMagnifyZoom(1, 1, true));
    EXPECT_TRUE(graph->fitToRange(10, 50));
    graph->initZoomBox();
    EXPECT_FALSE(zoomBoxEntries(graph).empty());

    graph->SetSize(0, 0, 1, m_height);
    EXPECT_EQ(graph->visibleColumnCount(), 1);
    EXPECT_TRUE(graph->setMagnifyZoom(4, 1, true));
    EXPECT_TRUE(graph->fitToRange(10, 50));
    graph->moveCursorBy(3, false);
    graph->jumpCursorTo(2500);
    graph->initZoomBox();
    EXPECT_FALSE(graph->getColumns().empty());
}

TEST_F(GraphNavigationTest, FitToRangeShowsTheRangeAndRefusesEmptyOrOutsideOnes)
{
    MultiValueGraph* graph = graphOver(5000);
    struct Row
    {
        int a;
        int b;
        bool fits;
    } rows[] = {{100, 3000, true}, {4000, 3990, true}, {10, 12, true}, {-1, 50, false},
                {50, 50, false},   {50, 5000, false},  {5000, 50, false}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.a << ".." << row.b);
        graph->m_selectionIdx = -1;
        graph->m_cursorIdx = std::max(std::min(row.a, row.b), 1);
        if (row.fits)
        {
            graph->m_selectionIdx = row.a;
            graph->m_cursorIdx = row.b;
        }
        const std::pair<int, int> before = zoom(graph);
        EXPECT_EQ(graph->fitToRange(row.a, row.b), row.fits);
        if (!row.fits)
        {
            EXPECT_EQ(zoom(graph), before);
            continue;
        }
        EXPECT_LE(graph->firstVisibleIndex(), std::min(row.a, row.b));
        EXPECT_GE(graph->lastVisibleIndex() + graph->m_resolution, std::max(row.a, row.b));
    }
}

TEST_F(GraphNavigationTest, EveryCommandDoesItsEffect)
{
    // The marker dialog is answered at once.
    ModalRecorder modals(wxID_CANCEL);
    MultiValueGraph* graph = graphOver(5000);
    graph->setMagnifyZoom(1, 1, true);
    struct Row
    {
        const char* command;
        bool repaints;
        std::function<void()> prepare;
        std::function<void()> check;
    };
    int before = 0;
    int first = 0;
    int last = 0;
    const auto atCursor = [&](int index) {
        return [&, index] {
            graph->jumpCursorTo(index);
            before = graph->m_cursorIdx;
            first = graph->firstVisibleIndex();
            last = graph->lastVisibleIndex();
        };
    };
    const std::vector<Row> rows = {
        {"MG_MOVE_CURSOR_SIMPLE_LEFT", true, atCursor(2500), [&] { EXPECT_EQ(graph->m_cursorIdx, before - 1); }},
        {"MG_MOVE_CURSOR_SIMPLE_RIGHT", true, atCursor(2500), [&] { EXPECT_EQ(graph->m_cursorIdx, before + 1); }},
        {"MG_MOVE_CURSOR_FAST_LEFT", true, atCursor(2500), [&] { EXPECT_EQ(graph->m_cursorIdx, before - 10); }},
        {"MG_MOVE_CURSOR_FAST_RIGHT", true, atCursor(2500), [&] { EXPECT_EQ(graph->m_cursorIdx, before + 10); }},
        {"MG_MOVE_CURSOR_START", true, atCursor(2500), [&] { EXPECT_EQ(graph->m_cursorIdx, first); }},
        {"MG_MOVE_CURSOR_END", true, atCursor(2500), [&] { EXPECT_EQ(graph->m_cursorIdx, last); }},
        {"MG_MOVE_CURSOR_PAGE_LEFT", true, atCursor(2500),
         [&] {
             EXPECT_EQ(graph->m_cursorIdx, before - (last - first));
             EXPECT_EQ(graph->firstVisibleIndex(), first - (last - first));
         }},
        {"MG_MOVE_CURSOR_PAGE_RIGHT", true, atCursor(2500),
         [&] { EXPECT_EQ(graph->m_cursorIdx, before + (last - first)); }},
        {"MG_MOVE_CURSOR_GRAPH_START", true, atCursor(2500), [&] { EXPECT_EQ(graph->m_cursorIdx, 0); }},
        {"MG_MOVE_CURSOR_GRAPH_END", true, atCursor(2500), [&] { EXPECT_EQ(graph->m_cursorIdx, 4999); }},
        {"MG_SHOW_MAGNIFY_BOX", true, [] {}, [] {}},
        {"MG_PLAY_PAUSE_LOG", true, [] {}, [] {}},
        {"MG_MAGNIFY_ALL", true, [] {},
         [&] {
             // The whole log at the smallest columns, over the whole width.
             EXPECT_EQ(graph->m_magnifyRatio, 1);
             EXPECT_EQ(graph->firstVisibleIndex(), 0);
             EXPECT_GE(graph->lastVisibleIndex(), 4999 - graph->m_resolution);
             // The finest resolution at which records 0 to 4999 fit the columns of one pixel.
             const int width = graph->GetClientSize().GetWidth();
             ASSERT_EQ(graph->columnWidth(), 1);
             ASSERT_GT(graph->m_resolution, 1);
             EXPECT_LE(4999 / graph->m_resolution + 1, width);
             EXPECT_GT(4999 / (graph->m_resolution - 1) + 1, width);
         }},
        {"MG_MAGNIFY_SELECTION", true,
         [&] {
             graph->setMagnifyZoom(1, 1, true);
             graph->m_cursorIdx = 1200;
             graph->m_selectionIdx = 1000;
         },
         [&] {
             EXPECT_LE(graph->firstVisibleIndex(), 1000);
             EXPECT_GE(graph->lastVisibleIndex(), 1200);
         }},
        {"MG_MAGNIFY_SELECTION", false, [&] { graph->m_selectionIdx = -1; }, [] {}},
        {"MG_JUMP_TO_ZOOM_BOX", false, [] {}, [&] { graph->getToolbar()->getZoomBox()->Dismiss(); }},
        {"MG_SYMBOL_MAGNIFY_PLUS", false, [&] { graph->m_selectedSymbol.clear(); }, [] {}},
        {"MG_SYMBOL_MAGNIFY_PLUS", true, [&] { graph->m_selectedSymbol = "map"; },
         [&] { EXPECT_NEAR(graph->getSymbolScale("map"), 1.2, 1e-9); }},
        {"MG_SYMBOL_MAGNIFY_RESET", true, [] {}, [&] { EXPECT_DOUBLE_EQ(graph->getSymbolScale("map"), 1.0); }},
        {"MG_SYMBOL_MAGNIFY_RESET_ALL", true,
         [&] {
             graph->setSymbolScale("rpm", 3.0);
             graph->setSymbolScale("tps", 0.5);
         },
         [&] {
             EXPECT_DOUBLE_EQ(graph->getSymbolScale("rpm"), 1.0);
             EXPECT_DOUBLE_EQ(graph->getSymbolScale("tps"), 1.0);
         }},
        {"MG_SYMBOL_OFFSET_PLUS", true, [] {}, [&] { EXPECT_EQ(graph->m_symbolShifts["map"], -10); }},
        {"MG_SYMBOL_OFFSET_MINUS", true, [] {}, [&] { EXPECT_EQ(graph->m_symbolShifts["map"], 0); }},
        {"MG_SYMBOL_OFFSET_RESET", true, [&] { graph->m_symbolShifts["map"] = 30; },
         [&] { EXPECT_EQ(graph->m_symbolShifts["map"], 0); }},
        {"MG_SYMBOL_OFFSET_RESET_ALL", true,
         [&] {
             graph->m_symbolShifts["rpm"] = 20;
             graph->m_symbolShifts["tps"] = -40;
         },
         [&] {
             for (const auto& shift : graph->m_symbolShifts)
                 EXPECT_EQ(shift.second, 0) << shift.first;
         }},
        {"MG_HELP", true, [] {}, [&] { EXPECT_TRUE(graph->getHelpLabel()->IsShown()); }},
        {"MG_HELP", true, [] {}, [&] { EXPECT_FALSE(graph->getHelpLabel()->IsShown()); }},
        {"MG_SHOW_HIDE_TOOLBAR", true, [] {},
         [&] {
             EXPECT_FALSE(graph->getToolbar()->IsShown());
             EXPECT_EQ(graph->getToolbarButton()->getLabel(), "Open toolbar");
         }},
        {"MG_SHOW_HIDE_TOOLBAR", true, [] {}, [&] { EXPECT_TRUE(graph->getToolbar()->IsShown()); }},
        {"MG_TAB_SELECT_SYMBOLS", true, [&] { graph->m_selectedSymbol.clear(); },
         [&] { EXPECT_EQ(graph->m_selectedSymbol, "rpm"); }},
        {"MG_TAB_SELECT_SYMBOLS", true, [] {}, [&] { EXPECT_EQ(graph->m_selectedSymbol, "map"); }},
        {"MG_TAB_SELECT_SYMBOLS_PREV", true, [] {}, [&] { EXPECT_EQ(graph->m_selectedSymbol, "rpm"); }},
        {"MG_TAB_SELECT_SYMBOLS_PREV", true, [] {}, [&] { EXPECT_EQ(graph->m_selectedSymbol, "tps"); }},
        {"MG_OPEN_DESC_EDITOR_ALL", true, [] {}, [] {}},
        {"MG_OPEN_DESC_EDITOR_SELECTED_NODE", true, [] {}, [] {}},
        {"MG_OPEN_DESC_EDITOR_SELECTED_SYMBOL", true, [] {}, [] {}},
        // The dialog is cancelled: nothing to repaint.
        {"MG_MARKER_SETTINGS_DIALOG", false, [] {}, [] {}},
        {"MG_OPEN_SEARCH_DLG", true, [] {}, [] {}},
        {"MG_CLEAR_SEARCH_RESULT", true,
         [&] {
             graph->m_searchResults.Add(RangeList::Range(10, 20));
             graph->m_searchResults.Add(RangeList::Range(40, 50));
         },
         [&] { EXPECT_EQ(graph->m_searchResults.GetCount(), 0u); }},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.command);
        row.prepare();
        graph->m_needsRedraw = false;
        EXPECT_TRUE(press(graph, row.command));
        EXPECT_EQ(graph->m_needsRedraw, row.repaints);
        row.check();
    }
}

TEST_F(GraphNavigationTest, SelectModifierAnchorsAtTheOldCursorAndAPlainMoveDropsIt)
{
    MultiValueGraph* graph = graphOver(5000);
    graph->setMagnifyZoom(1, 2, true);
    graph->jumpCursorTo(2000);
    const int start = graph->m_cursorIdx;
    ASSERT_EQ(graph->m_selectionIdx, -1);
    EXPECT_TRUE(press(graph, "MG_MOVE_CURSOR_SIMPLE_RIGHT", true));
    EXPECT_EQ(graph->m_selectionIdx, start);
    EXPECT_EQ(graph->m_cursorIdx, start + 2);
    EXPECT_TRUE(press(graph, "MG_MOVE_CURSOR_FAST_RIGHT", true));
    EXPECT_EQ(graph->m_selectionIdx, start);
    EXPECT_EQ(graph->m_cursorIdx, start + 22);
    EXPECT_TRUE(graph->hasSelection());
    // A page jump keeps the selection; a move without the modifier drops it.
    EXPECT_TRUE(press(graph, "MG_MOVE_CURSOR_PAGE_LEFT"));
    EXPECT_EQ(graph->m_selectionIdx, start);
    EXPECT_TRUE(press(graph, "MG_MOVE_CURSOR_SIMPLE_LEFT"));
    EXPECT_EQ(graph->m_selectionIdx, -1);
}

TEST_F(GraphNavigationTest, LockGatesOnlyTheTenCursorMoves)
{
    MultiValueGraph* graph = graphOver(5000);
    graph->setMagnifyZoom(1, 1, true);
    graph->jumpCursorTo(2500);
    EXPECT_TRUE(graph->m_locked);
    EXPECT_TRUE(press(graph, "MG_LOCK_UNLOCK"));
    EXPECT_FALSE(graph->m_locked);
    const int cursor = graph->m_cursorIdx;
    const int first = graph->firstVisibleIndex();
    for (const KeyOf& key : kKeys)
    {
        if (std::string(key.command).rfind("MG_MOVE_CURSOR_", 0) != 0)
            continue;
        SCOPED_TRACE(key.command);
        graph->m_needsRedraw = false;
        EXPECT_TRUE(press(graph, key.command));
        EXPECT_FALSE(graph->m_needsRedraw);
        EXPECT_EQ(graph->m_cursorIdx, cursor);
        EXPECT_EQ(graph->firstVisibleIndex(), first);
    }
    EXPECT_TRUE(press(graph, "MG_MAGNIFY_PLUS"));
    EXPECT_EQ(graph->m_magnifyRatio, 2);

    // Locking again records the length at that moment.
    EXPECT_TRUE(press(graph, "MG_LOCK_UNLOCK"));
    EXPECT_TRUE(graph->m_locked);
    EXPECT_EQ(graph->m_lockedLength, 5000);
    EXPECT_TRUE(press(graph, "MG_MOVE_CURSOR_SIMPLE_RIGHT"));
    EXPECT_NE(graph->m_cursorIdx, cursor);
}

TEST_F(GraphNavigationTest, MarkerJumpsVisitShownKindsAndWrap)
{
    MultiValueGraph* graph = graphOver(5000);
    graph->setMagnifyZoom(1, 1, true);
    graph->m_markerRecords[1] = wxArrayInt();
    for (int index : {3000, 1000})
        graph->m_markerRecords[1].Add(index);
    graph->m_markerRecords[2] = wxArrayInt();
    graph->m_markerRecords[2].Add(2000);
    graph->m_markers[2]["show"] = false;
    graph->jumpCursorTo(3500);
    graph->m_selectionIdx = 3400;
    struct Row
    {
        const char* command;
        int cursor;
    } rows[] = {{"MG_JUMP_NEXT_MARKER", 1000},
                {"MG_JUMP_NEXT_MARKER", 3000},
                {"MG_JUMP_PREV_MARKER", 1000},
                {"MG_JUMP_PREV_MARKER", 3000}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.command << " to " << row.cursor);
        EXPECT_TRUE(press(graph, row.command));
        EXPECT_EQ(graph->m_cursorIdx, row.cursor);
        EXPECT_EQ(graph->m_selectionIdx, -1);
        EXPECT_LE(graph->firstVisibleIndex(), row.cursor);
        EXPECT_GE(graph->lastVisibleIndex(), row.cursor);
    }
    graph->m_markers[1]["show"] = false;
    EXPECT_TRUE(press(graph, "MG_JUMP_NEXT_MARKER"));
    EXPECT_EQ(graph->m_cursorIdx, 3000);
}

TEST_F(GraphNavigationTest, SymbolScaleShrinksWithoutLimitAndResetRemovesTheEntry)
{
    MultiValueGraph* graph = graphOver(5000);
    graph->m_selectedSymbol = "tps";
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(press(graph, "MG_SYMBOL_MAGNIFY_MINUS"));
    const double tiny = graph->getSymbolScale("tps");
    EXPECT_NEAR(tiny, 0.0, 1e-9);
    EXPECT_NE(tiny, 1.0);
    wxVariantHash& entry = graph->getProfile()->nodes[1].symbols[0];
    EXPECT_EQ(entry.count("scale"), 1u);
    EXPECT_TRUE(press(graph, "MG_SYMBOL_MAGNIFY_MINUS"));
    EXPECT_LT(graph->getSymbolScale("tps"), 0.0);
    EXPECT_TRUE(press(graph, "MG_SYMBOL_MAGNIFY_RESET"));
    EXPECT_EQ(graph->getProfile()->nodes[1].symbols[0].count("scale"), 0u);
    // A scale within a thousandth of 1 is no scale either.
    graph->setSymbolScale("tps", 1.0004);
    EXPECT_EQ(graph->getProfile()->nodes[1].symbols[0].count("scale"), 0u);
    EXPECT_DOUBLE_EQ(graph->getSymbolScale("nosuch"), 0.0);
}

TEST_F(GraphNavigationTest, HeldCursorKeySeeksTheLogOnceAtRelease)
{
    MultiValueGraph* graph = graphOver(5000);
    graph->setMagnifyZoom(1, 1, true);
    graph->jumpCursorTo(2000);
    release(graph);
    m_log.cursorSeeks.clear();
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(press(graph, "MG_MOVE_CURSOR_SIMPLE_RIGHT"));
    EXPECT_TRUE(m_log.cursorSeeks.empty());
    release(graph);
    EXPECT_EQ(m_log.cursorSeeks, std::vector<int>{graph->m_cursorIdx});
    release(graph);
    EXPECT_EQ(m_log.cursorSeeks.size(), 1u);

    // With the toolbar's toggle off the release only ends the wait.
    graph->getToolbar()->setToolState("refreshgauges", wxVariant(false));
    EXPECT_TRUE(press(graph, "MG_MOVE_CURSOR_SIMPLE_RIGHT"));
    release(graph);
    EXPECT_FALSE(graph->m_keyZoomPending);
    EXPECT_EQ(m_log.cursorSeeks.size(), 1u);
}

TEST_F(GraphNavigationTest, UnboundKeysAndEditModeGoOnToTheDefaultHandling)
{
    MultiValueGraph* graph = graphOver(5000);
    const int cursor = graph->m_cursorIdx;
    for (int code : {static_cast<int>(WXK_F5), static_cast<int>('K'), static_cast<int>(WXK_SHIFT)})
    {
        SCOPED_TRACE(code);
        graph->m_needsRedraw = false;
        EXPECT_FALSE(sendKey(graph, wxEVT_KEY_DOWN, code, 0, false));
        EXPECT_FALSE(graph->m_needsRedraw);
        EXPECT_EQ(graph->m_cursorIdx, cursor);
    }
    m_groups.setEditMode(true);
    EXPECT_FALSE(press(graph, "MG_MOVE_CURSOR_SIMPLE_RIGHT"));
    EXPECT_EQ(graph->m_cursorIdx, cursor);
    m_groups.setEditMode(false);
    EXPECT_TRUE(press(graph, "MG_MOVE_CURSOR_SIMPLE_RIGHT"));
}

TEST_F(GraphNavigationTest, CursorMovesScrollTheViewBeforeTheCursorReachesItsEdge)
{
    MultiValueGraph* graph = graphOver(5000);
    graph->setMagnifyZoom(1, 1, true);
    graph->jumpCursorTo(2500);
    // Walking right and back left: the cursor always stays shown, the columns evenly spaced.
    for (const char* command : {"MG_MOVE_CURSOR_FAST_RIGHT", "MG_MOVE_CURSOR_FAST_LEFT"})
    {
        SCOPED_TRACE(command);
        const int first = graph->firstVisibleIndex();
        for (int i = 0; i < 60; ++i)
        {
            ASSERT_TRUE(press(graph, command));
            ASSERT_GE(graph->m_cursorIdx, graph->firstVisibleIndex());
            ASSERT_LE(graph->m_cursorIdx, graph->lastVisibleIndex());
            ASSERT_NO_FATAL_FAILURE(expectEvenSteps(graph));
        }
        EXPECT_NE(graph->firstVisibleIndex(), first);
    }
    // Against both ends of the log the cursor stops at its first and last shown record.
    graph->jumpCursorTo(10);
    for (int i = 0; i < 5; ++i)
        press(graph, "MG_MOVE_CURSOR_FAST_LEFT");
    EXPECT_EQ(graph->m_cursorIdx, graph->firstVisibleIndex());
    graph->jumpCursorTo(4990);
    for (int i = 0; i < 5; ++i)
        press(graph, "MG_MOVE_CURSOR_FAST_RIGHT");
    EXPECT_GE(graph->m_cursorIdx, graph->firstVisibleIndex());
    EXPECT_LE(graph->m_cursorIdx, 4999);
}
TEST_F(GraphNavigationTest, TimingKeyOfTheConsoleBuildKeepsTheKeysOwnCommand)
{
    std::vector<wxHotKeyManager::Binding> bindings = {{wxKeyBind::KeyCodeToString('G'), "MG_MAGNIFY_PLUS", wxString()}};
    wxHotKeyManager::setProfile("MultiValueGraph", bindings);
    MultiValueGraph* graph = graphOver(5000);
    graph->setMagnifyZoom(1, 1, true);
    for (bool console : {false, true})
    {
        SCOPED_TRACE(console ? "console" : "window");
        BuildVariant::setConsole(console);
        graph->setMagnifyZoom(1, 1, true);
        EXPECT_TRUE(sendKey(graph, wxEVT_KEY_DOWN, 'G', 0, false));
        EXPECT_EQ(graph->m_magnifyRatio, 2);
    }
    BuildVariant::setConsole(false);
}

TEST_F(GraphNavigationTest, EnteringOrLeavingTheWindowClearsTheStateWord)
{
    MultiValueGraph* graph = graphOver(5000);
    struct Row
    {
        wxEventType type;
        int cursorId;
    } rows[] = {{wxEVT_ENTER_WINDOW, graph->m_cursorId}, {wxEVT_LEAVE_WINDOW, -5}};
    for (const Row& row : rows)
    {
        graph->m_pointerState = MultiValueGraph::MGCS_IN_SELECT | MultiValueGraph::MGCS_OVER_GRAPH;
        wxMouseEvent event(row.type);
        event.SetEventObject(graph);
        graph->GetEventHandler()->ProcessEvent(event);
        EXPECT_EQ(graph->m_pointerState, 0u);
        EXPECT_EQ(graph->m_cursorId, row.cursorId);
    }
}
} // namespace

TEST_F(GraphNavigationTest, BuiltInProfileBindsEveryCommandWithATitleAndLeavesShiftToSelecting)
{
    FreshHotKeyTree hotKeyTree;
    const std::vector<wxHotKeyManager::Binding> defaults = MultiValueGraph::defaultHotKeys();
    const wxString shift = wxKeyBind::KeyModifierToString(wxKeyBind::MOD_SHIFT);
    std::map<wxString, wxString> commandOfKey;
    for (const wxHotKeyManager::Binding& binding : defaults)
    {
        SCOPED_TRACE(binding.symbol.ToStdString());
        EXPECT_FALSE(binding.title.empty());
        EXPECT_FALSE(binding.keys.empty());
        // The select modifier is taken out of every key before the lookup.
        if (binding.symbol != "MG_SELECT_GLOBAL_MODIFIER")
        {
            EXPECT_EQ(binding.keys.Find(shift), wxNOT_FOUND) << binding.keys;
        }
        const auto known = commandOfKey.find(binding.keys);
        if (known != commandOfKey.end())
        {
            EXPECT_EQ(known->second, binding.symbol) << binding.keys << " is bound twice";
        }
        commandOfKey[binding.keys] = binding.symbol;
    }
    std::vector<std::string> commands = {"MG_SELECT_GLOBAL_MODIFIER"};
    for (const KeyOf& key : kKeys)
        commands.push_back(key.command);
    for (const std::string& command : commands)
    {
        const bool bound = std::any_of(defaults.begin(), defaults.end(),
                                       [&](const wxHotKeyManager::Binding& b) { return b.symbol == command; });
        EXPECT_TRUE(bound) << command;
    }

    // A graph made in a fresh tree reads these from the installed databases.
    wxHotKeyManager::clearProfiles();
    MultiValueGraph* graph = graphOver(200);
    EXPECT_FALSE(wxHotKeyManager::hasProfile("MultiValueGraph"));
    graph->jumpCursorTo(100);
    const int cursor = graph->m_cursorIdx;
    EXPECT_TRUE(sendKey(graph, wxEVT_KEY_DOWN, WXK_RIGHT, 0, true));
    EXPECT_EQ(graph->m_cursorIdx, cursor + 1);
    EXPECT_EQ(graph->m_selectionIdx, cursor) << "Shift held with the key selects";
}

TEST_F(GraphNavigationTest, AReplayedRecordMovesTheCursorOnlyWhenItChangesInALoadedLog)
{
    MultiValueGraph* graph = graphOver(5000);
    graph->setMagnifyZoom(2, 1, true);
    graph->jumpCursorTo(1000);
    const auto played = [&](int index) {
        DoubleHash values;
        values["rtidx"] = index;
        graph->refresh(&values);
    };
    // What the live data holds when the graph starts is left from before.
    played(3000);
    EXPECT_EQ(graph->m_cursorIdx, 1000);
    struct Step
    {
        const char* what;
        int played;
    } steps[] = {
        {"the next record", 1001},
        {"a few records on", 1005},
        {"far on, out of view", 4000},
        {"back to the start", 2},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        played(step.played);
        EXPECT_EQ(graph->m_cursorIdx, step.played);
        EXPECT_GE(graph->m_cursorIdx, graph->firstVisibleIndex());
        EXPECT_LE(graph->m_cursorIdx, graph->lastVisibleIndex());
    }
    // The graph's own moves leave the live record as it was: pushed again, it moves nothing.
    graph->jumpCursorTo(1200);
    played(2);
    EXPECT_EQ(graph->m_cursorIdx, 1200);
    // A withdrawn index names no record: the cursor stays, and the next record moves it.
    const auto withdrawn = [&] {
        DoubleHash values;
        values["rtidx"] = LiveValue::kNone;
        graph->refresh(&values);
    };
    withdrawn();
    EXPECT_EQ(graph->m_cursorIdx, 1200);
    played(1300);
    EXPECT_EQ(graph->m_cursorIdx, 1300);
    graph->jumpCursorTo(1200);
    // Live data: no file, nothing followed.
    m_log.fileName.clear();
    played(3000);
    EXPECT_EQ(graph->m_cursorIdx, 1200);
}

// New live records redraw what hangs on the record count; the time ruler, which hangs on the
// shown columns, only when the view moves on with them.
TEST_F(GraphNavigationTest, NewLiveRecordsDrawTheTimeRulerAgainOnlyWhenTheViewMoves)
{
    const struct
    {
        const char* where;
        int cursor;
        bool moves;
    } rows[] = {{"the user looks back", 1000, false}, {"at the newest record", 4999, true}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.where);
        MultiValueGraph* graph = liveGraphAt(row.cursor, false);
        const int first = graph->firstVisibleIndex();
        ASSERT_GT(first, 1) << "a view of part of the session";
        const wxBitmap* ruler = graph->getLayerBitmap(MultiValueGraph::LAYER_TIME_RULER);
        const wxBitmap* summary = graph->getLayerBitmap(MultiValueGraph::LAYER_SUMMARY);
        ASSERT_NE(ruler, nullptr);
        ASSERT_TRUE(liveRecordsReach(graph, 5100));
        EventPump::forMs(20);
        EXPECT_EQ(graph->firstVisibleIndex() != first, row.moves);
        EXPECT_EQ(graph->getLayerBitmap(MultiValueGraph::LAYER_TIME_RULER) != ruler, row.moves);
        EXPECT_NE(graph->getLayerBitmap(MultiValueGraph::LAYER_SUMMARY), summary);
        if (row.moves)
        {
            EXPECT_EQ(graph->lastVisibleIndex(), 5099);
        }
        closeLiveGraph(graph);
    }
}

// Each second's new live records: the scroll bar follows the newest record or stays where the
// user looked back, and the main window is not laid out again for it (GTK would, for a scroll
// bar changed its own way, and then paint all of it again).
TEST_F(GraphNavigationTest, NewLiveRecordsMoveTheScrollBarWithoutLayingTheWindowOut)
{
    const struct
    {
        const char* where;
        int cursor;
        bool follows;
    } rows[] = {{"at the newest record", 4999, true}, {"the user looks back", 1000, false}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.where);
        MultiValueGraph* graph = liveGraphAt(row.cursor, true);
        EventPump::forMs(300);
        const int first = graph->firstVisibleIndex();
        const int cursor = graph->m_cursorIdx;
        int layouts = 0;
        const auto counted = [](GtkWidget*, GdkRectangle*, gpointer counter) { ++*static_cast<int*>(counter); };
        const gulong handler = g_signal_connect(m_frame->GetHandle(), "size-allocate",
                                                G_CALLBACK(+counted), &layouts);
        const wxScrollBar* bar = graph->getScrollBar();
        // A second's records at the line's rate, three times over.
        for (int count = 5019; count <= 5057; count += 19)
        {
            ASSERT_TRUE(liveRecordsReach(graph, count));
            EventPump::forMs(50);
            if (row.follows)
            {
                EXPECT_EQ(graph->lastVisibleIndex(), count - 1);
            }
            else
            {
                EXPECT_EQ(graph->firstVisibleIndex(), first);
                EXPECT_EQ(graph->m_cursorIdx, cursor);
            }
            EXPECT_EQ(bar->GetThumbPosition(), graph->firstVisibleIndex());
            EXPECT_EQ(bar->GetThumbSize(), graph->lastVisibleIndex() - graph->firstVisibleIndex());
            EXPECT_EQ(bar->GetRange(), count);
        }
        g_signal_handler_disconnect(m_frame->GetHandle(), handler);
        EXPECT_EQ(layouts, 0);
        closeLiveGraph(graph);
    }
}

// Each new live record reaches the value boxes with the push that brings it, as it reaches the
// gauges: at one record a column, and in a view of the whole session, where a column stands for
// several records and the newest may have none yet.
namespace
{
// A frame of a link at 18 frames a second. A take costs the sanitized tree several times what it
// costs the plain one, and the graph spaces its takes by their cost (up to a second apart):
// there the box is only held to come.
#ifdef TUNEBENCH_SANITIZED
constexpr int kFrameMs = 1100;
#else
constexpr int kFrameMs = 55;
#endif
} // namespace

TEST_F(GraphNavigationTest, EachNewLiveRecordReachesTheValueBoxes)
{
    m_store->fields[{"rpm", "numformat"}] = wxString("%.0f");
    m_store->fields[{"rpm", "unit"}] = wxString("rpm");
    for (const bool wholeSession : {false, true})
    {
        SCOPED_TRACE(wholeSession ? "the whole session" : "one record a column");
        m_log.fileName.clear();
        MultiValueGraph* graph = graphOver(5000);
        m_manager.registerViewer(graph);
        if (wholeSession)
        {
            // As a graph started late in a session fits it.
            graph->m_resolution = 0;
            graph->initView();
        }
        else
        {
            graph->setMagnifyZoom(1, 1, true);
            ASSERT_TRUE(graph->runKeyCommand("MG_MOVE_CURSOR_GRAPH_END", false));
        }
        ASSERT_EQ(graph->m_resolution > 1, wholeSession) << graph->m_resolution;
        for (int count = 5001; count <= 5012; ++count)
        {
            SCOPED_TRACE(count);
            // One push with the record, as the gauges get it; the graph shows it before the next
            // frame of a link at 18 frames a second.
            m_log.fill(count);
            DoubleHash pushed;
            graph->refresh(&pushed);
            // The fixture's rpm is the record's index.
            const auto found = graph->m_valueBoxes.find("rpm");
            const wxString expected = wxString::Format("(%d rpm)", count - 1);
            EventPump::until(
                [&] {
                    return graph->recordCount() == count && found != graph->m_valueBoxes.end() &&
                           found->second->text == expected;
                },
                kFrameMs);
            ASSERT_EQ(graph->recordCount(), count);
            ASSERT_NE(found, graph->m_valueBoxes.end());
            EXPECT_EQ(found->second->text, expected);
            EXPECT_EQ(graph->pausedNotice(), wxString()) << "the view stopped following";
        }
        closeLiveGraph(graph);
    }
}

// A line that drops again and again for hours: each break is marked where the records came
// again, and only the newest breaks are kept, however many came.
TEST_F(GraphNavigationTest, TheLiveGraphKeepsTheNewestBreaksOnly)
{
    m_log.fileName.clear();
    MultiValueGraph* graph = graphOver(5000);
    m_manager.registerViewer(graph);
    graph->setMagnifyZoom(1, 1, true);
    ASSERT_TRUE(graph->runKeyCommand("MG_MOVE_CURSOR_GRAPH_END", false));
    const int breaks = static_cast<int>(MultiValueGraph::kMaxLiveBreaks) + 20;
    for (int i = 1; i <= breaks; ++i)
    {
        m_manager.withdrawValues();
        m_log.fill(5000 + i);
        DoubleHash pushed;
        graph->refresh(&pushed);
        ASSERT_TRUE(EventPump::until([&] { return graph->recordCount() == 5000 + i; }, 2000)) << i;
    }
    ASSERT_EQ(graph->liveBreaks().size(), MultiValueGraph::kMaxLiveBreaks);
    EXPECT_EQ(graph->liveBreaks().back().record, 5000 + breaks - 1);
    EXPECT_EQ(graph->liveBreaks().front().record, 5000 + breaks - static_cast<int>(MultiValueGraph::kMaxLiveBreaks));
    closeLiveGraph(graph);
}

// The link that fed the live history went: the value boxes say "N/A", as the gauges do, where
// the cursor stood and at the newest record, and no record is made up; a record the user moves
// to keeps its values, and the next records bring the values back. A log's records never turn
// "N/A".
TEST_F(GraphNavigationTest, WithdrawnLiveValuesShowNotAvailableAtTheNewestRecordUntilRecordsCome)
{
    m_store->fields[{"rpm", "numformat"}] = wxString("%.0f");
    m_store->fields[{"rpm", "unit"}] = wxString("rpm");
    m_log.fileName.clear();
    MultiValueGraph* graph = graphOver(300);
    m_manager.registerViewer(graph);
    const auto box = [graph] {
        const auto found = graph->m_valueBoxes.find("rpm");
        return found != graph->m_valueBoxes.end() ? found->second->text : wxString("no box");
    };
    // The fixture's rpm is the record's index.
    const auto reading = [graph] { return wxString::Format("(%d rpm)", graph->m_cursorIdx); };
    graph->jumpCursorTo(299);
    ASSERT_GE(graph->m_cursorIdx, 290);
    EXPECT_EQ(box(), reading());
    const int lastShown = graph->lastVisibleIndex();

    m_manager.withdrawValues();
    EXPECT_TRUE(graph->showsWithdrawnValues());
    EXPECT_EQ(box(), "(N/A rpm)");
    EXPECT_TRUE(graph->needsRedraw());
    // The user looks back: that record's values; back at the newest: none.
    graph->jumpCursorTo(150);
    EXPECT_EQ(box(), reading());
    graph->jumpCursorTo(299);
    EXPECT_EQ(box(), "(N/A rpm)");
    // Pushes without new records leave it so, and add no column.
    DoubleHash pushed;
    pushed["rpm"] = LiveValue::kNone;
    graph->refresh(&pushed);
    EventPump::forMs(50);
    EXPECT_EQ(box(), "(N/A rpm)");
    EXPECT_EQ(graph->lastVisibleIndex(), lastShown);
    EXPECT_EQ(graph->recordCount(), 300);

    // Records again: the graph moves on to the newest, with its values.
    ASSERT_TRUE(liveRecordsReach(graph, 320, pushed));
    EXPECT_FALSE(graph->showsWithdrawnValues());
    EXPECT_GT(graph->m_cursorIdx, 300);
    EXPECT_EQ(box(), reading());

    // Gone again with the cursor left back in the session: the boxes it reads say so too, until
    // the user moves it.
    graph->jumpCursorTo(200);
    const int standing = graph->m_cursorIdx;
    m_manager.withdrawValues();
    EXPECT_EQ(box(), "(N/A rpm)");
    graph->jumpCursorTo(100);
    EXPECT_EQ(box(), reading());
    EXPECT_NE(graph->m_cursorIdx, standing);

    // A loaded log is not live data.
    m_log.fileName = "fixture.quorlog";
    m_manager.withdrawValues();
    graph->jumpCursorTo(standing);
    EXPECT_FALSE(graph->showsWithdrawnValues());
    EXPECT_EQ(box(), reading());
}

// The link went while the graph had not yet taken in the session's first records: the view it
// starts with, on the records stored before, reads "N/A" too, until new records come.
TEST_F(GraphNavigationTest, AGraphStartedAfterTheLinkWentShowsNotAvailableUntilRecordsCome)
{
    m_store->fields[{"rpm", "numformat"}] = wxString("%.0f");
    m_store->fields[{"rpm", "unit"}] = wxString("rpm");
    m_log.fileName.clear();
    // Made by the factory as the session began: too few records for a view yet.
    m_log.fill(2);
    setLanes({{valueSymbol("rpm"), valueSymbol("map")}, {valueSymbol("tps")}});
    MultiValueGraph* graph = makeShownGraph();
    graph->Show();
    m_manager.registerViewer(graph);
    ASSERT_FALSE(graph->isInitialized());
    // The records the link brought before it went, which the graph has not taken in yet.
    m_log.fill(300);
    const auto box = [graph] {
        const auto found = graph->m_valueBoxes.find("rpm");
        return found != graph->m_valueBoxes.end() ? found->second->text : wxString("no box");
    };
    // The fixture's rpm is the record's index.
    const auto reading = [graph] { return wxString::Format("(%d rpm)", graph->m_cursorIdx); };

    m_manager.withdrawValues();
    // The push that follows the withdrawal starts the graph on the records it finds.
    DoubleHash pushed;
    pushed["rpm"] = LiveValue::kNone;
    ASSERT_TRUE(EventPump::until(
        [&] {
            graph->refresh(&pushed);
            return graph->isInitialized();
        },
        5000));
    EXPECT_EQ(graph->recordCount(), 300);
    EXPECT_TRUE(graph->showsWithdrawnValues());
    EXPECT_EQ(box(), "(N/A rpm)");
    // More pushes without records leave it so.
    graph->refresh(&pushed);
    EventPump::forMs(50);
    EXPECT_EQ(box(), "(N/A rpm)");

    // Records again: the values are live.
    ASSERT_TRUE(liveRecordsReach(graph, 320, pushed));
    EXPECT_FALSE(graph->showsWithdrawnValues());
    EXPECT_EQ(box(), reading());
    m_manager.unregisterViewer(graph);
    graph->Destroy();
    EventPump::forMs(5);
}

TEST_F(GraphNavigationTest, OwnPlaybackStepsAtTheRecordedPaceAndSeeksTheLog)
{
    MultiValueGraph* graph = graphOver(200);
    graph->setMagnifyZoom(2, 1, true);
    graph->jumpCursorTo(190);
    m_log.cursorSeeks.clear();
    ASSERT_TRUE(press(graph, "MG_PLAY_PAUSE_LOG"));
    EXPECT_TRUE(graph->isPlaying());
    // 0.1 s between records: the end of the log in about a second, and the replay stops.
    ASSERT_TRUE(EventPump::until([&] { return graph->m_cursorIdx == 199; }, 5000));
    EXPECT_TRUE(EventPump::until([&] { return !graph->isPlaying(); }, 1000));
    EXPECT_EQ(m_log.cursorSeeks.back(), 199);
    for (size_t i = 1; i < m_log.cursorSeeks.size(); ++i)
        EXPECT_EQ(m_log.cursorSeeks[i], m_log.cursorSeeks[i - 1] + 1);
    EXPECT_EQ(graph->lastVisibleIndex(), 199);

    // At the end a new replay starts at the log's first record; a second press pauses it.
    ASSERT_TRUE(press(graph, "MG_PLAY_PAUSE_LOG"));
    EXPECT_EQ(graph->m_cursorIdx, 0);
    EXPECT_EQ(graph->firstVisibleIndex(), 0);
    ASSERT_TRUE(EventPump::until([&] { return graph->m_cursorIdx >= 3; }, 3000));
    ASSERT_TRUE(press(graph, "MG_PLAY_PAUSE_LOG"));
    EXPECT_FALSE(graph->isPlaying());
    const int paused = graph->m_cursorIdx;
    EventPump::forMs(300);
    EXPECT_EQ(graph->m_cursorIdx, paused);
}

TEST_F(GraphNavigationTest, WheelScrollsTheViewAndWithCtrlZooms)
{
    MultiValueGraph* graph = graphOver(5000);
    graph->setMagnifyZoom(2, 1, true);
    graph->jumpCursorTo(2000);
    const int cursor = graph->m_cursorIdx;
    const auto wheel = [&](int rotation, bool control, wxMouseWheelAxis axis) {
        wxMouseEvent event(wxEVT_MOUSEWHEEL);
        event.m_wheelRotation = rotation;
        event.m_wheelDelta = 120;
        event.m_wheelAxis = axis;
        event.SetControlDown(control);
        event.SetPosition(wxPoint(100, 200));
        event.SetEventObject(graph);
        graph->GetEventHandler()->ProcessEvent(event);
    };
    const int span = graph->lastVisibleIndex() - graph->firstVisibleIndex();
    struct Turn
    {
        const char* what;
        int rotation;
        bool control;
        wxMouseWheelAxis axis;
        int firstMoves;
        std::pair<int, int> zoom;
    } turns[] = {
        {"towards the user: later", -120, false, wxMOUSE_WHEEL_VERTICAL, span / 10, {2, 1}},
        {"away: earlier", 120, false, wxMOUSE_WHEEL_VERTICAL, -(span / 10), {2, 1}},
        {"two notches at once", -240, false, wxMOUSE_WHEEL_VERTICAL, 2 * (span / 10), {2, 1}},
        {"horizontal to the right: later", 120, false, wxMOUSE_WHEEL_HORIZONTAL, span / 10, {2, 1}},
        {"with Ctrl away: zoom in", 120, true, wxMOUSE_WHEEL_VERTICAL, 0, {3, 1}},
        {"with Ctrl towards: zoom out", -120, true, wxMOUSE_WHEEL_VERTICAL, 0, {2, 1}},
    };
    for (const Turn& turn : turns)
    {
        SCOPED_TRACE(turn.what);
        const int first = graph->firstVisibleIndex();
        wheel(turn.rotation, turn.control, turn.axis);
        if (!turn.control)
        {
            EXPECT_EQ(graph->firstVisibleIndex() - first, turn.firstMoves);
        }
        EXPECT_EQ(zoom(graph), turn.zoom);
        EXPECT_EQ(graph->m_cursorIdx, cursor) << "the wheel leaves the cursor";
        EXPECT_TRUE(graph->needsRedraw());
    }
    // In edit mode the wheel goes on to the default handling.
    m_groups.setEditMode(true);
    const int first = graph->firstVisibleIndex();
    wheel(-120, false, wxMOUSE_WHEEL_VERTICAL);
    EXPECT_EQ(graph->firstVisibleIndex(), first);
    m_groups.setEditMode(false);
}

TEST_F(GraphNavigationTest, AShortLogThatNoLongerFillsTheGrownWidthGetsWiderColumns)
{
    struct Row
    {
        const char* what;
        int records;
        int width;
        int resolution;
    } rows[] = {
        {"fewer records than pixels", 300, 900, 1},
        {"shown at a coarse resolution", 3000, 900, 4},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        MultiValueGraph* graph = graphOver(row.records);
        graph->m_maxMagnify = 16;
        graph->SetSize(0, 0, 500, m_height);
        graph->updateLayout();
        graph->setMagnifyZoom(1, row.resolution, true);
        graph->SetSize(0, 0, row.width, m_height);
        graph->updateLayout();
        const auto& columns = graph->getColumns();
        ASSERT_FALSE(columns.empty());
        EXPECT_LE(columns.front()->x, 0) << "the columns reach the left edge";
        EXPECT_EQ(columns.back()->x + graph->columnWidth(), row.width);
        EXPECT_EQ(graph->m_magnifyHistory.back(), zoom(graph)) << "the new view is the current one";
        expectEvenSteps(graph);
        graph->Destroy();
        EventPump::forMs(5);
    }
}

// A redraw of the columns from inside another handler of the graph that passes its event on,
// and, during that handler, an event on the graph nobody takes (the toolkit compacts the
// graph's handler table then). When a redraw unbound and bound the key handlers again, the
// compacted table was shorter than the outer dispatch had counted: "idx < m_size" asserted.
TEST_F(GraphNavigationTest, RedrawsInsideTheGraphsOwnDispatchKeepItsHandlersAndKeys)
{
    MultiValueGraph* graph = graphOver(5000);
    // A redraw before the dispatch too, as the live records bring them all the time.
    ASSERT_TRUE(graph->setMagnifyZoom(1, 3, true));
    const wxEventTypeTag<wxCommandEvent> passedOn(wxNewEventType());
    const wxEventTypeTag<wxCommandEvent> nobodyTakes(wxNewEventType());
    int outerRuns = 0;
    graph->Bind(passedOn, [&](wxCommandEvent& event) {
        ++outerRuns;
        EXPECT_TRUE(graph->setMagnifyZoom(1, 2, true));
        EXPECT_TRUE(press(graph, "MG_MAGNIFY_PLUS")) << "the keys work inside the dispatch";
        wxCommandEvent unheard(nobodyTakes);
        graph->GetEventHandler()->ProcessEvent(unheard);
        event.Skip();
    });
    wxCommandEvent outer(passedOn);
    graph->GetEventHandler()->ProcessEvent(outer);
    EXPECT_EQ(outerRuns, 1);
    EXPECT_EQ(zoom(graph), std::make_pair(1, 1));
    expectEvenSteps(graph);
    // The key handlers still answer once the dispatch is over, each key once.
    EXPECT_TRUE(press(graph, "MG_MAGNIFY_PLUS"));
    EXPECT_EQ(zoom(graph), std::make_pair(2, 1));
    EXPECT_TRUE(press(graph, "MG_MAGNIFY_MINUS"));
    EXPECT_EQ(zoom(graph), std::make_pair(1, 1));
}

// Before the graph is initialised its keys pass on untouched; from then on they act.
TEST_F(GraphNavigationTest, KeysPassOnUntilTheGraphIsInitialised)
{
    m_log.fill(5000);
    setLanes({{valueSymbol("rpm")}});
    MultiValueGraph* graph = makeGraph();
    const auto before = zoom(graph);
    EXPECT_FALSE(press(graph, "MG_MAGNIFY_PLUS")) << "passed on";
    EXPECT_EQ(zoom(graph), before);
    graph->InitGauge();
    ASSERT_TRUE(graph->setMagnifyZoom(1, 2, true));
    EXPECT_TRUE(press(graph, "MG_MAGNIFY_PLUS"));
    EXPECT_EQ(zoom(graph), std::make_pair(1, 1));
}
