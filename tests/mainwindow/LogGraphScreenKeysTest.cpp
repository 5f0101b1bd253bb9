// The log graph's keys as a user gives them on a desktop: a click on the plot through the X
// server, then keys typed through it, on every window that shows a graph (the Engine page, the
// Log review group and a log opened in its own window). The page the graph sits on stays where
// it was through the clicks, the keys and the live records.
#include "bitmapcanvas/bcLabel.h"
#include "drawing/wxAgg2.h"
#include "gaugestores/MultiGraphProfile.h"
#include "loggraph/MVG_ToolbarPanel.h"
#include "loggraph/MarkerSettingsDialog.h"
#include "loggraph/MultiValueGraph.h"
#include "realtime/LogHistoryMgr.h"
#include "widgets/GaugeCarrierAuiMDIChildFrame.h"
#include "widgets/GaugeCarrierFrame.h"
#include "widgets/GaugeGroupManagerSQL.h"

#include "support/FileChooserAnswer.h"
#include "support/GroupPagesK5Window.h"
#include "support/HelpWindowFinders.h"
#include "support/MenuClicks.h"
#include "support/TempDir.h"
#include "support/UserLogLines.h"

#include <wx/aui/auibook.h>
#include <wx/filefn.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Opening a log while online is answered Yes, the file chooser with the example log, and the
// graph's marker dialog is noted and cancelled.
class GraphDialogs : public OpenLogWhileOnlineHook
{
public:
    wxString log;
    std::vector<wxString> markerDialogs;

protected:
    int answer(wxDialog* dialog) override
    {
        if (dynamic_cast<MarkerSettingsDialog*>(dialog) != nullptr)
        {
            markerDialogs.push_back(dialog->GetTitle());
            return wxID_CANCEL;
        }
        if (auto* files = dynamic_cast<wxFileDialog*>(dialog))
            return answerFileChooser(files, log);
        return OpenLogWhileOnlineHook::answer(dialog);
    }
};

class LogGraphScreenKeysTest : public GroupPagesK5Window
{
protected:
    ~LogGraphScreenKeysTest() override { closeWindows(); }

    // Online, the example log opened over the live session, the group's graph showing it.
    MultiValueGraph* groupGraphOverLog(const wxString& group)
    {
        if (!startedOnline())
            return nullptr;
        GaugeGroupManagerSQL* groups = frame->getGaugeGroupManager();
        if (!EventPump::until([&] { return groups->isGroupShown("Engine"); }, 10000))
            return nullptr;
        const wxString log = files.file("example.quorlog");
        if (!wxCopyFile(exampleLog(), log))
            return nullptr;
        frame->openLog(log);
        if (!EventPump::until([&] { return frame->getController()->getOfflineState() == 1; }, 15000))
            return nullptr;
        if (group != "Engine" && !chooseGroup(group))
            return nullptr;
        MultiValueGraph* shown = nullptr;
        EventPump::until(
            [&] {
                shown = graphOfGroup(group);
                return shown != nullptr && shown->isInitialized() && shown->recordCount() == historyLength() &&
                       shown->IsShownOnScreen();
            },
            15000);
        EventPump::forMs(500);
        shown = graphOfGroup(group);
        return shown != nullptr && shown->isInitialized() ? shown : nullptr;
    }
    // File > Open Log file to separated frame with the example log.
    MultiValueGraph* frameGraphOverLog()
    {
        dialogs.log = exampleLog();
        // Online first: the window builds its pages anew once the ECU is found.
        if (!startedOnline())
            return nullptr;
        GaugeGroupManagerSQL* groups = frame->getGaugeGroupManager();
        if (!EventPump::until([&] { return groups->isGroupShown("Engine"); }, 10000))
            return nullptr;
        EventPump::forMs(1000);
        const int item = menuItem("File", "Open Log file to separated frame");
        if (item == wxNOT_FOUND)
            return nullptr;
        command(item);
        MultiValueGraph* shown = nullptr;
        EventPump::until(
            [&] {
                for (wxWindow* window : wxTopLevelWindows)
                    if (auto* carrier = dynamic_cast<GaugeCarrierFrame*>(window))
                        if (carrier->IsShown() && (shown = WindowLookup::childOf<MultiValueGraph>(carrier)) != nullptr)
                            return shown->isInitialized() && shown->IsShownOnScreen();
                return false;
            },
            15000);
        EventPump::forMs(500);
        return shown != nullptr && shown->isInitialized() ? shown : nullptr;
    }

    // A click through the X server on the plot, a little right of its middle, where no tool,
    // title or box of the graph lies.
    static void clickThePlot(MultiValueGraph* graph)
    {
        const wxRect plot = graph->getGraphRect();
        const wxPoint at = graph->ClientToScreen(wxPoint(plot.x + plot.width * 3 / 5, plot.y + plot.height / 2));
        wxUIActionSimulator mouse;
        mouse.MouseMove(at);
        EventPump::forMs(100);
        mouse.MouseClick();
        EventPump::forMs(300);
    }
    static void type(int key, int modifiers)
    {
        wxUIActionSimulator keys;
        keys.Char(key, modifiers);
        // Past the repaint tick and the key release's seek.
        EventPump::forMs(250);
    }

    // Records a column spans: less after a zoom in.
    static double recordsPerColumn(const MultiValueGraph* graph)
    {
        return static_cast<double>(std::max(graph->m_resolution, 1)) / std::max(graph->m_magnifyRatio, 1);
    }

    // The log's marker records of the kinds the graph shows, read from the history, ascending.
    static std::vector<int> shownMarkers(MultiValueGraph* graph)
    {
        std::vector<int> all;
        for (int kind : {1, 2})
        {
            const auto settings = graph->m_markers.find(kind);
            if (settings == graph->m_markers.end())
                continue;
            const auto show = settings->second.find("show");
            if (show == settings->second.end() || !show->second.GetBool())
                continue;
            std::vector<int> records;
            graph->getLogHistory()->getEventRecords(records, kind);
            all.insert(all.end(), records.begin(), records.end());
        }
        std::sort(all.begin(), all.end());
        return all;
    }

    // After a click on the plot, each key of a fresh tree's profile does its command on the
    // graph, and the keyboard stays with the graph.
    void keysActOnTheGraph(MultiValueGraph* graph)
    {
        ASSERT_NE(graph, nullptr) << WindowLookup::windowTitles();
        const int count = graph->recordCount();
        ASSERT_GT(count, 100) << "the example log";
        clickThePlot(graph);
        ASSERT_EQ(wxWindow::FindFocus(), graph) << "the click left the keys with "
                                                << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetClassInfo()->GetClassName()
                                                                          : L"nobody");

        struct Before
        {
            int cursor;
            double perColumn;
            int first;
            int last;
        };
        struct Step
        {
            const char* what;
            int key;
            int modifiers;
            std::function<::testing::AssertionResult(const Before&)> check;
        };
        const auto result = [](bool ok, const std::string& said) {
            return ok ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << said;
        };
        const auto cursorSaid = [&](const Before& before) {
            return "cursor " + std::to_string(before.cursor) + " -> " + std::to_string(graph->m_cursorIdx) + ", shown " +
                   std::to_string(graph->firstVisibleIndex()) + ".." + std::to_string(graph->lastVisibleIndex()) +
                   " of " + std::to_string(count);
        };
        const std::vector<Step> steps = {
            {"A shows the whole log", 'A', wxMOD_NONE,
             [&](const Before& b) {
                 const int r = std::max(graph->m_resolution, 1);
                 return result(graph->firstVisibleIndex() <= 2 * r && graph->lastVisibleIndex() >= count - 1 - 2 * r,
                               cursorSaid(b));
             }},
            {"Up zooms in", WXK_UP, wxMOD_NONE,
             [&](const Before& b) {
                 return result(recordsPerColumn(graph) < b.perColumn, std::to_string(b.perColumn) + " -> " +
                                                                         std::to_string(recordsPerColumn(graph)));
             }},
            {"Up zooms in again", WXK_UP, wxMOD_NONE,
             [&](const Before& b) { return result(recordsPerColumn(graph) < b.perColumn, "no zoom"); }},
            {"Down zooms out", WXK_DOWN, wxMOD_NONE,
             [&](const Before& b) { return result(recordsPerColumn(graph) > b.perColumn, "no zoom"); }},
            {"Right moves the cursor right", WXK_RIGHT, wxMOD_NONE,
             [&](const Before& b) { return result(graph->m_cursorIdx > b.cursor, cursorSaid(b)); }},
            {"Left moves the cursor left", WXK_LEFT, wxMOD_NONE,
             [&](const Before& b) { return result(graph->m_cursorIdx < b.cursor, cursorSaid(b)); }},
            {"End takes the cursor to the right of the view", WXK_END, wxMOD_NONE,
             [&](const Before& b) {
                 const int r = std::max(graph->m_resolution, 1);
                 return result(graph->m_cursorIdx > b.cursor && graph->m_cursorIdx >= graph->lastVisibleIndex() - 2 * r,
                               cursorSaid(b));
             }},
            {"Home takes the cursor to the left of the view", WXK_HOME, wxMOD_NONE,
             [&](const Before& b) {
                 const int r = std::max(graph->m_resolution, 1);
                 // At resolution 1 the cursor lands on the first record the view showed; beyond
                 // it the move counts in columns. The view follows the cursor.
                 const bool atStart = graph->m_resolution > 1 || graph->m_cursorIdx <= b.first + r;
                 return result(graph->m_cursorIdx < b.cursor && atStart &&
                                   graph->m_cursorIdx >= graph->firstVisibleIndex(),
                               cursorSaid(b));
             }},
            {"Page down moves a view to the right", WXK_PAGEDOWN, wxMOD_NONE,
             [&](const Before& b) {
                 return result(graph->m_cursorIdx - b.cursor >= (b.last - b.first) / 2, cursorSaid(b));
             }},
            {"Page up moves a view to the left", WXK_PAGEUP, wxMOD_NONE,
             [&](const Before& b) {
                 return result(b.cursor - graph->m_cursorIdx >= (b.last - b.first) / 2, cursorSaid(b));
             }},
            {"Ctrl+End goes to the log's end", WXK_END, wxMOD_CONTROL,
             [&](const Before& b) {
                 const int r = std::max(graph->m_resolution, 1);
                 return result(graph->m_cursorIdx >= count - 1 - r && graph->lastVisibleIndex() >= count - 1 - r,
                               cursorSaid(b));
             }},
            {"Ctrl+PgDn from the end wraps to the first shown marker", WXK_PAGEDOWN, wxMOD_CONTROL,
             [&](const Before& b) {
                 const std::vector<int> markers = shownMarkers(graph);
                 if (markers.empty())
                     return result(graph->m_cursorIdx == b.cursor, "no marker shown, yet the cursor moved");
                 const int r = std::max(graph->m_resolution, 1);
                 return result(std::abs(graph->m_cursorIdx - markers.front()) <= r,
                               "marker at " + std::to_string(markers.front()) + ", " + cursorSaid(b));
             }},
            {"Ctrl+Home goes to the log's start", WXK_HOME, wxMOD_CONTROL,
             [&](const Before& b) {
                 const int r = std::max(graph->m_resolution, 1);
                 return result(graph->m_cursorIdx <= 2 * r && graph->firstVisibleIndex() <= 2 * r, cursorSaid(b));
             }},
            {"L unlocks the cursor keys", 'L', wxMOD_NONE,
             [&](const Before&) { return result(!graph->m_locked, "still locked"); }},
            {"Right does nothing while unlocked", WXK_RIGHT, wxMOD_NONE,
             [&](const Before& b) { return result(graph->m_cursorIdx == b.cursor, cursorSaid(b)); }},
            {"L locks them again", 'L', wxMOD_NONE,
             [&](const Before&) { return result(graph->m_locked, "still unlocked"); }},
            {"F1 shows the graph's help", WXK_F1, wxMOD_NONE,
             [&](const Before&) {
                 return result(graph->getHelpLabel()->IsShown() && mainHelpFrame() == nullptr,
                               graph->getHelpLabel()->IsShown() ? "the program's help opened" : "no help card");
             }},
            {"F1 hides it", WXK_F1, wxMOD_NONE,
             [&](const Before&) { return result(!graph->getHelpLabel()->IsShown(), "the card stays"); }},
            {"T shows the tool strip", 'T', wxMOD_NONE,
             [&](const Before&) { return result(graph->getToolbar()->IsShown(), "no tool strip"); }},
            {"T hides it", 'T', wxMOD_NONE,
             [&](const Before&) { return result(!graph->getToolbar()->IsShown(), "the strip stays"); }},
            {"Space plays the log", WXK_SPACE, wxMOD_NONE,
             [&](const Before&) { return result(graph->isPlaying(), "not playing"); }},
            {"Space pauses it", WXK_SPACE, wxMOD_NONE,
             [&](const Before&) { return result(!graph->isPlaying(), "still playing"); }},
            {"K opens the marker settings", 'K', wxMOD_NONE,
             [&](const Before&) {
                 return result(dialogs.markerDialogs.size() == 1, std::to_string(dialogs.markerDialogs.size()) +
                                                                       " marker dialogs");
             }},
        };
        // The strip starts shown on some pages: the T rows want it hidden first.
        if (graph->getToolbar()->IsShown())
            type('T', wxMOD_NONE);
        for (const Step& step : steps)
        {
            SCOPED_TRACE(step.what);
            const Before before{graph->m_cursorIdx, recordsPerColumn(graph), graph->firstVisibleIndex(),
                                graph->lastVisibleIndex()};
            type(step.key, step.modifiers);
            EXPECT_TRUE(step.check(before));
            EXPECT_EQ(wxWindow::FindFocus(), graph) << "the keyboard left the graph";
        }
        EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
    }

    TempDir files;
    GraphDialogs dialogs;
};
} // namespace

TEST_F(LogGraphScreenKeysTest, KeysActOnTheEnginePageGraphAfterAClickOnThePlot)
{
    keysActOnTheGraph(groupGraphOverLog("Engine"));
}

TEST_F(LogGraphScreenKeysTest, KeysActOnTheLogReviewGraphAfterAClickOnThePlot)
{
    keysActOnTheGraph(groupGraphOverLog("Log review"));
}

TEST_F(LogGraphScreenKeysTest, KeysActOnTheGraphOfALogInItsOwnWindowAfterAClickOnThePlot)
{
    keysActOnTheGraph(frameGraphOverLog());
}

// Live records on the Engine page: a click on the plot, keys and a few seconds of records leave
// the page scrolled as it was, with the graph where it stood.
TEST_F(LogGraphScreenKeysTest, TheEnginePageStaysWhereItWasThroughClicksKeysAndNewRecords)
{
    startOnline();
    if (HasFatalFailure())
        return;
    MultiValueGraph* graph = nullptr;
    ASSERT_TRUE(EventPump::until(
        [&] { return (graph = graphOfGroup("Engine")) != nullptr && graph->isInitialized() && graph->IsShownOnScreen(); },
        15000));
    auto* page = dynamic_cast<GaugeCarrierAuiMDIChildFrame*>(wxGetTopLevelParent(graph) == frame.get()
                                                                 ? graph->GetParent()->GetParent()
                                                                 : nullptr);
    ASSERT_NE(page, nullptr);
    wxScrolledWindow* area = page->getScrollArea();
    EventPump::forMs(1000);
    const wxPoint view = area->GetViewStart();
    const wxPoint place = graph->GetScreenPosition();
    const auto stays = [&](const char* after) {
        EXPECT_EQ(area->GetViewStart(), view) << after;
        EXPECT_EQ(graph->GetScreenPosition(), place) << after;
    };
    clickThePlot(graph);
    stays("the click");
    for (int key : {WXK_LEFT, WXK_UP, WXK_DOWN, WXK_PAGEUP, WXK_HOME, WXK_END})
        type(key, wxMOD_NONE);
    type(WXK_END, wxMOD_CONTROL);
    stays("the keys");
    const int records = historyLength();
    EventPump::forMs(3000);
    EXPECT_GT(historyLength(), records + 10) << "records came";
    stays("the new records");
    // The tool strip's zoom box, at the page's right edge, and a click back on the plot.
    if (!graph->getToolbar()->IsShown())
        type('T', wxMOD_NONE);
    type('Z', wxMOD_NONE);
    type(WXK_ESCAPE, wxMOD_NONE);
    clickThePlot(graph);
    stays("the zoom box and the plot again");
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

// Alt+K on the live Engine page, then Tools > Add marker to quorlog: each marker lands on the
// record after the newest one at the press, the live graph lists it among its user markers and
// draws it on the summary bar, and the user log says at which record it went.
TEST_F(LogGraphScreenKeysTest, AMarkerAddedByKeyOrMenuShowsInTheLiveGraphAndTheUserLog)
{
    startOnline();
    if (HasFatalFailure())
        return;
    // Over the window's own log window, which the start put in.
    UserLogLines userLog;
    MultiValueGraph* graph = nullptr;
    ASSERT_TRUE(EventPump::until(
        [&] { return (graph = graphOfGroup("Engine")) != nullptr && graph->isInitialized() && graph->IsShownOnScreen(); },
        15000));
    clickThePlot(graph);
    const auto userMarkers = [&] {
        std::vector<int> records;
        graph->getLogHistory()->getEventRecords(records, 1);
        return records;
    };
    struct Road
    {
        const char* what;
        std::function<void()> add;
    };
    const std::vector<Road> roads = {
        {"Alt+K", [&] { type('K', wxMOD_ALT); }},
        {"the menu row", [&] { ASSERT_EQ(MenuClicks::choose(frame.get(), {"Tools", "Add marker to quorlog"}), ""); }},
    };
    for (const Road& road : roads)
    {
        SCOPED_TRACE(road.what);
        const std::vector<int> before = userMarkers();
        const size_t lines = userLog.lines.size();
        const int newest = historyLength();
        road.add();
        // The marker takes the next record; the graph takes in new records once a second.
        std::vector<int> added;
        ASSERT_TRUE(EventPump::until(
            [&] {
                added = userMarkers();
                return added.size() > before.size();
            },
            5000))
            << "no marker in the history";
        const int record = added.back();
        EXPECT_GE(record, newest);
        // Three seconds of records at most between the look and the press.
        EXPECT_LE(record, newest + 30) << "at the press the history had " << newest << " records";
        EXPECT_TRUE(EventPump::until(
            [&] {
                const wxArrayInt& shown = graph->m_markerRecords[1];
                return std::find(shown.begin(), shown.end(), record) != shown.end();
            },
            3000))
            << "the live graph does not show the marker at " << record;
        std::vector<wxString> said(userLog.lines.begin() + static_cast<long>(lines), userLog.lines.end());
        const wxString expected = wxString::Format("Marker added at record %d", record);
        EXPECT_TRUE(std::any_of(said.begin(), said.end(), [&](const wxString& line) { return line.StartsWith(expected); }))
            << "the user log said: " << (said.empty() ? std::string("nothing") : said.back().utf8_string());
    }
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

// The coolant's upper limit stood in its lane as a bare orange "105".
TEST_F(LogGraphScreenKeysTest, TheLanesLimitLabelsSayTheyAreLimits)
{
    MultiValueGraph* graph = groupGraphOverLog("Engine");
    ASSERT_NE(graph, nullptr) << WindowLookup::windowTitles();
    const MultiGraphProfile* profile = graph->getProfile();
    ASSERT_NE(profile, nullptr);
    const wxBitmap* layer = graph->getLayerBitmap(MultiValueGraph::LAYER_BACKDROP);
    ASSERT_NE(layer, nullptr);
    const wxImage backdrop = layer->ConvertToImage();
    const int width = graph->GetClientSize().GetWidth();
    const int nodes = static_cast<int>(profile->nodes.size());
    const int laneHeight =
        (graph->GetClientSize().GetHeight() - graph->topReserve() - graph->bottomReserve() - graph->m_cellSeparator) /
        nodes;
    const double height = std::max(graph->m_limitValsHeight, 9.0);
    int labels = 0;
    for (int i = 0; i < nodes; ++i)
    {
        if (profile->nodes[i].symbols.size() == 0)
            continue;
        const wxVariantHash& symbol = profile->nodes[i].symbols[0];
        if (symbol.find("limit_max") == symbol.end())
            continue;
        const wxString limit = symbol.find("limit_max")->second.MakeString();
        SCOPED_TRACE(symbol.find("name")->second.GetString() + " max " + limit);
        ++labels;
        // The label's rows at the lane's top right; its ink against the lane's colour there.
        const int top = graph->topReserve() + i * laneHeight + graph->m_cellSeparator;
        const int bottom = top + 14;
        const wxColour under(backdrop.GetRed(width - 2, bottom + 4), backdrop.GetGreen(width - 2, bottom + 4),
                             backdrop.GetBlue(width - 2, bottom + 4));
        int left = width;
        int right = -1;
        for (int y = top; y < bottom; ++y)
            for (int x = width - width / 8; x < width; ++x)
            {
                const int d = std::abs(backdrop.GetRed(x, y) - under.Red()) +
                              std::abs(backdrop.GetGreen(x, y) - under.Green()) +
                              std::abs(backdrop.GetBlue(x, y) - under.Blue());
                if (d > 120)
                {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        ASSERT_GE(right, left) << "no label";
        const double digits = wxAgg2::getVectorTextWidth(limit, height);
        const double said = wxAgg2::getVectorTextWidth("max " + limit, height);
        EXPECT_GT(right - left + 1, digits + (said - digits) / 2) << "ink " << left << ".." << right;
        EXPECT_LT(right, width - 1) << "cut at the edge";
    }
    EXPECT_GE(labels, 1) << "the shipped profile's coolant limit";
}
