#include "ecudata/realtime/LogHistoryTestSupport.h"

#include "foundation/common/ObserverBase.h"
#include "tools/filebrowser/FileAnalyzeSQL.h"
#include "ecudata/realtime/LogHistoryMgr.h"
#include "tools/filebrowser/QuickAnalyze.h"

#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/wxsqlite3.h>

#include <memory>
#include <vector>

using namespace LogHistoryTestSupport;

namespace
{
// rpm in tenths (two bytes), map, the trigger-error flag.
VORUPacket engineFrame(int rpmTenths, int map, int triggerError)
{
    const Bytes frame = {0, static_cast<uint8_t>(rpmTenths >> 8), static_cast<uint8_t>(rpmTenths),
                         static_cast<uint8_t>(map), static_cast<uint8_t>(triggerError)};
    return LiveDataTestSupport::realtimeFrame(1, frame);
}

struct EngineTable
{
    explicit EngineTable(bool withRpm)
    {
        if (withRpm)
            LiveDataTestSupport::addChannel(table, "rpm", 1, 2, 0.1);
        LiveDataTestSupport::addChannel(table, "map", 3, 1);
        LiveDataTestSupport::addChannel(table, "isTriggerError", 4, 1);
        LiveDataTestSupport::dependencies(table);
    }
    SymbolMgr table;
};

// What the analysis tells, and on which thread.
class AnalysisObserver : public ObserverBase
{
public:
    void notify(int value) override { numbers.push_back(value); }
    void notify(const wxString& text) override
    {
        texts.push_back(text);
        onGuiThread.push_back(wxThread::IsMain());
    }
    std::vector<int> numbers;
    std::vector<wxString> texts;
    std::vector<bool> onGuiThread;
};

// The stored figures of a log: rpmmax, mapmax, trigerr, hasGPS; empty when there is no row.
std::vector<int> storedFigures(const wxString& log)
{
    FileAnalyzeSQL::close();
    const wxString path = FileAnalyzeSQL::databasePath(wxFileName(log).GetPath());
    std::vector<int> figures;
    if (!wxFileName::FileExists(path))
        return figures;
    wxSQLite3Database db;
    db.Open(path);
    if (!db.TableExists("files"))
        return figures;
    wxSQLite3Statement query =
        db.PrepareStatement("SELECT rpmmax, mapmax, trigerr, hasGPS FROM files WHERE fname = ?");
    query.Bind(1, wxFileName(log).GetFullName());
    wxSQLite3ResultSet row = query.ExecuteQuery();
    if (row.NextRow())
        for (int column = 0; column < 4; ++column)
            figures.push_back(row.IsNull(column) ? -99 : row.GetInt(column));
    return figures;
}

class QuickAnalyzeTest : public ::testing::Test
{
protected:
    void TearDown() override { FileAnalyzeSQL::close(); }

    // The log loaded into a history over the table, as the file browser loads each one.
    std::unique_ptr<LogHistoryMgr> load(SymbolMgr& table, const wxString& name, const std::vector<VORUPacket>& packets)
    {
        const wxString path = files.file(name);
        writeLog(path, packets);
        auto history = std::make_unique<LogHistoryMgr>(&rt, &st, &table);
        EXPECT_TRUE(history->loadFromFile(path));
        return history;
    }
    // Until "qaFinished" or a stop notice.
    bool waitForEnd(AnalysisObserver& observer, int ms = 10000)
    {
        return EventPump::until([&] { return !observer.texts.empty() || !observer.numbers.empty(); }, ms);
    }

    TempDir files;
    RTDataMgrFacade rt;
    STDataMgrFacade st;
};
}

TEST_F(QuickAnalyzeTest, StoresTheFiguresOfTheReplayAndTellsOnTheGuiThread)
{
    struct Row
    {
        const char* name;
        bool withRpm;
        std::vector<VORUPacket> packets;
        std::vector<int> expected;
    };
    const std::vector<Row> rows = {
        {"three-errors.quorlog",
         true,
         {engineFrame(1000, 40, 0), engineFrame(65439, 90, 1), engineFrame(2000, 20, 0), engineFrame(2000, 20, 1),
          engineFrame(2000, 20, 1), engineFrame(2000, 20, 0), engineFrame(3000, 95, 1)},
         {6543, 95, 3, 0}},
        {"first-error.quorlog", true, {engineFrame(100, 1, 1), engineFrame(100, 1, 1)}, {10, 1, 1, 0}},
        {"no-rpm.quorlog", false, {engineFrame(1000, 40, 0), engineFrame(2000, 50, 0)}, {-1, 50, 0, 0}},
        {"gps.quorlog", true, {engineFrame(1000, 40, 0), gpsFix(101234, 201234), engineFrame(1200, 41, 0)},
         {120, 41, 0, 1}},
    };
    for (const Row& row : rows)
    {
        EngineTable engine(row.withRpm);
        std::unique_ptr<LogHistoryMgr> source = load(engine.table, row.name, row.packets);
        const wxString log = source->getFileName();
        AnalysisObserver observer;
        QuickAnalyze analysis(source.get(), log);
        analysis.addObserver(&observer);
        EXPECT_FALSE(QuickAnalyze::isAnalyzed(log)) << row.name;
        analysis.startAnalysis();
        ASSERT_TRUE(waitForEnd(observer)) << row.name;
        EXPECT_EQ(observer.texts, std::vector<wxString>{"qaFinished"}) << row.name;
        EXPECT_EQ(observer.onGuiThread, std::vector<bool>{true}) << row.name;
        EXPECT_TRUE(observer.numbers.empty()) << row.name;
        EXPECT_EQ(storedFigures(log), row.expected) << row.name;
        EXPECT_TRUE(QuickAnalyze::isAnalyzed(log)) << row.name;
        EXPECT_FALSE(analysis.isRunning()) << row.name;
    }
}

TEST_F(QuickAnalyzeTest, AnEmptyLogStoresZerosFromTheEventQueue)
{
    EngineTable engine(true);
    std::unique_ptr<LogHistoryMgr> source = load(engine.table, "empty.quorlog", {timeMark(0)});
    ASSERT_EQ(source->getRecordCount(LogHistoryBase::LHK_REALTIME), 0);
    AnalysisObserver observer;
    QuickAnalyze analysis(source.get(), source->getFileName());
    analysis.addObserver(&observer);
    analysis.startAnalysis();
    // A batch of empty logs must not nest the browser's next step inside this call.
    EXPECT_TRUE(observer.texts.empty());
    EXPECT_FALSE(analysis.isRunning());
    ASSERT_TRUE(waitForEnd(observer));
    EXPECT_EQ(observer.texts, std::vector<wxString>{"qaFinished"});
    EXPECT_EQ(storedFigures(source->getFileName()), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(QuickAnalyzeTest, StopDuringTheReplayStoresNothingAndTellsOne)
{
    EngineTable engine(true);
    std::vector<VORUPacket> packets;
    for (int i = 0; i < 60000; ++i)
        packets.push_back(engineFrame(1000 + i % 5000, i % 200, i % 2));
    std::unique_ptr<LogHistoryMgr> source = load(engine.table, "long.quorlog", packets);
    AnalysisObserver observer;
    QuickAnalyze analysis(source.get(), source->getFileName());
    analysis.addObserver(&observer);
    LogCapture log;
    analysis.startAnalysis();
    ASSERT_TRUE(analysis.isRunning());
    analysis.stop();
    EXPECT_EQ(observer.numbers, std::vector<int>{1});
    EXPECT_FALSE(analysis.isRunning());
    // The replay ends between two records instead of being given up on.
    EXPECT_EQ(log.countContaining("KILL the thread"), 0u);
    EXPECT_EQ(source->getRecordCount(LogHistoryBase::LHK_REALTIME), 60000) << "the source keeps its records";
    // Whatever the pass still does, nothing of it reaches the store or the observers.
    EventPump::forMs(300);
    EXPECT_TRUE(observer.texts.empty());
    EXPECT_TRUE(storedFigures(source->getFileName()).empty());
}

TEST_F(QuickAnalyzeTest, SetFileStartsFromFreshFiguresAndTheSourceKeepsItsRecords)
{
    EngineTable engine(true);
    std::unique_ptr<LogHistoryMgr> first =
        load(engine.table, "first.quorlog", {engineFrame(65439, 99, 1), engineFrame(100, 1, 0), engineFrame(100, 1, 1)});
    std::unique_ptr<LogHistoryMgr> second = load(engine.table, "second.quorlog", {engineFrame(500, 5, 0)});
    const std::unique_ptr<DoubleHash> before = first->getRecord(0);
    const int packetsBefore = first->getRecordCount(LogHistoryBase::LHK_ALL);
    const int cursorBefore = first->getCursor();

    AnalysisObserver observer;
    QuickAnalyze analysis(first.get(), first->getFileName());
    analysis.addObserver(&observer);
    analysis.startAnalysis();
    ASSERT_TRUE(waitForEnd(observer));
    EXPECT_EQ(storedFigures(first->getFileName()), (std::vector<int>{6543, 99, 2, 0}));
    // The replay ran on the copy: the source's records, cursor and file are as they were.
    EXPECT_EQ(first->getRecordCount(LogHistoryBase::LHK_ALL), packetsBefore);
    EXPECT_EQ(first->getCursor(), cursorBefore);
    EXPECT_EQ(first->getFileName(), files.file("first.quorlog"));
    const std::unique_ptr<DoubleHash> after = first->getRecord(0);
    ASSERT_TRUE(before && after);
    EXPECT_EQ((*after)["rpm"], (*before)["rpm"]);

    observer.texts.clear();
    analysis.setFile(second.get(), second->getFileName());
    EXPECT_EQ(analysis.getRpmMax(), 0);
    analysis.startAnalysis();
    ASSERT_TRUE(waitForEnd(observer));
    EXPECT_EQ(storedFigures(second->getFileName()), (std::vector<int>{50, 5, 0, 0}));
    EXPECT_EQ(storedFigures(first->getFileName()), (std::vector<int>{6543, 99, 2, 0}));
}
