#include "realtime/LogHistoryMgr.h"

#include "comm/VORUPacket.h"
#include "common/ObserverBase.h"
#include "common/QuorContext.h"
#include "device/QUORLogBuffer.h"
#include "realtime/LogFilter.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
class Progress : public ObserverBase
{
public:
    void notify(int value) override { values.push_back(value); }
    void notify(int value, int total) override { ranges.emplace_back(value, total); }
    std::vector<int> values;
    std::vector<std::pair<int, int>> ranges;
};

class NullFilter : public LogFilter
{
public:
    void writeRecord(DoubleHash& /*values*/, bool /*matched*/) override {}
};

VORUPacket frame(uint8_t page)
{
    std::vector<uint8_t> payload(20, page);
    return VORUPacket(1, 7, static_cast<uint8_t>(payload.size()), payload.data());
}

QuorContext* context()
{
    QuorContext* instance = QuorContext::getInstance();
    return instance != nullptr ? instance : QuorContext::createInstance();
}
}

TEST(LogHistoryMgrTest, TheRegisteredHistoryIsMadeOnceAndForgottenWhenItGoes)
{
    context()->setObject("LogHistoryBase", nullptr);
    ASSERT_EQ(LogHistoryMgr::getInstance(), nullptr);
    std::unique_ptr<LogHistoryMgr> made(LogHistoryMgr::createInstance(nullptr, nullptr, nullptr));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(context()->getObject("LogHistoryBase"), made.get());
    EXPECT_EQ(LogHistoryMgr::getInstance(), made.get());
    EXPECT_EQ(LogHistoryMgr::createInstance(nullptr, nullptr, nullptr), made.get());
    EXPECT_TRUE(made->IsKindOf(wxCLASSINFO(LogHistoryBase)));
    made.reset();
    EXPECT_EQ(context()->getObject("LogHistoryBase"), nullptr);

    // Something else under the name is no history.
    wxObject stranger;
    context()->setObject("LogHistoryBase", &stranger);
    EXPECT_EQ(LogHistoryMgr::getInstance(), nullptr);
    context()->setObject("LogHistoryBase", nullptr);
}

TEST(LogHistoryMgrTest, ClearingAndAFailedLoadLeaveAnEmptyHistoryAndSaySo)
{
    LogHistoryMgr history(nullptr, nullptr, nullptr);
    Progress progress;
    history.addObserver(&progress);
    for (int i = 0; i < 3; ++i)
        history.addPacket(frame(1), -1);
    ASSERT_TRUE(history.gotoRecord(2, true));
    EXPECT_EQ(progress.values, std::vector<int>{2});

    TempDir dir;
    const wxString garbage = dir.file("garbage.quorlog");
    TempDir::writeText(garbage, "no header here");
    for (const wxString& path : {dir.file("missing.quorlog"), garbage})
    {
        progress.values.clear();
        history.addPacket(frame(1), -1);
        EXPECT_FALSE(history.loadFile(path)) << path;
        EXPECT_EQ(history.getRecordCount(LogHistoryMgr::kAllRecords), 0) << path;
        EXPECT_TRUE(history.getFileName().empty()) << path;
        EXPECT_FALSE(history.isLoadedFromFile()) << path;
        EXPECT_EQ(history.getCurrentIndex(), -1) << path;
        EXPECT_EQ(history.getLogVersion(), 0) << path;
        EXPECT_EQ(progress.values, std::vector<int>{LogHistoryBase::kRangeReset}) << path;
        EXPECT_TRUE(progress.ranges.empty()) << path;
    }
    // Nothing current, nothing to send again.
    history.resendCurrent();
    EXPECT_EQ(progress.values.size(), 1u);
    history.removeObserver(&progress);
}

TEST(LogHistoryMgrTest, AHistoryWithoutManagersOnlyStoresAndReplaysNothingPastItsEnd)
{
    LogHistoryMgr history(nullptr, nullptr, nullptr);
    ASSERT_NE(history.getRecordBuffer(), nullptr);
    history.addPacket(frame(1), -1);
    history.addPacket(frame(2), 5);
    EXPECT_EQ(history.getRecordCount(QUORLogBuffer::KIND_REALTIME), 2);
    EXPECT_NE(history.getPacket(1), nullptr);
    EXPECT_EQ(history.getPacket(2), nullptr);
    EXPECT_EQ(history.getPacket(-1), nullptr);
    EXPECT_FALSE(history.hasGpsData());
    EXPECT_FALSE(history.gotoRecord(2, true));
    EXPECT_FALSE(history.gotoRecord(2, static_cast<int>(QUORLogBuffer::KIND_REALTIME)));
    EXPECT_TRUE(history.gotoRecord(1, static_cast<int>(QUORLogBuffer::KIND_REALTIME)));
    EXPECT_EQ(history.getCurrentIndex(), 1);

    // A history over no buffer at all answers empty.
    LogHistoryMgr bare;
    EXPECT_EQ(bare.getRecordCount(LogHistoryMgr::kAllRecords), 0);
    EXPECT_FALSE(bare.gotoRecord(0, true));
    EXPECT_FALSE(bare.loadFile("whatever"));
    bare.addPacket(frame(1), -1);
}

TEST(LogHistoryMgrTest, AFilterIsKeptOnceUntilItIsRemoved)
{
    LogHistoryMgr history;
    NullFilter first;
    NullFilter second;
    const struct
    {
        const char* step;
        bool add;
        LogFilter* filter;
        std::vector<LogFilter*> after;
    } steps[] = {
        {"add", true, &first, {&first}},
        {"add again", true, &first, {&first}},
        {"add null", true, nullptr, {&first}},
        {"add another", true, &second, {&first, &second}},
        {"remove", false, &first, {&second}},
        {"remove unknown", false, &first, {&second}},
    };
    for (const auto& step : steps)
    {
        if (step.add)
            history.registerLogFilter(step.filter);
        else
            history.unregisterLogFilter(step.filter);
        EXPECT_EQ(history.getLogFilters(), step.after) << step.step;
    }
}
