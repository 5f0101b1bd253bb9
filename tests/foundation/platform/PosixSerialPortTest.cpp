/*
 * Drives a serial port against a pseudo-terminal pair, so that bytes, line settings and a
 * vanishing device can be checked without hardware. The fixture opens the port at 19200 baud on
 * one end; the tests play the device at the other end and look at what the port returns or at what
 * the terminal's settings have become. Sent bytes reach the input queue in their own time, so
 * tests that count them wait for the queue first. The last test works without the fixture and goes
 * through paths and a rate that opening must refuse.
 */
#include "foundation/platform/PosixSerialPort.h"

#include "support/MsSince.h"
#include "support/PtyLink.h"
#include "support/PtyPair.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace
{
using Clock = std::chrono::steady_clock;
using Bytes = PtyPair::Bytes;

class PosixSerialPortTest : public ::testing::Test
{
protected:
    // A fatal failure in here keeps the test body from running, so the tests can rely on an open
    // port.
    void SetUp() override
    {
        ASSERT_TRUE(pty.ok());
        ASSERT_TRUE(port.open(pty.path(), 19200)) << port.getLastError();
    }

    // Until the bytes the device sent have reached the line's input queue.
    bool waitQueued(unsigned count)
    {
        // Polls every millisecond for at most two seconds, so lost bytes fail the test instead of
        // hanging it.
        const auto end = Clock::now() + std::chrono::seconds(2);
        while (port.bytesAvailable() < count)
        {
            if (Clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Declared before the port, so the port is destroyed first, while its terminal still exists.
    PtyPair pty;
    PosixSerialPort port;
};
}

TEST_F(PosixSerialPortTest, OpensTheLineRaw8N1WithoutFlowControlAtTheRate)
{
    EXPECT_TRUE(port.isOpen());
    EXPECT_EQ(port.getBaudRate(), 19200);
    EXPECT_EQ(port.getDevicePath(), pty.path());
    EXPECT_EQ(pty.lineBaudRate(), 19200);

    // On Linux the master end of a pseudo-terminal answers with the settings of the line, so the
    // port's own descriptor is not needed.
    termios line{};
    ASSERT_EQ(::tcgetattr(pty.master(), &line), 0);
    // CSIZE masks a field of several bits, so the field is compared as a whole and not tested for
    // one bit.
    EXPECT_EQ(line.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(line.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_NE(line.c_cflag & CLOCAL, 0u);
    // With ICANON set, reads would wait for a whole line; with ISIG, a control byte in the data
    // could raise a signal.
    EXPECT_EQ(line.c_lflag & (ICANON | ECHO | ISIG), 0u);
    // ICRNL would turn a received carriage return into a newline, and IXON would take the start
    // and stop characters out of the data.
    EXPECT_EQ(line.c_iflag & (IXON | IXOFF | ICRNL), 0u);
    EXPECT_EQ(line.c_oflag & OPOST, 0u);
}

TEST_F(PosixSerialPortTest, WritesReachTheDeviceUnchanged)
{
    // Bytes that a cooked line or a text routine would spoil: output processing can turn a newline
    // into two characters, and the zero would end a C string early.
    const char probe[] = {'S', 'm', 'x', 'c', '.', '\r', '\n', '\0', '\x7e'};
    unsigned written = 0;
    ASSERT_TRUE(port.write(probe, sizeof(probe), written));
    EXPECT_EQ(written, sizeof(probe));
    EXPECT_EQ(pty.receive(sizeof(probe)), Bytes(probe, probe + sizeof(probe)));
    EXPECT_TRUE(port.writeByte('x'));
    EXPECT_EQ(pty.receive(1), Bytes{'x'});
}

TEST_F(PosixSerialPortTest, ReadTakesOnlyWhatIsWaiting)
{
    char buffer[16];
    // Starts at a value no read here can give, so the zero below must have been written by the
    // call.
    unsigned got = 99;
    const auto start = Clock::now();
    EXPECT_TRUE(port.read(buffer, sizeof(buffer), got));
    EXPECT_EQ(got, 0u);
    EXPECT_LT(msSince(start), 50);
    EXPECT_FALSE(port.readByte(buffer));

    ASSERT_TRUE(pty.send("QUOR\r\n"));
    ASSERT_TRUE(waitQueued(6));
    EXPECT_EQ(port.bytesAvailable(), 6u);
    // Takes four of the six waiting bytes. The single read then gets the carriage return, and the
    // newline is the one byte left.
    ASSERT_TRUE(port.read(buffer, 4, got));
    EXPECT_EQ(std::string(buffer, got), "QUOR");
    EXPECT_TRUE(port.readByte(buffer));
    EXPECT_EQ(buffer[0], '\r');
    EXPECT_EQ(port.bytesAvailable(), 1u);
}

TEST_F(PosixSerialPortTest, ReadAllEndsAtItsTimeOutWithWhatCame)
{
    char buffer[16];
    auto start = Clock::now();
    EXPECT_EQ(port.readAll(buffer, 10, 40, true), 0);
    // The lower bound shows that the time was really waited out; the upper one is wide to allow
    // for a busy machine.
    EXPECT_GE(msSince(start), 40);
    EXPECT_LT(msSince(start), 1000);

    ASSERT_TRUE(pty.send("ab"));
    ASSERT_TRUE(waitQueued(2));
    start = Clock::now();
    // Two of the four bytes came. The time out is no error: the count says how much of the buffer
    // is filled.
    EXPECT_EQ(port.readAll(buffer, 4, 40, false), 2);
    EXPECT_GE(msSince(start), 40);
    EXPECT_EQ(std::string(buffer, 2), "ab");
}

TEST_F(PosixSerialPortTest, ReadAllReturnsAsSoonAsEveryByteCame)
{
    // The second half comes 30 ms after the first, so the read has to carry on across a gap.
    // Ending within 1000 ms of a 2000 ms limit shows that the fourth byte ended it, not the clock.
    std::thread device([this] {
        pty.send("AV");
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        pty.send("R3");
    });
    char buffer[8];
    const auto start = Clock::now();
    const int got = port.readAll(buffer, 4, 2000, true);
    device.join();
    EXPECT_EQ(got, 4);
    EXPECT_EQ(std::string(buffer, 4), "AVR3");
    EXPECT_LT(msSince(start), 1000);
}

TEST_F(PosixSerialPortTest, ReadAllWithNoTimeLeftReadsNothing)
{
    ASSERT_TRUE(pty.send("x"));
    ASSERT_TRUE(waitQueued(1));
    char buffer[4];
    // Neither no time nor no length may take the waiting byte out of the queue, which the last
    // line confirms.
    EXPECT_EQ(port.readAll(buffer, 1, 0, true), 0);
    EXPECT_EQ(port.readAll(buffer, 0, 100, true), 0);
    EXPECT_EQ(port.bytesAvailable(), 1u);
}

TEST_F(PosixSerialPortTest, PurgeDropsWaitingInput)
{
    ASSERT_TRUE(pty.send("stale junk"));
    // All ten must be queued before the purge; a late byte would arrive after it and spoil the
    // zero count.
    ASSERT_TRUE(waitQueued(10));
    EXPECT_TRUE(port.purge());
    EXPECT_EQ(port.bytesAvailable(), 0u);
    char buffer[16];
    unsigned got = 0;
    EXPECT_TRUE(port.read(buffer, sizeof(buffer), got));
    EXPECT_EQ(got, 0u);
}

TEST_F(PosixSerialPortTest, BaudRateChangesReachTheLineAndOddRatesAreRefused)
{
    // 19200 is left out because the fixture has already set it: each rate here is a real change.
    for (int rate : {1200, 4800, 9600, 38400, 57600, 115200})
    {
        EXPECT_TRUE(port.setBaudRate(rate)) << rate;
        EXPECT_EQ(port.getBaudRate(), rate);
        EXPECT_EQ(pty.lineBaudRate(), rate);
    }
    // A refused rate changes nothing: both ends stay at 115200, the last one accepted.
    EXPECT_FALSE(port.setBaudRate(14400));
    EXPECT_FALSE(port.setBaudRate(0));
    EXPECT_EQ(port.getBaudRate(), 115200);
    EXPECT_EQ(pty.lineBaudRate(), 115200);
}

TEST_F(PosixSerialPortTest, ClosedLineDoesNothingAndOpensAgain)
{
    port.close();
    // Closing a closed port has no effect.
    port.close();
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(port.getBaudRate(), 0);
    char buffer[4];
    unsigned n = 0;
    EXPECT_FALSE(port.read(buffer, 4, n));
    EXPECT_FALSE(port.write("x", 1, n));
    EXPECT_EQ(port.readAll(buffer, 4, 10, true), 0);
    EXPECT_FALSE(port.setBaudRate(9600));
    EXPECT_FALSE(port.purge());
    EXPECT_EQ(port.bytesAvailable(), 0u);

    // The exclusive mark was taken off with the close, though the device end is still open.
    ASSERT_TRUE(port.open(pty.path(), 9600)) << port.getLastError();
    EXPECT_EQ(pty.lineBaudRate(), 9600);
}

TEST_F(PosixSerialPortTest, SecondOpenOfAnOpenLineIsRefused)
{
    // Also for the superuser, whom the terminal's exclusive mark does not stop; the line
    // keeps the rate its first user set.
    PosixSerialPort second;
    EXPECT_FALSE(second.open(pty.path(), 9600));
    EXPECT_FALSE(second.getLastError().empty());
    EXPECT_FALSE(second.isOpen());
    EXPECT_EQ(pty.lineBaudRate(), 19200);
    // Free again once the first one lets go.
    port.close();
    EXPECT_TRUE(second.open(pty.path(), 9600)) << second.getLastError();
    EXPECT_EQ(pty.lineBaudRate(), 9600);
}

TEST_F(PosixSerialPortTest, VanishedDeviceFailsReadsAndWritesAndCannotBeReopened)
{
    // Through a name of its own: the freed terminal number may go to another test's terminal
    // at once, which the reopen would then reach.
    PtyLink name(pty.path());
    ASSERT_TRUE(name.ok());
    // Closed first because an open line refuses a second opening; the port then comes back through
    // the link.
    port.close();
    ASSERT_TRUE(port.open(name.path().ToStdString(), 19200)) << port.getLastError();
    pty.unplug();
    name.cut();
    char buffer[4];
    unsigned n = 0;
    EXPECT_FALSE(port.read(buffer, sizeof(buffer), n));
    EXPECT_EQ(n, 0u);
    EXPECT_FALSE(port.write("Smxc.", 5, n));
    EXPECT_LT(n, 5u);
    EXPECT_EQ(port.bytesAvailable(), 0u);
    const auto start = Clock::now();
    // A dead line has to end the wait early, not use up the 2000 ms.
    EXPECT_EQ(port.readAll(buffer, 4, 2000, true), 0);
    EXPECT_LT(msSince(start), 1000);

    // Taken before the close, so the reopening asks for the same name.
    const std::string path = port.getDevicePath().ToStdString();
    port.close();
    EXPECT_FALSE(port.open(path, 19200));
    EXPECT_FALSE(port.getLastError().empty());
}

TEST(PosixSerialPortOpenTest, RefusesWhatIsNotASerialDeviceAndOddRates)
{
    TempDir dir;
    // A plain file with a serial port's name, and a link to a plain file: a fitting name does not
    // make a device.
    TempDir::writeText(dir.file("ttyS0"), "");
    ::symlink("/etc/passwd", dir.file("link").fn_str());
    // The list mixes missing nodes, a relative path, one that leaves /dev through its parent, and
    // character devices that are no serial line.
    const char* const paths[] = {"", "/etc/passwd", "/dev/null", "/dev/zero", "/dev/tty", "/dev/../etc/passwd",
                                 "/dev/ttyUSB97", "relative/ttyS0"};
    for (const char* path : paths)
    {
        PosixSerialPort port;
        EXPECT_FALSE(port.open(path, 19200)) << path;
        EXPECT_FALSE(port.isOpen()) << path;
        EXPECT_FALSE(port.getLastError().empty()) << path;
    }
    for (const wxString& path : {dir.file("ttyS0"), dir.file("link")})
    {
        PosixSerialPort port;
        EXPECT_FALSE(port.open(path, 19200)) << path;
    }

    // The device is good here, so only the rate can be the cause, and the message has to name it.
    PtyPair pty;
    PosixSerialPort port;
    EXPECT_FALSE(port.open(pty.path(), 14400));
    EXPECT_NE(port.getLastError().Find("14400"), wxNOT_FOUND);
    EXPECT_FALSE(port.isOpen());
}
