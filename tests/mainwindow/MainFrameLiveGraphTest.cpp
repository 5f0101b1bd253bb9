// The log graph of the shipped Engine group in the running window against the simulated K5 on
// a pty: it shows the live records as they come, and a log's when one is opened.
#include "loggraph/GraphColumn.h"
#include "loggraph/MultiValueGraph.h"
#include "realtime/LogHistoryMgr.h"

#include "support/ShippedGroupsK5Window.h"

#include <wx/filefn.h>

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
