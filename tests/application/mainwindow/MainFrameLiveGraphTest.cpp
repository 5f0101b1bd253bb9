// The log graph of the shipped Engine group in the running window against the simulated K5 on
// a pty: it shows the live records as they come, and a log's when one is opened.
#include "viewers/loggraph/GraphColumn.h"
#include "viewers/loggraph/MultiValueGraph.h"
#include "viewers/loggraph/NumValueBoxes.h"
#include "toolkit/bitmapcanvas/AggStatusLine.h"
#include "toolkit/bitmapcanvas/bcMessageDialog.h"
#include "tools/filebrowser/FileOpenDlg.h"
#include "application/mainwindow/MainFrameCommands.h"
#include "ecudata/realtime/LogHistoryMgr.h"
#include "tools/filebrowser/QuickAnalyze.h"
#include "foundation/sqlite/RecentQuorFiles.h"
#include "viewers/widgets/GaugeCarrierAuiMDIChildFrame.h"
#include "viewers/widgets/GaugeGroupManagerSQL.h"

#include "support/GroupPagesK5Window.h"
#include "support/PixelColour.h"
#include "support/TempDir.h"

#include "toolkit/bitmapcanvas/CanvasProbes.h"

#include <wx/aui/auibook.h>
#include <wx/evtloop.h>
#include <wx/filefn.h>
#include <wx/msgdlg.h>
#include <wx/time.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace
{
class MainFrameLiveGraphTest : public GroupPagesK5Window
{
protected:
    MultiValueGraph* graph() const { return frame ? WindowLookup::childOf<MultiValueGraph>(frame.get()) : nullptr; }
    static int lastShownRecord(const MultiValueGraph* shown)
    {
        return shown->getColumns().empty() ? -1 : shown->getColumns().back()->recordIndex;
    }
    // The graph as the X server shows it: the toolkit's own screen reads keep an old copy.
    static wxImage onScreen(MultiValueGraph* shown) { return CanvasProbes::screenImage(shown); }
    // Each value box's symbol and text.
    static std::vector<std::string> valueBoxes(const MultiValueGraph* shown)
    {
        std::vector<std::string> boxes;
        if (shown != nullptr)
            for (const auto& entry : shown->m_valueBoxes)
                if (entry.second != nullptr && !entry.second->text.empty())
                    boxes.push_back((entry.first + " " + entry.second->text).utf8_string());
        return boxes;
    }
    // How many of the boxes say "N/A"; -1 without any box.
    static int notAvailableBoxes(const MultiValueGraph* shown)
    {
        const std::vector<std::string> boxes = valueBoxes(shown);
        if (boxes.empty())
            return -1;
        return static_cast<int>(std::count_if(boxes.begin(), boxes.end(), [](const std::string& box) {
            return box.find(" (N/A ") != std::string::npos;
        }));
    }
    static std::string said(const MultiValueGraph* shown)
    {
        std::string text;
        for (const std::string& box : valueBoxes(shown))
            text += " [" + box + "]";
        return text;
    }
    static double recordTime(int index)
    {
        LogHistoryMgr* history = LogHistoryMgr::getInstance();
        const std::unique_ptr<DoubleHash> record = history ? history->getRecord(index) : nullptr;
        return record && record->count("time") ? (*record)["time"] : -1.0;
    }
    // Over three seconds the graph's cursor, its read-out, goes on with the ECU's newest records;
    // the graph is looked up each time, as a group may build it anew.
    ::testing::AssertionResult followsTheEcu(const std::function<MultiValueGraph*()>& shown)
    {
        MultiValueGraph* graph = shown();
        if (graph == nullptr || !EventPump::until([&] { return (graph = shown()) && graph->isInitialized(); }, 10000))
            return ::testing::AssertionFailure() << "no graph with records";
        // A graph that showed a log takes the live length within a second or two.
        EventPump::until([&] { return (graph = shown()) && graph->m_cursorIdx < historyLength(); }, 3000);
        if (graph == nullptr)
            return ::testing::AssertionFailure() << "the graph went";
        const int before = graph->m_cursorIdx;
        const double since = recordTime(before);
        EventPump::forMs(3000);
        graph = shown();
        if (graph == nullptr)
            return ::testing::AssertionFailure() << "the graph went";
        const int now = graph->m_cursorIdx;
        const int length = historyLength();
        // Three seconds at the simulator's pace are some thirty records and more; the graph takes
        // in each new one as it comes.
        if (now < before + 10 || now + 2 * std::max(graph->m_resolution, 1) + 100 < length)
            return ::testing::AssertionFailure()
                   << "the read-out stood at record " << before << " (" << since << " s) and then at " << now << " ("
                   << recordTime(now) << " s) of " << length << " records";
        return ::testing::AssertionSuccess();
    }
    // The same of the window's graph.
    ::testing::AssertionResult followsTheEcu()
    {
        return followsTheEcu([this] { return graph(); });
    }
    // Online, and the window's graph going on with the ECU's records.
    void startFollowing()
    {
        ASSERT_NO_FATAL_FAILURE(startOnline());
        ASSERT_TRUE(followsTheEcu());
    }
    // Online, and the Engine group's graph showing columns of live records.
    void startShowingColumns(MultiValueGraph*& shown)
    {
        ASSERT_NO_FATAL_FAILURE(startOnline());
        shown = graph();
        ASSERT_NE(shown, nullptr) << "the Engine group's graph";
        ASSERT_TRUE(EventPump::until([&] { return shown->isInitialized() && !shown->getColumns().empty(); }, 10000))
            << "history " << historyLength() << " records, graph " << shown->recordCount();
    }
    // The example log opened over the live session: the window's input, shown whole by the graph.
    void openTheExampleLog()
    {
        const wxString log = logs.file("example.quorlog");
        ASSERT_TRUE(wxCopyFile(exampleLog(), log));
        frame->openLog(log);
        ASSERT_TRUE(EventPump::until([&] { return frame->getController()->getOfflineState() == 1; }, 15000));
        EventPump::forMs(1500);
        ASSERT_NE(graph(), nullptr);
        EXPECT_EQ(graph()->recordCount(), historyLength()) << "the log's length";
    }
    // The pointer through the X server over the whole graph, the lane titles, the curves and the
    // summary bar, and away from it; no button pressed.
    static void passThePointerOver(MultiValueGraph* shown)
    {
        wxUIActionSimulator mouse;
        const wxSize size = shown->GetClientSize();
        for (int row = 1; row < 8; ++row)
            for (int column = 0; column <= 8; ++column)
            {
                const int x = column * (size.GetWidth() - 1) / 8;
                const int y = row * (size.GetHeight() - 1) / 8;
                mouse.MouseMove(shown->ClientToScreen(wxPoint(row % 2 ? x : size.GetWidth() - 1 - x, y)));
                EventPump::forMs(40);
            }
        // Over a lane title, where the pointer rests for a while, then off the graph.
        // The graph draws its titles anew while the pointer rests: their places are taken first.
        std::vector<wxPoint> titles;
        for (const auto& title : shown->m_symbolTitleRegions)
            titles.push_back(title.second.GetBox().GetPosition() + wxPoint(2, 2));
        for (const wxPoint& title : titles)
        {
            mouse.MouseMove(shown->ClientToScreen(title));
            EventPump::forMs(300);
        }
        mouse.MouseMove(shown->ClientToScreen(wxPoint(size.GetWidth() + 40, -40)));
        EventPump::forMs(200);
    }
    const TempDir logs;
};
} // namespace

// The graph came up with an empty history before the link; it used to keep "Error: not enough
// data!" for as long as the ECU was online.
TEST_F(MainFrameLiveGraphTest, GraphShowsTheLiveRecordsWhileOnlineInsteadOfNotEnoughData)
{
    OpenLogWhileOnlineHook dialogs;
    MultiValueGraph* shown = nullptr;
    ASSERT_NO_FATAL_FAILURE(startShowingColumns(shown));
    const int first = lastShownRecord(shown);

    // The view moves on with the records that come.
    EXPECT_TRUE(EventPump::until([&] { return lastShownRecord(shown) > first + 4; }, 10000))
        << "last shown " << lastShownRecord(shown) << " of " << historyLength();
    // A second of records at the simulator's pace is well under a hundred.
    const int length = historyLength();
    EXPECT_LE(shown->recordCount(), length);
    EXPECT_GE(lastShownRecord(shown) + 2 * std::max(shown->m_resolution, 1) + 100, length)
        << "the newest records in view";
    EXPECT_LE(shown->getColumns().front()->recordIndex, 2 * std::max(shown->m_resolution, 1))
        << "the whole session in view";

    // A log opened: the graph shows the log, not the live length it had.
    ASSERT_NO_FATAL_FAILURE(openTheExampleLog());
    EXPECT_TRUE(dialogs.unexpected.empty());
}

// While a log is recorded the live graph has to go on with the records, as the gauges do: its
// columns, its read-out and what the screen shows of it.
TEST_F(MainFrameLiveGraphTest, GraphMovesOnWhileALogIsRecorded)
{
    OpenLogWhileOnlineHook dialogs;
    MultiValueGraph* shown = nullptr;
    ASSERT_NO_FATAL_FAILURE(startShowingColumns(shown));

    // Tools > Start new quorlog, as the user starts a recording.
    command(MF_TOGGLE_LOGGING);
    ASSERT_TRUE(frame->getController()->isLogging());
    EventPump::forMs(1500);
    const TempDir pictures;
    struct Look
    {
        int lastRecord;
        int cursor;
        wxImage picture;
    };
    std::vector<Look> looks;
    for (int i = 0; i < 4; ++i)
    {
        looks.push_back({lastShownRecord(shown), shown->m_cursorIdx, onScreen(shown)});
        looks.back().picture.SaveFile(pictures.file(wxString::Format("graph-while-recording-%d.png", i)),
                                      wxBITMAP_TYPE_PNG);
        if (i < 3)
            EventPump::forMs(1500);
    }
    ASSERT_TRUE(frame->getController()->isLogging()) << "the recording still runs";
    for (size_t i = 1; i < looks.size(); ++i)
    {
        SCOPED_TRACE(i);
        // A second and a half at the simulator's pace is a dozen records and more.
        EXPECT_GT(looks[i].lastRecord, looks[i - 1].lastRecord + 10) << "of " << historyLength();
        EXPECT_GT(looks[i].cursor, looks[i - 1].cursor + 10) << "the read-out's index";
        EXPECT_GT(differingPixels(looks[i - 1].picture, looks[i].picture), 500) << "the graph on the screen moved";
    }
    EXPECT_GE(looks.back().lastRecord + 2 * std::max(shown->m_resolution, 1) + 100, historyLength())
        << "the newest records in view";

    command(MF_TOGGLE_LOGGING);
    EXPECT_FALSE(frame->getController()->isLogging());
    EXPECT_TRUE(dialogs.unexpected.empty());
}

// The ECU goes away while the graph follows it: within a second every value box at the newest
// record says "N/A", as the gauges do, and the graph adds no record while the ECU is away; once
// the ECU is back on its port the graph moves on with new records and their values.
TEST_F(MainFrameLiveGraphTest, GraphShowsNoLiveValueWithinASecondOfTheEcuGoingAndMovesOnWhenItIsBack)
{
    OpenLogWhileOnlineHook dialogs;
    ASSERT_NO_FATAL_FAILURE(startOnlineOverTcp());
    ASSERT_TRUE(EventPump::until(
        [&] { return graph() != nullptr && graph()->isInitialized() && notAvailableBoxes(graph()) == 0; }, 10000))
        << "the Engine group's graph with live values:" << said(graph());
    const int port = server.tcpPort();

    const wxLongLong killed = wxGetLocalTimeMillis();
    server.stop();
    const auto noneLive = [&] {
        const int boxes = static_cast<int>(valueBoxes(graph()).size());
        return boxes > 0 && notAvailableBoxes(graph()) == boxes;
    };
    ASSERT_TRUE(EventPump::until(noneLive, 5000)) << said(graph());
    EXPECT_LE((wxGetLocalTimeMillis() - killed).GetValue(), 1000) << "not within a second";
    // A take of records that came before the loss may still be due: takes are spaced by their
    // cost, up to a second apart.
    EventPump::forMs(1100);
    MultiValueGraph* shown = graph();
    const int last = lastShownRecord(shown);
    const int count = shown->recordCount();
    // Nothing comes while the ECU is away, and nothing is made up.
    EventPump::forMs(1500);
    shown = graph();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(lastShownRecord(shown), last);
    EXPECT_EQ(shown->recordCount(), count);
    EXPECT_TRUE(noneLive()) << said(shown);

    ASSERT_TRUE(server.listenTcp(port)) << server.error();
    ASSERT_TRUE(EventPump::until([&] { return online(); }, 30000)) << "not online again";
    EXPECT_TRUE(EventPump::until(
        [&] {
            MultiValueGraph* back = graph();
            return back != nullptr && lastShownRecord(back) > last + 2 && notAvailableBoxes(back) == 0;
        },
        10000))
        << "at record " << (graph() ? lastShownRecord(graph()) : -1) << ":" << said(graph());
    EXPECT_TRUE(dialogs.unexpected.empty());
}

namespace
{
// Answers the questions of an analysis run of the file browser: the browser's own modal loop
// runs the analysis of its folder and then closes; its question before the run is answered OK.
class AnalyseTheFolderHook : public OpenLogWhileOnlineHook
{
public:
    bool ended = false;

protected:
    int answer(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
            return box->GetMessage().StartsWith("Current log file") ? wxID_OK : wxID_NONE;
        auto* browser = dynamic_cast<FileOpenDlg*>(dialog);
        if (browser == nullptr)
            return OpenLogWhileOnlineHook::answer(dialog);
        // The browser's own modal loop, which the answer stands in for.
        wxGUIEventLoop loop;
        wxEventLoopActivator active(&loop);
        wxCommandEvent tool(wxEVT_TOOL, FileOpenDlg::ID_ANALYZE);
        browser->ProcessWindowEvent(tool);
        ended = EventPump::until([&] { return browser->getAnalysisProgress() == nullptr; }, 20000);
        return wxID_CANCEL;
    }
};
} // namespace

// File > Open Quor files advanced > Analyze while the ECU is online: the logs of the folder are
// analysed, and the live session, its records and the graph that follows it go on as they were.
TEST_F(MainFrameLiveGraphTest, GraphFollowsTheEcuAfterTheBrowserAnalysedTheLogsOfAFolder)
{
    AnalyseTheFolderHook dialogs;
    ASSERT_NO_FATAL_FAILURE(startFollowing());
    const TempDir files;
    const wxString log = files.file("lap.quorlog");
    ASSERT_TRUE(wxCopyFile(exampleLog(), log));
    // The browser opens in the folder of the newest log.
    RecentQuorFiles::updateFile(log, true);
    const int before = historyLength();
    const double firstTime = recordTime(0);

    command(MF_OPEN_FILES_ADVANCED);
    ASSERT_TRUE(dialogs.ended) << "the analysis run did not end";
    EXPECT_TRUE(QuickAnalyze::isAnalyzed(log));
    EXPECT_TRUE(online());
    LogHistoryMgr* history = LogHistoryMgr::getInstance();
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->getFileName(), wxString()) << "the live session was replaced by the analysed log";
    EXPECT_GE(historyLength(), before) << "records of the session lost";
    EXPECT_DOUBLE_EQ(recordTime(0), firstTime) << "the session's first record";
    EXPECT_TRUE(followsTheEcu());
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

// The pointer passed over the graph of the "Log review" group, without a click: the graph goes
// on with the ECU, as the digital gauges beside it do.
TEST_F(MainFrameLiveGraphTest, GraphOfTheLogReviewGroupFollowsTheEcuAfterThePointerPassedOverIt)
{
    OpenLogWhileOnlineHook dialogs;
    startOnline();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(chooseGroup("Log review"));
    const auto shown = [&] { return graphOfGroup("Log review"); };
    ASSERT_TRUE(EventPump::until([&] { return shown() != nullptr && shown()->isInitialized(); }, 10000));
    ASSERT_TRUE(followsTheEcu(shown)) << "before the pointer came";
    passThePointerOver(shown());
    EXPECT_TRUE(followsTheEcu(shown)) << "after the pointer passed";
    passThePointerOver(shown());
    EXPECT_TRUE(followsTheEcu(shown)) << "after the pointer passed again";
    EXPECT_TRUE(dialogs.unexpected.empty());
}

// A log opened while online, then the ECU chosen again as the input: the graph follows the ECU's
// new session, not the log it showed.
TEST_F(MainFrameLiveGraphTest, GraphFollowsTheEcuAgainAfterALogWasOpenedAndTheEcuChosenAgain)
{
    OpenLogWhileOnlineHook dialogs;
    ASSERT_NO_FATAL_FAILURE(startFollowing());
    ASSERT_NO_FATAL_FAILURE(openTheExampleLog());
    // The user moves about the log with the keys of the graph, away from its end.
    graph()->jumpCursorTo(graph()->recordCount() / 3);

    command(MF_INPUT_ECU);
    ASSERT_TRUE(EventPump::until([&] { return online(); }, 30000)) << "not online again";
    EXPECT_EQ(LogHistoryMgr::getInstance()->getFileName(), wxString());
    EXPECT_TRUE(followsTheEcu());
    EXPECT_TRUE(dialogs.unexpected.empty());
}

// The link lost and back: the live history goes on past where it was, with the records from
// before the outage kept, and the graph follows on from there.
TEST_F(MainFrameLiveGraphTest, GraphGoesOnFromWhereItWasAfterAnOutage)
{
    OpenLogWhileOnlineHook dialogs;
    ASSERT_NO_FATAL_FAILURE(startOnlineOverTcp());
    ASSERT_TRUE(followsTheEcu());
    EventPump::forMs(2000);
    const int port = server.tcpPort();
    const double firstTime = recordTime(0);
    server.stop();
    ASSERT_TRUE(EventPump::until([&] { return !online(); }, 10000)) << "the link did not go";
    // Long enough for the link to give up its first tries and look for the ECU anew.
    EventPump::forMs(8000);
    const int before = historyLength();
    const double lastTime = recordTime(before - 1);
    ASSERT_GT(before, 40);

    ASSERT_TRUE(server.listenTcp(port)) << server.error();
    ASSERT_TRUE(EventPump::until([&] { return online(); }, 30000)) << "not online again";
    EXPECT_TRUE(followsTheEcu());
    EXPECT_GT(historyLength(), before) << "the history started again";
    EXPECT_DOUBLE_EQ(recordTime(0), firstTime) << "the records from before the outage";
    EXPECT_GT(recordTime(historyLength() - 1), lastTime) << "the time axis went back";
    MultiValueGraph* shown = graph();
    ASSERT_NE(shown, nullptr);
    EXPECT_GT(recordTime(shown->m_cursorIdx), lastTime) << "the read-out";
    EXPECT_TRUE(dialogs.unexpected.empty());
}

// The user takes the live graph back to the session's start (zoomed in, Ctrl+Home):
// it stays there, and its status line says that it does not follow and which key goes on; Ctrl+End
// and it follows the ECU again, the notice gone.
TEST_F(MainFrameLiveGraphTest, GraphTakenBackByTheUserSaysItIsPausedAndCtrlEndFollowsTheEcuAgain)
{
    OpenLogWhileOnlineHook dialogs;
    ASSERT_NO_FATAL_FAILURE(startFollowing());
    EXPECT_EQ(graph()->pausedNotice(), wxString());
    MultiValueGraph* shown = graph();
    // The graph's commands as its keys run them (Up zooms in, Ctrl+Home goes to the start): the
    // graph takes no keyboard focus on an X server without a window manager.
    for (int i = 0; i < 6; ++i)
    {
        ASSERT_TRUE(shown->runKeyCommand("MG_MAGNIFY_PLUS", false));
        EventPump::forMs(150);
    }
    ASSERT_TRUE(shown->runKeyCommand("MG_MOVE_CURSOR_GRAPH_START", false));
    ASSERT_TRUE(EventPump::until([&] { return graph() && graph()->m_cursorIdx < historyLength() / 2; }, 3000))
        << "the cursor at " << graph()->m_cursorIdx << " of " << historyLength();
    ASSERT_TRUE(EventPump::until([&] { return !graph()->pausedNotice().empty(); }, 3000))
        << "first shown " << graph()->firstVisibleIndex() << ", last " << graph()->lastVisibleIndex() << " of "
        << historyLength();
    EXPECT_EQ(graph()->pausedNotice(), "Paused: Ctrl+End follows the ECU");
    EXPECT_EQ(graph()->getStatusBar()->getItemText("time_selected"), "Paused: Ctrl+End follows the ECU")
        << "the status line";
    const int held = graph()->m_cursorIdx;
    EventPump::forMs(2500);
    EXPECT_EQ(graph()->m_cursorIdx, held) << "the view the user chose moved";
    EXPECT_FALSE(graph()->pausedNotice().empty());

    ASSERT_TRUE(graph()->runKeyCommand("MG_MOVE_CURSOR_GRAPH_END", false));
    EXPECT_TRUE(followsTheEcu());
    EXPECT_EQ(graph()->pausedNotice(), wxString());
    EXPECT_EQ(graph()->getStatusBar()->getItemText("time_selected"), "No selection");
    EXPECT_TRUE(dialogs.unexpected.empty());
}

namespace
{
// What the shown rpm gauge and the graph's rpm box read at one moment; NaN where one reads nothing.
struct RpmReading
{
    long long at;
    double gauge;
    double box;
};
} // namespace

// The simulated engine's rpm changes with every answer (and blips): the graph's rpm box reads
// what the rpm gauge beside it reads, or read a frame before or after, not a second behind it.
TEST_F(MainFrameLiveGraphTest, GraphValueBoxReadsWhatTheGaugeReadsWithinAFrame)
{
    OpenLogWhileOnlineHook dialogs;
    ASSERT_NO_FATAL_FAILURE(startFollowing());
    const auto rpmGauge = [&]() -> QuorWidgetBase* {
        std::vector<QuorWidgetBase*> gauges;
        WindowLookup::collect(frame.get(), gauges);
        for (QuorWidgetBase* gauge : gauges)
            if (symbolOf(gauge) == "rpm" && gauge->IsShownOnScreen() && gauge->isValueValid())
                return gauge;
        return nullptr;
    };
    ASSERT_TRUE(EventPump::until([&] { return rpmGauge() != nullptr; }, 5000)) << "no rpm gauge with a value";
    const double none = std::numeric_limits<double>::quiet_NaN();
    std::vector<RpmReading> readings;
    const long long start = wxGetLocalTimeMillis().GetValue();
    for (long long now = start; now - start < 4000; now = wxGetLocalTimeMillis().GetValue())
    {
        EventPump::forMs(5);
        QuorWidgetBase* gauge = rpmGauge();
        MultiValueGraph* shown = graph();
        double box = none;
        if (shown != nullptr)
        {
            const auto found = shown->m_valueBoxes.find("rpm");
            if (found != shown->m_valueBoxes.end() && found->second != nullptr)
                box = found->second->lastValue;
        }
        readings.push_back({wxGetLocalTimeMillis().GetValue(), gauge != nullptr ? gauge->getValue() : none, box});
    }
    // A frame at the simulator's pace is well under 100 ms. The sanitized tree spaces its takes
    // by their cost, several times the plain tree's, up to a second apart, and skips more pushes
    // to the gauges: there most readings are held to follow the gauge within a take.
#ifdef TUNEBENCH_SANITIZED
    const long long frameMs = 1100;
    const int share = 60;
#else
    const long long frameMs = 100;
    const int share = 90;
#endif
    int changes = 0;
    int matched = 0;
    std::string missed;
    for (size_t i = 0; i < readings.size(); ++i)
    {
        if (i > 0 && readings[i].gauge != readings[i - 1].gauge)
            ++changes;
        bool found = false;
        for (const RpmReading& other : readings)
            if (std::llabs(other.at - readings[i].at) <= frameMs && std::fabs(other.gauge - readings[i].box) < 0.5)
                found = true;
        if (found)
            ++matched;
        else if (missed.size() < 400)
            missed += " [box " + std::to_string(readings[i].box) + ", gauge " + std::to_string(readings[i].gauge) + "]";
    }
    EXPECT_GE(changes, 20) << "the rpm hardly changed: no fast change to follow";
    EXPECT_GE(matched * 100, static_cast<int>(readings.size()) * share)
        << matched << " of " << readings.size() << " readings within a frame:" << missed;
    EXPECT_TRUE(dialogs.unexpected.empty());
}

// The columns stand one record each, side by side, whatever time lay between two records: eight
// seconds without the ECU would leave no trace on the time ruler. The ruler marks where the
// records came again, in its own colour on the screen, and says how long none came.
TEST_F(MainFrameLiveGraphTest, AnOutageIsMarkedOnTheTimeRulerWhereTheRecordsCameAgain)
{
    OpenLogWhileOnlineHook dialogs;
    ASSERT_NO_FATAL_FAILURE(startOnlineOverTcp());
    ASSERT_TRUE(followsTheEcu());
    EXPECT_TRUE(graph()->liveBreaks().empty()) << "a break before any outage";
    const int port = server.tcpPort();
    server.stop();
    const wxLongLong stopped = wxGetLocalTimeMillis();
    ASSERT_TRUE(EventPump::until([&] { return !online(); }, 10000)) << "the link did not go";
    EventPump::forMs(8000);
    const int before = historyLength();
    ASSERT_TRUE(server.listenTcp(port)) << server.error();
    ASSERT_TRUE(EventPump::until([&] { return online(); }, 30000)) << "not online again";
    const double outage = (wxGetLocalTimeMillis() - stopped).ToDouble() / 1000.0;
    ASSERT_TRUE(EventPump::until([&] { return graph() && lastShownRecord(graph()) > before + 10; }, 10000))
        << "no new records shown";
    EventPump::forMs(300);

    MultiValueGraph* shown = graph();
    EXPECT_GT(shown->m_cursorIdx, before + 5)
        << "the read-out stayed at the break; last shown " << lastShownRecord(shown);
    ASSERT_EQ(shown->liveBreaks().size(), 1u);
    const MultiValueGraph::LiveBreak mark = shown->liveBreaks().front();
    EXPECT_EQ(mark.record, before) << "the first record after the outage";
    EXPECT_GE(mark.seconds, 8.0);
    EXPECT_LE(mark.seconds, outage + 5.0) << "longer than the ECU was away";

    // On the screen: the mark's colour in the ruler band at the column of that record, and
    // nowhere else along the ruler.
    // The graph moves on with every live frame: what it was to paint is painted first, so that
    // the picture shows the columns read here, and no frame is handled between the two.
    shown->Update();
    const GraphColumn* column = nullptr;
    for (const GraphColumn* each : shown->getColumns())
        if (column == nullptr && each->recordIndex >= before)
            column = each;
    ASSERT_NE(column, nullptr);
    const wxImage picture = onScreen(shown);
    const int rulerBottom = shown->topReserve();
    const int rulerTop = rulerBottom - shown->m_timeRulerBarSize;
    const wxColour red = MultiValueGraph::liveBreakColour();
    const auto isRed = [&](int x, int y) {
        return std::abs(picture.GetRed(x, y) - red.Red()) < 30 && std::abs(picture.GetGreen(x, y) - red.Green()) < 30 &&
               std::abs(picture.GetBlue(x, y) - red.Blue()) < 30;
    };
    std::vector<int> markedColumns;
    for (int x = 0; x < picture.GetWidth(); ++x)
    {
        int marked = 0;
        for (int y = std::max(rulerTop, 0); y < rulerBottom && y < picture.GetHeight(); ++y)
            marked += isRed(x, y) ? 1 : 0;
        if (marked * 2 >= shown->m_timeRulerBarSize)
            markedColumns.push_back(x);
    }
    ASSERT_FALSE(markedColumns.empty()) << "no mark on the ruler; the record's column at x " << column->x;
    EXPECT_LE(std::abs(markedColumns.front() - column->x), 2) << "the mark at x " << markedColumns.front();
    EXPECT_LE(markedColumns.back() - markedColumns.front(), 3) << "a mark elsewhere too";
    picture.SaveFile(logs.file("outage-mark.png"), wxBITMAP_TYPE_PNG);

    // A log opened: its records had no such break, whatever the live session had.
    ASSERT_NO_FATAL_FAILURE(openTheExampleLog());
    EXPECT_TRUE(graph()->liveBreaks().empty());
    EXPECT_TRUE(dialogs.unexpected.empty());
}
