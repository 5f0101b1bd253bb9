/*
 * Runs exchanges of the driver on its worker thread against a port in memory and checks what the
 * client, the port and the owner see of them. A pass lets the client prepare, write and read, then
 * asks whether it is finished; events for the owner arrive while the test thread pumps them. The
 * tests therefore wait with pumpUntil or waitIdle before they look at results. ScriptedClient is
 * touched by both threads, so a mutex guards its script and records, and counters polled during a
 * run are atomic. Where an exchange fails or is stopped, finish is expected not to run.
 */
#include "foundation/common/SerialException.h"
#include "ecu/eculink/CommunicationController2.h"
#include "ecu/eculink/CommunicationControllerClient.h"
#include "ecu/eculink/CommunicationEvent.h"
#include "ecu/eculink/EscapedCrcFrame.h"
#include "ecu/triggerframes/TriggerFrameFSMCRC.h"

#include "MemoryPort.h"
#include "ecusim/EcuSimulator.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/log.h>
#include <wx/thread.h>
#include <wx/utils.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace
{
using Bytes = MemoryPort::Bytes;
using Clock = std::chrono::steady_clock;

// Callers assert on the result, so a condition that does not come true within ms fails the test
// instead of hanging it.
bool pumpUntil(const std::function<bool()>& condition, int ms = 5000)
{
    return EventPump::until(condition, ms);
}

void pumpFor(int ms)
{
    EventPump::forMs(ms);
}

// Collects the communication events that reach the owner, with the time each came.
class EventRecorder : public wxEvtHandler
{
public:
    EventRecorder()
    {
        // No lock guards the two vectors, so they must be read on the thread that pumps the
        // events. Both grow together: times[i] belongs to codes[i].
        Bind(wxEVT_COMMUNICATION, [this](CommunicationEvent& event) {
            codes.push_back(event.GetId());
            times.push_back(Clock::now());
        });
    }

    std::vector<int> codes;
    std::vector<Clock::time_point> times;
};

// A client that plays a script: what to send in each write, when to be finished, and what
// it saw, for the test to check afterwards.
class ScriptedClient : public CommunicationControllerClient
{
public:
    // Clearing passes call this too, so prepares can run ahead of writes: 64 clearing passes and
    // one normal pass give 65 prepares and 1 write.
    bool prepare() override
    {
        ++prepares;
        return true;
    }

    void write(uint8_t* buffer, int& length) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        ++writes;
        // A default time_point means "not set yet", so just the first write is timed. The value is
        // not reset between exchanges of the same client.
        if (firstWrite == Clock::time_point())
            firstWrite = Clock::now();
        // Once one write has run on the main thread the flag stays false, whatever later writes
        // do.
        onWorker = onWorker && !wxThread::IsMain();
        // wxThread::This() is null on a thread that wxThread did not create, and on the main
        // thread; -1 records that case.
        priority = wxThread::This() ? static_cast<int>(wxThread::This()->GetPriority()) : -1;
        // The write is already counted when this throws, and unwinding releases the mutex, so the
        // test can still lock it afterwards.
        if (throwInWrite)
            throw std::runtime_error("scripted failure");
        // With an empty script length stays as the driver passed it, and nothing is sent. An empty
        // entry in the script sets it to 0, which makes a pass without a request between two that
        // have one.
        if (!toSend.empty())
        {
            const Bytes& next = toSend.front();
            std::copy(next.begin(), next.end(), buffer);
            length = static_cast<int>(next.size());
            toSend.pop_front();
        }
    }

    void read(uint8_t* data, int length) override
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (firstRead == Clock::time_point())
                firstRead = Clock::now();
            // Reads of length 0 are recorded as well, so the size of readLengths is the number of
            // passes that got as far as reading.
            readLengths.push_back(length);
            if (length > 0)
                received.push_back(data[0]);
        }
        // The sleep comes after the lock is released; otherwise a test that polls writes() would
        // be held up for as long as the client idles.
        if (length == 0)
            wxMilliSleep(static_cast<unsigned long>(m_idleSleep));
    }

    bool isFinished() override
    {
        std::lock_guard<std::mutex> lock(mutex);
        // An unset script means "not finished", as calling an empty std::function would throw. The
        // script runs under the lock and must not take the mutex again, since std::mutex is not
        // recursive.
        return done && done(received, static_cast<int>(readLengths.size()));
    }

    void finish() override
    {
        // Runs without the lock, so onFinish is free to call the driver or to lock the mutex
        // itself.
        ++finishes;
        finishedOnWorker = !wxThread::IsMain();
        if (onFinish)
            onFinish();
    }

    // Under the lock.
    std::deque<Bytes> toSend;
    std::function<bool(const Bytes& received, int reads)> done;
    bool throwInWrite = false;
    std::function<void()> onFinish;

    std::mutex mutex;
    std::atomic<int> prepares{0};
    std::atomic<int> finishes{0};
    std::atomic<bool> finishedOnWorker{false};
    int writes = 0;
    // Starts as true because write() combines it with each new observation by "and"; it says
    // something only once writes is above 0.
    bool onWorker = true;
    int priority = -1;
    std::vector<int> readLengths;
    Bytes received;
    Clock::time_point firstWrite;
    Clock::time_point firstRead;
};

// A script for exchanges that must end by a failure or a stop, not by the client's own decision.
bool never(const Bytes&, int)
{
    return false;
}

class CommunicationController2Test : public ::testing::Test
{
protected:
    CommunicationController2Test() : driver(&owner, &client, &port) {}
    ~CommunicationController2Test() override
    {
        // The worker has to be stopped before the pumping, or it could post another event after
        // the queue was emptied. The owner still exists here, as members are destroyed after this
        // body.
        driver.stop();
        // Nothing the exchange posted may reach a later test.
        pumpFor(20);
    }

    bool waitIdle(int ms = 5000)
    {
        return pumpUntil([this] { return !driver.isRunning(); }, ms);
    }

    int writes()
    {
        std::lock_guard<std::mutex> lock(client.mutex);
        return client.writes;
    }

    EventRecorder owner;
    ScriptedClient client;
    MemoryPort port;
    // Declared last and so destroyed first, while the owner, client and port it points to are
    // still alive.
    CommunicationController2 driver;
};
}

TEST_F(CommunicationController2Test, RunsTheClientOnAWorkerThreadOfPriority50)
{
    client.toSend = {{'S', 'm', 'x', 'c', '.'}};
    client.done = [](const Bytes&, int reads) { return reads >= 1; };
    port.feed({'Q'});
    // Whatever priority the owner asks for.
    driver.start(10);
    ASSERT_TRUE(waitIdle());

    EXPECT_EQ(client.finishes, 1);
    EXPECT_TRUE(client.finishedOnWorker);
    EXPECT_TRUE(client.onWorker);
    EXPECT_EQ(client.priority, 50);
    // Finished after its first read: one write, one read.
    EXPECT_EQ(client.writes, 1);
    EXPECT_EQ(client.readLengths, std::vector<int>{1});
    EXPECT_EQ(client.received, Bytes{'Q'});
    EXPECT_EQ(port.written(), (Bytes{'S', 'm', 'x', 'c', '.'}));
    EXPECT_EQ(port.openCount(), 1);
    // A finished exchange leaves the port open; in these tests the port is closed after a failure.
    EXPECT_EQ(port.closeCount(), 0);
    EXPECT_FALSE(driver.hasError());
    // Gives an event that was posted late the time to arrive, so that the empty list below means
    // something.
    pumpFor(50);
    EXPECT_TRUE(owner.codes.empty());
}

TEST_F(CommunicationController2Test, HandsOverOneByteAPassUntilTheClientIsFinished)
{
    port.feed({'a', 'b', 'c'});
    // The check for an empty list protects back(): a pass without a byte also asks this script and
    // adds nothing to received.
    client.done = [](const Bytes& received, int) { return !received.empty() && received.back() == 'c'; };
    driver.start(50);
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(client.readLengths, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(client.received, (Bytes{'a', 'b', 'c'}));
    // A client that never sends is still read from in every pass.
    EXPECT_EQ(client.writes, 3);
    EXPECT_TRUE(port.sendSizes().empty());
    EXPECT_EQ(client.finishes, 1);
}

TEST_F(CommunicationController2Test, PassWithoutAByteGivesTheClientLengthZero)
{
    client.done = [](const Bytes&, int reads) { return reads >= 3; };
    driver.start(50);
    ASSERT_TRUE(waitIdle());
    // The bytes would show nothing here, so the passes are counted: three reads of the port, each
    // handed on as length 0.
    EXPECT_EQ(client.readLengths, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(port.readAvailableCount(), 3);
}

// What came since the client's last request, as its finish sees it: the device controller tells
// an answer that came wrong from a request met by silence by it.
TEST_F(CommunicationController2Test, AnswerBytesCountWhatCameSinceTheLastRequest)
{
    const struct
    {
        const char* what;
        Bytes fed;
        int expected;
    } rows[] = {
        {"silence after both requests", {}, 0},
        {"two bytes for the first request, one for the second", {'a', 'b', 'c'}, 1},
        {"one byte for the first request only", {'a'}, 0},
    };
    // Each row runs five passes, with 'Q' sent in the first and 'R' in the third. In the second
    // row 'a' and 'b' arrive in passes one and two, the request in pass three starts the count
    // again, and 'c' makes it 1. In the third row 'a' is forgotten in the same way, which leaves
    // 0.
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        port.feed(row.fed);
        {
            std::lock_guard<std::mutex> lock(client.mutex);
            client.toSend = {{'Q'}, {}, {'R'}};
            // The script counts passes by the size of this list. With the five entries of the row
            // before still in it, the next exchange would end after a single pass.
            client.readLengths.clear();
            client.received.clear();
            client.done = [](const Bytes&, int reads) { return reads >= 5; };
        }
        // Starts at -1 so that a finish that never ran cannot pass for an answer of 0 bytes.
        int atFinish = -1;
        client.onFinish = [&] { atFinish = driver.getAnswerBytes(); };
        driver.start(50);
        ASSERT_TRUE(waitIdle());
        EXPECT_EQ(atFinish, row.expected);
    }
}

TEST_F(CommunicationController2Test, ClearingPassesComeAfterOnePauseAndOnlyPrepare)
{
    LogCapture log;
    Bytes input;
    // Each byte's value is its position, so the first byte the client receives tells how many were
    // dropped. After 64 clearing passes, which take 0 to 63, it must be 64.
    for (int i = 0; i < 70; ++i)
        input.push_back(static_cast<uint8_t>(i));
    port.feed(input);
    client.toSend = {{0x01}};
    client.done = [](const Bytes&, int reads) { return reads >= 1; };
    driver.setClearingReads(64, 64);
    const auto start = Clock::now();
    driver.start(50);
    ASSERT_TRUE(waitIdle());

    // 64 passes only prepare and drop a byte; the first write comes after them.
    EXPECT_EQ(client.prepares, 65);
    EXPECT_EQ(client.writes, 1);
    EXPECT_EQ(client.received, Bytes{64});
    const auto pause = std::chrono::duration_cast<std::chrono::milliseconds>(client.firstWrite - start).count();
    // The pause was asked for as 64 ms. Had it been taken in each of the 64 clearing passes it
    // would add up to 4096 ms, which the upper bound below rules out.
    EXPECT_GE(pause, 64);
    // One pause, not one per clearing pass.
    EXPECT_LT(pause, 1000);
    // Lines logged by the worker thread wait in its buffer until the GUI thread flushes.
    wxLog::FlushActive();
    EXPECT_EQ(log.countContaining("m_clearingReadCount: 64, m_sleepBeforeClearing: 64"), 1u);

    // The clearing was for that exchange only.
    {
        std::lock_guard<std::mutex> lock(client.mutex);
        client.readLengths.clear();
        client.received.clear();
        client.writes = 0;
    }
    client.prepares = 0;
    driver.start(50);
    ASSERT_TRUE(waitIdle());
    // No clearing passes are left over, so there is one prepare, and the byte that follows 64
    // reaches the client instead of being dropped.
    EXPECT_EQ(client.prepares, 1);
    EXPECT_EQ(client.received, Bytes{65});
}

TEST_F(CommunicationController2Test, InterWriteDelayPausesBetweenSendingAndReading)
{
    client.m_interWriteDelay = 40;
    client.toSend = {{'x'}};
    client.done = [](const Bytes&, int reads) { return reads >= 1; };
    driver.start(50);
    ASSERT_TRUE(waitIdle());
    // Both times are taken on entry to write() and read(), so the gap covers the send and the
    // delay after it.
    const auto gap = std::chrono::duration_cast<std::chrono::milliseconds>(client.firstRead - client.firstWrite).count();
    EXPECT_GE(gap, 40);
}

TEST_F(CommunicationController2Test, PortThatCannotBeOpenedIsReportedAndNotClosed)
{
    LogCapture log;
    port.setOpenFails(true);
    client.done = [](const Bytes&, int) { return true; };
    driver.start(50);
    ASSERT_TRUE(waitIdle());
    ASSERT_TRUE(pumpUntil([this] { return !owner.codes.empty(); }));
    // The first event has come; pumping on would show a second one, such as PORT_CLOSED, which
    // must not follow a failed open.
    pumpFor(100);

    EXPECT_EQ(owner.codes, std::vector<int>{CommunicationEvent::CANNOT_OPEN_PORT});
    EXPECT_EQ(driver.getStatus(), CommunicationController2::STATUS_CANNOT_OPEN);
    EXPECT_EQ(port.closeCount(), 0);
    EXPECT_EQ(client.finishes, 0);
    EXPECT_EQ(client.writes, 0);
    wxLog::FlushActive();
    EXPECT_EQ(log.countContaining("SERIAL EXCEPTION: SP_CANNOT_OPEN"), 1u);
}

TEST_F(CommunicationController2Test, FailuresCloseThePortAndReportPortClosed)
{
    struct Row
    {
        const char* what;
        std::function<void(MemoryPort&, ScriptedClient&)> arrange;
        int status;
        // Null where the row checks no log line.
        const char* logged;
    };
    // The number given to setReadErrorAt counts from 1, so the first row fails in its third pass.
    // The short write lets 1 of 3 bytes through, and the driver must treat that as a failure
    // although the port raised no exception.
    const Row rows[] = {
        {"read error", [](MemoryPort& p, ScriptedClient&) { p.setReadErrorAt(3); },
         CommunicationController2::STATUS_READ_ERROR, nullptr},
        {"write error", [](MemoryPort& p, ScriptedClient& c) {
             p.setSendThrows(SerialException::SP_WRITE_ERROR);
             c.toSend = {{'x'}};
         },
         CommunicationController2::STATUS_FAILURE, "SERIAL EXCEPTION: SP_WRITE_ERROR"},
        {"short write, as a broken TCP link gives it", [](MemoryPort& p, ScriptedClient& c) {
             p.setSendLimit(1);
             c.toSend = {{'a', 'b', 'c'}};
         },
         CommunicationController2::STATUS_FAILURE, "short write: 1 of 3 bytes"},
        {"client throws", [](MemoryPort&, ScriptedClient& c) { c.throwInWrite = true; },
         CommunicationController2::STATUS_FAILURE, "UNKNOWN EXCEPTION"},
    };
    for (const Row& row : rows)
    {
        LogCapture log;
        EventRecorder events;
        ScriptedClient failing;
        failing.done = never;
        MemoryPort link;
        row.arrange(link, failing);
        // Declared after the objects it points to, so it is destroyed before them at the end of
        // each row.
        CommunicationController2 exchange;
        exchange.setClient(&failing);
        exchange.setCommunicationBase(&link)->setEventHandler(&events);
        exchange.start(50);
        // The event is posted, so it may arrive before or after the worker is seen to have ended.
        // Both are awaited, as the checks below need the two of them.
        ASSERT_TRUE(pumpUntil([&] { return !exchange.isRunning() && !events.codes.empty(); })) << row.what;

        EXPECT_EQ(events.codes, std::vector<int>{CommunicationEvent::PORT_CLOSED}) << row.what;
        EXPECT_EQ(exchange.getStatus(), row.status) << row.what;
        EXPECT_TRUE(exchange.hasError()) << row.what;
        EXPECT_EQ(link.closeCount(), 1) << row.what;
        EXPECT_FALSE(link.isOpen()) << row.what;
        EXPECT_EQ(failing.finishes, 0) << row.what;
        wxLog::FlushActive();
        if (row.logged)
        {
            EXPECT_EQ(log.countContaining(row.logged), 1u) << row.what;
        }
    }
}

TEST_F(CommunicationController2Test, ReadErrorEndsThePassBeforeTheClientReads)
{
    port.setReadErrorAt(1);
    client.done = never;
    driver.start(50);
    ASSERT_TRUE(pumpUntil([this] { return owner.codes.size() == 1; }));
    // The write comes before the read of the port in a pass, so it has happened once; the client's
    // own read is skipped when the port fails.
    EXPECT_EQ(client.writes, 1);
    EXPECT_TRUE(client.readLengths.empty());

    // The watchdog was stopped by the close: no REMOVE_USB comes later.
    pumpFor(1300);
    EXPECT_EQ(owner.codes, std::vector<int>{CommunicationEvent::PORT_CLOSED});
}

TEST_F(CommunicationController2Test, CloseThatHangsReportsRemoveUsbFirst)
{
    port.setReadErrorAt(1);
    // The close has to outlast the watchdog's 1000 ms. REMOVE_USB must fall between 1000 and 1400
    // ms, and PORT_CLOSED can come only when the close returns, at 1400 ms or later.
    port.setCloseDelay(1400);
    client.done = never;
    const auto start = Clock::now();
    driver.start(50);
    ASSERT_TRUE(pumpUntil([this] { return owner.codes.size() == 2; }, 10000));

    EXPECT_EQ(owner.codes, (std::vector<int>{CommunicationEvent::REMOVE_USB, CommunicationEvent::PORT_CLOSED}));
    const auto removeUsb = std::chrono::duration_cast<std::chrono::milliseconds>(owner.times[0] - start).count();
    const auto closed = std::chrono::duration_cast<std::chrono::milliseconds>(owner.times[1] - start).count();
    EXPECT_GE(removeUsb, 1000);
    EXPECT_LT(removeUsb, 1400);
    EXPECT_GE(closed, 1400);
    EXPECT_EQ(port.closeCount(), 1);
}

TEST_F(CommunicationController2Test, StopReportsNothing)
{
    client.done = never;
    driver.start(50);
    // Several passes must have run first, so that stop() meets an exchange in full progress.
    ASSERT_TRUE(pumpUntil([this] { return writes() >= 3; }));
    driver.stop();
    // Checked without pumping: stop() returns only when the exchange is over.
    EXPECT_FALSE(driver.isRunning());
    pumpFor(100);
    EXPECT_EQ(client.finishes, 0);
    EXPECT_TRUE(owner.codes.empty());
    EXPECT_EQ(port.closeCount(), 0);
    EXPECT_FALSE(driver.hasError());
}

TEST_F(CommunicationController2Test, StartWhileRunningKeepsTheExchangeUnderWay)
{
    client.done = never;
    driver.start(50);
    ASSERT_TRUE(pumpUntil([this] { return writes() >= 1; }));
    // This start must neither end the running exchange nor disturb it; the read error set up below
    // still ends it with its usual status.
    driver.start(50);
    EXPECT_TRUE(driver.isRunning());
    port.setReadErrorAt(port.readAvailableCount() + 1);
    ASSERT_TRUE(pumpUntil([this] { return owner.codes.size() == 1; }));
    EXPECT_EQ(driver.getStatus(), CommunicationController2::STATUS_READ_ERROR);
}

TEST_F(CommunicationController2Test, FailureWithoutEventHandlerStillClosesThePort)
{
    driver.setEventHandler(nullptr);
    port.setReadErrorAt(2);
    client.done = never;
    driver.start(50);
    // With no handler there is no event to wait for, so the end is taken from the driver's state.
    ASSERT_TRUE(waitIdle());
    pumpFor(100);
    EXPECT_EQ(port.closeCount(), 1);
    EXPECT_TRUE(owner.codes.empty());
}

TEST_F(CommunicationController2Test, ListenerInFinishChainsTheNextClient)
{
    ScriptedClient second;
    second.toSend = {{'2'}};
    second.done = [](const Bytes&, int reads) { return reads >= 1; };

    // The owner starts the next exchange from the GUI thread, as the device controller does.
    wxEvtHandler starter;
    starter.Bind(wxEVT_COMMUNICATION_START, [this](wxCommandEvent&) { driver.start(50); });
    client.toSend = {{'1'}};
    client.done = [](const Bytes&, int reads) { return reads >= 1; };
    // Runs on the worker thread. The next client and its clearing are set before the start event
    // is queued, because the GUI thread may handle that event at once. AddPendingEvent queues a
    // copy, so the temporary event may go.
    client.onFinish = [&] {
        driver.setClient(&second);
        driver.setClearingReads(2, 5);
        starter.AddPendingEvent(wxCommandEvent(wxEVT_COMMUNICATION_START, -1));
    };
    port.feed({'a', 'b', 'c', 'd'});
    driver.start(50);
    ASSERT_TRUE(pumpUntil([&] { return second.finishes == 1; }));

    EXPECT_EQ(client.finishes, 1);
    EXPECT_EQ(client.received, Bytes{'a'});
    // The second exchange dropped two bytes before its first read.
    EXPECT_EQ(second.received, Bytes{'d'});
    EXPECT_EQ(port.written(), (Bytes{'1', '2'}));
}

TEST_F(CommunicationController2Test, DestroyingARunningDriverReportsNothing)
{
    auto exchange = std::make_unique<CommunicationController2>(&owner, &client, &port);
    client.done = never;
    exchange->start(50);
    ASSERT_TRUE(pumpUntil([this] { return writes() >= 2; }));
    // The destructor has to end the worker itself, as nobody called stop(). The client and port
    // are shared with the fixture and outlive this driver.
    exchange.reset();
    pumpFor(50);
    EXPECT_EQ(client.finishes, 0);
    EXPECT_TRUE(owner.codes.empty());
}

namespace
{
// Sends one request frame and waits for the answer frame, as the framed clients do.
class FrameClient : public CommunicationControllerClient
{
public:
    explicit FrameClient(const Bytes& request)
    {
        // The frame is encoded once here, and write() merely copies it. The array constructor
        // turns each byte into one int.
        encodeFrame(wxArrayInt(request.begin(), request.end()), m_request);
    }

    void write(uint8_t* buffer, int& length) override
    {
        // Later passes leave length alone, so the request goes out once and the wait is not
        // started again.
        if (m_sent)
            return;
        std::copy(m_request.begin(), m_request.end(), buffer);
        length = static_cast<int>(m_request.size());
        m_sent = true;
        m_timer.start(static_cast<unsigned>(m_timeout));
    }

    void read(uint8_t* data, int length) override
    {
        if (length == 0)
        {
            // The time limit is looked at only in a pass without a byte, so an answer that is
            // still coming in is not cut off by it.
            m_timedOut = m_timer.isExpired();
            wxMilliSleep(static_cast<unsigned long>(m_idleSleep));
            return;
        }
        // The reader takes one byte at a time and returns true when a frame is complete. Its last
        // two bytes are not payload and are left out of the answer.
        if (m_reader.putByte(data[0]))
            m_answer.assign(m_reader.getFrame().begin(), m_reader.getFrame().end() - 2);
    }

    // An answer counts as received once it is not empty, so a frame without payload would not end
    // the wait.
    bool isFinished() override { return !m_answer.empty() || m_timedOut; }
    void finish() override { ++finishes; }

    Bytes m_answer;
    bool m_timedOut = false;
    std::atomic<int> finishes{0};

private:
    wxArrayInt m_request;
    bool m_sent = false;
    TriggerFrameFSMCRC m_reader;
};
}

TEST_F(CommunicationController2Test, FramedRequestIsAnsweredBySimulatedEcu)
{
    EcuSimulator ecu;
    // The answer follows five bytes that belong to no frame, which the reader must get past. Its
    // second byte is the size of the payload the simulator decoded: 3 for 0x01, 0x7D, 0x20, which
    // shows that 0x7D went through the framing as one byte.
    ecu.onFrame(0x20, [](EcuSimulator& device, const Bytes& payload) {
        device.sendBytes({'j', 'u', 'n', 'k', 0x7E});
        device.sendFrame({0x7E, static_cast<uint8_t>(payload.size()), 0x7D, 0x21});
    });
    port.setResponder([&ecu](const Bytes& sent) {
        ecu.receive(sent);
        return ecu.takeOutput();
    });

    FrameClient framed({0x01, 0x7D, 0x20});
    // Must be set before the start, since write() arms the timer with it.
    framed.m_timeout = 2000;
    driver.setClient(&framed);
    driver.start(50);
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(framed.finishes, 1);
    EXPECT_FALSE(framed.m_timedOut);
    EXPECT_EQ(framed.m_answer, (Bytes{0x7E, 0x03, 0x7D, 0x21}));
    EXPECT_EQ(ecu.goodFrames(), 1);
}
