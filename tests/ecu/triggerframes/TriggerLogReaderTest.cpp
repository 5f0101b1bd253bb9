#include "ecu/triggerframes/TriggerLogReader.h"

#include "ecu/eculink/CommunicationController2.h"
#include "ecu/eculink/CommunicationEvent.h"
#include "ecu/eculink/SerialConfig.h"
#include "ecu/eculink/SerialPortHandlerSFile.h"
#include "foundation/events/GeneralEvent.h"
#include "foundation/events/RawTriggerLogEvent.h"

#include "ecu/ecuclients/PassDriver.h"
#include "ecusim/EcuSimServer.h"
#include "ecusim/EcuSimTestLink.h"
#include "ecusim/EcuSimulator.h"
#include "ecusim/TriggerLogPersona.h"
#include "support/EventPump.h"
#include "support/LockedList.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

Bytes bytesOf(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// Everything the reader posts: "T<size>" per trigger block, "C<code>", "G<text>".
class Recorder : public wxEvtHandler
{
public:
    Recorder()
    {
        Bind(wxEVT_RAW_TRIGGER_LOG, [this](RawTriggerLogEvent& e) {
            const auto* data = static_cast<const uint8_t*>(e.getBuffer().GetData());
            blocks.add(Bytes(data, data + e.getBuffer().GetDataLen()));
            posted.add("T" + std::to_string(e.getBuffer().GetDataLen()));
        });
        Bind(wxEVT_COMMUNICATION, [this](CommunicationEvent& e) { posted.add("C" + std::to_string(e.GetId())); });
        Bind(wxEVT_GENERAL, [this](GeneralEvent& e) { posted.add("G" + e.getText().ToStdString()); });
    }

    // Runs what was posted to it on this thread.
    std::vector<std::string> take()
    {
        while (m_pendingEvents && !m_pendingEvents->IsEmpty())
            ProcessPendingEvents();
        return posted.all();
    }
    bool has(const std::string& what) const
    {
        const std::vector<std::string> all = posted.all();
        return std::find(all.begin(), all.end(), what) != all.end();
    }

    LockedList<std::string> posted;
    LockedList<Bytes> blocks;
};

// The reader on a clock the test moves.
class ClockedReader : public TriggerLogReader
{
public:
    explicit ClockedReader(wxEvtHandler* handler) : TriggerLogReader(nullptr, handler)
    {
        setIdleSleep(0);
        setClock(clock.clock());
    }
    ManualClock clock;
};

class TriggerLogReaderTest : public ::testing::Test
{
protected:
    TriggerLogReaderTest() : reader(&recorder), driver(reader) {}

    std::vector<std::string> writes() const
    {
        std::vector<std::string> texts;
        for (const Bytes& w : driver.writes())
            texts.emplace_back(w.begin(), w.end());
        return texts;
    }

    Recorder recorder;
    ClockedReader reader;
    PassDriver driver;
};

Bytes aimBlock(int frames, size_t size)
{
    Bytes block;
    for (int i = 0; i < frames; ++i)
    {
        const Bytes frame = TriggerLogPersona::aimFrame(i);
        block.insert(block.end(), frame.begin(), frame.end());
    }
    block.resize(size, 0x11);
    return block;
}
}

TEST_F(TriggerLogReaderTest, DataArePostedIn128ByteBlocksAndTheRestAfter100EmptyReads)
{
    Bytes data(300);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i);
    driver.feed(data);
    EXPECT_EQ(writes(), (std::vector<std::string>{"mde40"}));
    EXPECT_EQ(recorder.take(), (std::vector<std::string>{"T128", "T128"}));
    driver.idle(99);
    EXPECT_EQ(recorder.take().size(), 2u);
    driver.idle(1);
    EXPECT_EQ(recorder.take(), (std::vector<std::string>{"T128", "T128", "T44"}));
    EXPECT_EQ(reader.getState(), TriggerLogReader::STATE_FLUSHED);
    Bytes joined;
    for (const Bytes& b : recorder.blocks.all())
        joined.insert(joined.end(), b.begin(), b.end());
    EXPECT_EQ(joined, data);
}

TEST_F(TriggerLogReaderTest, FlushRestartsTheLoggingOnlyAfter2000Ms)
{
    const auto flushAfter = [&](uint8_t byte) {
        driver.feed({byte});
        while (reader.getState() == TriggerLogReader::STATE_COLLECTING)
            driver.pass();
        return reader.getState() == TriggerLogReader::STATE_FLUSHED;
    };
    driver.feed({1, 2, 3});
    driver.idle(99);
    EXPECT_EQ(reader.getState(), TriggerLogReader::STATE_COLLECTING);
    driver.idle(1);
    ASSERT_EQ(reader.getState(), TriggerLogReader::STATE_FLUSHED);
    reader.clock.advanceMs(1999);
    driver.pass();
    EXPECT_EQ(writes(), (std::vector<std::string>{"mde40"}));
    EXPECT_EQ(reader.getState(), TriggerLogReader::STATE_COLLECTING);

    ASSERT_TRUE(flushAfter(4));
    reader.clock.advanceMs(1);
    driver.pass();
    EXPECT_EQ(writes(), (std::vector<std::string>{"mde40", "Manmde40"}));
    EXPECT_EQ(recorder.take(), (std::vector<std::string>{"T3", "T1"}));

    // The restart starts the 2000 ms again.
    ASSERT_TRUE(flushAfter(5));
    reader.clock.advanceMs(1999);
    driver.pass();
    EXPECT_EQ(writes().size(), 2u);
    ASSERT_TRUE(flushAfter(6));
    reader.clock.advanceMs(1);
    driver.pass();
    EXPECT_EQ(writes(), (std::vector<std::string>{"mde40", "Manmde40", "Manmde40"}));
}

TEST_F(TriggerLogReaderTest, WithoutDataLoggingIsRestartedFiveTimesThenTheLinkChecked)
{
    driver.pass();
    std::vector<size_t> gaps;
    size_t passes = 0;
    while (driver.writes().size() < 7 && passes < 2000)
    {
        const size_t before = driver.writes().size();
        driver.pass();
        ++passes;
        if (driver.writes().size() != before)
        {
            gaps.push_back(passes);
            passes = 0;
        }
    }
    EXPECT_EQ(writes(), (std::vector<std::string>{"mde40", "Manmde40", "Manmde40", "Manmde40", "Manmde40",
                                                  "Manmde40", "Manmxc"}));
    // The sending pass reads nothing either, so 100 passes apart; the check takes one quiet
    // pass more.
    EXPECT_EQ(gaps, (std::vector<size_t>{100, 100, 100, 100, 100, 101}));
    EXPECT_EQ(reader.getState(), TriggerLogReader::STATE_WAIT_CHECK);
    EXPECT_TRUE(recorder.take().empty());
}

TEST_F(TriggerLogReaderTest, CheckAnswersDecideTheEvent)
{
    struct Row
    {
        std::string answer;
        int silentPasses;
        std::vector<std::string> posted;
        const char* logged;
    };
    const std::vector<Row> rows = {
        {"Yes," + std::string(21, 'k'), 0, {"C5"}, "COMM WORX, NO TRIGGER INPUT"},
        {std::string(25, 'n'), 0, {}, "OOPS! SOMETHING STRANGE REPLY CAME FROM THE ECU AFTER MXC COMMAND"},
        {"Yes," + std::string(20, 'k'), 101, {"C1"}, "COMM DOES NOT WORK"},
    };
    for (const Row& row : rows)
    {
        LogCapture log;
        Recorder seen;
        ClockedReader client(&seen);
        PassDriver passes(client);
        while (client.getState() != TriggerLogReader::STATE_WAIT_CHECK)
            passes.pass();
        passes.feed(bytesOf(row.answer));
        // 100 quiet passes are still a wait; the 101st is the failure.
        passes.idle(static_cast<size_t>(row.silentPasses > 0 ? row.silentPasses - 1 : 0));
        if (row.silentPasses > 0)
        {
            EXPECT_TRUE(seen.take().empty());
            passes.idle(1);
        }
        EXPECT_EQ(seen.take(), row.posted) << row.logged;
        EXPECT_EQ(log.countContaining(row.logged), 1u) << row.logged;
        EXPECT_EQ(client.getState(), TriggerLogReader::STATE_RESTART) << row.logged;
        // The check does not end the reader: logging is switched on again.
        passes.pass();
        EXPECT_EQ(std::string(passes.writes().back().begin(), passes.writes().back().end()), "Manmde40");
    }
}

TEST_F(TriggerLogReaderTest, AimFramesAreNotPostedAndLoggingIsSwitchedOnAgainAtOnce)
{
    LogCapture log;
    // A partial block, flushed before 2000 ms: the AiM recovery must not wait for the clock.
    driver.feed(aimBlock(3, 20));
    driver.idle(100);
    EXPECT_EQ(reader.getState(), TriggerLogReader::STATE_RESTART);
    driver.pass();
    EXPECT_EQ(writes(), (std::vector<std::string>{"mde40", "Manmde40"}));
    // A full block of them.
    driver.feed(aimBlock(3, 128));
    driver.pass();
    EXPECT_EQ(writes(), (std::vector<std::string>{"mde40", "Manmde40", "Manmde40"}));
    EXPECT_TRUE(recorder.take().empty());
    EXPECT_EQ(log.countContaining("Incoming AIM data -> Manmde40"), 2u);
    EXPECT_EQ(reader.getRestartCount(), 1);
}

TEST(TriggerLogAimTest, OnlyThreeWholeFramesInsideTheBlockCount)
{
    struct Row
    {
        const char* what;
        Bytes block;
        bool aim;
    };
    const Bytes three = aimBlock(3, 15);
    Bytes bad = three;
    bad[14] = static_cast<uint8_t>(bad[14] + 1);
    // A marker in the first byte has no channel before it.
    Bytes first = {0xA3, 0x01, 0x02, 0xA6};
    first.insert(first.end(), three.begin(), three.begin() + 10);
    first.resize(20, 0);
    const std::vector<Row> rows = {
        {"three frames and a byte after", aimBlock(3, 16), true},
        {"third frame ends on the last byte", three, false},
        {"third checksum wrong", [&] { Bytes b = bad; b.push_back(0); return b; }(), false},
        {"two frames only", aimBlock(2, 40), false},
        {"marker in the first byte", first, false},
        {"empty", {}, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(TriggerLogReader::isAimData(row.block.data(), row.block.size()), row.aim) << row.what;
}

TEST_F(TriggerLogReaderTest, StopSendsMde00DropsTheCollectedBytesAndReportsTheStop)
{
    LogCapture log;
    driver.feed({1, 2, 3, 4});
    reader.stop();
    EXPECT_FALSE(driver.pass(9));
    EXPECT_EQ(writes(), (std::vector<std::string>{"mde40", "mde00"}));
    EXPECT_TRUE(driver.finished());
    EXPECT_EQ(recorder.take(), (std::vector<std::string>{"GTRIGGER_LOG_STOPPED"}));
    EXPECT_EQ(reader.getBlockLength(), 0);
    EXPECT_EQ(log.countAtAnyLine("virtual void TriggerLogReader::write() in line:# "), 1u);
}

TEST_F(TriggerLogReaderTest, StopDuringTheCheckStillEndsTheReader)
{
    while (reader.getState() != TriggerLogReader::STATE_WAIT_CHECK)
        driver.pass();
    reader.stop();
    driver.pass();
    EXPECT_EQ(writes().back(), "mde00");
    EXPECT_TRUE(driver.finished());
}

// Over a pseudo-terminal on the real exchange driver.
class TriggerLogReaderLinkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_ecu.setMode(EcuSimulator::MODE_MAN);
        ASSERT_TRUE(m_server.openPty()) << m_server.error();
        m_config.setPortName(m_server.ptyPath());
        m_config.setBaudRate(19200);
        m_port = std::make_unique<SerialPortHandlerSFile>(&m_config);
    }
    void TearDown() override
    {
        if (m_driver)
            m_driver->stop();
        m_port->close();
    }

    void start(const TriggerLogPersona::Options& options)
    {
        m_state = TriggerLogPersona::install(m_ecu, options);
        m_reader = std::make_unique<TriggerLogReader>(nullptr, &m_recorder);
        m_driver = std::make_unique<CommunicationController2>(&m_owner, m_reader.get(), m_port.get());
        m_driver->start(50);
    }

    EcuSimulator m_ecu;
    EcuSimServer m_server{m_ecu};
    SerialConfig m_config;
    std::unique_ptr<SerialPortHandlerSFile> m_port;
    std::shared_ptr<TriggerLogPersona::State> m_state;
    Recorder m_recorder;
    wxEvtHandler m_owner;
    std::unique_ptr<TriggerLogReader> m_reader;
    std::unique_ptr<CommunicationController2> m_driver;
};

TEST_F(TriggerLogReaderLinkTest, StreamedFramesArriveWholeAndStopEndsTheLogging)
{
    TriggerLogPersona::Options options;
    options.frames = 40;
    start(options);
    // 40 frames of 8 to 10 bytes: three full blocks and a flushed rest.
    ASSERT_TRUE(EventPump::until([this] { return m_recorder.blocks.size() >= 4; }, 20000));
    m_reader->stop();
    ASSERT_TRUE(EventPump::until([this] { return m_recorder.has("GTRIGGER_LOG_STOPPED"); }, 10000));
    // The reader ends right after sending "mde00"; the simulator reads the pty on a thread of
    // its own and may hear it only later.
    EXPECT_TRUE(EventPump::until([this] { return !m_state->logging(); }, 10000));

    Bytes joined;
    for (const Bytes& b : m_recorder.blocks.all())
    {
        EXPECT_LE(b.size(), 128u);
        joined.insert(joined.end(), b.begin(), b.end());
    }
    const std::vector<Bytes> sent = m_state->frames();
    const std::vector<Bytes> got = EcuSimTestLink::decode(joined);
    ASSERT_GE(got.size(), 40u);
    EXPECT_EQ(std::vector<Bytes>(got.begin(), got.begin() + 40), std::vector<Bytes>(sent.begin(), sent.begin() + 40));
    const std::vector<std::string> heard = m_state->commands();
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ(heard.front(), "mde40");
    EXPECT_EQ(heard.back(), "mde00");
    EXPECT_FALSE(m_state->logging());
}

TEST_F(TriggerLogReaderLinkTest, AimOutputIsDroppedAndLoggingSwitchedOnAgain)
{
    TriggerLogPersona::Options options;
    options.output = TriggerLogPersona::OUTPUT_AIM_FRAMES;
    options.frames = 6;
    start(options);
    ASSERT_TRUE(EventPump::until(
        [this] {
            const auto heard = m_state->commands();
            return std::count(heard.begin(), heard.end(), "Manmde40") >= 2;
        },
        20000));
    m_reader->stop();
    ASSERT_TRUE(EventPump::until([this] { return m_recorder.has("GTRIGGER_LOG_STOPPED"); }, 10000));
    EXPECT_TRUE(m_recorder.blocks.empty());
}
