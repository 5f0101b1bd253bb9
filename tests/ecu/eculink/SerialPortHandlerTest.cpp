/*
 * Runs the three serial port kinds against pseudo-terminals, with PtyPair playing the device. The
 * typed tests hold the behaviour that SerialPortHandlerSFile, SerialPortHandler and
 * SerialPortHandlerCTB share: opening on first use, reading, purging, changing the rate and
 * failing. The plain tests after them cover where the kinds differ, such as allowed rates, log
 * texts and purge results. Several time limits follow from the rate as (bytes x 12000 + 120000) /
 * baud milliseconds.
 */
#include "foundation/common/SerialException.h"
#include "ecu/eculink/SerialConfig.h"
#include "ecu/eculink/SerialPortHandler.h"
#include "ecu/eculink/SerialPortHandlerCTB.h"
#include "ecu/eculink/SerialPortHandlerSFile.h"

#include "PortTestSupport.h"
#include "support/LogCapture.h"
#include "support/PtyLink.h"
#include "support/PtyPair.h"

#include <gtest/gtest.h>

#include <wx/log.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
using Bytes = PtyPair::Bytes;
using PortTestSupport::Clock;
using PortTestSupport::msSince;
using PortTestSupport::openFailureCode;
using PortTestSupport::sendFailureCode;

// A port of the kind on a fresh pseudo-terminal pair, at the rate.
template <typename Port>
struct PortOnPty
{
    // The configuration is filled before the port is built from it. Members are destroyed in
    // reverse order, so the port goes before the configuration and the terminal it uses.
    explicit PortOnPty(int baud)
    {
        config.setPortName(pty.path());
        config.setBaudRate(baud);
        port = std::make_unique<Port>(&config);
    }

    PtyPair pty;
    SerialConfig config;
    std::unique_ptr<Port> port;
};

// The base depends on the template argument, so its members are reached through this->.
template <typename Port>
class SerialPortHandlerTest : public ::testing::Test, protected PortOnPty<Port>
{
protected:
    SerialPortHandlerTest() : PortOnPty<Port>(9600) {}

    // Until the device's bytes have reached the port's input queue.
    bool waitQueued(unsigned count)
    {
        // This takes the bytes it counts and leaves them in queued. It asks only for what is still
        // missing, so later bytes stay with the port, and count must not exceed the 256 bytes of
        // this buffer. After two seconds it gives up and returns false.
        char peek[256];
        const auto end = Clock::now() + std::chrono::seconds(2);
        std::string got;
        while (got.size() < count && Clock::now() < end)
        {
            const int n = this->port->readAvailable(peek, static_cast<unsigned>(count - got.size()));
            if (n > 0)
                got.append(peek, static_cast<size_t>(n));
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        queued = got;
        return got.size() == count;
    }

    std::string queued;
};

using Kinds = ::testing::Types<SerialPortHandlerSFile, SerialPortHandler, SerialPortHandlerCTB>;
// The empty last argument takes the default test names; without it, clang's pedantic check warns.
TYPED_TEST_SUITE(SerialPortHandlerTest, Kinds, );
}

TYPED_TEST(SerialPortHandlerTest, FirstSendOpensTheLineAtTheConfiguredRate)
{
    EXPECT_FALSE(this->port->isOpen());
    EXPECT_EQ(this->port->getBaudRate(), 9600);
    EXPECT_EQ(this->port->sendCString("Smxc."), 5);
    EXPECT_TRUE(this->port->isOpen());
    EXPECT_EQ(this->pty.lineBaudRate(), 9600);
    EXPECT_EQ(this->pty.receive(5), (Bytes{'S', 'm', 'x', 'c', '.'}));
    EXPECT_EQ(this->port->getPortName(), this->pty.path());

    // Numbers go out highest byte first: the word 0x0102 as 1, 2, and 258 in three bytes as 0, 1,
    // 2.
    this->port->sendWord(0x0102);
    this->port->sendNumber(258, 3);
    EXPECT_EQ(this->pty.receive(5), (Bytes{1, 2, 0, 1, 2}));
    EXPECT_EQ(this->port->SendString("", 0), 0);
}

TYPED_TEST(SerialPortHandlerTest, FirstReadOpensTheLineAndGetsWhatTheDeviceSent)
{
    char buffer[32];
    // A read on a closed port opens it, and finding no input is a result of 0, not an error.
    EXPECT_EQ(this->port->readAvailable(buffer, sizeof(buffer)), 0);
    EXPECT_TRUE(this->port->isOpen());
    ASSERT_TRUE(this->pty.send("QUOR Tessard k5"));
    ASSERT_TRUE(this->waitQueued(15));
    EXPECT_EQ(this->queued, "QUOR Tessard k5");

    ASSERT_TRUE(this->pty.send("OK\r\n"));
    EXPECT_EQ(this->port->readFully(buffer, 4, 500), 4);
    EXPECT_EQ(std::string(buffer, 4), "OK\r\n");
}

TYPED_TEST(SerialPortHandlerTest, ByteByByteReadsGetEveryAnswerWholeAndInOrder)
{
    // How the device's bytes reach the line: one answer in pieces, two answers in one write,
    // and a second answer sent while the first is still being read.
    const struct
    {
        const char* name;
        std::vector<std::string> writes;
        // How many bytes in total are read before the next write. With 7, the second answer
        // arrives while 8 bytes of the first are still unread, and the loop after the writes
        // fetches the other 23 of 30.
        size_t readBetween;
    } rows[] = {
        {"an answer split over writes", {"QUOR ", "Tess", "ard k5"}, 0},
        {"two answers in one write", {"QUOR Tessard k5QUOR Tessard k6"}, 0},
        {"the next answer while one is read", {"QUOR Tessard k5", "QUOR Tessard k6"}, 7},
    };
    this->port->open();
    for (const auto& row : rows)
    {
        std::string expected;
        std::string got;
        char byte = 0;
        for (const std::string& write : row.writes)
        {
            expected += write;
            ASSERT_TRUE(this->pty.send(write)) << row.name;
            // Part of what came is read before the next write arrives.
            const auto end = Clock::now() + std::chrono::seconds(2);
            while (got.size() < row.readBetween && Clock::now() < end)
            {
                if (this->port->readAvailable(&byte, 1) == 1)
                    got += byte;
                else
                    this->port->waitForInput(50);
            }
        }
        const auto end = Clock::now() + std::chrono::seconds(2);
        while (got.size() < expected.size() && Clock::now() < end)
        {
            // A byte already taken from the line but not yet read counts as input.
            if (this->port->readAvailable(&byte, 1) == 1)
                got += byte;
            else
                this->port->waitForInput(50);
        }
        EXPECT_EQ(got, expected) << row.name;
        // Nothing may be left over, which would show a byte delivered twice.
        EXPECT_EQ(this->port->readAvailable(&byte, 1), 0) << row.name;
    }
}

TYPED_TEST(SerialPortHandlerTest, InputTakenButNotYetReadIsInputToWaitsAndReads)
{
    this->port->open();
    ASSERT_TRUE(this->pty.send("AB"));
    // Takes just the "A", which leaves the "B" with the port.
    ASSERT_TRUE(this->waitQueued(1));
    EXPECT_EQ(this->queued, "A");
    // The "B" came with the "A": no wait for it, and a plain read gets it.
    const auto start = Clock::now();
    EXPECT_TRUE(this->port->waitForInput(2000));
    EXPECT_LT(msSince(start), 1000);
    ASSERT_TRUE(this->pty.send("CD"));
    // Gives "CD" time to reach the line, so the read below has to join the older "B" with newer
    // bytes in the right order.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    char buffer[8];
    EXPECT_EQ(this->port->readFully(buffer, 3, 200), 3);
    EXPECT_EQ(std::string(buffer, 3), "BCD");
}

TYPED_TEST(SerialPortHandlerTest, PurgeAndCloseDropInputTakenButNotYetRead)
{
    const struct
    {
        const char* name;
        std::function<void(CommunicationBase&)> drop;
    } rows[] = {
        {"purge", [](CommunicationBase& port) { port.purge(); }},
        {"close", [](CommunicationBase& port) { port.close(); }},
    };
    for (const auto& row : rows)
    {
        this->port->open();
        ASSERT_TRUE(this->pty.send("stale"));
        // Takes the "s" and leaves "tale" behind. If that survived the drop, the read of three
        // bytes below would give "tal" instead of "new".
        ASSERT_TRUE(this->waitQueued(1)) << row.name;
        row.drop(*this->port);
        // Reopens the port in the close row; in the purge row the port is still open and open
        // changes nothing.
        this->port->open();
        ASSERT_TRUE(this->pty.send("new"));
        char buffer[8];
        EXPECT_EQ(this->port->readFully(buffer, 3, 300), 3) << row.name;
        EXPECT_EQ(std::string(buffer, 3), "new") << row.name;
    }
}

TYPED_TEST(SerialPortHandlerTest, ReadOfASilentLineReturnsNothingWithinItsTimeOut)
{
    this->port->open();
    char buffer[100];
    const auto start = Clock::now();
    EXPECT_EQ(this->port->read(buffer, sizeof(buffer)), 0);
    // 100 bytes at 9600 baud: (100 x 12000 + 120000) / 9600 = 137 ms at the most.
    EXPECT_LT(msSince(start), 137 + 400);
}

TYPED_TEST(SerialPortHandlerTest, RateChangesReachAnOpenLine)
{
    this->port->open();
    this->port->setBaudRate(57600);
    EXPECT_EQ(this->port->getBaudRate(), 57600);
    EXPECT_EQ(this->pty.lineBaudRate(), 57600);
    this->port->close();
    // On a closed port the new rate is only remembered. The line stays at 57600 until the next
    // open applies 4800.
    this->port->setBaudRate(4800);
    EXPECT_EQ(this->pty.lineBaudRate(), 57600);
    this->port->open();
    EXPECT_EQ(this->pty.lineBaudRate(), 4800);
}

TYPED_TEST(SerialPortHandlerTest, ClosedPortOpensAgain)
{
    this->port->open();
    this->port->close();
    // Closing a closed port does nothing, and opening an open one below reports success again.
    this->port->close();
    EXPECT_FALSE(this->port->isOpen());
    EXPECT_EQ(this->port->open(), 0);
    EXPECT_EQ(this->port->open(), 0);
    EXPECT_TRUE(this->port->isOpen());
    EXPECT_EQ(this->port->sendCString("E."), 2);
    EXPECT_EQ(this->pty.receive(2), (Bytes{'E', '.'}));
}

TYPED_TEST(SerialPortHandlerTest, PortThatCannotOpenThrowsCannotOpenAndSaysWhy)
{
    // Some of these names stand for no device path at all, while /dev/ttyUSB96 is a well-formed
    // path with no device expected behind it. Both cases must end in the same exception.
    for (const char* name : {"COM0", "/etc/passwd", "/dev/ttyUSB96", "printer"})
    {
        SerialConfig config;
        config.setPortName(name);
        config.setBaudRate(19200);
        TypeParam port(&config);
        LogCapture log;
        EXPECT_EQ(openFailureCode(port), SerialException::SP_CANNOT_OPEN) << name;
        EXPECT_EQ(sendFailureCode(port, "Smxc."), SerialException::SP_CANNOT_OPEN) << name;
        char buffer[4];
        EXPECT_THROW(port.readAvailable(buffer, 4), SerialException);
        EXPECT_FALSE(port.isOpen());
        // One line for each of the three attempts: the open, the send and the read, since the
        // latter two try to open the port themselves.
        EXPECT_EQ(log.countContaining(wxString("\"") + name + "\" cannot be opened"), 3u) << name;
    }
}

TYPED_TEST(SerialPortHandlerTest, VanishedDeviceMakesWritesThrowAndTheReopenFail)
{
    // Through a name of its own: the freed terminal number may go to another test's terminal
    // at once, which the reopen would then reach.
    PtyLink name(this->pty.path());
    ASSERT_TRUE(name.ok());
    // Set after the port was built but before its first use, so the port has to take the name from
    // the configuration when it opens.
    this->config.setPortName(name.path());
    ASSERT_EQ(this->port->sendCString("Smxc."), 5);
    this->pty.unplug();
    name.cut();

    char buffer[8];
    // The kinds may report a lost device as 0 or as a negative value here, but read gives 0 for
    // all three.
    EXPECT_LE(this->port->readAvailable(buffer, sizeof(buffer)), 0);
    EXPECT_EQ(this->port->read(buffer, sizeof(buffer)), 0);

    // Starts after the reads, so the single line counted below belongs to the failed write.
    LogCapture log;
    EXPECT_EQ(sendFailureCode(*this->port, "Man."), SerialException::SP_WRITE_ERROR);
    EXPECT_EQ(log.lines().size(), 1u);
    // EXPECT lets the test go on after a failure, so this ASSERT guards the index below.
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines()[0].level, wxLOG_Error);
    // Only the end is compared, because the text before it differs with the kind.
    EXPECT_TRUE(log.lines()[0].text.EndsWith("::SendString() WRITE FAILED!"));
    // A failed write leaves the port open; the driver closes it.
    EXPECT_TRUE(this->port->isOpen());

    // Needed before the reopen: open on a port that still counts as open would just return 0.
    this->port->close();
    EXPECT_EQ(openFailureCode(*this->port), SerialException::SP_CANNOT_OPEN);
}

TYPED_TEST(SerialPortHandlerTest, DeviceVanishingDuringAReadEndsTheReadWithWhatCame)
{
    this->port->open();
    this->port->setBaudRate(1200);
    ASSERT_TRUE(this->pty.send("AVR"));
    std::thread unplug([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        this->pty.unplug();
    });
    char buffer[64];
    const auto start = Clock::now();
    // 50 bytes at 1200 baud may take (50 x 12000 + 120000) / 1200 = 600 ms.
    const int got = this->port->readFully(buffer, 50, 300);
    // Joined before the checks, and nothing between start and join returns early, because
    // destroying a thread that is still joinable ends the program.
    unplug.join();
    // The loss of the device is reported as a short count, not as an exception, and the bytes that
    // came are kept.
    EXPECT_EQ(got, 3);
    EXPECT_EQ(std::string(buffer, 3), "AVR");
    EXPECT_LT(msSince(start), 1500);
}

TEST(SerialPortHandlerTimeOutTest, ReadTimeOutsFollowTheRate)
{
    const struct
    {
        int baud;
        unsigned bytes;
        // The division drops the fraction: 1 byte at 19200 baud is 132000 / 19200 = 6.875, so 6.
        // The fixed 120000 gives even a read of no bytes some time, 12 ms at 9600 baud.
        int ms;
    } rows[] = {{19200, 1, 6}, {19200, 100, 68}, {115200, 100, 11}, {9600, 0, 12}, {4800, 26, 90}};
    SerialConfig config;
    SerialPortHandlerSFile port(&config);
    for (const auto& row : rows)
    {
        port.setBaudRate(row.baud);
        EXPECT_EQ(port.timeoutFor(row.bytes), row.ms) << row.baud << " baud, " << row.bytes << " bytes";
    }
    // No rate: the time-outs keep the last rate's.
    port.setBaudRate(0);
    EXPECT_EQ(port.getBaudRate(), 0);
    // Still computed with 4800 baud from the last row: (12 x 12000 + 120000) / 4800 = 55. A rate
    // of 0 never becomes the divisor.
    EXPECT_EQ(port.timeoutFor(12), 55);
}

TEST(SerialPortHandlerRateTest, OnlyTheWaitingKindRestrictsItsRates)
{
    SerialConfig config;
    config.setBaudRate(14400);
    SerialPortHandlerSFile ecu(&config);
    SerialPortHandler gps(&config);
    SerialPortHandlerCTB waiting(&config);
    EXPECT_EQ(ecu.getBaudRate(), 14400);
    EXPECT_EQ(gps.getBaudRate(), 14400);
    // 14400 is not among the rates this kind takes, so it falls back to 19200, already in the
    // constructor.
    EXPECT_EQ(waiting.getBaudRate(), 19200);
    for (int rate : {4800, 9600, 19200, 38400, 57600, 115200})
    {
        waiting.setBaudRate(rate);
        EXPECT_EQ(waiting.getBaudRate(), rate);
    }
    for (int rate : {1200, 2400, 0, -1, 230400})
    {
        // An unlisted rate gives 19200 and does not keep the rate set before, which was 115200
        // when this loop starts.
        waiting.setBaudRate(rate);
        EXPECT_EQ(waiting.getBaudRate(), 19200) << rate;
    }
}

TEST(SerialPortHandlerLogTest, EachKindNamesItselfInItsLogLines)
{
    const struct
    {
        std::function<CommunicationBase*(SerialConfig*)> make;
        const char* rateLine;
        // Counted right after construction: building the SFile kind logs the rate twice, the
        // others once.
        size_t rateLines;
        // These texts are matched letter for letter, so a change to a destructor's log text has to
        // be made here as well.
        const char* destructorLine;
    } rows[] = {
        {[](SerialConfig* c) { return new SerialPortHandlerSFile(c); }, "SerialPortHandlerSFile::setBaudRate: 4800", 2,
         "SerialPortHandlerSFileSFile DTOR"},
        {[](SerialConfig* c) { return new SerialPortHandler(c); }, "SerialPortHandler::setBaudRate: 4800", 1,
         "SerialPortHandler DTOR"},
        {[](SerialConfig* c) { return new SerialPortHandlerCTB(c); }, "SerialPortHandlerCTB::setBaudRate: 4800", 1,
         "SerialPortHadlerCTB DTOR"},
    };
    for (const auto& row : rows)
    {
        SerialConfig config;
        config.setPortName("COM3");
        config.setBaudRate(4800);
        // Capturing starts before the port is built, because the constructor already logs, and
        // lasts until after its destruction.
        LogCapture log;
        std::unique_ptr<CommunicationBase> port(row.make(&config));
        EXPECT_EQ(log.count(row.rateLine), row.rateLines) << row.rateLine;
        EXPECT_EQ(port->getPortName(), "COM3");
        port.reset();
        EXPECT_TRUE(log.contains(row.destructorLine)) << row.destructorLine;
    }
}

TEST(SerialPortHandlerPurgeTest, SFilePurgeDropsWhatWaitsOnAnOpenLineOnly)
{
    PortOnPty<SerialPortHandlerSFile> line(19200);
    PtyPair& pty = line.pty;
    SerialPortHandlerSFile& port = *line.port;
    // On a closed port purge returns 0 and on an open one something else, so the result tells the
    // two apart.
    EXPECT_EQ(port.purge(), 0);
    port.open();
    ASSERT_TRUE(pty.send("stale"));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_NE(port.purge(), 0);
    char buffer[8];
    EXPECT_EQ(port.readAvailable(buffer, sizeof(buffer)), 0);
}

TEST(SerialPortHandlerPurgeTest, WaitingPurgeReadsTheInputAwayAndCountsIt)
{
    const struct
    {
        size_t waiting;
        // The result is the number of bytes read away, with 0 for a silent line. At 600 waiting
        // bytes it is -1 instead of a count.
        int result;
    } rows[] = {{20, 20}, {0, 0}, {8, 8}, {600, -1}};
    for (const auto& row : rows)
    {
        // Each row gets a new terminal, so input left by one row cannot add to the count of the
        // next.
        PortOnPty<SerialPortHandlerCTB> line(115200);
        SerialPortHandlerCTB& port = *line.port;
        port.open();
        ASSERT_TRUE(line.pty.send(std::string(row.waiting, 'x')));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(port.purge(), row.result) << row.waiting << " bytes waiting";
    }
}

TEST(SerialPortHandlerSkipTest, SkipDropsBytesAndSkipBlocksStopsAtAShortBlock)
{
    PortOnPty<SerialPortHandlerCTB> line(115200);
    PtyPair& pty = line.pty;
    SerialPortHandlerCTB& port = *line.port;
    port.open();
    ASSERT_TRUE(pty.send(std::string(10, 'a')));
    EXPECT_EQ(port.skip(4), 4);
    // The first skip leaves 6 of the 10 bytes. These blocks would need 12, so skipping stops when
    // the input runs short and returns the 6 bytes dropped.
    EXPECT_EQ(port.skipBlocks(4, 3), 6);
    EXPECT_EQ(port.skipBlocks(4, 0), -1);
    ASSERT_TRUE(pty.send(std::string(8, 'b')));
    // Here all 8 bytes asked for are present and no block falls short, which gives -1 rather than
    // a count. A zero argument gives -1 as well.
    EXPECT_EQ(port.skipBlocks(4, 2), -1);
}

TEST(SerialPortHandlerWaitingReadTest, WaitingReadCollectsUntilTheTimeOutOrTheDeviceVanishes)
{
    PortOnPty<SerialPortHandlerCTB> line(4800);
    PtyPair& pty = line.pty;
    SerialPortHandlerCTB& port = *line.port;
    port.open();

    // Pieces that come while the read waits are collected: 7 bytes at 4800 baud may take
    // (7 x 12000 + 120000) / 4800 = 42 ms.
    std::thread device([&pty] {
        pty.send("AVR");
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        pty.send("EFI1");
    });
    char buffer[64];
    auto start = Clock::now();
    EXPECT_EQ(port.read(buffer, 7), 7);
    device.join();
    EXPECT_EQ(std::string(buffer, 7), "AVREFI1");
    // The read must return as soon as the seventh byte is there, before its time-out is used up.
    EXPECT_LT(msSince(start), 42);

    start = Clock::now();
    EXPECT_EQ(port.read(buffer, 8), 0);
    // With no input the whole time-out passes: (8 x 12000 + 120000) / 4800 = 45 ms.
    EXPECT_GE(msSince(start), 45);

    ASSERT_TRUE(pty.send("AVR"));
    std::thread unplug([&pty] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        pty.unplug();
    });
    start = Clock::now();
    // 60 bytes would be granted 175 ms.
    EXPECT_EQ(port.read(buffer, 60), 3);
    unplug.join();
    // The unplug after about 30 ms has to end the read early, with the three bytes that had come.
    EXPECT_LT(msSince(start), 150);
    // With the device gone this kind reports -1, which sets it apart from the 0 of a silent line.
    EXPECT_EQ(port.readAvailable(buffer, 1), -1);
}
