#include "ecu/ecuclients/OffsetReaderClient.h"

#include "foundation/common/DirHelper.h"
#include "ecu/ecuclients/DeviceModeSelector.h"
#include "ecu/eculink/InputEvent.h"
#include "foundation/events/OffsetReaderEvent.h"

#include "ecu/eculink/SelectorTestSupport.h"

#include "ecusim/OffsetRowPersona.h"
#include "support/EventPump.h"
#include "support/LockedList.h"
#include "support/LogCapture.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/log.h>
#include <wx/regex.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using Bytes = EcuSimulator::Bytes;
using SelectorTestSupport::EcuLink;

// Takes the reader's events: posted offsets on the GUI thread, packets at once on the worker.
class Target : public wxEvtHandler
{
public:
    Target()
    {
        Bind(wxEVT_OFFSET_READER, &Target::onOffset, this);
        Bind(wxEVT_INPUT, &Target::onPacket, this);
    }

    std::vector<double> values(const wxString& name) const
    {
        std::vector<double> out;
        for (const DoubleHash& hash : offsets.all())
        {
            const auto it = hash.find(name);
            out.push_back(it == hash.end() ? -1.0 : it->second);
        }
        return out;
    }

    LockedList<DoubleHash> offsets;
    LockedList<Bytes> packets;

private:
    void onOffset(OffsetReaderEvent& event) { offsets.add(event.getValues()); }
    void onPacket(InputEvent& event)
    {
        const VORUPacket& packet = event.getPacket();
        packets.add(Bytes(packet.getData(), packet.getData() + packet.getSize()));
    }
};

wxStringToStringHashMap symbols(const wxString& name, const wxString& spec)
{
    wxStringToStringHashMap map;
    map[name] = spec;
    return map;
}

std::string pass(OffsetReaderClient& client, const Bytes& answer = {})
{
    uint8_t buffer[256];
    int length = 0;
    client.prepare();
    client.write(buffer, length);
    if (answer.empty())
        client.read(buffer, 0);
    for (uint8_t byte : answer)
    {
        uint8_t b = byte;
        client.read(&b, 1);
    }
    return std::string(buffer, buffer + length);
}

// Passes without bytes until the client is done; how many it took.
int passesToEnd(OffsetReaderClient& client, int limit = 10)
{
    int passes = 0;
    while (!client.isFinished() && passes < limit)
    {
        pass(client);
        ++passes;
    }
    return passes;
}

class OffsetReaderClientTest : public ::testing::Test
{
protected:
    SettingsDir settings;
    Target target;
};
}

TEST_F(OffsetReaderClientTest, InManModeItPollsAtOnceAndReportsTheChosenByte)
{
    OffsetReaderClient client(ECUInfo::Man, symbols("tps", "1A3"), &target, false);
    EXPECT_EQ(3, client.getByteIndex());
    EXPECT_EQ(nullptr, client.getModeSelector());
    EXPECT_EQ(OffsetReaderClient::STATE_SEND, client.getState());
    client.setIdleSleep(0);

    for (int poll = 0; poll < 2; ++poll)
    {
        EXPECT_EQ("mdx1A", pass(client, OffsetRowPersona::answerOf("1A", false)));
        EXPECT_EQ(OffsetReaderClient::STATE_EVENT, client.getState());
        EXPECT_EQ("", pass(client));
        EXPECT_EQ(OffsetReaderClient::STATE_SEND, client.getState());
    }
    ASSERT_TRUE(EventPump::until([this] { return target.offsets.size() == 2; }, 2000));
    // Row 1A's byte 3 is 0x1A3, low byte 0xA3.
    EXPECT_EQ((std::vector<double>{0xA3, 0xA3}), target.values("tps"));

    client.interrupt();
    EXPECT_EQ(OffsetReaderClient::STATE_STOP, client.getState());
    EXPECT_EQ(2, passesToEnd(client));
    EXPECT_EQ(OffsetReaderClient::STATE_DONE, client.getState());
    EXPECT_EQ(nullptr, client.getModeSelector()) << "no switch from Man to Man";
}

TEST_F(OffsetReaderClientTest, BadSpecificationsPollNothing)
{
    for (const char* spec : {"1A", "1G3", "1A3x", ""})
    {
        LogCapture log;
        OffsetReaderClient client(ECUInfo::Megatune, symbols("x", spec), &target, false);
        EXPECT_TRUE(client.isFinished()) << spec;
        EXPECT_TRUE(client.getRows().empty()) << spec;
        EXPECT_EQ(nullptr, client.getModeSelector()) << spec;
        wxLog::FlushActive();
        EXPECT_EQ(1u, log.countContaining("not a read specification")) << spec;
    }
}

TEST_F(OffsetReaderClientTest, TheAnswerMayStayAwayFor1500Reads)
{
    LogCapture log;
    OffsetReaderClient client(ECUInfo::Man, symbols("tps", "1A3"), &target, false);
    client.setIdleSleep(0);
    EXPECT_EQ("mdx1A", pass(client, {0x01, 0x02}));
    for (int i = 0; i < OffsetReaderClient::kEmptyReadLimit; ++i)
        client.read(nullptr, 0);
    EXPECT_EQ(OffsetReaderClient::STATE_COLLECT, client.getState());
    EXPECT_FALSE(client.hasTimedOut());
    client.read(nullptr, 0);
    EXPECT_TRUE(client.hasTimedOut());
    passesToEnd(client);
    EXPECT_EQ(OffsetReaderClient::STATE_TIMEOUT, client.getState());
    client.finish();
    wxLog::FlushActive();
    EXPECT_EQ(1u, log.countContainingAtAnyLine("virtual void OffsetReaderClient::finish() in line:# TIMEOUT!!"));
    EventPump::forMs(20);
    EXPECT_TRUE(target.offsets.empty());
}

TEST_F(OffsetReaderClientTest, AByteSetsTheEmptyReadCountBack)
{
    OffsetReaderClient client(ECUInfo::Man, symbols("tps", "1A0"), &target, false);
    client.setIdleSleep(0);
    pass(client, {0x01});
    for (int round = 0; round < 3; ++round)
    {
        for (int i = 0; i < OffsetReaderClient::kEmptyReadLimit; ++i)
            client.read(nullptr, 0);
        uint8_t b = 0x02;
        client.read(&b, 1);
    }
    EXPECT_FALSE(client.hasTimedOut());
    EXPECT_EQ(OffsetReaderClient::STATE_COLLECT, client.getState());
}

TEST_F(OffsetReaderClientTest, WithTheCrcFlagEveryRecordIsChecked)
{
    struct Case
    {
        const char* name;
        int outputMode;
        bool corrupt;
        size_t events;
        size_t packets;
    };
    const Case cases[] = {
        {"event, good", OffsetReaderClient::OUTPUT_EVENT, false, 1, 0},
        {"event, bad", OffsetReaderClient::OUTPUT_EVENT, true, 0, 0},
        {"packets, good", OffsetReaderClient::OUTPUT_PACKETS, false, 0, 2},
        {"packets, bad", OffsetReaderClient::OUTPUT_PACKETS, true, 0, 0},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        Target own;
        OffsetReaderClient client(ECUInfo::Man, symbols("map", "1AF"), &own, true);
        client.setOutputMode(c.outputMode);
        client.setIdleSleep(0);
        EXPECT_EQ(34, client.getRecordSize());
        pass(client, OffsetRowPersona::answerOf("1A", true, c.corrupt));
        if (!c.corrupt)
            pass(client);
        EventPump::forMs(20);
        EXPECT_EQ(c.events, own.offsets.size()) << c.name;
        EXPECT_EQ(c.packets, own.packets.size()) << c.name;
        wxLog::FlushActive();
        EXPECT_EQ(c.corrupt ? 1u : 0u,
                  log.countContainingAtAnyLine(
                      "void OffsetReaderClient::getResponse(uint8_t*, int) in line:# crc error"))
            << c.name;
        if (c.corrupt)
        {
            EXPECT_EQ(OffsetReaderClient::STATE_STOP, client.getState()) << c.name;
            passesToEnd(client);
            EXPECT_EQ(OffsetReaderClient::STATE_DONE, client.getState()) << c.name;
        }
    }
}

TEST_F(OffsetReaderClientTest, PacketModeSendsAWrapAndARecordPacketAndStopsCleanly)
{
    OffsetReaderClient client(ECUInfo::Man, symbols("x", "1A0"), &target, false);
    client.setOutputMode(OffsetReaderClient::OUTPUT_PACKETS);
    client.setIdleSleep(0);
    for (int poll = 0; poll < 2; ++poll)
    {
        EXPECT_EQ("mdx1A", pass(client, OffsetRowPersona::answerOf("1A", false)));
        EXPECT_EQ(OffsetReaderClient::STATE_PACKETS, client.getState());
        pass(client);
    }
    ASSERT_EQ(4u, target.packets.size());
    const Bytes expectedPayload = [] {
        Bytes payload = {0x00, 0x00, 0x01, 0xA0};
        const Bytes row = OffsetRowPersona::rowBytes("1A");
        payload.insert(payload.end(), row.begin(), row.end());
        return payload;
    }();
    for (size_t i = 0; i < target.packets.size(); i += 2)
    {
        const Bytes& wrap = target.packets.at(i);
        EXPECT_EQ(0x00, wrap[1]);
        EXPECT_EQ(149, wrap[2]);
        EXPECT_EQ(0, wrap[3]);
        const Bytes& record = target.packets.at(i + 1);
        EXPECT_EQ(65, record[2]);
        ASSERT_EQ(36, record[3]);
        EXPECT_EQ(expectedPayload, Bytes(record.begin() + 4, record.begin() + 40));
    }

    // A stop in this mode still ends, here without a switch.
    client.interrupt();
    EXPECT_EQ(OffsetReaderClient::STATE_STOP, client.getState());
    EXPECT_EQ(2, passesToEnd(client));
    EXPECT_EQ(OffsetReaderClient::STATE_DONE, client.getState());
}

TEST_F(OffsetReaderClientTest, CsvModeWritesOneLinePerPollWhenStopped)
{
    TempDir dir;
    DirHelper::ensureDir(DirHelper::DIR_ECU, dir.path());
    OffsetReaderClient client(ECUInfo::Man, symbols("x", "1A0"), &target, false);
    client.setOutputMode(OffsetReaderClient::OUTPUT_CSV);
    client.setIdleSleep(0);
    for (int poll = 0; poll < 2; ++poll)
    {
        pass(client, OffsetRowPersona::answerOf("1A", false));
        EXPECT_EQ(OffsetReaderClient::STATE_CSV, client.getState());
        pass(client);
    }
    client.interrupt();
    passesToEnd(client);
    EXPECT_EQ(OffsetReaderClient::STATE_DONE, client.getState());

    const wxString path = client.getCsvPath();
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(wxRegEx("/offset-[0-9]{4}\\.[0-9]{2}\\.[0-9]{2}-[0-9]{2}\\.[0-9]{2}\\.[0-9]{2}\\.csv$", wxRE_ADVANCED)
                    .Matches(path))
        << path;
    std::string header;
    for (int a = 0x1A0; a <= 0x1BF; ++a)
        header += wxString::Format("\"%03X\";", a).ToStdString();
    std::string line;
    for (int j = 0; j < 32; ++j)
        line += wxString::Format("%d;", (0x1A0 + j) & 0xFF).ToStdString();
    EXPECT_EQ(header + "\n" + line + "\n" + line + "\n", TempDir::readText(path));
}

TEST_F(OffsetReaderClientTest, CsvRowsSurviveAnEndWithoutStop)
{
    TempDir dir;
    DirHelper::ensureDir(DirHelper::DIR_ECU, dir.path());
    wxString path;
    {
        OffsetReaderClient client(ECUInfo::Man, symbols("x", "1A0"), &target, false);
        client.setOutputMode(OffsetReaderClient::OUTPUT_CSV);
        pass(client, OffsetRowPersona::answerOf("1A", false));
        pass(client);
        // The driver stops (or the port fails): no stop request, no finish.
        path = client.getCsvPath();
    }
    ASSERT_FALSE(path.empty());
    const std::string text = TempDir::readText(path);
    EXPECT_EQ(2, std::count(text.begin(), text.end(), '\n'));
}

TEST_F(OffsetReaderClientTest, CsvFileNameCarriesTheTime)
{
    const wxDateTime time(5, wxDateTime::Apr, 2013, 14, 3, 9);
    EXPECT_EQ("offset-2013.04.05-14.03.09.csv", OffsetReaderClient::csvFileName(time));
}

TEST_F(OffsetReaderClientTest, RowListPollsEveryRowInTurn)
{
    wxArrayString rows;
    rows.Add("1A");
    rows.Add("02");
    OffsetReaderClient client(ECUInfo::Man, rows, 0, false);
    client.setIdleSleep(0);
    EXPECT_EQ("mdx1A", pass(client, OffsetRowPersona::answerOf("1A", false)));
    EXPECT_EQ(OffsetReaderClient::STATE_SEND, client.getState()) << "one row of two is no whole poll";
    EXPECT_EQ("mdx02", pass(client, OffsetRowPersona::answerOf("02", false)));
    EXPECT_EQ(OffsetReaderClient::STATE_EVENT, client.getState());
    pass(client);
    EXPECT_EQ("mdx1A", pass(client));
}

TEST_F(OffsetReaderClientTest, ClientEventsEndTheModeSwitchesAndTimeouts)
{
    OffsetReaderClient client(ECUInfo::Megatune, symbols("x", "1A0"), &target, false);
    ASSERT_NE(nullptr, client.getModeSelector());
    EXPECT_EQ(OffsetReaderClient::STATE_START_MAN, client.getState());
    uint8_t buffer[256];
    int length = 0;
    client.write(buffer, length);
    EXPECT_EQ(OffsetReaderClient::STATE_SWITCHING_MAN, client.getState());
    // A stop while switching to Man waits for Man, then switches back.
    client.interrupt();
    EXPECT_EQ(OffsetReaderClient::STATE_SWITCHING_MAN, client.getState());
    client.OnDeviceModeSelected(ECUInfo::Man);
    EXPECT_EQ(OffsetReaderClient::STATE_SEND, client.getState());
    length = 0;
    client.write(buffer, length);
    EXPECT_EQ(OffsetReaderClient::STATE_STOP, client.getState());
    client.write(buffer, length);
    client.write(buffer, length);
    EXPECT_EQ(OffsetReaderClient::STATE_SWITCHING_BACK, client.getState());
    client.OnDeviceModeSelected(ECUInfo::Megatune);
    EXPECT_EQ(OffsetReaderClient::STATE_DONE, client.getState());
    client.interrupt();
    EXPECT_EQ(OffsetReaderClient::STATE_DONE, client.getState()) << "a late stop starts nothing again";

    OffsetReaderClient failing(ECUInfo::Megatune, symbols("x", "1A0"), &target, false);
    length = 0;
    failing.write(buffer, length);
    failing.OnTimeout();
    EXPECT_EQ(OffsetReaderClient::STATE_TIMEOUT, failing.getState());

    OffsetReaderClient coded(ECUInfo::Megatune, symbols("x", "1A0"), &target, false);
    coded.onClientEvent(7);
    EXPECT_EQ(OffsetReaderClient::STATE_START_MAN, coded.getState()) << "7 ends a switch only";
    length = 0;
    coded.write(buffer, length);
    coded.onClientEvent(7);
    EXPECT_EQ(OffsetReaderClient::STATE_SEND, coded.getState());
    coded.onClientEvent(9);
    EXPECT_EQ(OffsetReaderClient::STATE_TIMEOUT, coded.getState());
}

TEST_F(OffsetReaderClientTest, OverTheLinkItSwitchesToManPollsAndSwitchesBack)
{
    EcuLink link(EcuSimulator::MODE_MEGATUNE, 0, 19200);
    ASSERT_TRUE(link.started);
    OffsetRowPersona::Options options;
    options.rows = {"1A"};
    const auto counters = OffsetRowPersona::install(link.ecu, options);
    LogCapture log;
    OffsetReaderClient client(ECUInfo::Megatune, symbols("tps", "1A5"), &target, false, link.port.get(),
                              SelectorTestSupport::rates({19200}));
    link.driver.setClient(&client);
    link.driver.setCommunicationBase(link.port.get());
    link.driver.start(CommunicationController2::kPriority);
    ASSERT_TRUE(EventPump::until([this] { return target.offsets.size() >= 3; }, 10000));
    EXPECT_EQ(EcuSimulator::MODE_MAN, link.ecu.mode());
    client.interrupt();
    ASSERT_TRUE(EventPump::until([&link] { return !link.driver.isRunning(); }, 10000));
    EXPECT_EQ(OffsetReaderClient::STATE_DONE, client.getState());
    EXPECT_EQ(EcuSimulator::MODE_MEGATUNE, link.ecu.mode());
    for (double value : target.values("tps"))
        EXPECT_EQ(0xA5, value);
    wxLog::FlushActive();
    EXPECT_EQ(1u, log.countContainingAtAnyLine(
                      "void OffsetReaderClient::goMan(uint8_t*, int&) in line:# Going to MAN mode, please wait "));
    EXPECT_EQ(1u, log.countContainingAtAnyLine("void OffsetReaderClient::resetDevMode(uint8_t*, int&) in line:# "
                                               "Going back to original device mode, please wait"));
    EXPECT_EQ(1u, log.countContainingAtAnyLine("virtual void OffsetReaderClient::finish() in line:# Done"));
    const std::string sent = link.sent();
    EXPECT_EQ(0u, sent.find("Man.")) << sent;
    EXPECT_NE(std::string::npos, sent.find("mdx1A"));
    EXPECT_NE(std::string::npos, sent.find("byebye."));
}
