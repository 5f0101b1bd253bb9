/*
 * Drives LogHistoryMgr through its public calls in its three roles: a live history that stores
 * arriving packets, a loaded one that keeps to its log, and a copy that shares another's records.
 * Packets come from frame() or the support header's builders; logs are written to a temporary
 * directory and loaded back. Outcomes are read from record counts, from the lines a Told observer
 * collects and from captured log text. The registration test works on the shared context, so it
 * empties the "LogHistoryBase" name before it starts and after its last use of it.
 */
#include "ecudata/realtime/LogHistoryMgr.h"

#include "LogHistoryTestSupport.h"

#include "foundation/common/ObserverBase.h"
#include "foundation/common/QuorContext.h"
#include "ecu/device/QUORLogBuffer.h"
#include "ecu/eculink/VORUPacket.h"
#include "ecudata/realtime/LogFilter.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <iostream>
#include <malloc.h>
#include <memory>
#include <vector>

using namespace LogHistoryTestSupport;

namespace
{
class NullFilter : public LogFilter
{
public:
    // Counts calls whatever the verdict, so the total is records in the pass times registrations
    // of this filter.
    void addRecord(const DoubleHash& /*values*/, bool /*matched*/) override { ++fed; }
    int fed = 0;
};

VORUPacket frame(uint8_t page)
{
    // Parentheses matter here: they give 20 bytes that all hold the page, where braces would give
    // a list of two bytes.
    std::vector<uint8_t> payload(20, page);
    return VORUPacket(1, 7, static_cast<uint8_t>(payload.size()), payload.data());
}

QuorContext* context()
{
    QuorContext* instance = QuorContext::getInstance();
    return instance != nullptr ? instance : QuorContext::createInstance();
}

// The slot of a virtual member function in its class's virtual table (Itanium C++ ABI: a
// pointer to a virtual member holds 1 plus the slot's byte offset).
template <typename Member>
long slotOf(Member member)
{
    // Mirrors the two words of a member pointer: the encoded slot, then the adjustment of this,
    // which is not needed here.
    struct
    {
        uintptr_t pointer;
        ptrdiff_t adjustment;
    } raw;
    // Stops the build where member pointers have another size, since the copy below would then
    // read the wrong bytes.
    static_assert(sizeof(member) == sizeof(raw), "an Itanium member pointer");
    std::memcpy(&raw, &member, sizeof raw);
    // Taking off the 1 leaves the byte offset. With 8-byte pointers a stored 41 becomes 40 / 8 =
    // slot 5.
    return static_cast<long>((raw.pointer - 1) / sizeof(void*));
}
}

TEST(LogHistoryMgrTest, TheInterfaceKeepsItsOperationsInOrderAfterThoseOfWxObject)
{
    using B = LogHistoryBase;
    // The order of this list is the expected order of the table. Moving, inserting or removing a
    // virtual function in the interface shifts the slots and must fail here.
    const long slots[] = {
        slotOf(&B::getRecordsAt),       slotOf(&B::getRecordRange),    slotOf(&B::clear),
        slotOf(&B::replayAll),          slotOf(&B::hasGPS),            slotOf(&B::getGPSPoints),
        slotOf(&B::getEventRecords),    slotOf(&B::getFrameCount),     slotOf(&B::getFramePackets),
        slotOf(&B::getFramePacketIndexes), slotOf(&B::playPacket),     slotOf(&B::processPacket),
        slotOf(&B::processRecord),      slotOf(&B::getRecordCount),    slotOf(&B::processFilter),
        slotOf(&B::setLambdaDelay),     slotOf(&B::setCursor),         slotOf(&B::addPacket),
        slotOf(&B::releaseDataManagers), slotOf(&B::getFileName),      slotOf(&B::loadFromFile),
        slotOf(&B::getHeader),          slotOf(&B::refresh),
    };
    // The loop below runs to a fixed 23, so a list of another length has to stop the test first.
    ASSERT_EQ(sizeof slots / sizeof slots[0], 23u);
    // Class information, the destructor's two entries and the two reference-data operations.
    EXPECT_EQ(slots[0], 5);
    // Each slot is compared with its predecessor and not with a fixed number, so one inserted
    // function is reported at the place where it went in, not for all that follow.
    for (size_t i = 1; i < 23; ++i)
        EXPECT_EQ(slots[i], slots[i - 1] + 1) << i;
    // Looks the class up by its text name, which works only if its wxWidgets class information is
    // registered.
    EXPECT_TRUE(wxClassInfo::FindClass("LogHistoryBase") != nullptr);
    EXPECT_TRUE(wxCLASSINFO(LogHistoryMgr)->IsKindOf(wxCLASSINFO(LogHistoryBase)));
}

TEST(LogHistoryMgrTest, TheRegisteredHistoryIsMadeOnceAndForgottenWhenItGoes)
{
    // The context outlives a single test, so an entry left under the name would make the next
    // check depend on the order of the tests.
    context()->setObject("LogHistoryBase", nullptr);
    ASSERT_EQ(LogHistoryMgr::getInstance(), nullptr) << "no history before the controller made one";
    // The caller owns the result; the context only refers to it. That is why the reset below is
    // enough to delete it.
    std::unique_ptr<LogHistoryMgr> made(LogHistoryMgr::createInstance(nullptr, nullptr, nullptr));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(context()->getObject("LogHistoryBase"), made.get());
    EXPECT_EQ(LogHistoryMgr::getInstance(), made.get());
    // A second call hands back the registered object. It is compared as a plain pointer, because a
    // second owner would delete it twice.
    EXPECT_EQ(LogHistoryMgr::createInstance(nullptr, nullptr, nullptr), made.get());
    EXPECT_TRUE(made->IsKindOf(wxCLASSINFO(LogHistoryBase)));
    // Deleting the history also clears its entry; otherwise the context would keep a pointer to a
    // dead object.
    made.reset();
    EXPECT_EQ(context()->getObject("LogHistoryBase"), nullptr);

    // Something else under the name is no history.
    wxObject stranger;
    context()->setObject("LogHistoryBase", &stranger);
    EXPECT_EQ(LogHistoryMgr::getInstance(), nullptr);
    // The stranger lives on the stack, so its entry has to go before the function returns.
    context()->setObject("LogHistoryBase", nullptr);

    // Made by class name: no buffer and no managers, and still answering.
    std::unique_ptr<wxObject> byName(wxCreateDynamicObject("LogHistoryMgr"));
    // The cast yields null for another class and takes no ownership; byName still deletes the
    // object.
    auto* history = wxDynamicCast(byName.get(), LogHistoryMgr);
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->getRecordBuffer(), nullptr);
    EXPECT_EQ(history->getRecordCount(LogHistoryBase::LHK_ALL), 0);
    // With no buffer there is no record 0 to show, and the call must still return normally.
    history->setCursor(0, true);
    EXPECT_EQ(history->getRecord(0), nullptr);
}

TEST(LogHistoryMgrTest, ClearingAndAFailedLoadLeaveAnEmptyHistoryAndSaySo)
{
    LogHistoryMgr history(nullptr, nullptr, nullptr);
    Told told;
    history.addObserver(&told);
    for (int i = 0; i < 3; ++i)
        history.addPacket(frame(1), -1);
    history.setCursor(2, true);
    EXPECT_EQ(history.getCursor(), 2);
    // Record 2 of 3. As this is the first line told, adding the three packets told the observer
    // nothing.
    EXPECT_EQ(told.lines().front(), "2,3");

    TempDir dir;
    const wxString garbage = dir.file("garbage.quorlog");
    TempDir::writeText(garbage, "no header here");
    const wxString good = dir.file("good.quorlog");
    writeLog(good, evenLog(4, 100));
    // Gives the first failure something to lose: the missing path starts from a loaded log, and
    // the garbage file then starts from the history which that failure emptied.
    ASSERT_TRUE(history.loadFromFile(good));
    for (const wxString& path : {dir.file("missing.quorlog"), garbage})
    {
        // The exact comparison at the end of the pass needs a list without the lines of earlier
        // loads.
        told.clear();
        EXPECT_FALSE(history.loadFromFile(path)) << path;
        EXPECT_EQ(history.getRecordCount(LogHistoryBase::LHK_ALL), 0) << path;
        EXPECT_TRUE(history.getFileName().empty()) << path;
        EXPECT_FALSE(history.isFromFile()) << path;
        EXPECT_EQ(history.getCursor(), -1) << path;
        EXPECT_EQ(history.getLogVersion(), 0) << path;
        EXPECT_TRUE(history.getHeader().empty()) << path;
        // Emptied, and nothing about a loaded log.
        EXPECT_EQ(told.lines(), std::vector<wxString>{"-2,0"}) << path;
    }
    // Nothing current, nothing to show again.
    told.clear();
    // The cursor is -1 after the failed loads, so there is no record to repeat.
    history.refresh();
    EXPECT_TRUE(told.lines().empty());
    // told is declared after history and so is destroyed first; the history must not keep a
    // pointer to it.
    history.removeObserver(&told);
}

TEST(LogHistoryMgrTest, ALiveHistoryStoresWhatArrivesAndALoadedOneOnlyRoutes)
{
    LogHistoryMgr history(nullptr, nullptr, nullptr);
    ASSERT_NE(history.getRecordBuffer(), nullptr);
    // Nine of the twelve packets are stored while the history is live. The last three are taken
    // without adding a record.
    const struct
    {
        VORUPacket packet;
        bool stored;
    } rows[] = {
        {frame(1), true},        {frame(2), true},         {bare(5, {3, 1}), true}, {bare(13), true},
        {bare(14), true},        {bare(63, {0, 0, 1}), true}, {bare(146, {2}), true}, {bare(145, {0, 0, 1}), true},
        {bare(65, {0, 0, 0, 0, 1}), true}, {bare(147, {0, 0, 0, 1}), false}, {bare(149), false}, {bare(200), false},
    };
    int stored = 0;
    for (const auto& row : rows)
    {
        history.addPacket(row.packet, -1);
        stored += row.stored ? 1 : 0;
        // Checked after each packet, so a failure names the packet type that was wrongly kept or
        // left out.
        EXPECT_EQ(history.getRecordCount(LogHistoryBase::LHK_ALL), stored) << int(row.packet.getType());
    }
    EXPECT_EQ(history.getRecordCount(LogHistoryBase::LHK_REALTIME), 3);
    // The kinds combine as a bit mask. Three real-time and three configuration records make 6 of
    // the 9; the other three count only under LHK_ALL.
    EXPECT_EQ(history.getRecordCount(LogHistoryBase::LHK_REALTIME | LogHistoryBase::LHK_CONFIG), 6);
    EXPECT_EQ(history.getPacket(1)->getType(), 7);
    // stored is 9 here, one past the last index 8, so this probes the upper bound just as -1
    // probes the lower.
    EXPECT_EQ(history.getPacket(stored), nullptr);
    EXPECT_EQ(history.getPacket(-1), nullptr);
    EXPECT_FALSE(history.hasGPS());
    EXPECT_EQ(history.getPacketIndex(1), 1);
    EXPECT_EQ(history.getPacketIndex(3), -1);

    TempDir dir;
    const wxString path = dir.file("log.quorlog");
    writeLog(path, evenLog(3, 100));
    ASSERT_TRUE(history.loadFromFile(path));
    EXPECT_EQ(history.getFileName(), path);
    EXPECT_EQ(history.getLogVersion(), 2);
    EXPECT_EQ(history.getHeader()["BlockSize"], "512");
    // Taken after loading, as the baseline for sending the same twelve packets again.
    const int loaded = history.getRecordCount(LogHistoryBase::LHK_ALL);
    for (const auto& row : rows)
        history.addPacket(row.packet, -1);
    EXPECT_EQ(history.getRecordCount(LogHistoryBase::LHK_ALL), loaded) << "a loaded log keeps its packets";
    EXPECT_EQ(history.getCursor(), 0) << "loading sets the cursor without showing the record";
}

TEST(LogHistoryMgrTest, AFilterIsFedOncePerRegistrationAndOneUnregisterRemovesOne)
{
    LogHistoryMgr history(nullptr, nullptr, nullptr);
    for (int i = 0; i < 4; ++i)
        history.addPacket(frame(1), -1);
    NullFilter first;
    NullFilter second;
    LogCapture log;
    // Each row builds on the registrations the rows before it left, so their order cannot change.
    // With four records a filter gets 4 calls per registration: registered twice it gets 8, and
    // after one removal 4 again.
    const struct
    {
        const char* step;
        bool add;
        LogFilter* filter;
        std::vector<LogFilter*> after;
        int firstFed;
    } steps[] = {
        {"add", true, &first, {&first}, 4},
        {"add again", true, &first, {&first, &first}, 8},
        {"add another", true, &second, {&first, &first, &second}, 8},
        {"remove one of two", false, &first, {&first, &second}, 4},
        {"remove the other", false, &first, {&second}, 0},
        {"remove one not there", false, &first, {&second}, 0},
    };
    size_t lines = 0;
    for (const auto& step : steps)
    {
        if (step.add)
            history.registerLogFilter(step.filter);
        else
            history.unregisterLogFilter(step.filter);
        EXPECT_EQ(history.getLogFilters(), step.after) << step.step;
        // Every step must log exactly one line, including the last one, which finds nothing to
        // remove.
        ++lines;
        EXPECT_EQ(log.count("LogHistoryBase::registerLogFilter()") + log.count("LogHistoryBase::unregisterLogFilter()"),
                  lines)
            << step.step;
        // Reset before each pass, so the count covers that pass alone.
        first.fed = 0;
        // Both ends are included: 0 to 3 is four records.
        history.processFilter(0, 3);
        EXPECT_EQ(first.fed, step.firstFed) << step.step;
    }
}

TEST(LogHistoryMgrTest, PrivateCopiesShareTheRecordsUntilEitherSideClearsOrLoads)
{
    TempDir dir;
    const wxString main = dir.file("main.quorlog");
    const wxString other = dir.file("other.quorlog");
    writeLog(main, evenLog(30, 100));
    writeLog(other, evenLog(7, 100));
    LogCapture log;
    // Other histories may exist in the process, so the instance counts are checked relative to
    // this one.
    const int before = LogHistoryMgr::getInstanceCount();
    {
        LogHistoryMgr history(nullptr, nullptr, nullptr);
        ASSERT_TRUE(history.loadFromFile(main));
        const int packets = history.getRecordCount(LogHistoryBase::LHK_ALL);

        // Built from a pointer to the main history, a copy shares its record buffer but gets a
        // data manager of its own, so the two can read different records without disturbing each
        // other.
        auto first = std::make_unique<LogHistoryMgr>(&history);
        auto second = std::make_unique<LogHistoryMgr>(&history);
        EXPECT_EQ(LogHistoryMgr::getInstanceCount(), before + 3);
        EXPECT_EQ(first->getRecordBuffer(), history.getRecordBuffer());
        EXPECT_EQ(first->getFileName(), main);
        EXPECT_EQ(first->getHeader()["LogVersion"], "2");
        EXPECT_NE(first->getRTDataMgr(), nullptr);
        EXPECT_NE(first->getRTDataMgr(), history.getRTDataMgr());

        // Deleting a copy leaves the records to the others.
        first.reset();
        // Two owners are left, so the shared buffer must not have been destroyed.
        EXPECT_EQ(log.count("QUORLogBuffer dtor"), 0u);
        EXPECT_EQ(history.getRecordCount(LogHistoryBase::LHK_ALL), packets);
        EXPECT_EQ(second->getRecordCount(LogHistoryBase::LHK_ALL), packets);

        // A copy that loads another file takes a buffer of its own.
        ASSERT_TRUE(second->loadFromFile(other));
        EXPECT_NE(second->getRecordBuffer(), history.getRecordBuffer());
        EXPECT_EQ(second->getRecordCount(LogHistoryBase::LHK_REALTIME), 7);
        EXPECT_EQ(history.getRecordCount(LogHistoryBase::LHK_ALL), packets);
        EXPECT_EQ(history.getFileName(), main);
        const std::unique_ptr<DoubleHash> record = history.getRecord(29);
        ASSERT_NE(record, nullptr);
        // Records lie 100 ms apart, so record 29 has the time 29 * 0.1 = 2.9. The main log is
        // still readable after the copy moved to another file.
        EXPECT_DOUBLE_EQ((*record)["time"], 2.9);

        // And one that clears leaves them too.
        auto third = std::make_unique<LogHistoryMgr>(&history);
        third->clear();
        EXPECT_EQ(third->getRecordCount(LogHistoryBase::LHK_ALL), 0);
        EXPECT_EQ(history.getRecordCount(LogHistoryBase::LHK_ALL), packets);

        // The main history clearing while a copy reads: the copy keeps what it reads.
        auto reader = std::make_unique<LogHistoryMgr>(&history);
        history.clear();
        EXPECT_EQ(history.getRecordCount(LogHistoryBase::LHK_ALL), 0);
        EXPECT_EQ(reader->getRecordCount(LogHistoryBase::LHK_REALTIME), 30);
        // Releasing the managers also drops the cursor and the file name, but not the buffer,
        // which is freed only with the reader itself.
        reader->releaseDataManagers();
        EXPECT_EQ(reader->getRTDataMgr(), nullptr);
        EXPECT_EQ(reader->getCursor(), -1);
        EXPECT_TRUE(reader->getFileName().empty());
        // Measured just before the reset, so buffers destroyed earlier do not affect the check.
        const size_t freed = log.count("QUORLogBuffer dtor");
        reader.reset();
        EXPECT_EQ(log.count("QUORLogBuffer dtor"), freed + 1) << "the last reader frees the records";
    }
    EXPECT_EQ(LogHistoryMgr::getInstanceCount(), before);
    // The main history, first, second, third and reader. They are all gone because the inner scope
    // has closed.
    EXPECT_EQ(log.count("LogHistoryMgr destructor called"), 5u);
}

TEST(LogHistoryMgrTest, ALiveDayAtTheCarStaysWithinTheBoundAndKeepsTheLatestRecords)
{
    // A real line: twenty frames a second of 209 payload bytes (215 stored), 0.26 MB a
    // minute; the frame counter gives the seconds.
    constexpr int kPerSecond = 20;
    constexpr int kHour = 3600 * kPerSecond;
    // 576,000 frames, about 124 MB if all were kept. One hour is 72,000 frames or about 15.5 MB,
    // which has to fit without dropping anything.
    constexpr int kDay = 8 * kHour;
    constexpr size_t kFrameBytes = 215;
    std::vector<uint8_t> payload(209, 0x5a);
    payload[0] = 0;
    payload[1] = 0;
    payload[2] = 1;
    const auto frameAt = [&](int i) {
        // The counter wraps every 256 seconds. Frame 71,999 is second 3599 but carries 15, so the
        // history has to carry the wraps on to reach the expected time of 3599.95.
        payload[3] = static_cast<uint8_t>(i / kPerSecond);
        // The frame's number goes into three bytes, lowest first: 71,999 is 0x01193F, stored as 3F
        // 19 01. A day's 576,000 frames fit in 24 bits, so every frame can be identified.
        payload[4] = static_cast<uint8_t>(i);
        payload[5] = static_cast<uint8_t>(i >> 8);
        payload[6] = static_cast<uint8_t>(i >> 16);
        return VORUPacket(1, 7, static_cast<uint8_t>(payload.size()), payload.data());
    };
    // One check of the store's size every 256 packets, and a fresh block of 1 MiB.
    const size_t allowed = LogHistoryMgr::kLiveBytes + 256 * (kFrameBytes + 16) + (size_t{1} << 20);

    // The heap in use, mapped blocks too, as the allocator counts it.
    const auto heapInUse = [] {
        // Large blocks are mapped outside the arena and would be missing from uordblks alone;
        // hblkhd adds them.
        const struct mallinfo2 info = mallinfo2();
        return info.uordblks + info.hblkhd;
    };
    // Taken before the history exists, so the difference later covers the history with its buffer.
    const size_t heapBefore = heapInUse();
    LogHistoryMgr history(nullptr, nullptr, nullptr);
    // The configuration packet comes first and is therefore the oldest record when the dropping
    // starts.
    history.addPacket(VORUPacket(1, 13, 3, Bytes{1, 2, 3}.data()), -1);
    size_t largest = 0;
    for (int i = 0; i < kDay; ++i)
    {
        history.addPacket(frameAt(i), -1);
        // Dropping makes the size rise and fall, so the final size alone could miss a peak.
        // Sampling every 1000 frames keeps the test quick.
        if (i % 1000 == 0)
            largest = std::max(largest, history.getRecordBuffer()->heldBytes());
        if (i == kHour - 1)
        {
            // An hour fits: everything is kept as it came.
            EXPECT_EQ(history.getDroppedRecords(), 0);
            EXPECT_EQ(history.getRecordCount(LogHistoryBase::LHK_REALTIME), kHour);
            EXPECT_EQ(history.getRecordCount(LogHistoryBase::LHK_ALL), kHour + 1);
            EXPECT_NEAR(history.getRecordBuffer()->getTime(kHour - 1), (kHour - 1) / 20.0, 1e-6);
        }
    }
    // The allowance above kLiveBytes is 256 * 231 + 1,048,576 = 1,107,712 bytes.
    EXPECT_LE(largest, allowed);
    EXPECT_LE(history.getRecordBuffer()->heldBytes(), allowed);
    EXPECT_LE(heapInUse() - heapBefore, allowed);
    std::cout << "live history after 8 hours: " << history.getRecordBuffer()->heldBytes() / 1024 << " KiB held ("
              << (heapInUse() - heapBefore) / 1024 << " KiB of heap), "
              << history.getRecordCount(LogHistoryBase::LHK_REALTIME) << " of " << kDay << " frames kept\n";

    // The latest hour and more is there, the oldest frames gone, and each kept one in its
    // place with its time.
    const int kept = history.getRecordCount(LogHistoryBase::LHK_REALTIME);
    EXPECT_GE(kept, kHour);
    EXPECT_GT(history.getDroppedRealtimeRecords(), 0);
    // Kept and dropped frames must add up to all that were sent, so none is lost uncounted or
    // counted twice.
    EXPECT_EQ(kept + history.getDroppedRealtimeRecords(), kDay);
    EXPECT_EQ(history.getRecordCount(LogHistoryBase::LHK_ALL) + history.getDroppedRecords(), kDay + 1);
    // The first, middle and last kept frames; a wrong shift after dropping would show at one of
    // them.
    for (int p : {0, kept / 2, kept - 1})
    {
        SCOPED_TRACE(p);
        // Positions count from the oldest kept frame, so adding the dropped ones gives the number
        // the frame was sent with.
        const int i = p + history.getDroppedRealtimeRecords();
        const VORUPacket* frame = history.getRecordBuffer()->getRawValue(p, QUORLogBuffer::KIND_REALTIME);
        ASSERT_NE(frame, nullptr);
        const uint8_t* bytes = frame->getPayload();
        EXPECT_EQ(bytes[4] | bytes[5] << 8 | bytes[6] << 16, i & 0xffffff);
        // Times still count from the first frame sent, not from the first one kept.
        EXPECT_NEAR(history.getRecordBuffer()->getTime(p), i / 20.0, 1e-6);
    }
    // The configuration in force stays ahead of the kept frames.
    std::vector<const VORUPacket*> configuration;
    // Asks for what was in force ahead of record 0. The packet was sent before frames that are now
    // dropped, yet it must still be found.
    history.getRecordBuffer()->collectValues(0, configuration);
    ASSERT_EQ(configuration.size(), 1u);
    EXPECT_EQ(configuration[0]->getType(), 13);

    // Clearing starts the count again.
    history.clear();
    EXPECT_EQ(history.getDroppedRecords(), 0);
    EXPECT_EQ(history.getDroppedRealtimeRecords(), 0);
}
