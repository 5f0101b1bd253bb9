// The log graph of the shipped Engine group in the running window against the simulated K5 on
// a pty: it shows the live records as they come, and a log's when one is opened.
#include "loggraph/GraphColumn.h"
#include "loggraph/MultiValueGraph.h"
#include "loggraph/NumValueBoxes.h"
#include "mainwindow/MainFrameCommands.h"
#include "realtime/LogHistoryMgr.h"

#include "support/ShippedGroupsK5Window.h"
#include "support/TempDir.h"

#include "../bitmapcanvas/CanvasProbes.h"

#include <wx/filefn.h>
#include <wx/time.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
class MainFrameLiveGraphTest : public ShippedGroupsK5Window
{
protected:
    MultiValueGraph* graph() const { return frame ? WindowLookup::childOf<MultiValueGraph>(frame.get()) : nullptr; }
    static int historyLength()
    {
        LogHistoryMgr* history = LogHistoryMgr::getInstance();
        return history != nullptr ? history->getRecordCount(LogHistoryBase::LHK_REALTIME) : 0;
    }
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
    static int differingPixels(const wxImage& one, const wxImage& other)
    {
        if (one.GetSize() != other.GetSize())
            return one.GetWidth() * one.GetHeight();
        const unsigned char* a = one.GetData();
        const unsigned char* b = other.GetData();
        int count = 0;
        for (int i = 0; i < one.GetWidth() * one.GetHeight(); ++i)
            count += a[3 * i] != b[3 * i] || a[3 * i + 1] != b[3 * i + 1] || a[3 * i + 2] != b[3 * i + 2] ? 1 : 0;
        return count;
    }
};
} // namespace

// The graph came up with an empty history before the link; it used to keep "Error: not enough
// data!" for as long as the ECU was online.
TEST_F(MainFrameLiveGraphTest, GraphShowsTheLiveRecordsWhileOnlineInsteadOfNotEnoughData)
{
    OpenLogWhileOnlineHook dialogs;
    startOnline();
    if (HasFatalFailure())
        return;
    MultiValueGraph* shown = graph();
    ASSERT_NE(shown, nullptr) << "the Engine group's graph";

    ASSERT_TRUE(EventPump::until([&] { return shown->isInitialized() && !shown->getColumns().empty(); }, 10000))
        << "history " << historyLength() << " records, graph " << shown->recordCount();
    const int first = lastShownRecord(shown);

    // The view moves on with the records that come, a second behind them at most.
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
    const TempDir files;
    const wxString log = files.file("example.quorlog");
    ASSERT_TRUE(wxCopyFile(wxString(TestPaths::programDir()) + "/defaultfirmwareconfigs/k5-1.4.0-example.quorlog", log));
    frame->openLog(log);
    ASSERT_TRUE(EventPump::until([&] { return frame->getController()->getOfflineState() == 1; }, 15000));
    EventPump::forMs(1500);
    shown = graph();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->recordCount(), historyLength()) << "the log's length";
    EXPECT_TRUE(dialogs.unexpected.empty());
}

// While a log is recorded the live graph has to go on with the records, as the gauges do: its
// columns, its read-out and what the screen shows of it.
TEST_F(MainFrameLiveGraphTest, GraphMovesOnWhileALogIsRecorded)
{
    OpenLogWhileOnlineHook dialogs;
    startOnline();
    if (HasFatalFailure())
        return;
    MultiValueGraph* shown = graph();
    ASSERT_NE(shown, nullptr) << "the Engine group's graph";
    ASSERT_TRUE(EventPump::until([&] { return shown->isInitialized() && !shown->getColumns().empty(); }, 10000));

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
