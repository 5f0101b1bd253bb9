// The log graph's keys as a user gives them on a desktop: a click on the plot through the X
// server, then keys typed through it, on every window that shows a graph (the Engine page, the
// Log review group and a log opened in its own window). The page the graph sits on stays where
// it was through the clicks, the keys and the live records. In the main window its own keys (F1,
// Tab) win over the graph's, and a key added in the hot-key editor acts at once on the graphs
// already open.
#include "toolkit/bitmapcanvas/bcCheckBox.h"
#include "toolkit/bitmapcanvas/bcLabel.h"
#include "toolkit/drawing/wxAgg2.h"
#include "tools/gaugedesign/MVG_DescEditor.h"
#include "toolkit/gaugestores/MultiGraphProfile.h"
#include "shell/gui/HelpHelper.h"
#include "toolkit/hotkeymanager/wxTextCtrlHotKey.h"
#include "tools/hotkeys/wxHotKeyManagerGUI.h"
#include "viewers/loggraph/GraphColumn.h"
#include "viewers/loggraph/MVG_ToolbarPanel.h"
#include "viewers/loggraph/MarkerSettingsDialog.h"
#include "viewers/loggraph/MultiValueGraph.h"
#include "viewers/loggraph/SearchDialog.h"
#include "ecudata/realtime/LogHistoryMgr.h"
#include "viewers/widgets/GaugeCarrierAuiMDIChildFrame.h"
#include "viewers/widgets/GaugeCarrierFrame.h"
#include "viewers/widgets/GaugeGroupManagerSQL.h"

#include "support/DialogTestSupport.h"
#include "support/FileChooserAnswer.h"
#include "support/GroupPagesK5Window.h"
#include "support/HelpWindowFinders.h"
#include "support/MenuClicks.h"
#include "support/ScreenInput.h"
#include "support/TempDir.h"
#include "support/UserLogLines.h"

#include <wx/aui/auibook.h>
#include <wx/combobox.h>
#include <wx/filefn.h>
#include <wx/html/helpfrm.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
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
    // The search dialog shows as for a user; its box that says it found nothing is noted and
    // answered.
    int searchDialogs = 0;
    std::vector<wxString> notFound;
    // The marker dialog shows as for a user, when asked; the codes it ended with.
    bool runMarkerDialogs = false;
    std::vector<int> markerCodes;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (dynamic_cast<SearchDialog*>(dialog) != nullptr)
        {
            ++searchDialogs;
            return wxID_NONE;
        }
        if (runMarkerDialogs && dynamic_cast<MarkerSettingsDialog*>(dialog) != nullptr)
            return wxID_NONE;
        return OpenLogWhileOnlineHook::Enter(dialog);
    }
    void Exit(wxDialog* dialog) override
    {
        if (runMarkerDialogs && dynamic_cast<MarkerSettingsDialog*>(dialog) != nullptr)
            markerCodes.push_back(dialog->GetReturnCode());
    }
    int answer(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
            if (box->GetMessage().StartsWith("Not found any data"))
            {
                notFound.push_back(box->GetMessage());
                return wxID_OK;
            }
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

    // A click through the X server on the plot at that x of the graph, half way down.
    static void clickThePlotAt(MultiValueGraph* graph, int x)
    {
        const wxRect plot = graph->getGraphRect();
        wxUIActionSimulator mouse;
        mouse.MouseMove(graph->ClientToScreen(wxPoint(x, plot.y + plot.height / 2)));
        EventPump::forMs(100);
        mouse.MouseClick();
        EventPump::forMs(300);
    }
    // The graph focused by a click on its plot, its window in front.
    ::testing::AssertionResult focusGraph(MultiValueGraph* graph)
    {
        auto* window = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(graph));
        window->Raise();
        EventPump::forMs(300);
        clickThePlot(graph);
        if (!EventPump::until([&] { return wxWindow::FindFocus() == graph; }, 3000))
            return ::testing::AssertionFailure() << "the click left the keys elsewhere";
        return ::testing::AssertionSuccess();
    }
    static wxString timeBoxText(MultiValueGraph* graph) { return graph->getTimeBox()->getTextItem(0).m_text; }

    // Every shown gauge of the Engine page whose channel the record holds reads the record's
    // value; at least two of them.
    ::testing::AssertionResult gaugesShow(const DoubleHash& record)
    {
        int compared = 0;
        std::string differing;
        for (QuorWidgetBase* gauge : shownGaugesOf("Engine"))
        {
            if (dynamic_cast<MultiValueGraph*>(gauge) != nullptr)
                continue;
            const wxString name = symbolOf(gauge);
            const auto found = record.find(name);
            if (name.empty() || found == record.end())
                continue;
            ++compared;
            if (std::fabs(gauge->getValue() - found->second) > 1e-6 + std::fabs(found->second) * 1e-4)
                differing += " " + name.ToStdString() + " " + std::to_string(gauge->getValue()) + " for " +
                             std::to_string(found->second);
        }
        if (compared < 2)
            return ::testing::AssertionFailure() << compared << " gauges of the record's channels";
        if (!differing.empty())
            return ::testing::AssertionFailure() << "gauges read" << differing;
        return ::testing::AssertionSuccess();
    }
    // The cursor on the record: the graph's cursor, the line on its column, the time box, and the
    // page's gauges once the key or click has moved the log there.
    ::testing::AssertionResult cursorShows(MultiValueGraph* graph, int index)
    {
        if (graph->m_cursorIdx != index)
            return ::testing::AssertionFailure() << "cursor at " << graph->m_cursorIdx << ", not " << index << "; shown "
                                                 << graph->firstVisibleIndex() << ".." << graph->lastVisibleIndex();
        GraphColumn* column = graph->columnAtIndex(index);
        if (column == nullptr || column->recordIndex != index)
            return ::testing::AssertionFailure() << "no shown column, so no cursor line, at " << index;
        const std::unique_ptr<DoubleHash> record = graph->getLogHistory()->getRecord(index);
        if (!record)
            return ::testing::AssertionFailure() << "no record " << index;
        const wxString label = "Time: " + MultiValueGraph::formatTime(MultiValueGraph::recordTimeMs(record.get()), false) +
                               wxString::Format(", idx=%i", index);
        if (timeBoxText(graph) != label)
            return ::testing::AssertionFailure() << "the time box says " << timeBoxText(graph) << ", not " << label;
        return gaugesShow(*record);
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
            {"H shows the graph's help in every window", 'H', wxMOD_NONE,
             [&](const Before&) {
                 return result(graph->getHelpLabel()->IsShown() && mainHelpFrame() == nullptr,
                               graph->getHelpLabel()->IsShown() ? "the program's help opened" : "no help card");
             }},
            {"H hides it", 'H', wxMOD_NONE,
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
        // In the main window F1 is the program's Help Topics, which wins over the graph's key
        // (F1AndTabInTheMainWindowActAsTheHotKeyWindowSays); the graph has it in a window of its own.
        const bool inMainWindow = wxGetTopLevelParent(graph) == frame.get();
        for (const Step& step : steps)
        {
            if (inMainWindow && step.key == WXK_F1)
                continue;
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

// The keys the hot-key window speaks of: the program's own ones win over the graph's, and a
// key set in the editor holds at once in the graphs open at the time.
class LogGraphGlobalKeysTest : public LogGraphScreenKeysTest
{
protected:
    // The key added in the editor of the target to the command of that title, as a user adds
    // it: a click into the key field, the key typed, a click on Add.
    ::testing::AssertionResult addKey(const wxString& target, const wxString& title, int key, int modifiers)
    {
        int entry = wxNOT_FOUND;
        wxMenuBar* bar = frame->GetMenuBar();
        wxMenu* preferences = bar->GetMenu(static_cast<size_t>(bar->FindMenu("Preferences")));
        for (wxMenuItem* item : preferences->GetMenuItems())
            if (item->GetItemLabelText() == "Hotkey config" && item->GetSubMenu())
                for (wxMenuItem* row : item->GetSubMenu()->GetMenuItems())
                    if (row->GetItemLabelText() == target)
                        entry = row->GetId();
        if (entry == wxNOT_FOUND)
            return ::testing::AssertionFailure() << "no Hotkey config row " << target;
        command(entry);
        wxHotKeyManagerGUI* editor = nullptr;
        if (!EventPump::until(
                [&] {
                    return (editor = dynamic_cast<wxHotKeyManagerGUI*>(windowTitled("HotKey managing for " + target))) !=
                           nullptr;
                },
                5000))
            return ::testing::AssertionFailure() << "no editor";
        auto* commands = dynamic_cast<wxListBox*>(editor->FindWindow(wxHotKeyManagerGUI::ID_COMMANDS));
        auto* keys = dynamic_cast<wxListBox*>(editor->FindWindow(wxHotKeyManagerGUI::ID_SHORTCUTS));
        auto* field = dynamic_cast<wxTextCtrlHotKey*>(editor->FindWindow(wxHotKeyManagerGUI::ID_KEY_ENTRY));
        auto* add = editor->FindWindow(wxHotKeyManagerGUI::ID_ADD);
        if (!commands || !keys || !field || !add || !commands->SetStringSelection(title))
            return ::testing::AssertionFailure() << "no command " << title;
        wxCommandEvent chosen(wxEVT_LISTBOX, wxHotKeyManagerGUI::ID_COMMANDS);
        chosen.SetEventObject(commands);
        commands->GetEventHandler()->ProcessEvent(chosen);
        const unsigned before = keys->GetCount();
        editor->Raise();
        EventPump::forMs(300);
        if (!ScreenInput::clickOn(field) || !EventPump::until([&] { return wxWindow::FindFocus() == field; }, 3000))
            return ::testing::AssertionFailure() << "the key field took no focus";
        type(key, modifiers);
        if (!EventPump::until([&] { return add->IsEnabled(); }, 3000))
            return ::testing::AssertionFailure() << "Add stays greyed after " << field->GetValue();
        if (!ScreenInput::clickOn(add) || !EventPump::until([&] { return keys->GetCount() == before + 1; }, 3000))
            return ::testing::AssertionFailure() << "the key was not added";
        editor->Close(true);
        EventPump::forMs(300);
        return ::testing::AssertionSuccess();
    }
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

// The log's first record was only the lead-in of the first column: Home, Ctrl+Home, Left and a
// click at the left edge stopped a record after it; End a record before the last shown.
TEST_F(LogGraphScreenKeysTest, TheCursorReachesTheLogsFirstAndLastRecordByKeysAndClicks)
{
    MultiValueGraph* graph = groupGraphOverLog("Engine");
    ASSERT_NE(graph, nullptr) << WindowLookup::windowTitles();
    const int count = graph->recordCount();
    ASSERT_GT(count, 100) << "the example log";
    clickThePlot(graph);
    ASSERT_EQ(wxWindow::FindFocus(), graph);
    const int r = std::max(graph->m_resolution, 1);
    const wxRect plot = graph->getGraphRect();
    struct Step
    {
        const char* what;
        std::function<void()> act;
        int record;
    };
    const std::vector<Step> steps = {
        {"Ctrl+Home", [&] { type(WXK_HOME, wxMOD_CONTROL); }, 0},
        {"Right", [&] { type(WXK_RIGHT, wxMOD_NONE); }, r},
        {"Left", [&] { type(WXK_LEFT, wxMOD_NONE); }, 0},
        {"Left on the first record", [&] { type(WXK_LEFT, wxMOD_NONE); }, 0},
        {"Right thrice, then Home",
         [&] {
             for (int i = 0; i < 3; ++i)
                 type(WXK_RIGHT, wxMOD_NONE);
             type(WXK_HOME, wxMOD_NONE);
         },
         0},
        {"Right thrice, then a click at the plot's left edge",
         [&] {
             for (int i = 0; i < 3; ++i)
                 type(WXK_RIGHT, wxMOD_NONE);
             clickThePlotAt(graph, plot.x + 1);
         },
         0},
        {"Ctrl+End", [&] { type(WXK_END, wxMOD_CONTROL); }, count - 1},
        {"Right on the last record", [&] { type(WXK_RIGHT, wxMOD_NONE); }, count - 1},
        {"Left thrice, then End",
         [&] {
             for (int i = 0; i < 3; ++i)
                 type(WXK_LEFT, wxMOD_NONE);
             type(WXK_END, wxMOD_NONE);
         },
         count - 1},
        {"Left thrice, then a click at the plot's right edge",
         [&] {
             for (int i = 0; i < 3; ++i)
                 type(WXK_LEFT, wxMOD_NONE);
             clickThePlotAt(graph, plot.GetRight() - 1);
         },
         count - 1},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_TRUE(cursorShows(graph, step.record));
        EXPECT_EQ(wxWindow::FindFocus(), graph) << "the keyboard left the graph";
    }
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

// The search pass shows the log's first record to load its configuration: the gauges showed it
// afterwards, and the graph followed it off its columns (no cursor line, the next Right to 1)
// while its time box still named the old record.
TEST_F(LogGraphScreenKeysTest, ASearchThatFindsNothingLeavesTheCursorTheTimeBoxAndTheGaugesWhereTheyWere)
{
    MultiValueGraph* graph = groupGraphOverLog("Engine");
    ASSERT_NE(graph, nullptr) << WindowLookup::windowTitles();
    clickThePlot(graph);
    type(WXK_RIGHT, wxMOD_NONE);
    const int cursor = graph->m_cursorIdx;
    ASSERT_GT(cursor, 0);
    {
        const std::unique_ptr<DoubleHash> there = graph->getLogHistory()->getRecord(cursor);
        const std::unique_ptr<DoubleHash> first = graph->getLogHistory()->getRecord(0);
        ASSERT_TRUE(there && first);
        ASSERT_NE(there->find("rpm")->second, first->find("rpm")->second) << "a record unlike the log's first";
    }
    ASSERT_TRUE(cursorShows(graph, cursor));

    ::testing::AssertionResult whileOpen = ::testing::AssertionFailure() << "no search dialog";
    DialogTestSupport::WhenModal<SearchDialog> search([&](SearchDialog* dialog) {
        auto* expression = wxDynamicCast(dialog->FindWindow(SearchDialog::SEARCH_DLG_ID_EXPRESSION), wxComboBox);
        if (expression == nullptr)
            return;
        // Never above 0: no record matches.
        expression->ChangeValue("rpm - 99999");
        ScreenInput::clickOn(dialog->FindWindow(SearchDialog::SEARCH_DLG_ID_SEARCH));
        if (!EventPump::until([&] { return !dialogs.notFound.empty(); }, 20000))
            whileOpen = ::testing::AssertionFailure() << "no notice that nothing was found";
        else
        {
            EventPump::forMs(300);
            whileOpen = cursorShows(graph, cursor);
        }
        ScreenInput::clickOn(dialog->FindWindow(SearchDialog::SEARCH_DLG_ID_CLOSE));
    });
    type('F', wxMOD_CONTROL);
    ASSERT_TRUE(EventPump::until(
        [&] {
            return dialogs.searchDialogs == 1 && std::none_of(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), [](wxWindow* w) {
                       return dynamic_cast<SearchDialog*>(w) != nullptr && w->IsShown();
                   });
        },
        30000))
        << dialogs.searchDialogs << " search dialogs";
    EventPump::forMs(300);
    EXPECT_EQ(dialogs.notFound.size(), 1u);
    EXPECT_TRUE(whileOpen) << "with the notice answered";
    EXPECT_TRUE(cursorShows(graph, cursor)) << "after the dialog";
    EXPECT_TRUE(graph->m_searchResults.IsEmpty());
    graph->SetFocus();
    type(WXK_RIGHT, wxMOD_NONE);
    EXPECT_TRUE(cursorShows(graph, cursor + std::max(graph->m_resolution, 1))) << "the next Right";
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

// A spread over the current column width and a step more filled the right 43 % of the plot of
// a wide window.
TEST_F(LogGraphScreenKeysTest, ZoomToTheWholeLogSpreadsItOverThePlot)
{
    MultiValueGraph* graph = groupGraphOverLog("Engine");
    ASSERT_NE(graph, nullptr) << WindowLookup::windowTitles();
    const int count = graph->recordCount();
    maximise();
    // More than two pixels a record: the log fits twice.
    ASSERT_GT(graph->GetClientSize().GetWidth(), 2 * count) << "the maximised window's graph";
    clickThePlot(graph);
    // From a close view and from a far one.
    for (int key : {WXK_UP, WXK_DOWN})
    {
        SCOPED_TRACE(key == WXK_UP ? "zoomed in" : "zoomed out");
        for (int i = 0; i < 4; ++i)
            type(key, wxMOD_NONE);
        type('A', wxMOD_NONE);
        EventPump::forMs(300);
        EXPECT_EQ(graph->firstVisibleIndex(), 0);
        const int r = std::max(graph->m_resolution, 1);
        EXPECT_GT(graph->lastVisibleIndex(), count - 1 - r);
        const int width = graph->GetClientSize().GetWidth();
        const int columns = static_cast<int>(graph->getColumns().size());
        const int cw = graph->columnWidth();
        // As wide as the width holds: a column a pixel wider, or a step finer, would not fit.
        EXPECT_LE(columns * cw, width);
        if (r > 1)
            EXPECT_GT(((count - 1) / (r - 1) + 1) * cw, width);
        else
            EXPECT_GT(count * (cw + 1), width);
        // The curves' pixels begin where the first column does, at the left of the plot.
        const wxBitmap* layer = graph->getLayerBitmap(MultiValueGraph::LAYER_COLUMNS);
        ASSERT_NE(layer, nullptr);
        const wxImage curves = layer->ConvertToImage();
        ASSERT_TRUE(curves.HasAlpha());
        int leftmost = curves.GetWidth();
        for (int y = 0; y < curves.GetHeight(); ++y)
            for (int x = 0; x < leftmost; ++x)
                if (curves.GetAlpha(x, y) > 40)
                    leftmost = x;
        EXPECT_LE(std::abs(leftmost - (width - columns * cw)), 2 * cw) << "curves from x " << leftmost;
        EXPECT_LT(leftmost, width / 2) << "of " << width;
        EXPECT_TRUE(cursorShows(graph, graph->m_cursorIdx));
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

// The hot-key window says a global key wins over the widget's: in the main window F1 opens the
// program's Help Topics, not the graph's key list, and Tab moves the keyboard on to the page's
// next window instead of selecting the graph's next symbol.
TEST_F(LogGraphGlobalKeysTest, F1AndTabInTheMainWindowActAsTheHotKeyWindowSays)
{
    // The help book the program adds at its start.
    HelpHelper::addBookWhenUsed(wxString(TestPaths::programDir()) + "/help2/quortune.hhp");
    MultiValueGraph* graph = groupGraphOverLog("Engine");
    ASSERT_NE(graph, nullptr) << WindowLookup::windowTitles();
    ASSERT_TRUE(focusGraph(graph));
    type(WXK_F1, wxMOD_NONE);
    EXPECT_TRUE(EventPump::until([] { return mainHelpFrame() != nullptr; }, 5000)) << "no Help Topics";
    EXPECT_FALSE(graph->getHelpLabel()->IsShown()) << "the graph took the program's key";
    if (wxHtmlHelpFrame* help = mainHelpFrame())
        help->Close(true);
    EventPump::until([] { return mainHelpFrame() == nullptr; }, 3000);

    ASSERT_TRUE(focusGraph(graph));
    const wxString selected = graph->m_selectedSymbol;
    type(WXK_TAB, wxMOD_NONE);
    EXPECT_TRUE(EventPump::until([&] { return wxWindow::FindFocus() != graph; }, 3000)) << "Tab stayed in the graph";
    EXPECT_EQ(graph->m_selectedSymbol, selected);
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

// A key added in the hot-key editor acts at once on the log graph open in a window of its own
// and on the one of the main window's Engine page, both made before the edit.
TEST_F(LogGraphGlobalKeysTest, AKeyAddedInTheEditorActsAtOnceOnTheGraphsAlreadyOpen)
{
    MultiValueGraph* own = frameGraphOverLog();
    ASSERT_NE(own, nullptr) << WindowLookup::windowTitles();
    MultiValueGraph* page = graphOfGroup("Engine");
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->isInitialized());
    // Ctrl+K is no key of the graph's yet.
    ASSERT_TRUE(focusGraph(own));
    const bool stripShown = own->getToolbar()->IsShown();
    type('K', wxMOD_CONTROL);
    ASSERT_EQ(own->getToolbar()->IsShown(), stripShown) << "Ctrl+K is bound already";

    ASSERT_TRUE(addKey("Log graph", "Show/hide the toolbar", 'K', wxMOD_CONTROL));
    for (MultiValueGraph* graph : {own, page})
    {
        SCOPED_TRACE(graph == own ? "the graph in its own window" : "the Engine page's graph");
        ASSERT_TRUE(focusGraph(graph));
        const bool shown = graph->getToolbar()->IsShown();
        type('K', wxMOD_CONTROL);
        EXPECT_TRUE(EventPump::until([&] { return graph->getToolbar()->IsShown() != shown; }, 3000))
            << "Ctrl+K did nothing";
    }
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

// The windows a graph opens from its keys, and its key list, in a run of their own.
class LogGraphDialogKeysTest : public LogGraphScreenKeysTest
{
};

// The marker dialog of K took no key at all, nothing in it holding the focus, and Escape left
// the descriptor editor of E open. Typed through the X server, on the graph of a log in its own
// window and on the Engine page's: in the dialog Tab moves between its buttons, Enter and Space
// press the one in focus, Escape cancels; Escape closes the editor, which asks nothing and
// leaves the profile as it was.
TEST_F(LogGraphDialogKeysTest, TheMarkerDialogAndTheDescriptorEditorTakeTheirKeys)
{
    MultiValueGraph* own = frameGraphOverLog();
    ASSERT_NE(own, nullptr) << WindowLookup::windowTitles();
    MultiValueGraph* page = graphOfGroup("Engine");
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->isInitialized());
    dialogs.runMarkerDialogs = true;

    struct MarkerCase
    {
        const char* what;
        // A click on the first check box before the keys.
        bool clickTheFirstBox;
        std::vector<int> keys;
        // The button in focus before the last key.
        int focusedBeforeLast;
        int code;
    };
    const std::vector<MarkerCase> markerCases = {
        {"Enter presses OK, in focus at the start", false, {WXK_RETURN}, wxID_OK, wxID_OK},
        {"a box clicked, then Enter: OK keeps the change", true, {WXK_RETURN}, wxID_OK, wxID_OK},
        {"a box clicked, Tab to Cancel and Enter", true, {WXK_TAB, WXK_RETURN}, wxID_CANCEL, wxID_CANCEL},
        {"Tab to Cancel and on round to OK, then Space", false, {WXK_TAB, WXK_TAB, WXK_SPACE}, wxID_OK, wxID_OK},
        {"Tab to Cancel, then Space", false, {WXK_TAB, WXK_SPACE}, wxID_CANCEL, wxID_CANCEL},
        {"a box clicked, then Escape", true, {WXK_ESCAPE}, wxID_OK, wxID_CANCEL},
    };
    for (MultiValueGraph* graph : {own, page})
    {
        SCOPED_TRACE(graph == own ? "the graph in its own window" : "the Engine page's graph");
        for (const MarkerCase& c : markerCases)
        {
            SCOPED_TRACE(c.what);
            ASSERT_TRUE(focusGraph(graph));
            const bool shownBefore = graph->m_markers[1]["show"].GetBool();
            std::string inside;
            const size_t ended = dialogs.markerCodes.size();
            const bool drove = DialogTestSupport::driveModal<MarkerSettingsDialog>(
                [&] {
                    type('K', wxMOD_NONE);
                    return true;
                },
                [&](MarkerSettingsDialog* dialog) {
                    if (!EventPump::until([&] { return dialog->IsActive(); }, 3000))
                        inside += " never had the focus;";
                    EventPump::forMs(200);
                    const auto focusedId = [&] {
                        BitmapCanvasWidgetBase* focused = dialog->getFocusWidget();
                        return focused != nullptr ? static_cast<int>(focused->getPropertyLong(
                                                        BitmapCanvasWidgetBase::PROP_ID, 0))
                                                  : wxID_NONE;
                    };
                    if (c.clickTheFirstBox)
                    {
                        const bcCheckBox* box = dialog->getCheckBoxes().at(1);
                        wxUIActionSimulator mouse;
                        mouse.MouseMove(dialog->ClientToScreen(box->getRect().GetPosition() + wxPoint(8, 8)));
                        EventPump::forMs(100);
                        mouse.MouseClick();
                        EventPump::forMs(300);
                        if (box->isChecked() == shownBefore)
                            inside += " the click left the box as it was;";
                    }
                    for (size_t k = 0; k < c.keys.size(); ++k)
                    {
                        if (k + 1 == c.keys.size() && focusedId() != c.focusedBeforeLast)
                            inside += " the focus on " + std::to_string(focusedId()) + " before the last key;";
                        if (!dialog->IsActive())
                            inside += " the dialog lost the focus;";
                        type(c.keys[k], wxMOD_NONE);
                    }
                    EventPump::until([&] { return !dialog->IsModal(); }, 3000);
                    if (dialog->IsModal())
                        inside += " the last key left the dialog open;";
                },
                15000);
            EXPECT_TRUE(drove) << "no dialog";
            EXPECT_EQ(inside, "");
            ASSERT_EQ(dialogs.markerCodes.size(), ended + 1);
            EXPECT_EQ(dialogs.markerCodes.back(), c.code);
            const bool changed = c.clickTheFirstBox && c.code == wxID_OK;
            EXPECT_EQ(graph->m_markers[1]["show"].GetBool(), changed ? !shownBefore : shownBefore);
            graph->m_markers[1]["show"] = shownBefore;
        }

        SCOPED_TRACE("the descriptor editor");
        ASSERT_TRUE(focusGraph(graph));
        const auto editors = [] {
            std::vector<MVG_DescEditor*> shown;
            for (MVG_DescEditor* editor : WindowLookup::topLevelsOf<MVG_DescEditor>())
                if (editor->IsShown() && !editor->IsBeingDeleted())
                    shown.push_back(editor);
            return shown;
        };
        wxArrayString symbolsBefore;
        graph->getProfile()->getSymbolNames(symbolsBefore);
        type('E', wxMOD_NONE);
        ASSERT_TRUE(EventPump::until([&] { return editors().size() == 1 && editors().front()->IsActive(); }, 5000))
            << editors().size() << " editors in front";
        EventPump::forMs(300);
        ASSERT_FALSE(editors().front()->getSaveButton()->IsEnabled()) << "an edit before any key";
        wxWindow* focus = wxWindow::FindFocus();
        type(WXK_ESCAPE, wxMOD_NONE);
        EXPECT_TRUE(EventPump::until([&] { return editors().empty(); }, 3000))
            << "Escape left the editor open, the focus in "
            << (focus != nullptr ? focus->GetClassInfo()->GetClassName() : L"nothing");
        wxArrayString symbolsAfter;
        graph->getProfile()->getSymbolNames(symbolsAfter);
        EXPECT_EQ(symbolsAfter, symbolsBefore);
        for (MVG_DescEditor* left : editors())
            left->Destroy();
        EventPump::forMs(200);
    }
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

// The key list of F1 stood in one column, taller than the graph, cut at its top and bottom;
// in the main window the caption named no key, F1 being the window's own help. Through the X
// server, in windows 1280 x 800 big and on a small one: the caption names the keys that reach
// the graph there, the first of them shows the list, and the list lies wholly inside the graph.
TEST_F(LogGraphDialogKeysTest, TheKeyListStandsWhollyInsideTheGraphAndTheCaptionNamesItsKey)
{
    MultiValueGraph* own = frameGraphOverLog();
    ASSERT_NE(own, nullptr) << WindowLookup::windowTitles();
    MultiValueGraph* page = graphOfGroup("Engine");
    ASSERT_NE(page, nullptr);
    auto* ownWindow = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(own));
    ASSERT_NE(ownWindow, nullptr);
    struct Case
    {
        const char* what;
        MultiValueGraph* graph;
        wxTopLevelWindow* window;
        wxSize size;
        const char* caption;
        int key;
    };
    const std::vector<Case> cases = {
        {"the graph's own window at 1280 x 800", own, ownWindow, wxSize(1280, 800), "Show/hide help: F1, H", WXK_F1},
        {"the graph's own window at 640 x 480", own, ownWindow, wxSize(640, 480), "Show/hide help: F1, H", WXK_F1},
        {"the Engine page of a main window at 1280 x 800", page, frame.get(), wxSize(1280, 800), "Show/hide help: H",
         'H'},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.window->Maximize(false);
        c.window->SetSize(c.size);
        ASSERT_TRUE(EventPump::until([&] { return c.window->GetSize() == c.size; }, 5000))
            << c.window->GetSize().x << "x" << c.window->GetSize().y;
        EventPump::forMs(800);
        ASSERT_TRUE(focusGraph(c.graph));
        EXPECT_EQ(c.graph->getCaptionText().ToStdString(), c.caption);
        bcLabel* card = c.graph->getHelpLabel();
        ASSERT_FALSE(card->IsShown());
        type(c.key, wxMOD_NONE);
        ASSERT_TRUE(card->IsShown()) << "the caption's key showed no list";
        const wxRect graphArea(c.graph->GetClientSize());
        const wxRect shown = card->getRect();
        std::printf("%s: card %dx%d in %dx%d\n", c.what, shown.width, shown.height, graphArea.width, graphArea.height);
        EXPECT_TRUE(graphArea.Contains(shown)) << shown.x << "," << shown.y << " " << shown.width << "x" << shown.height
                                               << " in " << graphArea.width << "x" << graphArea.height;
        // Every key and title inside the card, the help's own row among them.
        bool helpRow = false;
        for (int level = 0; level < 256; ++level)
        {
            if (!card->hasTextItem(static_cast<uint8_t>(level)))
                continue;
            const TextItem item = card->getTextItem(static_cast<uint8_t>(level));
            const wxRect text = card->getTextItemRect(item);
            EXPECT_LE(text.GetRight(), shown.width) << "column " << level;
            EXPECT_LE(text.GetBottom(), shown.height) << "column " << level;
            EXPECT_GE(item.m_height, 10.0) << "column " << level;
            if (level % 2 == 0 && card->hasTextItem(static_cast<uint8_t>(level + 1)))
            {
                const wxArrayString titles = wxSplit(item.m_text, '\n', '\0');
                const wxArrayString keys = wxSplit(card->getText(static_cast<uint8_t>(level + 1)), '\n', '\0');
                const int row = titles.Index("Show/hide help");
                if (row != wxNOT_FOUND && row < static_cast<int>(keys.size()))
                {
                    helpRow = true;
                    EXPECT_EQ(("Show/hide help: " + keys[row]).ToStdString(), c.caption)
                        << "the list and the caption differ";
                }
            }
        }
        EXPECT_TRUE(helpRow) << "no row for the help itself";
        type(c.key, wxMOD_NONE);
        EXPECT_FALSE(card->IsShown()) << "the key hid no list";
    }
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}
