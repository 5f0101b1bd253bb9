/*
 * Runs TCPClientHandler against a simulated ECU behind a real loopback server. The fixture starts
 * the server and builds a port that is not yet connected; the tests open it, exchange bytes and
 * check results and timing. The separate open tests need no ECU and cover refused, unresolved and
 * unanswered connections as well as the parsing of address texts. Server and ECU work on their own
 * threads, so tests poll with a deadline or pause before they check what arrived.
 */
#include "foundation/common/SerialException.h"
#include "ecu/eculink/PortFactory.h"
#include "ecu/eculink/TCPClientHandler.h"

#include "PortTestSupport.h"
#include "ecusim/EcuSimServer.h"
#include "ecusim/EcuSimulator.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

namespace
{
using Bytes = EcuSimulator::Bytes;
using PortTestSupport::Clock;
using PortTestSupport::msSince;
using PortTestSupport::openFailureCode;

// Reads with readAvailable until count bytes came or two seconds passed.
std::string collect(CommunicationBase& port, size_t count)
{
    // May return more than count, since each read takes whatever has come. The loop has no sleep
    // of its own because a repeated read without input waits 1 ms by itself.
    std::string got;
    char buffer[512];
    const auto end = Clock::now() + std::chrono::seconds(2);
    while (got.size() < count && Clock::now() < end)
    {
        const int n = port.readAvailable(buffer, sizeof(buffer));
        if (n > 0)
            got.append(buffer, static_cast<size_t>(n));
    }
    return got;
}

// How often the calling thread has given up the processor for a wait of its own.
long voluntarySwitches()
{
    // Linux keeps this file for each thread. The result is -1 if the line cannot be found, so
    // callers have to check for that.
    std::ifstream status("/proc/thread-self/status");
    std::string line;
    while (std::getline(status, line))
    {
        // The text must stand at the start of the line, because the "nonvoluntary_ctxt_switches:"
        // line contains it too.
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
            return std::stol(line.substr(line.find(':') + 1));
    }
    return -1;
}

// A listener whose queue of waiting connections is full: a further connect is never
// answered, as a server behind a dropping firewall is not.
class FullListener
{
public:
    FullListener()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port stays 0, so the system picks a free one at bind, and getsockname reads it back
        // below.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        ::listen(m_listener, 0);
        socklen_t length = sizeof(address);
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        // With a backlog of 0, Linux still queues one connection. This socket takes that place and
        // must stay open as long as the listener is in use.
        m_filler = ::socket(AF_INET, SOCK_STREAM, 0);
        ::connect(m_filler, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    }
    ~FullListener()
    {
        ::close(m_filler);
        ::close(m_listener);
    }
    int port() const { return m_port; }

private:
    int m_listener;
    int m_filler;
    int m_port;
};

class TCPClientHandlerTest : public ::testing::Test
{
protected:
    // The server holds on to the ECU, so ecu is declared first and destroyed last, after the port
    // and the server.
    TCPClientHandlerTest() : server(ecu)
    {
        ecu.onText("Smxc.", [](EcuSimulator& device) {
            const std::string banner = "QUOR Tessard k5";
            device.sendBytes(Bytes(banner.begin(), banner.end()));
        });
    }

    void SetUp() override
    {
        // ASSERT needs a function that returns void, so this cannot move to the constructor. If it
        // fails, the test body does not run.
        ASSERT_TRUE(server.listenTcp()) << server.error();
        port = std::make_unique<TCPClientHandler>("127.0.0.1", static_cast<unsigned short>(server.tcpPort()));
    }

    bool waitConnections(int count)
    {
        // The server accepts on its own time, so a port can be open before its connection is
        // counted. The count includes closed connections, and one beyond the expected number
        // returns false.
        const auto end = Clock::now() + std::chrono::seconds(2);
        while (server.connections() < count && Clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return server.connections() == count;
    }

    EcuSimulator ecu;
    EcuSimServer server;
    std::unique_ptr<TCPClientHandler> port;
};
}

TEST_F(TCPClientHandlerTest, OpenConnectsOnceAndAnOpenPortStaysAsItIs)
{
    EXPECT_FALSE(port->isOpen());
    EXPECT_EQ(port->open(), 0);
    EXPECT_TRUE(port->isOpen());
    EXPECT_TRUE(waitConnections(1));
    EXPECT_EQ(port->open(), 0);
    // Gives a wrong second connection time to show up before the count is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(server.connections(), 1);
    EXPECT_EQ(port->getPortName(), wxString::Format("127.0.0.1:%d", server.tcpPort()));
}

TEST_F(TCPClientHandlerTest, ProbeGoesOutAndTheBannerComesBackThroughEveryRead)
{
    port->open();
    EXPECT_EQ(port->sendCString("Smxc."), 5);
    EXPECT_EQ(collect(*port, 15), "QUOR Tessard k5");

    char buffer[64];
    EXPECT_EQ(port->sendText("Smxc."), 5);
    // read waits up to one pass of 1 ms per byte asked for.
    const int got = port->read(buffer, 200);
    EXPECT_EQ(std::string(buffer, static_cast<size_t>(got)), "QUOR Tessard k5");

    EXPECT_EQ(port->sendCString("Smxc."), 5);
    EXPECT_EQ(port->readFully(buffer, 15, 0), 15);
    EXPECT_EQ(std::string(buffer, 15), "QUOR Tessard k5");

    // All three probes, through sendCString and sendText alike, arrive without a terminator or
    // anything else added.
    const std::string sent = "Smxc.Smxc.Smxc.";
    EXPECT_EQ(ecu.receivedBytes(), Bytes(sent.begin(), sent.end()));
}

TEST_F(TCPClientHandlerTest, LargeTransfersArriveWholeBothWays)
{
    port->open();
    std::string big(20000, '\0');
    // The low byte of i x 7 runs through all 256 values, zero included, before it repeats, so
    // lost, changed or shifted bytes show up.
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7);
    EXPECT_EQ(port->SendString(big.data(), static_cast<int>(big.size())), static_cast<int>(big.size()));
    const auto end = Clock::now() + std::chrono::seconds(2);
    while (ecu.receivedBytes().size() < big.size() && Clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(ecu.receivedBytes(), Bytes(big.begin(), big.end()));

    ecu.sendBytes(Bytes(big.begin(), big.begin() + 3000));
    std::string got(3000, '\0');
    // One read collects the pieces until the count is reached; at 1 ms per byte it may wait about
    // 3 seconds.
    EXPECT_EQ(port->read(&got[0], 3000), 3000);
    EXPECT_EQ(got, big.substr(0, 3000));
}

TEST_F(TCPClientHandlerTest, ReadOfASilentConnectionWaitsOnePassPerByte)
{
    port->open();
    char buffer[16];
    auto start = Clock::now();
    EXPECT_EQ(port->read(buffer, 4), 0);
    // Four bytes asked for make four passes of 1 ms.
    EXPECT_GE(msSince(start), 4);
    EXPECT_LT(msSince(start), 500);

    start = Clock::now();
    EXPECT_EQ(port->readAvailable(buffer, sizeof(buffer)), 0);
    // The read before this one found nothing either, so this one is paced with a wait of at least
    // 1 ms.
    EXPECT_GE(msSince(start), 1);

    ecu.sendBytes({'O', 'K'});
    // The simulated ECU's thread may send later than a few passes on a loaded machine: what
    // counts is that a read hands on what came, and no more.
    int got = 0;
    for (const auto until = Clock::now() + std::chrono::seconds(5); got < 2 && Clock::now() < until;)
        got += port->read(buffer + got, 4 - got);
    EXPECT_EQ(got, 2);
    EXPECT_EQ(std::string(buffer, 2), "OK");
}

TEST_F(TCPClientHandlerTest, OnlyAReadAskingAgainWithoutBytesIsPaced)
{
    port->open();
    ecu.sendBytes({'O', 'K'});
    ASSERT_TRUE(port->waitForInput(2000));
    char byte = 0;
    std::string got;
    for (const auto until = Clock::now() + std::chrono::seconds(5); got.size() < 2 && Clock::now() < until;)
    {
        if (port->readAvailable(&byte, 1) == 1)
            got += byte;
        else
            port->waitForInput(100);
    }
    ASSERT_EQ(got, "OK");
    // The read that finds the answer's end comes back without a pause; the one after it
    // waits its 1 ms.
    const long before = voluntarySwitches();
    // Rules out the -1 of a missing counter, with which the comparisons below would prove nothing.
    ASSERT_GE(before, 0);
    EXPECT_EQ(port->readAvailable(&byte, 1), 0);
    // An unchanged counter shows that the thread did not sleep, which a clock could not tell from
    // a very short wait.
    EXPECT_EQ(voluntarySwitches(), before);
    const auto start = Clock::now();
    EXPECT_EQ(port->readAvailable(&byte, 1), 0);
    EXPECT_GE(msSince(start), 1);
    EXPECT_GT(voluntarySwitches(), before);
}

TEST_F(TCPClientHandlerTest, PurgeDropsWhatCameAndAlwaysSucceeds)
{
    // Unlike the SFile serial port, which returns 0 here, a closed TCP port reports success.
    EXPECT_EQ(port->purge(), 1);
    port->open();
    ecu.sendBytes({'j', 'u', 'n', 'k'});
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(port->purge(), 1);
    char buffer[8];
    EXPECT_EQ(port->read(buffer, 4), 0);
}

TEST_F(TCPClientHandlerTest, ReadUntilCopiesUpToTheTerminatorAndTakesNothing)
{
    port->open();
    char buffer[64];
    EXPECT_EQ(port->readUntil(buffer, sizeof(buffer), "\r\n"), 0);
    ecu.sendBytes({'O', 'K', '\r', '\n', 'm', 'o', 'r', 'e'});
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The count stops before the terminator, so the "\r\n" is neither counted nor part of the text
    // compared.
    EXPECT_EQ(port->readUntil(buffer, sizeof(buffer), "\r\n"), 2);
    EXPECT_EQ(std::string(buffer, 2), "OK");
    // Without the terminator in the input, all 8 waiting bytes are copied. The size given caps
    // this, so the next call gets 3.
    EXPECT_EQ(port->readUntil(buffer, sizeof(buffer), "#"), 8);
    EXPECT_EQ(port->readUntil(buffer, 3, "#"), 3);
    // All 8 bytes are still there, so the calls above only looked at the input.
    EXPECT_EQ(collect(*port, 8), "OK\r\nmore");
}

TEST_F(TCPClientHandlerTest, ServerThatGoesAwayLeavesThePortClosed)
{
    port->open();
    ASSERT_TRUE(waitConnections(1));
    server.stop();
    char buffer[8];
    const auto end = Clock::now() + std::chrono::seconds(2);
    // Reads go on until the port notices the lost connection, and each of them returns 0 instead
    // of throwing.
    while (port->isOpen() && Clock::now() < end)
        EXPECT_EQ(port->readAvailable(buffer, sizeof(buffer)), 0);
    EXPECT_FALSE(port->isOpen());
    // A send on the lost connection returns 0, where the serial ports throw, and it does not
    // reconnect. Only open does that, and it throws when it fails.
    EXPECT_EQ(port->sendCString("Smxc."), 0);
    port->setConnectTimeout(500);
    EXPECT_EQ(openFailureCode(*port), SerialException::SP_CANNOT_OPEN);
}

TEST_F(TCPClientHandlerTest, PortWorksFromAWorkerThread)
{
    std::string got;
    std::thread worker([&] {
        port->open();
        port->sendCString("Smxc.");
        got = collect(*port, 15);
        port->close();
    });
    // The worker writes got, so it may be read only after the join.
    worker.join();
    EXPECT_EQ(got, "QUOR Tessard k5");
    EXPECT_FALSE(port->isOpen());
    // The port was used and closed on another thread and must still open on this one, as the
    // server's second connection.
    EXPECT_EQ(port->open(), 0);
    EXPECT_TRUE(waitConnections(2));
}

TEST(TCPClientHandlerOpenTest, AddressWhereNothingListensCannotBeOpened)
{
    const int free = PortTestSupport::unusedLoopbackPort();
    TCPClientHandler port("127.0.0.1", static_cast<unsigned short>(free));
    LogCapture log;
    const auto start = Clock::now();
    EXPECT_EQ(openFailureCode(port), SerialException::SP_CANNOT_OPEN);
    // A refused connection must fail at once and not sit out a long time-out.
    EXPECT_LT(msSince(start), 2000);
    EXPECT_FALSE(port.isOpen());
    // A failing open logs its signature twice, but the reason only once.
    EXPECT_EQ(log.count("virtual int TCPClientHandler::open()"), 2u);
    EXPECT_EQ(log.countContaining(wxString::Format("cannot connect to 127.0.0.1:%d", free)), 1u);
}

TEST(TCPClientHandlerOpenTest, HostThatDoesNotResolveCannotBeOpened)
{
    // The top-level name "invalid" is reserved and never resolves, so the test does not depend on
    // the network it runs in.
    TCPClientHandler port("no.such.host.invalid", 7000);
    LogCapture log;
    EXPECT_EQ(openFailureCode(port), SerialException::SP_CANNOT_OPEN);
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(log.countContaining("cannot connect to no.such.host.invalid:7000"), 1u);
}

TEST(TCPClientHandlerOpenTest, ConnectThatIsNeverAnsweredEndsAtTheTimeOut)
{
    FullListener listener;
    TCPClientHandler port("127.0.0.1", static_cast<unsigned short>(listener.port()));
    port.setConnectTimeout(300);
    const auto start = Clock::now();
    EXPECT_EQ(openFailureCode(port), SerialException::SP_CANNOT_OPEN);
    // Shows that the failure came from the 300 ms limit and not from a refusal; the bound is a
    // little lower to allow for timer tolerance.
    EXPECT_GE(msSince(start), 250);
    EXPECT_LT(msSince(start), 3000);
    EXPECT_FALSE(port.isOpen());
}

TEST(TCPClientHandlerOpenTest, TcpPortHasNoBaudRateAndNamesItsAddress)
{
    TCPClientHandler port("192.168.0.10", 23);
    EXPECT_EQ(port.getPortName(), "192.168.0.10:23");
    EXPECT_EQ(port.getBaudRate(), -1);
    // Has no effect: a TCP port has no rate and keeps reporting -1.
    port.setBaudRate(9600);
    EXPECT_EQ(port.getBaudRate(), -1);
    EXPECT_FALSE(port.isOpen());
    // Sending on a closed TCP port returns 0 and does not open it, unlike the serial ports, which
    // open on first use.
    EXPECT_EQ(port.SendString("x", 1), 0);
    port.close();
}

TEST(TCPClientHandlerOpenTest, AddressTextsBecomePortsOrClearErrors)
{
    wxString error;
    std::unique_ptr<TCPClientHandler> port(createTcpPort("10.0.0.7:7000", error));
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->getPortName(), "10.0.0.7:7000");
    EXPECT_FALSE(port->isOpen());
    // This overload takes the port number separately, so the text is the host alone. The caller
    // owns the port that either overload returns.
    port.reset(createTcpPort("10.0.0.7", 4001));
    EXPECT_EQ(port->getPortName(), "10.0.0.7:4001");

    for (const char* bad : {"10.0.0.7", "10.0.0.7:", ":7000", "10.0.0.7:70000", "10.0.0.7:0", "10.0.0.7:x"})
    {
        // Cleared for each row, so the message checked below comes from this text. 70000 is
        // rejected because a TCP port number ends at 65535.
        error.clear();
        EXPECT_EQ(createTcpPort(wxString(bad), error), nullptr) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}
