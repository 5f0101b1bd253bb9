#include "formats/description/VORUDescriptor.h"
#include "ecu/ecuclients/Megatune.h"
#include "ecu/ecuclients/MegatuneConfig.h"
#include "ecu/ecuclients/MegatuneSyncer.h"
#include "ecu/ecuclients/MegatuneSyncerListener.h"
#include "ecu/ecuclients/RealtimeStatistics.h"
#include "ecu/eculink/BurnCommand.h"
#include "ecu/eculink/CommunicationController2.h"
#include "ecu/eculink/InputEvent.h"
#include "ecu/eculink/QuorDeviceControllerEvent.h"
#include "ecu/eculink/ReadAllPageCommand.h"
#include "ecu/eculink/VORUPacket.h"
#include "ecu/eculink/VORUPacketHelper.h"
#include "ecu/eculink/VORUPacketList.h"
#include "ecu/eculink/Voru.h"
#include "ecu/eculink/WritePageCommand.h"

#include "ecu/eculink/SelectorTestSupport.h"
#include "ecusim/EcuSimulator.h"
#include "ecusim/MegatunePersona.h"
#include "support/EventPump.h"
#include "support/TimeoutCounter.h"

#include <gtest/gtest.h>

#include <wx/event.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using SelectorTestSupport::EcuLink;

namespace
{
using Bytes = std::vector<uint8_t>;

const int kRealtimeLength = 80;
// Empty passes the synchroniser waits for an answer to end, about a millisecond each: enough
// that a loaded machine's late answer is not taken for silence. 150 once missed an answer of
// the simulated device while a second build started beside the tests.
const int kSyncPasses = 1000;
const int kK5 = 1;

const int kOrbel = 2;

MegatunePersona::Description k5Pages(bool dotted = false)
{
    MegatunePersona::Description description;
    description.pages = {{1, "r1", "0x57", 0, 64}, {2, "r2", "0x58", 1, 100}, {3, "r3", "w", 2, 200}};
    description.burnCommand = "b";
    description.dotted = dotted;
    return description;
}

// The same pages as the firmware description gives them to the program.
void describe(VORUDescriptor& voru)
{
    voru.addPage(1, "r1", "0x57", "VORU_GET_TABLEDATA");
    voru.addVORUTableToPage(1, "VORU_TABLE_RPM");
    voru.addVORUTableToPage(1, "VORU_TABLE_KPA");
    voru.setVORUTableInfo("VORU_TABLE_RPM", 0, 16, "");
    voru.setVORUTableInfo("VORU_TABLE_KPA", 16, 16, "");
    voru.addPage(2, "r2", "0x58", "VORU_GET_CONFIG_1");
    voru.setVORUConfigInfo("VORU_GET_CONFIG_1", 0, 100, "");
    voru.addPage(3, "r3", "w", "VORU_GET_TABLEDATA");
    voru.addVORUTableToPage(3, "VORU_TABLE_VE");
    voru.addVORUTableToPage(3, "VORU_TABLE_LAMBDA");
    voru.setVORUTableInfo("VORU_TABLE_VE", 0, 144, "");
    voru.setVORUTableInfo("VORU_TABLE_LAMBDA", 144, 56, "");
    voru.addQt2EcuId(1, 0);
    voru.addQt2EcuId(2, 1);
    voru.addQt2EcuId(3, 2);
    voru.setBurnCommand("b");
}

Bytes bytesOf(const VORUPacket& packet)
{
    return Bytes(packet.getData(), packet.getData() + packet.getSize());
}

// The packets the program must make of a page image.
std::vector<Bytes> packetsOf(const VORUDescriptor& voru, const Bytes& image, int pageNo)
{
    VORUPacketList list = VORUPacketHelper::pageToPackets(voru, image.data(), image.size(), pageNo);
    std::vector<Bytes> packets;
    for (VORUPacket* packet : list)
    {
        packets.push_back(bytesOf(*packet));
        delete packet;
    }
    return packets;
}

// What the clients post to the device controller, seen on the GUI thread.
class Target : public wxEvtHandler
{
public:
    Target()
    {
        Bind(wxEVT_INPUT, [this](InputEvent& event) { packets.push_back(bytesOf(event.getPacket())); });
        Bind(wxEVT_INPUT_BATCH, [this](InputBatchEvent& event) { event.deliverTo(*this); });
        Bind(wxEVT_QUOR_DEVICE_CONTROLLER, [this](QuorDeviceControllerEvent& event) {
            if (event.GetId() == QuorDeviceControllerEvent::QDC_EVENT_DEVICE_PAGE_SYNCED)
                progress.push_back(event.getPageIndex());
        });
    }

    static int type(const Bytes& packet) { return packet[2]; }
    static Bytes payload(const Bytes& packet) { return Bytes(packet.begin() + 4, packet.end() - 2); }

    int count(int packetType, size_t from = 0) const
    {
        int n = 0;
        for (size_t i = from; i < packets.size(); ++i)
            n += type(packets[i]) == packetType ? 1 : 0;
        return n;
    }

    std::vector<Bytes> packets;
    std::vector<int> progress;
};

struct Outcome : MegatuneSyncerListener, TimeoutCounter
{
    void OnPagesSynced() override { ++synced; }
    std::atomic<int> synced{0};
};

// The driver must be stopped before the client it runs goes.
struct StopsDriver
{
    ~StopsDriver() { driver.stop(); }
    CommunicationController2& driver;
};

struct LinkMode
{
    const char* name;
    MegatuneConfig::CheckType check;
    // The firmware answers the page size and CRC request.
    bool sizesAnnounced;
    // The Orbel-style device (kind 2): "A." and "." after page reads, writes and burns.
    bool dotted = false;
};

void PrintTo(const LinkMode& mode, std::ostream* os)
{
    *os << mode.name;
}

class MegatuneEndToEndTest : public testing::TestWithParam<LinkMode>
{
protected:
    MegatuneEndToEndTest() : link(EcuSimulator::MODE_MEGATUNE, 0, 115200), persona(k5Pages(GetParam().dotted))
    {
        const bool dotted = GetParam().dotted;
        describe(voru);
        const bool crc = GetParam().check == MegatuneConfig::CRC;
        persona.setRealtimeCheck(crc ? MegatunePersona::CRC : MegatunePersona::LENGTH);
        persona.setPageCheck(crc ? MegatunePersona::CRC : MegatunePersona::LENGTH);
        persona.setRealtimeLength(kRealtimeLength);
        persona.installOn(link.ecu);

        record.deviceType = dotted ? kOrbel : kK5;
        record.isK5 = dotted ? 0 : 1;
        record.realtimeCommand = dotted ? "A." : "D";
        record.altRealtimeCommandAllowed = !dotted;
        if (dotted)
        {
            persona.answerPoll("D", false);
            persona.answerPoll("A", false);
        }
        record.realtimeCheckType = GetParam().check;
        record.pageCheckType = GetParam().check;
        record.ecuPageCrc = GetParam().sizesAnnounced;
        record.syncMinAnswer = dotted ? 30 : 50;
        record.syncBufferSize = 128;
        record.realtimePacketId = dotted ? 3 : 1;
        record.timeout = 300;
        record.rterrorcount = 3;
    }

    bool sync(int ms = 30000)
    {
        MegatuneSyncer syncer(&target, &outcome, &outcome, &voru, &record);
        syncer.m_timeout = kSyncPasses;
        const bool ended = link.runWithItsTimeout(syncer, ms);
        // The syncer goes with this call: the driver must not outlive it.
        link.driver.stop();
        return ended;
    }

    // The run-time client on a copy of the record, kept until the test ends.
    Megatune& runTimeClient()
    {
        m_runTime = std::make_unique<RunTime>(record, outcome, target, voru, link.driver);
        return m_runTime->client;
    }

    void start(Megatune& client)
    {
        link.driver.setClient(&client);
        link.driver.setCommunicationBase(link.port.get());
        link.driver.start(CommunicationController2::kPriority);
    }

    // The page packets and transfer marks since the index, without the real-time traffic.
    std::vector<Bytes> pageTraffic(size_t from) const
    {
        std::vector<Bytes> traffic;
        for (size_t i = from; i < target.packets.size(); ++i)
        {
            const int type = Target::type(target.packets[i]);
            if (type == 5 || type == 13 || type == 14 || type == Voru::PAGE_TRANSFER_STATE)
                traffic.push_back(target.packets[i]);
        }
        return traffic;
    }

    size_t pageTransferDone(size_t from) const
    {
        size_t n = 0;
        for (const Bytes& packet : pageTraffic(from))
            n += Target::type(packet) == Voru::PAGE_TRANSFER_STATE && Target::payload(packet) == Bytes{3} ? 1 : 0;
        return n;
    }

    // The device took exactly this one write and refused none.
    void expectTheOneWrite(int pageNo, int offset, int value)
    {
        const std::vector<MegatunePersona::Write> writes = persona.writes();
        ASSERT_EQ(writes.size(), 1u);
        EXPECT_EQ(writes[0].pageNo, pageNo);
        EXPECT_EQ(writes[0].offset, offset);
        EXPECT_EQ(writes[0].value, value);
        EXPECT_EQ(persona.refusedWrites(), 0);
    }

    EcuLink link;
    MegatunePersona persona;
    VORUDescriptor voru;
    MegatuneConfig record;
    Target target;
    Outcome outcome;

private:
    // The driver stops before the client it runs goes.
    struct RunTime
    {
        RunTime(const MegatuneConfig& config, Outcome& outcome, Target& target, VORUDescriptor& voru,
                CommunicationController2& driver)
            : copy(config), client(&outcome, &target, copy, &voru), stops{driver}
        {
        }
        const MegatuneConfig copy;
        Megatune client;
        StopsDriver stops;
    };
    // Last: it goes first, while the link and the listeners it uses still live.
    std::unique_ptr<RunTime> m_runTime;
};
}

TEST_P(MegatuneEndToEndTest, SyncedPagesThenLiveFramesCommandsAndAReadOfAllPages)
{
    ASSERT_TRUE(link.started);
    const bool crc = GetParam().check == MegatuneConfig::CRC;
    const int crcBytes = crc ? 2 : 0;

    // The synchronisation.
    ASSERT_TRUE(sync());
    EXPECT_EQ(outcome.synced, 1);
    EXPECT_EQ(outcome.timeouts, 0);
    EXPECT_EQ(record.realtimeLength, kRealtimeLength);
    EXPECT_EQ(persona.sizeRequests(), GetParam().sizesAnnounced ? 1 : 0);
    EXPECT_EQ(persona.polls("A"), 0);
    std::vector<Bytes> expectedPages;
    for (const MegatunePersona::Page& page : k5Pages().pages)
    {
        EXPECT_EQ(record.pageSizes[page.pageNo], static_cast<int>(page.size) + crcBytes) << page.pageNo;
        if (crc)
        {
            EXPECT_EQ(record.pageCrcs[page.pageNo], MegatunePersona::crc(persona.pageImage(page.pageNo))) << page.pageNo;
        }
        for (const Bytes& packet : packetsOf(voru, persona.pageImage(page.pageNo), page.pageNo))
            expectedPages.push_back(packet);
    }
    std::vector<Bytes> recordPages;
    for (VORUPacket* packet : record.pages)
        recordPages.push_back(bytesOf(*packet));
    EXPECT_EQ(recordPages, expectedPages);
    EXPECT_EQ(record.pageCount, static_cast<int>(expectedPages.size()));
    EventPump::until([this] { return target.progress.size() >= 3; }, 2000);
    EXPECT_EQ(target.progress, (std::vector<int>{1, 2, 3}));

    // The run-time client on a copy of the record.
    Megatune& client = runTimeClient();
    client.enableRealtime();
    start(client);
    ASSERT_TRUE(EventPump::until([this] { return target.count(Voru::REALTIME) >= 5; }, 10000));
    int lastNumber = -1;
    for (const Bytes& packet : target.packets)
    {
        if (Target::type(packet) != Voru::REALTIME)
            continue;
        const Bytes payload = Target::payload(packet);
        ASSERT_EQ(payload.size(), static_cast<size_t>(kRealtimeLength + 3));
        EXPECT_EQ(Bytes(payload.begin(), payload.begin() + 3), (Bytes{0, 0, 1}));
        const Bytes answer(payload.begin() + 3, payload.end());
        const int number = answer[0] | (answer[1] << 8);
        EXPECT_EQ(answer, persona.realtimeAnswer(static_cast<uint32_t>(number)));
        EXPECT_GT(number, lastNumber);
        lastNumber = number;
    }
    EXPECT_EQ(target.count(Voru::REALTIME_CRC_ERROR), 0);

    // A byte write and a burn between the polls.
    const int pingsBefore = target.count(Voru::PING);
    client.request(new WritePageCommand(1, 5, 0x99));
    ASSERT_TRUE(EventPump::until([this] { return !persona.writes().empty(); }, 5000));
    client.request(new BurnCommand);
    ASSERT_TRUE(EventPump::until([this] { return persona.burns() == 1; }, 5000));
    ASSERT_NO_FATAL_FAILURE(expectTheOneWrite(1, 5, 0x99));
    EXPECT_EQ(persona.pageImage(1)[5], 0x99);
    EXPECT_TRUE(EventPump::until([&] { return target.count(Voru::PING) >= pingsBefore + 2; }, 2000));

    // A read of every page: announced, the packets of the pages in order, done.
    const size_t mark = target.packets.size();
    client.request(new ReadAllPageCommand);
    ASSERT_TRUE(EventPump::until([&] { return pageTransferDone(mark) >= 1; }, 10000));
    const uint8_t started = Voru::PAGE_TRANSFER_START;
    const uint8_t done = Voru::PAGE_TRANSFER_DONE;
    std::vector<Bytes> expected{bytesOf(VORUPacket(0, Voru::PAGE_TRANSFER_STATE, 1, &started))};
    for (const MegatunePersona::Page& page : k5Pages().pages)
    {
        for (const Bytes& packet : packetsOf(voru, persona.pageImage(page.pageNo), page.pageNo))
            expected.push_back(packet);
    }
    expected.push_back(bytesOf(VORUPacket(0, Voru::PAGE_TRANSFER_STATE, 1, &done)));
    EXPECT_EQ(pageTraffic(mark), expected);
    for (const MegatunePersona::Page& page : k5Pages().pages)
        EXPECT_EQ(persona.pageReads(page.pageNo), (GetParam().check == MegatuneConfig::LENGTH ? 2 : 1) + 1);

    // Live frames go on after the commands.
    const int frames = target.count(Voru::REALTIME);
    EXPECT_TRUE(EventPump::until([&] { return target.count(Voru::REALTIME) >= frames + 3; }, 5000));
    link.driver.stop();
    EXPECT_EQ(outcome.timeouts, 0);
    EXPECT_EQ(target.count(Voru::REALTIME_CRC_ERROR), 0);
}

TEST_P(MegatuneEndToEndTest, K5WithoutItsPollFallsBackByLengthAndFailsByCrc)
{
    ASSERT_TRUE(link.started);
    persona.answerPoll("D", false);
    ASSERT_TRUE(sync(60000));
    if (GetParam().check == MegatuneConfig::CRC)
    {
        // An answer of no byte fails the CRC check at once; there is no fallback.
        EXPECT_EQ(outcome.synced, 0);
        EXPECT_EQ(outcome.timeouts, 1);
        EXPECT_EQ(persona.polls("D"), 1);
        EXPECT_EQ(persona.polls("A"), 0);
        EXPECT_EQ(record.realtimeCommand, "D");
        return;
    }
    EXPECT_EQ(outcome.synced, 1);
    EXPECT_EQ(persona.polls("D"), 4);
    EXPECT_EQ(record.realtimeCommand, "A");
    EXPECT_FALSE(record.altRealtimeCommandAllowed);
    EXPECT_EQ(record.realtimeLength, kRealtimeLength);

    // The run-time client polls with the fallback.
    const int polls = persona.polls("A");
    EXPECT_EQ(polls, 2);
    Megatune& client = runTimeClient();
    client.enableRealtime();
    start(client);
    EXPECT_TRUE(EventPump::until([this] { return target.count(Voru::REALTIME) >= 3; }, 10000));
    EXPECT_GT(persona.polls("A"), polls);
    EXPECT_EQ(persona.polls("D"), 4);
    link.driver.stop();
    EXPECT_EQ(outcome.timeouts, 0);
}

TEST_P(MegatuneEndToEndTest, SilentEcuEndsTheRunTimeClientWithATimeout)
{
    ASSERT_TRUE(link.started);
    ASSERT_TRUE(sync());
    ASSERT_EQ(outcome.synced, 1);
    persona.silencePolls(MegatunePersona::kAlways);
    Megatune& client = runTimeClient();
    client.enableRealtime();
    start(client);
    ASSERT_TRUE(EventPump::until([this] { return !link.driver.isRunning(); }, 10000));
    EventPump::forMs(20);
    EXPECT_EQ(outcome.timeouts, 1);
    // rterrorcount 3: three time-outs are reported, the fourth ends the client.
    EXPECT_EQ(target.count(Voru::REALTIME_TIMEOUT), 3);
}

TEST_P(MegatuneEndToEndTest, SilentPageEndsTheRunTimeClientAfterFourExpiries)
{
    ASSERT_TRUE(sync());
    ASSERT_EQ(outcome.synced, 1);
    persona.silencePage(2, MegatunePersona::kAlways);
    Megatune& client = runTimeClient();
    const size_t mark = target.packets.size();
    client.request(new ReadAllPageCommand);
    start(client);
    const auto begin = std::chrono::steady_clock::now();
    ASSERT_TRUE(EventPump::until([this] { return !link.driver.isRunning(); }, 15000));
    const auto waited = std::chrono::steady_clock::now() - begin;
    EventPump::forMs(20);
    EXPECT_EQ(outcome.timeouts, 1);
    // Page 1 came, page 2 never did, page 3 was never asked for.
    std::vector<Bytes> traffic = pageTraffic(mark);
    ASSERT_FALSE(traffic.empty());
    EXPECT_EQ(Target::payload(traffic.front()), Bytes{Voru::PAGE_TRANSFER_START});
    traffic.erase(traffic.begin());
    EXPECT_EQ(traffic, packetsOf(voru, persona.pageImage(1), 1));
    EXPECT_EQ(persona.pageReads(3), GetParam().check == MegatuneConfig::LENGTH ? 2 : 1);
#ifndef TUNEBENCH_SANITIZED
    // Four times timeout + 200 ms.
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(waited).count(), 4 * 500 - 50);
#else
    (void)waited;
#endif
}

// The cases in which the device's CRCs are what the clients judge by.
class MegatuneCrcEndToEndTest : public MegatuneEndToEndTest
{
};

TEST_P(MegatuneCrcEndToEndTest, BadRealtimeFramesAreReportedAndNeverPosted)
{
    ASSERT_TRUE(sync());
    ASSERT_EQ(outcome.synced, 1);
    Megatune& client = runTimeClient();
    // The two answers after the synchroniser's are the bad ones.
    const int firstGood = persona.realtimeAnswers() + 2;
    persona.corruptRealtime(2);
    client.enableRealtime();
    start(client);
    ASSERT_TRUE(EventPump::until([this] { return target.count(Voru::REALTIME) >= 5; }, 10000));
    link.driver.stop();
    // The second bad answer may be the one in flight, which is skipped unread.
    EXPECT_GE(target.count(Voru::REALTIME_CRC_ERROR), 1);
    EXPECT_LE(target.count(Voru::REALTIME_CRC_ERROR), 2);
    for (const Bytes& packet : target.packets)
    {
        if (Target::type(packet) != Voru::REALTIME)
            continue;
        const Bytes answer(packet.begin() + 7, packet.end() - 2);
        const int number = answer[0] | (answer[1] << 8);
        EXPECT_GE(number, firstGood);
        EXPECT_EQ(answer, persona.realtimeAnswer(static_cast<uint32_t>(number)));
    }
    EXPECT_EQ(outcome.timeouts, 0);
}

// The client's counts against the simulator's own: every answer sent is a frame or a CRC
// error, every silence the reported time-outs.
TEST_P(MegatuneCrcEndToEndTest, StatisticsCountWhatTheEcuSent)
{
    ASSERT_TRUE(sync());
    ASSERT_EQ(outcome.synced, 1);
    // Shorter than the byte at which the next poll may leave: one answer on the line at a
    // time, so no answer behind a bad one is drained unread and each one sent is judged.
    persona.setRealtimeLength(24);
    MegatuneConfig copy(record);
    copy.realtimeLength = 24;
    Megatune client(&outcome, &target, copy, &voru);
    const auto statistics = std::make_shared<RealtimeStatistics>();
    client.setStatistics(statistics);
    StopsDriver stops{link.driver};
    const int before = persona.realtimeAnswers();
    client.enableRealtime();
    start(client);
    ASSERT_TRUE(EventPump::until([&] { return statistics->getPackets() >= 10; }, 10000));
    persona.corruptRealtime(2);
    ASSERT_TRUE(EventPump::until([&] { return statistics->getCrcErrors() >= 2; }, 10000));
    const unsigned afterErrors = statistics->getPackets();
    ASSERT_TRUE(EventPump::until([&] { return statistics->getPackets() >= afterErrors + 10; }, 10000));
    persona.silencePolls(MegatunePersona::kAlways);
    ASSERT_TRUE(EventPump::until([this] { return !link.driver.isRunning(); }, 10000));
    EventPump::forMs(20);

    EXPECT_EQ(persona.corruptedRealtimeAnswers(), 2);
    EXPECT_EQ(statistics->getCrcErrors(), 2u);
    EXPECT_EQ(static_cast<int>(statistics->getPackets()),
              persona.realtimeAnswers() - before - persona.corruptedRealtimeAnswers());
    // One poll went unanswered: rterrorcount 3 time-outs reported, the fourth ends the client.
    EXPECT_EQ(persona.silencedPolls(), 1);
    EXPECT_EQ(statistics->getTimeouts(), 3u);
    EXPECT_EQ(outcome.timeouts, 1);
    // The counts are those of the packets the client posted.
    EXPECT_EQ(target.count(Voru::REALTIME), static_cast<int>(statistics->getPackets()));
    EXPECT_EQ(target.count(Voru::REALTIME_CRC_ERROR), 2);
    EXPECT_EQ(target.count(Voru::REALTIME_TIMEOUT), 3);
}

TEST_P(MegatuneCrcEndToEndTest, BadPageCrcEndsTheRunTimeClientWithNothingOfThePage)
{
    ASSERT_TRUE(sync());
    ASSERT_EQ(outcome.synced, 1);
    persona.corruptPage(2, 1);
    Megatune& client = runTimeClient();
    const size_t mark = target.packets.size();
    client.request(new ReadAllPageCommand);
    start(client);
    ASSERT_TRUE(EventPump::until([this] { return !link.driver.isRunning(); }, 10000));
    EventPump::forMs(20);
    EXPECT_EQ(outcome.timeouts, 1);
    std::vector<Bytes> traffic = pageTraffic(mark);
    ASSERT_FALSE(traffic.empty());
    traffic.erase(traffic.begin());
    EXPECT_EQ(traffic, packetsOf(voru, persona.pageImage(1), 1));
}

// A page answer that came damaged (a bad CRC, or bytes missing at the time-out) is the line's
// error and counted as one; a page the ECU leaves unanswered is not.
TEST_P(MegatuneCrcEndToEndTest, PageAnswersThatCameDamagedAreCountedAndSilenceIsNot)
{
    ASSERT_TRUE(sync());
    ASSERT_EQ(outcome.synced, 1);
    const struct
    {
        const char* answer;
        std::function<void()> spoil;
        unsigned pageErrors;
    } cases[] = {
        {"a bad CRC", [&] { persona.corruptPage(2, 1); }, 1},
        {"cut short", [&] { persona.cutPage(2, 40); }, 1},
        {"none", [&] { persona.silencePage(2, 1); }, 0},
    };
    for (const auto& example : cases)
    {
        SCOPED_TRACE(example.answer);
        example.spoil();
        Megatune& client = runTimeClient();
        const auto statistics = std::make_shared<RealtimeStatistics>();
        client.setStatistics(statistics);
        const int timeouts = outcome.timeouts;
        client.request(new ReadAllPageCommand);
        start(client);
        ASSERT_TRUE(EventPump::until([this] { return !link.driver.isRunning(); }, 15000));
        link.driver.stop();
        EventPump::forMs(20);
        EXPECT_EQ(outcome.timeouts, timeouts + 1) << "the client ended";
        EXPECT_EQ(statistics->getPageErrors(), example.pageErrors);
        EXPECT_EQ(statistics->getCrcErrors(), 0u);
        EXPECT_EQ(statistics->getLineErrors(), example.pageErrors);
    }
}

// The synchroniser counts each page answer refused for its CRC.
TEST_P(MegatuneCrcEndToEndTest, TheSynchroniserCountsThePagesRefusedForTheirCrc)
{
    persona.corruptPage(2, 2);
    MegatuneSyncer syncer(&target, &outcome, &outcome, &voru, &record);
    syncer.m_timeout = kSyncPasses;
    const auto statistics = std::make_shared<RealtimeStatistics>();
    syncer.setStatistics(statistics);
    ASSERT_TRUE(link.runWithItsTimeout(syncer, 30000));
    link.driver.stop();
    EventPump::forMs(20);
    // Without announced sizes the first bad page ends the synchronisation.
    EXPECT_EQ(statistics->getPageErrors(), GetParam().sizesAnnounced ? 2u : 1u);
    EXPECT_EQ(outcome.synced, GetParam().sizesAnnounced ? 1 : 0);
    EXPECT_EQ(statistics->getCrcErrors(), 0u);
}

TEST_P(MegatuneCrcEndToEndTest, BadPageCrcInTheSynchronisation)
{
    persona.corruptPage(2, 2);
    ASSERT_TRUE(sync());
    EventPump::forMs(20);
    std::vector<Bytes> page1 = packetsOf(voru, persona.pageImage(1), 1);
    if (GetParam().sizesAnnounced)
    {
        // Asked again after a pause, up to three times.
        EXPECT_EQ(outcome.synced, 1);
        EXPECT_EQ(persona.pageReads(2), 3);
        EXPECT_EQ(record.pageCount, static_cast<int>(page1.size() + packetsOf(voru, persona.pageImage(2), 2).size() +
                                                     packetsOf(voru, persona.pageImage(3), 3).size()));
        return;
    }
    // Without announced sizes a bad page ends in the device check and a failure; the record
    // keeps the page before it.
    EXPECT_EQ(outcome.synced, 0);
    EXPECT_EQ(outcome.timeouts, 1);
    EXPECT_EQ(persona.pageReads(2), 1);
    EXPECT_EQ(persona.pageReads(3), 0);
    EXPECT_EQ(record.pageCount, static_cast<int>(page1.size()));
}

TEST_P(MegatuneCrcEndToEndTest, PageThatStaysBadFailsTheSynchronisation)
{
    persona.corruptPage(2, MegatunePersona::kAlways);
    ASSERT_TRUE(sync());
    EventPump::forMs(20);
    EXPECT_EQ(outcome.synced, 0);
    EXPECT_EQ(outcome.timeouts, 1);
    // With announced sizes the first request and three more.
    EXPECT_EQ(persona.pageReads(2), GetParam().sizesAnnounced ? 4 : 1);
    EXPECT_EQ(persona.pageReads(3), 0);
    EXPECT_EQ(target.progress, std::vector<int>{1});
}

// The firmware that announces its page sizes and CRCs, with the announcement spoilt.
class MegatuneSizesEndToEndTest : public MegatuneEndToEndTest
{
};

TEST_P(MegatuneSizesEndToEndTest, GarbledSizeAnswerIsAskedForAgain)
{
    persona.corruptSizeFrames(1);
    ASSERT_TRUE(sync());
    EXPECT_EQ(outcome.synced, 1);
    EXPECT_EQ(persona.sizeRequests(), 2);
    EXPECT_EQ(record.pageSizes[3], 202);
}

TEST_P(MegatuneSizesEndToEndTest, UnansweredSizeRequestFailsAfterFourAttempts)
{
    persona.silenceSizeRequests(MegatunePersona::kAlways);
    ASSERT_TRUE(sync());
    EXPECT_EQ(outcome.timeouts, 1);
    EXPECT_EQ(persona.sizeRequests(), 4);
    EXPECT_EQ(persona.pageReads(1), 0);
}

TEST_P(MegatuneSizesEndToEndTest, SizeAnswerOfAWrongLengthStoresNothing)
{
    persona.replaceSizeFrame({0x11, 0x22, 0x33, 0x44, 0x78});
    ASSERT_TRUE(sync());
    // The pages are then expected with no length and fail at the answer time-out.
    EXPECT_EQ(outcome.synced, 0);
    EXPECT_EQ(outcome.timeouts, 1);
    EXPECT_EQ(persona.pageReads(1), 1);
    for (const auto& entry : record.pageCrcs)
        EXPECT_EQ(entry.second, 0u) << entry.first;
    for (const auto& entry : record.pageSizes)
        EXPECT_EQ(entry.second, 0) << entry.first;
}

TEST_P(MegatuneSizesEndToEndTest, WronglyAnnouncedSizeFailsThePageAfterThreeRequestsMore)
{
    persona.announceSize(0, 10);
    ASSERT_TRUE(sync());
    EXPECT_EQ(outcome.timeouts, 1);
    EXPECT_EQ(record.pageSizes[1], 12);
    EXPECT_EQ(persona.pageReads(1), 4);
    EXPECT_EQ(record.pageCount, 0);
}

// The Orbel-style device, whose commands end with ".".
class MegatuneDottedEndToEndTest : public MegatuneEndToEndTest
{
};

TEST_P(MegatuneDottedEndToEndTest, TerminatedCommandsReachTheDevice)
{
    ASSERT_TRUE(link.started);
    ASSERT_TRUE(sync());
    EXPECT_EQ(outcome.synced, 1);
    EXPECT_EQ(record.realtimeLength, kRealtimeLength);
    EXPECT_EQ(record.pageCount, static_cast<int>(packetsOf(voru, persona.pageImage(1), 1).size() +
                                                 packetsOf(voru, persona.pageImage(2), 2).size() +
                                                 packetsOf(voru, persona.pageImage(3), 3).size()));
    EXPECT_EQ(persona.polls("D"), 0);
    EXPECT_EQ(persona.polls("A"), 0);

    Megatune& client = runTimeClient();
    client.enableRealtime();
    start(client);
    ASSERT_TRUE(EventPump::until([this] { return target.count(Voru::REALTIME) >= 3; }, 10000));
    for (const Bytes& packet : target.packets)
    {
        if (Target::type(packet) == Voru::REALTIME)
        {
            EXPECT_EQ(packet[6], 3);
        }
    }

    // Page 3's write command is "w": 77 A5 07 2E.
    const int pingsBefore = target.count(Voru::PING);
    client.request(new WritePageCommand(3, 0xA5, 7));
    client.request(new BurnCommand);
    ASSERT_TRUE(EventPump::until([this] { return persona.burns() == 1; }, 5000));
    ASSERT_NO_FATAL_FAILURE(expectTheOneWrite(3, 0xA5, 7));
    EXPECT_TRUE(EventPump::until([&] { return target.count(Voru::PING) >= pingsBefore + 2; }, 2000));

    // An offset the one offset byte cannot carry never reaches the device.
    client.request(new WritePageCommand(3, 0x1A5, 9));
    client.request(new WritePageCommand(3, 0x10, 9));
    ASSERT_TRUE(EventPump::until([this] { return persona.writes().size() == 2; }, 5000));
    EventPump::forMs(50);
    EXPECT_EQ(persona.writes().back().offset, 0x10);
    EXPECT_EQ(persona.pageImage(3)[0xA5], 7);
    EXPECT_EQ(persona.refusedWrites(), 0);
    EXPECT_EQ(target.count(Voru::PING), pingsBefore + 3);
    link.driver.stop();
    EXPECT_EQ(outcome.timeouts, 0);
}

INSTANTIATE_TEST_SUITE_P(Orbel, MegatuneDottedEndToEndTest,
                         testing::Values(LinkMode{"Length", MegatuneConfig::LENGTH, false, true},
                                         LinkMode{"Crc", MegatuneConfig::CRC, false, true}),
                         [](const testing::TestParamInfo<LinkMode>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(AnnouncedSizes, MegatuneSizesEndToEndTest,
                         testing::Values(LinkMode{"CrcWithAnnouncedSizes", MegatuneConfig::CRC, true}),
                         [](const testing::TestParamInfo<LinkMode>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(CrcChecks, MegatuneCrcEndToEndTest,
                         testing::Values(LinkMode{"Crc", MegatuneConfig::CRC, false},
                                         LinkMode{"CrcWithAnnouncedSizes", MegatuneConfig::CRC, true}),
                         [](const testing::TestParamInfo<LinkMode>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(CheckTypes, MegatuneEndToEndTest,
                         testing::Values(LinkMode{"Length", MegatuneConfig::LENGTH, false},
                                         LinkMode{"Crc", MegatuneConfig::CRC, false},
                                         LinkMode{"CrcWithAnnouncedSizes", MegatuneConfig::CRC, true}),
                         [](const testing::TestParamInfo<LinkMode>& info) { return std::string(info.param.name); });
