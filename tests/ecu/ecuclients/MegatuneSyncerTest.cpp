#include "ecu/ecuclients/MegatuneSyncer.h"

#include "formats/description/VORUDescriptor.h"
#include "ecu/ecuclients/MegatuneConfig.h"
#include "ecu/ecuclients/MegatuneSyncerListener.h"
#include "ecu/ecuclients/RealtimeStatistics.h"
#include "ecu/eculink/EscapedCrcFrame.h"
#include "ecu/eculink/QuorDeviceControllerEvent.h"
#include "ecu/eculink/VORUPacket.h"

#include "PassDriver.h"
#include "ecu/eculink/SelectorTestSupport.h"
#include "support/LockedList.h"
#include "support/LogCapture.h"
#include "support/TimeoutCounter.h"

#include <gtest/gtest.h>

#include <wx/dynarray.h>
#include <wx/event.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Bytes = PassDriver::Bytes;
using Clock = std::chrono::steady_clock;

const int kT = 3;
// Long enough for a whole size frame within one request.
const int kFrameT = 40;
const int kK5 = 1;
const int kOrbel = 2;

struct Outcome : MegatuneSyncerListener, TimeoutCounter
{
    void OnPagesSynced() override { ++synced; }
    std::atomic<int> synced{0};
};

// Keeps the progress events the syncer posts instead of queueing them.
struct ProgressRecorder : wxEvtHandler
{
    struct Entry
    {
        int code;
        int done;
        int total;
        int deviceType;
        int deviceMode;
    };

    void QueueEvent(wxEvent* event) override
    {
        std::unique_ptr<wxEvent> owned(event);
        auto* progress = dynamic_cast<QuorDeviceControllerEvent*>(event);
        if (!progress)
            return;
        entries.add({progress->GetId(), progress->getPageIndex(), progress->getPageCount(), progress->getDeviceType(),
                     progress->getDeviceMode()});
    }
    std::vector<Entry> taken() const { return entries.all(); }

    LockedList<Entry> entries;
};

Bytes counting(size_t n, uint8_t seed = 0)
{
    Bytes bytes(n);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<uint8_t>(seed + i * 5 + 1);
    return bytes;
}

uint16_t crcOf(const Bytes& bytes)
{
    return computeVoruCrc(bytes.data(), bytes.size());
}

// The bytes followed by their CRC, low byte first.
Bytes withCrc(Bytes bytes)
{
    const uint16_t crc = crcOf(bytes);
    bytes.push_back(static_cast<uint8_t>(crc & 0xFF));
    bytes.push_back(static_cast<uint8_t>(crc >> 8));
    return bytes;
}

struct SizeEntry
{
    uint16_t crc;
    uint8_t length;
};

// The payload of the ECU's page size and CRC answer, of the frame type given.
Bytes sizesPayload(const std::vector<SizeEntry>& entries, uint8_t type = 0x78)
{
    Bytes payload;
    for (const SizeEntry& e : entries)
    {
        payload.push_back(static_cast<uint8_t>(e.crc & 0xFF));
        payload.push_back(static_cast<uint8_t>(e.crc >> 8));
    }
    for (const SizeEntry& e : entries)
        payload.push_back(e.length);
    payload.push_back(type);
    return payload;
}

Bytes encoded(const Bytes& payload)
{
    wxArrayInt in(payload.begin(), payload.end());
    wxArrayInt out;
    encodeFrame(in, out);
    return Bytes(out.begin(), out.end());
}

// The decoded frame (payload and CRC) as the decoder hands it on.
wxArrayInt decodedFrame(const Bytes& payload)
{
    const Bytes frame = withCrc(payload);
    return wxArrayInt(frame.begin(), frame.end());
}

// Three pages in list order 1, 2, 3 with ECU page ids 0, 1, 2; each gives one packet.
void threePages(VORUDescriptor& voru)
{
    voru.addPage(1, "P1", "W1", "VORU_GET_CONFIG_1");
    voru.setVORUConfigInfo("VORU_GET_CONFIG_1", 0, 6, "");
    voru.addPage(2, "P2", "W2", "VORU_GET_TABLEDATA");
    voru.addVORUTableToPage(2, "VORU_TABLE_RPM");
    voru.setVORUTableInfo("VORU_TABLE_RPM", 2, 4, "");
    voru.addPage(3, "0x33", "W3", "VORU_GET_CONFIG_2");
    voru.setVORUConfigInfo("VORU_GET_CONFIG_2", 0, 5, "");
    voru.addQt2EcuId(1, 0);
    voru.addQt2EcuId(2, 1);
    voru.addQt2EcuId(3, 2);
}

MegatuneConfig k5Config(int realtimeCheck, int pageCheck, bool ecuPageCrc)
{
    MegatuneConfig config;
    config.deviceType = kK5;
    config.isK5 = 1;
    config.syncMinAnswer = 50;
    config.syncBufferSize = 128;
    config.realtimeCommand = "D";
    config.altRealtimeCommandAllowed = true;
    config.realtimeCheckType = realtimeCheck;
    config.pageCheckType = pageCheck;
    config.ecuPageCrc = ecuPageCrc;
    return config;
}

// One synchronisation played pass by pass, with a small time-out count.
class SyncRun
{
public:
    explicit SyncRun(const MegatuneConfig& prepared) : config(prepared) {}

    MegatuneSyncer& start(int timeout = kT)
    {
        t = timeout;
        syncer = std::make_unique<MegatuneSyncer>(&progress, &outcome, &outcome, &voru, &config);
        syncer->m_timeout = timeout;
        driver = std::make_unique<PassDriver>(*syncer);
        return *syncer;
    }

    void feed(const Bytes& bytes) { driver->feed(bytes); }
    void idle(size_t count) { driver->idle(count); }
    int state() const { return syncer->getState(); }
    // Ends the page answer time-out without waiting for it.
    void expireAnswer() { syncer->m_timer.start(0); }
    // Empty passes while the syncer stays in the state, for a second at most; false when it
    // did not leave it.
    bool idleWhile(int waiting)
    {
        const Clock::time_point until = Clock::now() + std::chrono::seconds(1);
        while (state() == waiting && !driver->finished() && Clock::now() < until)
            driver->pass();
        return state() != waiting;
    }
    // Ends the pause after a bad page without waiting for it.
    void endPause()
    {
        syncer->m_delayTimer.start(0);
        idle(1);
    }
    // Empty passes until the syncer finishes, at most limit.
    void idleUntilFinished(size_t limit)
    {
        for (size_t i = 0; i < limit && !driver->finished(); ++i)
            driver->pass();
    }

    // A LENGTH real-time answer of n bytes, measured and then confirmed.
    void realtimeLength(size_t n = 60)
    {
        feed(counting(n));
        idle(static_cast<size_t>(t));
        feed(counting(n));
    }
    // A CRC real-time answer of n bytes that passes its check.
    void realtimeCrc(size_t n = 40)
    {
        feed(withCrc(counting(n - 2)));
        idle(static_cast<size_t>(t));
    }
    void sizes(const std::vector<SizeEntry>& entries) { feed(encoded(sizesPayload(entries))); }
    // A LENGTH page: the measuring answer, its time-out, then the confirming answer.
    void lengthPage(const Bytes& page)
    {
        feed(page);
        expireAnswer();
        idle(1);
        feed(page);
    }
    std::vector<std::string> sends() const
    {
        std::vector<std::string> out;
        for (const Bytes& b : driver->writes())
            out.emplace_back(b.begin(), b.end());
        return out;
    }
    int count(const std::string& send) const
    {
        int n = 0;
        for (const std::string& s : sends())
            n += s == send;
        return n;
    }
    std::vector<int> packetTypes() const
    {
        std::vector<int> types;
        for (const VORUPacket* packet : config.pages)
            types.push_back(packet->getType());
        return types;
    }

    int t = kT;
    VORUDescriptor voru;
    MegatuneConfig config;
    Outcome outcome;
    ProgressRecorder progress;
    std::unique_ptr<MegatuneSyncer> syncer;
    std::unique_ptr<PassDriver> driver;
};

// Started on three pages whose CRCs the ECU announces, the real-time answer taken and page 1
// announced with ten bytes: the syncer asks for page 1. The statistics, where given, note from
// the start.
void askingForTheFirstCrcPage(SyncRun& run, const std::shared_ptr<RealtimeStatistics>& statistics = nullptr)
{
    threePages(run.voru);
    run.start(kFrameT);
    if (statistics)
        run.syncer->setStatistics(statistics);
    run.realtimeCrc();
    run.sizes({{crcOf(counting(10, 1)), 10}});
}

// Each ask for page 1 answered by answerOnce, its pause waited out, until the sync ends: asked
// for four times, it fails on the one time-out, without a page.
void answeredUntilItFails(SyncRun& run, const std::function<void()>& answerOnce)
{
    for (int i = 0; i < 6 && !run.driver->finished(); ++i)
    {
        answerOnce();
        run.idleWhile(MegatuneSyncer::WAIT_PAGE);
        if (run.state() == MegatuneSyncer::PAUSE)
            run.endPause();
    }
    EXPECT_EQ(run.state(), MegatuneSyncer::FAILED);
    EXPECT_EQ(run.count("P1"), 4);
    EXPECT_EQ(run.outcome.timeouts, 1);
    EXPECT_EQ(run.config.pages.GetCount(), 0u);
}
}

// ---- construction and the end without pages ----

TEST(MegatuneSyncerTest, ConstructionEmptiesPagesAndSizesButKeepsCrcs)
{
    MegatuneConfig config = k5Config(MegatuneConfig::LENGTH, MegatuneConfig::LENGTH, false);
    const uint8_t payload[] = {1, 2, 3};
    config.addPage(new VORUPacket(0, 13, 3, payload));
    config.pageSizes[1] = 10;
    config.pageCrcs[1] = 0xBEEF;
    SyncRun run(config);
    run.start();
    EXPECT_EQ(run.config.pages.GetCount(), 0u);
    EXPECT_EQ(run.config.pageCount, 0);
    EXPECT_TRUE(run.config.pageSizes.empty());
    EXPECT_EQ(run.config.pageCrcs[1], 0xBEEFu);
    EXPECT_EQ(run.state(), MegatuneSyncer::REQUEST_RT);
}

TEST(MegatuneSyncerTest, DescriptionWithoutPagesEndsSynced)
{
    const struct
    {
        const char* name;
        int realtimeCheck;
        bool ecuPageCrc;
    } rows[] = {
        {"LENGTH real-time answer", MegatuneConfig::LENGTH, false},
        {"CRC real-time answer and the size step", MegatuneConfig::CRC, true},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        SyncRun run(k5Config(row.realtimeCheck, MegatuneConfig::CRC, row.ecuPageCrc));
        run.start(kFrameT);
        if (row.realtimeCheck == MegatuneConfig::LENGTH)
            run.realtimeLength(60);
        else
            run.realtimeCrc(40);
        if (row.ecuPageCrc)
            run.sizes({{0x1234, 10}});
        run.idle(1);
        EXPECT_TRUE(run.driver->finished());
        EXPECT_EQ(run.state(), MegatuneSyncer::SYNCED);
        EXPECT_EQ(run.outcome.synced, 1);
        EXPECT_EQ(run.outcome.timeouts, 0);
        EXPECT_EQ(run.config.pages.GetCount(), 0u);
        EXPECT_EQ(run.config.realtimeLength, row.realtimeCheck == MegatuneConfig::LENGTH ? 60 : 40);
        EXPECT_TRUE(run.progress.taken().empty());
    }
}

// ---- real-time answer ----

TEST(MegatuneSyncerTest, SilentDeviceRepeatsThenFallsBackOnlyOnTheK5)
{
    const struct
    {
        const char* name;
        int deviceType;
        const char* command;
        bool fallbackAllowed;
        std::vector<std::string> sends;
        const char* commandAfter;
        bool fallbackAfter;
    } rows[] = {
        {"K5: 4 D, 4 A", kK5, "D", true, {"D", "D", "D", "D", "A", "A", "A", "A"}, "A", false},
        {"K5 without the fallback: 4 D", kK5, "D", false, {"D", "D", "D", "D"}, "D", false},
        {"kind 2 never falls back", kOrbel, "A.", true, {"A.", "A.", "A.", "A."}, "A.", true},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        MegatuneConfig config = k5Config(MegatuneConfig::LENGTH, MegatuneConfig::LENGTH, false);
        config.deviceType = row.deviceType;
        config.realtimeCommand = row.command;
        config.altRealtimeCommandAllowed = row.fallbackAllowed;
        SyncRun run(config);
        run.start();
        run.idle(100);
        EXPECT_TRUE(run.driver->finished());
        EXPECT_EQ(run.state(), MegatuneSyncer::FAILED);
        EXPECT_EQ(run.sends(), row.sends);
        EXPECT_EQ(run.outcome.timeouts, 1);
        EXPECT_EQ(run.outcome.synced, 0);
        EXPECT_EQ(run.config.realtimeCommand, row.commandAfter);
        EXPECT_EQ(run.config.altRealtimeCommandAllowed, row.fallbackAfter);
    }
}

TEST(MegatuneSyncerTest, ShortRealTimeAnswersShareTheRepeatsAndNeverFallBack)
{
    SyncRun run(k5Config(MegatuneConfig::LENGTH, MegatuneConfig::LENGTH, false));
    run.start();
    for (int i = 0; i < 6 && !run.driver->finished(); ++i)
    {
        run.feed(counting(10));
        run.idle(kT);
    }
    EXPECT_EQ(run.state(), MegatuneSyncer::FAILED);
    EXPECT_EQ(run.sends(), std::vector<std::string>({"D", "D", "D", "D"}));
    EXPECT_TRUE(run.config.altRealtimeCommandAllowed);
    EXPECT_EQ(run.outcome.timeouts, 1);
}

TEST(MegatuneSyncerTest, RealTimeCountStartsOverAfterTheBufferSize)
{
    const struct
    {
        size_t bytes;
        int measured;
    } rows[] = {{127, 127}, {128, 128}, {129, 1}, {130, 2}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.bytes);
        MegatuneConfig config = k5Config(MegatuneConfig::LENGTH, MegatuneConfig::LENGTH, false);
        config.syncMinAnswer = 1;
        SyncRun run(config);
        run.start();
        run.feed(counting(row.bytes));
        run.idle(kT);
        EXPECT_EQ(run.syncer->getRealtimeLength(), row.measured);
        run.feed(counting(static_cast<size_t>(row.measured)));
        EXPECT_EQ(run.config.realtimeLength, row.measured);
        EXPECT_EQ(run.state(), MegatuneSyncer::REQUEST_PAGE);
        EXPECT_EQ(run.count("D"), 2);
    }
}

TEST(MegatuneSyncerTest, ShorterConfirmingAnswerFailsWithoutRepeat)
{
    LogCapture log;
    SyncRun run(k5Config(MegatuneConfig::LENGTH, MegatuneConfig::LENGTH, false));
    run.start();
    run.feed(counting(60));
    run.idle(kT);
    run.feed(counting(59));
    run.idle(kT);
    EXPECT_EQ(run.state(), MegatuneSyncer::FAILED);
    EXPECT_EQ(run.count("D"), 2);
    EXPECT_EQ(log.countContaining("TIMEOUT - m_rxDataLength: 59"), 1u);
    EXPECT_EQ(run.outcome.timeouts, 1);
}

TEST(MegatuneSyncerTest, CrcRealTimeAnswer)
{
    const struct
    {
        const char* name;
        Bytes answer;
        int requests;
        int state;
    } rows[] = {
        {"a valid block", withCrc(counting(38)), 1, MegatuneSyncer::REQUEST_PAGE},
        {"a bad CRC: three repeats, then failed", counting(40), 4, MegatuneSyncer::FAILED},
        {"one byte fails at once", {0x42}, 1, MegatuneSyncer::FAILED},
        {"nothing fails at once", {}, 1, MegatuneSyncer::FAILED},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        SyncRun run(k5Config(MegatuneConfig::CRC, MegatuneConfig::CRC, false));
        run.start();
        for (int i = 0; i < 6 && !run.driver->finished() && run.state() != MegatuneSyncer::REQUEST_PAGE; ++i)
        {
            run.feed(row.answer);
            run.idle(kT);
        }
        EXPECT_EQ(run.state(), row.state);
        EXPECT_EQ(run.count("D"), row.requests);
        if (row.state == MegatuneSyncer::REQUEST_PAGE)
        {
            EXPECT_EQ(run.config.realtimeLength, 40);
        }
    }
}

// ---- page sizes and CRCs ----

TEST(MegatuneSyncerTest, SizeFrameSetsSizesAndCrcsOfNamedPages)
{
    LogCapture log;
    SyncRun run(k5Config(MegatuneConfig::CRC, MegatuneConfig::CRC, true));
    run.voru.addPage(1, "P1", "W1", "VORU_GET_CONFIG_1");
    run.voru.addPage(3, "P3", "W3", "VORU_GET_CONFIG_2");
    run.voru.addQt2EcuId(1, 0);
    run.voru.addQt2EcuId(3, 2);
    MegatuneSyncer& syncer = run.start();
    // ECU page 1 has no page in the description.
    EXPECT_TRUE(syncer.setPagesSizeAndCrc(decodedFrame(sizesPayload({{0xA1B2, 200}, {0x1111, 7}, {0x0C0D, 255}}))));
    EXPECT_EQ(run.config.pageSizes, (std::map<int32_t, int32_t>{{1, 202}, {3, 257}}));
    EXPECT_EQ(run.config.pageCrcs, (std::map<int32_t, uint32_t>{{1, 0xA1B2}, {3, 0x0C0D}}));
    EXPECT_EQ(log.countContaining("bool MegatuneSyncer::setPagesSizeAndCrc() in line:"), 5u);
    EXPECT_EQ(log.countContaining("page: 1, size: 7, crc: 1111"), 1u);
    EXPECT_EQ(log.countContaining("page: 0, size: 200, crc: A1B2"), 1u);
    EXPECT_EQ(log.countContaining("ecuPageId: 2, qtPageNo: 3"), 1u);
    EXPECT_EQ(log.countContaining("ecuPageId: 1, qtPageNo:"), 0u);
}

TEST(MegatuneSyncerTest, SizeFrameOfAWrongLengthStoresNothing)
{
    const struct
    {
        const char* name;
        Bytes frame;
    } rows[] = {
        {"3 bytes", {0x78, 0x00, 0x00}},
        {"not a multiple of 3", {0x01, 0x02, 0x03, 0x04, 0x05, 0x78, 0x00}},
        {"one byte short", {0x01, 0x02, 0x78, 0x00, 0x00}},
        {"empty", {}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        SyncRun run(k5Config(MegatuneConfig::CRC, MegatuneConfig::CRC, true));
        threePages(run.voru);
        MegatuneSyncer& syncer = run.start();
        EXPECT_FALSE(syncer.setPagesSizeAndCrc(wxArrayInt(row.frame.begin(), row.frame.end())));
        EXPECT_TRUE(run.config.pageSizes.empty());
        EXPECT_TRUE(run.config.pageCrcs.empty());
    }
}

TEST(MegatuneSyncerTest, SizeRequestOverTheExchange)
{
    const Bytes good = encoded(sizesPayload({{0x0102, 6}}));
    Bytes badCrc = good;
    badCrc[0] ^= 0x01;
    const Bytes otherType = encoded(sizesPayload({{0x0102, 9}}, 0x55));
    // Valid frame, type 0x78, but 4 bytes with its CRC.
    const Bytes wrongLength = encoded({0x01, 0x78});
    const struct
    {
        const char* name;
        std::vector<Bytes> answers;
        int requests;
        int state;
        int pageSize;
    } rows[] = {
        {"a good frame", {good}, 1, MegatuneSyncer::REQUEST_PAGE, 8},
        {"another type is ignored, not an attempt", {otherType, good}, 1, MegatuneSyncer::REQUEST_PAGE, 8},
        {"a bad CRC is a failed attempt at once", {badCrc, good}, 2, MegatuneSyncer::REQUEST_PAGE, 8},
        {"four bad frames fail", {badCrc, badCrc, badCrc, badCrc, good}, 4, MegatuneSyncer::FAILED, 0},
        {"a frame of the wrong length is taken but stores nothing", {wrongLength}, 1, MegatuneSyncer::REQUEST_PAGE,
         0},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        MegatuneConfig config = k5Config(MegatuneConfig::CRC, MegatuneConfig::CRC, true);
        SyncRun run(config);
        threePages(run.voru);
        run.start(kFrameT);
        run.realtimeCrc();
        ASSERT_EQ(run.state(), MegatuneSyncer::REQUEST_SIZES);
        for (const Bytes& answer : row.answers)
        {
            if (run.driver->finished())
                break;
            run.feed(answer);
        }
        EXPECT_EQ(run.state(), row.state);
        EXPECT_EQ(run.count("\xF8"), row.requests);
        if (row.pageSize)
        {
            EXPECT_EQ(run.config.pageSizes[1], row.pageSize);
        }
        else
        {
            EXPECT_TRUE(run.config.pageSizes.empty());
        }
    }
}

TEST(MegatuneSyncerTest, SilentSizeRequestGoesOutFourTimes)
{
    SyncRun run(k5Config(MegatuneConfig::CRC, MegatuneConfig::CRC, true));
    threePages(run.voru);
    run.start();
    run.realtimeCrc();
    run.idle(100);
    EXPECT_EQ(run.state(), MegatuneSyncer::FAILED);
    EXPECT_EQ(run.count("\xF8"), 4);
    EXPECT_EQ(run.outcome.timeouts, 1);
}

// Each byte inside a frame counts toward the time-out, but the decoder keeps the partial
// frame across the repeats.
TEST(MegatuneSyncerTest, SizeFrameLongerThanTheTimeOutCompletesAcrossRepeats)
{
    const struct
    {
        const char* name;
        std::vector<SizeEntry> entries;
        size_t wireBytes;
        int requests;
        int state;
    } rows[] = {
        {"10 bytes with T 3: the fourth request completes it", {{0x0102, 6}, {0x0304, 7}}, 10, 4,
         MegatuneSyncer::REQUEST_PAGE},
        {"13 bytes with T 3 never complete", {{0x0102, 6}, {0x0304, 7}, {0x0506, 8}}, 13, 4,
         MegatuneSyncer::FAILED},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        SyncRun run(k5Config(MegatuneConfig::CRC, MegatuneConfig::CRC, true));
        threePages(run.voru);
        run.start();
        run.realtimeCrc();
        const Bytes frame = encoded(sizesPayload(row.entries));
        ASSERT_EQ(frame.size(), row.wireBytes);
        run.feed(frame);
        EXPECT_EQ(run.state(), row.state);
        EXPECT_EQ(run.count("\xF8"), row.requests);
        if (row.state == MegatuneSyncer::REQUEST_PAGE)
        {
            EXPECT_EQ(run.config.pageSizes[2], 9);
        }
    }
}

// ---- pages ----

TEST(MegatuneSyncerTest, LengthPagesAreMeasuredThenVerified)
{
    LogCapture log;
    SyncRun run(k5Config(MegatuneConfig::LENGTH, MegatuneConfig::LENGTH, false));
    threePages(run.voru);
    run.start();
    run.realtimeLength();
    const Bytes page1 = counting(8, 1);
    const Bytes page2 = counting(12, 2);
    const Bytes page3 = counting(5, 3);
    run.lengthPage(page1);
    run.lengthPage(page2);
    run.lengthPage(page3);
    run.idle(1);
    EXPECT_EQ(run.state(), MegatuneSyncer::SYNCED);
    EXPECT_EQ(run.outcome.synced, 1);
    EXPECT_EQ(run.outcome.timeouts, 0);
    EXPECT_EQ(run.sends(), std::vector<std::string>({"D", "D", "P1", "P1", "P2", "P2", "3", "3"}));
    EXPECT_EQ(log.countContaining("PAGE SIZE VERIFIED! - page: 1, size: 8"), 1u);
    EXPECT_EQ(log.countContaining("PAGE SIZE VERIFIED! - page: 2, size: 12"), 1u);
    EXPECT_EQ(run.config.pageSizes, (std::map<int32_t, int32_t>{{1, 8}, {2, 12}, {3, 5}}));
    EXPECT_EQ(run.packetTypes(), std::vector<int>({13, 5, 14}));
    EXPECT_EQ(run.config.pageCount, 3);
    // The table of page 2 sits at offset 2; its packet carries its id, then its bytes.
    const VORUPacket* table = run.config.pages[1];
    ASSERT_EQ(table->getLength(), 5);
    EXPECT_EQ(Bytes(table->getPayload() + 1, table->getPayload() + 5), Bytes(page2.begin() + 2, page2.begin() + 6));
}

TEST(MegatuneSyncerTest, LengthPageFailures)
{
    LogCapture log;
    const struct
    {
        const char* name;
        Bytes measured;
        Bytes confirmed;
        const char* logged;
    } rows[] = {
        {"the confirming answer stops short", counting(8), counting(7), nullptr},
        // Nothing past the 512-byte buffer: a longer page fails the synchronisation.
        {"a page of 513 bytes", counting(513), {}, "PAGE TOO LONG - page: 1"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        SyncRun run(k5Config(MegatuneConfig::LENGTH, MegatuneConfig::LENGTH, false));
        threePages(run.voru);
        run.start();
        run.realtimeLength();
        run.feed(row.measured);
        if (!run.driver->finished())
        {
            run.expireAnswer();
            run.idle(1);
            run.feed(row.confirmed);
            run.idle(kT + MegatuneSyncer::kPageExtraTimeout - 1);
            EXPECT_FALSE(run.driver->finished());
            run.idle(1);
        }
        EXPECT_TRUE(run.driver->finished());
        EXPECT_EQ(run.state(), MegatuneSyncer::FAILED);
        EXPECT_EQ(run.outcome.timeouts, 1);
        EXPECT_EQ(run.config.pages.GetCount(), 0u);
        EXPECT_TRUE(run.progress.taken().empty());
        if (row.logged)
        {
            EXPECT_EQ(log.countContaining(row.logged), 1u);
        }
    }
}

TEST(MegatuneSyncerTest, LengthPageOfExactlyTheBufferIsRead)
{
    SyncRun run(k5Config(MegatuneConfig::LENGTH, MegatuneConfig::LENGTH, false));
    run.voru.addPage(1, "P1", "W1", "VORU_GET_CONFIG_1");
    run.voru.setVORUConfigInfo("VORU_GET_CONFIG_1", 0, 200, "");
    run.start();
    run.realtimeLength();
    run.lengthPage(counting(512));
    run.idle(1);
    EXPECT_EQ(run.state(), MegatuneSyncer::SYNCED);
    EXPECT_EQ(run.config.pageSizes[1], 512);
    EXPECT_EQ(run.config.pageCount, 1);
}

// The device check runs the detector's probe and its time-out, then the exchange fails.
TEST(MegatuneSyncerTest, UnreadablePagesEndInADeviceCheck)
{
    const struct
    {
        const char* name;
        int pageCheck;
        Bytes answer;
    } rows[] = {
        {"LENGTH page without a byte", MegatuneConfig::LENGTH, {}},
        {"CRC page with a bad CRC", MegatuneConfig::CRC, counting(10)},
        {"CRC page of one byte", MegatuneConfig::CRC, {0x01}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        SyncRun run(k5Config(MegatuneConfig::LENGTH, row.pageCheck, false));
        threePages(run.voru);
        run.start();
        run.realtimeLength();
        run.feed(row.answer);
        if (row.answer.empty())
            run.idle(1);
        run.expireAnswer();
        run.idle(1);
        EXPECT_EQ(run.state(), MegatuneSyncer::START_CHECK);
        run.idle(1);
        EXPECT_EQ(run.sends().back(), "Smxc.");
        run.idleUntilFinished(5000);
        EXPECT_EQ(run.state(), MegatuneSyncer::FAILED);
        EXPECT_EQ(run.outcome.timeouts, 1);
        EXPECT_EQ(run.outcome.synced, 0);
        EXPECT_EQ(run.count("Smxc."), 1);
    }
}

TEST(MegatuneSyncerTest, CrcPagesWithoutKnownSizesAreJudgedAtTheTimeOut)
{
    SyncRun run(k5Config(MegatuneConfig::LENGTH, MegatuneConfig::CRC, false));
    threePages(run.voru);
    run.start();
    run.realtimeLength();
    const Bytes page1 = withCrc(counting(10, 1));
    // Past the buffer: what follows 512 bytes is dropped.
    Bytes page2 = withCrc(counting(510, 2));
    const uint16_t crc2 = static_cast<uint16_t>(page2[510] | (page2[511] << 8));
    page2.insert(page2.end(), 20, 0xEE);
    const Bytes page3 = withCrc(counting(6, 3));
    for (const Bytes& page : {page1, page2, page3})
    {
        run.feed(page);
        EXPECT_EQ(run.state(), MegatuneSyncer::WAIT_PAGE);
        run.expireAnswer();
        run.idle(1);
    }
    run.idle(1);
    EXPECT_EQ(run.state(), MegatuneSyncer::SYNCED);
    EXPECT_EQ(run.config.pageSizes, (std::map<int32_t, int32_t>{{1, 12}, {2, 512}, {3, 8}}));
    EXPECT_EQ(run.config.pageCrcs[1], crcOf(counting(10, 1)));
    EXPECT_EQ(run.config.pageCrcs[2], crc2);
    EXPECT_EQ(run.packetTypes(), std::vector<int>({13, 5, 14}));
    EXPECT_EQ(run.outcome.synced, 1);
}

TEST(MegatuneSyncerTest, CrcPagesWithKnownSizesEndAtTheirLastByte)
{
    LogCapture log;
    SyncRun run(k5Config(MegatuneConfig::CRC, MegatuneConfig::CRC, true));
    threePages(run.voru);
    run.start(kFrameT);
    run.realtimeCrc();
    const Bytes page1 = withCrc(counting(10, 1));
    const Bytes page2 = withCrc(counting(8, 2));
    const Bytes page3 = withCrc(counting(6, 3));
    run.sizes({{crcOf(counting(10, 1)), 10}, {crcOf(counting(8, 2)), 8}, {crcOf(counting(6, 3)), 6}});
    for (const Bytes& page : {page1, page2, page3})
        run.feed(page);
    run.idle(1);
    EXPECT_EQ(run.state(), MegatuneSyncer::SYNCED);
    EXPECT_EQ(run.sends(), std::vector<std::string>({"D", "\xF8", "P1", "P2", "3"}));
    EXPECT_EQ(run.config.pageSizes, (std::map<int32_t, int32_t>{{1, 12}, {2, 10}, {3, 8}}));
    EXPECT_EQ(run.packetTypes(), std::vector<int>({13, 5, 14}));
    EXPECT_EQ(log.countContaining(wxString::Format("ecuCrc: %04X, rxCrc: %04X", crcOf(counting(8, 2)),
                                                   crcOf(counting(8, 2)))),
              1u);
    EXPECT_EQ(run.outcome.synced, 1);
}

TEST(MegatuneSyncerTest, CrcPageWithKnownSizeIncompleteAtTheTimeOutFails)
{
    const struct
    {
        const char* name;
        bool named;
    } rows[] = {{"an announced page stops short", true}, {"a page the size answer did not name", false}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        LogCapture log;
        SyncRun run(k5Config(MegatuneConfig::CRC, MegatuneConfig::CRC, true));
        threePages(run.voru);
        if (!row.named)
            run.voru.addQt2EcuId(1, 9);
        MegatuneSyncer& syncer = run.start(kFrameT);
        const auto statistics = std::make_shared<RealtimeStatistics>();
        syncer.setStatistics(statistics);
        run.realtimeCrc();
        run.sizes({{0x1234, 10}});
        EXPECT_EQ(run.config.pageSizes.count(1), row.named ? 1u : 0u);
        // Eight bytes of the twelve, the rest lost on the line.
        const Bytes whole = withCrc(counting(10));
        run.feed(Bytes(whole.begin(), whole.begin() + 8));
        EXPECT_EQ(run.state(), MegatuneSyncer::WAIT_PAGE);
        run.idle(20);
        EXPECT_EQ(run.state(), MegatuneSyncer::WAIT_PAGE);
        // The wait is logged as it ends, not at each of its passes.
        const wxString waited = wxString::Format("m_page: 1, m_rxDataLength: 8, pageSize: %d", row.named ? 12 : 0);
        EXPECT_EQ(log.countContaining(waited), 0u);
        run.expireAnswer();
        run.idle(1);
        EXPECT_TRUE(run.driver->finished());
        EXPECT_EQ(run.state(), MegatuneSyncer::FAILED);
        EXPECT_EQ(run.outcome.timeouts, 1);
        EXPECT_EQ(run.config.pages.GetCount(), 0u);
        EXPECT_EQ(log.countContaining("void MegatuneSyncer::waitPageCrcSizeKnown() in line:"), 1u);
        EXPECT_EQ(log.countContaining(waited), 1u) << waited;
        // Eight bytes of twelve came: the line lost some, which the give-up tells from silence.
        EXPECT_EQ(statistics->getPageErrors(), 1u);
        EXPECT_EQ(statistics->takePageOfAnotherSize().page, -1);
    }
}

// A garbled page is paused on for 256 ms, whatever arrives meanwhile dropped, then asked for
// again, three times at the most.
TEST(MegatuneSyncerTest, BadPageCrcPausesAndRequestsThePageAgain)
{
    SyncRun run(k5Config(MegatuneConfig::CRC, MegatuneConfig::CRC, true));
    askingForTheFirstCrcPage(run);
    const Bytes good = withCrc(counting(10, 1));
    Bytes bad = good;
    bad[3] ^= 0x10;
    run.feed(bad);
    // A longer page would go on; once the line is quiet the answer counts as garbled.
    ASSERT_TRUE(run.idleWhile(MegatuneSyncer::WAIT_PAGE));
    ASSERT_EQ(run.state(), MegatuneSyncer::PAUSE);
    const Clock::time_point start = Clock::now();
    // Stale bytes of the bad answer keep arriving during the pause.
    while (run.state() == MegatuneSyncer::PAUSE && Clock::now() - start < std::chrono::seconds(5))
        run.feed({0x55});
    const auto paused = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    EXPECT_EQ(run.state(), MegatuneSyncer::REQUEST_PAGE);
#ifndef TUNEBENCH_SANITIZED
    EXPECT_GE(paused, 250);
    EXPECT_LT(paused, 3000);
#else
    (void)paused;
#endif
    // The stale bytes were not kept: the next answer is read from its first byte.
    run.feed(good);
    EXPECT_EQ(run.state(), MegatuneSyncer::REQUEST_PAGE);
    EXPECT_EQ(run.syncer->getPageIndex(), 1);
    EXPECT_EQ(run.count("P1"), 2);
    EXPECT_EQ(run.config.pageCount, 1);
}

TEST(MegatuneSyncerTest, BadPageCrcFailsAfterThreeRequestsMore)
{
    const Bytes good = withCrc(counting(10, 1));
    Bytes garbled = good;
    garbled[0] ^= 0x01;
    // With the CRC the ECU announced compared, an intact but different page is bad too.
    const Bytes other = withCrc(counting(10, 9));
    const struct
    {
        const char* name;
        Bytes answer;
        const char* logged;
    } rows[] = {
        {"a garbled page", garbled, nullptr},
        {"a page that is not the one announced", other, "ECU CRC MISMATCH - page: 1"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        LogCapture log;
        SyncRun run(k5Config(MegatuneConfig::CRC, MegatuneConfig::CRC, true));
        askingForTheFirstCrcPage(run);
        answeredUntilItFails(run, [&] { run.feed(row.answer); });
        EXPECT_TRUE(run.progress.taken().empty());
        if (row.logged)
        {
            EXPECT_EQ(log.countContaining(row.logged), 4u);
        }
    }
}

// A page that comes whole, its CRC right, with fewer or more bytes than announced is no line
// error: it is asked for again as a garbled one is, three times more, and noted with both sizes.
// Each try leaves one line for its wait, whatever number of passes it took.
TEST(MegatuneSyncerTest, APageOfAnotherSizeIsAskedForAgainAndNotedWithBothSizes)
{
    const struct
    {
        const char* name;
        size_t bytes;
    } rows[] = {{"shorter", 8}, {"longer", 12}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        LogCapture log;
        SyncRun run(k5Config(MegatuneConfig::CRC, MegatuneConfig::CRC, true));
        const auto statistics = std::make_shared<RealtimeStatistics>();
        askingForTheFirstCrcPage(run, statistics);
        const Bytes answer = withCrc(counting(row.bytes, 1));
        answeredUntilItFails(run, [&] {
            run.feed(answer);
            run.idle(30);
            // A shorter answer ends with its time-out, a longer one once the line is quiet.
            if (run.state() == MegatuneSyncer::WAIT_PAGE && row.bytes < 10)
            {
                run.expireAnswer();
                run.idle(1);
            }
        });
        EXPECT_EQ(statistics->getPageErrors(), 0u);
        const RealtimeStatistics::PageOfAnotherSize noted = statistics->takePageOfAnotherSize();
        EXPECT_EQ(noted.page, 1);
        EXPECT_EQ(noted.expected, 10);
        EXPECT_EQ(noted.received, static_cast<int>(row.bytes));
        EXPECT_EQ(statistics->takePageOfAnotherSize().page, -1) << "taken once";
        EXPECT_EQ(log.countContaining(wxString::Format("PAGE SIZE MISMATCH - page: 1, expected: 10, received: %d",
                                                       static_cast<int>(row.bytes))),
                  4u);
        EXPECT_EQ(log.countContaining("m_page: 1, m_rxDataLength: "), 4u);
    }
}

// After one answer of another size the page's own is taken as it comes.
TEST(MegatuneSyncerTest, ThePageOfItsOwnSizeAfterOneOfAnotherIsStored)
{
    SyncRun run(k5Config(MegatuneConfig::CRC, MegatuneConfig::CRC, true));
    const auto statistics = std::make_shared<RealtimeStatistics>();
    askingForTheFirstCrcPage(run, statistics);
    run.feed(withCrc(counting(12, 1)));
    ASSERT_TRUE(run.idleWhile(MegatuneSyncer::WAIT_PAGE));
    ASSERT_EQ(run.state(), MegatuneSyncer::PAUSE);
    run.endPause();
    run.feed(withCrc(counting(10, 1)));
    EXPECT_EQ(run.syncer->getPageIndex(), 1);
    ASSERT_EQ(run.config.pages.GetCount(), 1u);
    EXPECT_EQ(Bytes(run.config.pages[0]->getPayload(), run.config.pages[0]->getPayload() + 6), counting(6, 1));
    EXPECT_EQ(statistics->getPageErrors(), 0u);
}

TEST(MegatuneSyncerTest, AnnouncedCrcThatMatchesOnTheSecondTryIsStored)
{
    SyncRun run(k5Config(MegatuneConfig::CRC, MegatuneConfig::CRC, true));
    askingForTheFirstCrcPage(run);
    run.feed(withCrc(counting(10, 9)));
    ASSERT_EQ(run.state(), MegatuneSyncer::PAUSE);
    run.endPause();
    run.feed(withCrc(counting(10, 1)));
    EXPECT_EQ(run.syncer->getPageIndex(), 1);
    EXPECT_EQ(run.config.pageCount, 1);
    ASSERT_EQ(run.config.pages.GetCount(), 1u);
    EXPECT_EQ(Bytes(run.config.pages[0]->getPayload(), run.config.pages[0]->getPayload() + 6), counting(6, 1));
}

// ---- progress ----

TEST(MegatuneSyncerTest, ProgressCountsEveryIndexSkippedOrRead)
{
    const struct
    {
        const char* name;
        int page;
        const char* readCommand;
        const char* logged;
    } rows[] = {
        {"all pages read", 2, "P2", nullptr},
        {"index 1 has no page number", -1, "P2", "PAGE NOT FOUND - page idx: 1 "},
        {"index 1 has no read command", 2, "", "INVALID COMMAND - "},
        {"index 1 has a malformed hexadecimal command", 2, "0xZ1", "INVALID COMMAND - 0xZ1"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        LogCapture log;
        SyncRun run(k5Config(MegatuneConfig::LENGTH, MegatuneConfig::CRC, false));
        run.voru.addPage(1, "P1", "W1", "VORU_GET_CONFIG_1");
        run.voru.addPage(row.page, row.readCommand, "W", "VORU_GET_NOTHING");
        run.voru.addPage(3, "P3", "W3", "VORU_GET_CONFIG_2");
        run.start();
        run.realtimeLength();
        const bool skipped = row.logged != nullptr;
        for (int i = 0; i < 3; ++i)
        {
            if (i == 1 && skipped)
            {
                run.idle(1);
                continue;
            }
            run.feed(withCrc(counting(8)));
            run.expireAnswer();
            run.idle(1);
        }
        run.idle(1);
        EXPECT_EQ(run.state(), MegatuneSyncer::SYNCED);
        const std::vector<ProgressRecorder::Entry> events = run.progress.taken();
        ASSERT_EQ(events.size(), 3u);
        for (size_t i = 0; i < events.size(); ++i)
        {
            EXPECT_EQ(events[i].code, QuorDeviceControllerEvent::QDC_EVENT_DEVICE_PAGE_SYNCED);
            EXPECT_EQ(events[i].done, static_cast<int>(i) + 1);
            EXPECT_EQ(events[i].total, 3);
            EXPECT_EQ(events[i].deviceType, -1);
            EXPECT_EQ(events[i].deviceMode, -1);
        }
        EXPECT_EQ(run.count("P2"), skipped ? 0 : 1);
        if (skipped)
        {
            EXPECT_EQ(log.countContaining(row.logged), 1u);
        }
        EXPECT_EQ(run.config.pageSizes.count(2), skipped ? 0u : 1u);
    }
}

TEST(MegatuneSyncerTest, DisplayCommandsGetTheirTerminator)
{
    MegatuneConfig config = k5Config(MegatuneConfig::LENGTH, MegatuneConfig::LENGTH, false);
    config.deviceType = kOrbel;
    config.realtimeCommand = "A.";
    config.syncMinAnswer = 30;
    SyncRun run(config);
    run.voru.addPage(3, "P", "W", "VORU_GET_CONFIG_1");
    run.voru.addPage(4, "0x21", "W", "VORU_GET_CONFIG_2");
    run.start();
    run.realtimeLength(30);
    run.lengthPage(counting(4));
    run.lengthPage(counting(4));
    run.idle(1);
    EXPECT_EQ(run.state(), MegatuneSyncer::SYNCED);
    EXPECT_EQ(run.sends(), std::vector<std::string>({"A.", "A.", "P.", "P.", "!.", "!."}));
}

TEST(MegatuneSyncerTest, WithoutRecordOrDescriptionItFails)
{
    Outcome outcome;
    MegatuneSyncer syncer(nullptr, &outcome, &outcome, nullptr, nullptr);
    PassDriver driver(syncer);
    driver.idle(5);
    EXPECT_TRUE(driver.finished());
    EXPECT_TRUE(driver.sent().empty());
    EXPECT_EQ(outcome.timeouts, 1);
    EXPECT_EQ(outcome.synced, 0);
}

// ---- over the exchange driver ----

TEST(MegatuneSyncerLinkTest, WholeSynchronisationOverThePseudoTerminal)
{
    SelectorTestSupport::EcuLink link(EcuSimulator::MODE_MEGATUNE, 0, 115200);
    ASSERT_TRUE(link.started);
    const Bytes realtime = withCrc(counting(98));
    const Bytes page1 = withCrc(counting(10, 1));
    const Bytes page2 = withCrc(counting(8, 2));
    const Bytes page3 = withCrc(counting(6, 3));
    link.ecu.onText("D", [&](EcuSimulator& ecu) { ecu.sendBytes(realtime); });
    link.ecu.onText("\xF8", [&](EcuSimulator& ecu) {
        ecu.sendFrame(sizesPayload({{crcOf(counting(10, 1)), 10}, {crcOf(counting(8, 2)), 8},
                                    {crcOf(counting(6, 3)), 6}}));
    });
    link.ecu.onText("P1", [&](EcuSimulator& ecu) { ecu.sendBytes(page1); });
    link.ecu.onText("P2", [&](EcuSimulator& ecu) { ecu.sendBytes(page2); });
    link.ecu.onText("3", [&](EcuSimulator& ecu) { ecu.sendBytes(page3); });

    VORUDescriptor voru;
    threePages(voru);
    MegatuneConfig config = k5Config(MegatuneConfig::CRC, MegatuneConfig::CRC, true);
    Outcome outcome;
    ProgressRecorder progress;
    MegatuneSyncer syncer(&progress, &outcome, &outcome, &voru, &config);
    // Empty passes last about a millisecond: enough of them that a loaded machine's late
    // answer is not taken for silence.
    syncer.m_timeout = 300;
    ASSERT_TRUE(link.runWithItsTimeout(syncer));
    EXPECT_EQ(outcome.synced, 1);
    EXPECT_EQ(outcome.timeouts, 0);
    EXPECT_EQ(link.sent(), std::string("D\xF8P1P23"));
    EXPECT_EQ(config.realtimeLength, 100);
    EXPECT_EQ(config.pageSizes, (std::map<int32_t, int32_t>{{1, 12}, {2, 10}, {3, 8}}));
    EXPECT_EQ(config.pageCount, 3);
    ASSERT_EQ(config.pages.GetCount(), 3u);
    EXPECT_EQ(Bytes(config.pages[0]->getPayload(), config.pages[0]->getPayload() + 6), counting(6, 1));
    EXPECT_EQ(progress.taken().size(), 3u);
    EXPECT_EQ(progress.taken().back().done, 3);
}
