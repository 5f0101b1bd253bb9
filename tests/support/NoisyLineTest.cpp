#include "support/NoisyLine.h"

#include "support/PtyPair.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

// The host's end: the line's path opened as a serial port is, raw, at a rate.
class HostPort
{
public:
    HostPort(const std::string& path, speed_t speed) : m_fd(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK))
    {
        termios settings{};
        ::tcgetattr(m_fd, &settings);
        ::cfmakeraw(&settings);
        ::cfsetspeed(&settings, speed);
        ::tcsetattr(m_fd, TCSANOW, &settings);
    }
    ~HostPort()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool ok() const { return m_fd >= 0; }
    bool send(const Bytes& bytes) const { return ::write(m_fd, bytes.data(), bytes.size()) == ssize_t(bytes.size()); }
    // Everything that comes until the line has been quiet for quietMs.
    Bytes receiveUntilQuiet(int quietMs) const
    {
        Bytes bytes;
        pollfd readable{m_fd, POLLIN, 0};
        while (::poll(&readable, 1, quietMs) > 0)
        {
            uint8_t buffer[512];
            const ssize_t n = ::read(m_fd, buffer, sizeof(buffer));
            if (n <= 0)
                break;
            bytes.insert(bytes.end(), buffer, buffer + n);
        }
        return bytes;
    }

private:
    int m_fd;
};

// The device's end sends it all, however slowly the line takes it.
bool sendFromDevice(PtyPair& device, const Bytes& bytes)
{
    size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t n = ::write(device.master(), bytes.data() + done, std::min<size_t>(256, bytes.size() - done));
        if (n > 0)
            done += static_cast<size_t>(n);
        else
        {
            pollfd writable{device.master(), POLLOUT, 0};
            if (::poll(&writable, 1, 2000) <= 0)
                return false;
        }
    }
    return true;
}

Bytes pattern(size_t count)
{
    Bytes bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<uint8_t>(i * 31 + 7);
    return bytes;
}

// What the host receives of the bytes through a line of this rate and seed.
struct Passage
{
    Bytes received;
    unsigned flips = 0, drops = 0, insertions = 0;
};
Passage through(double errorRate, uint32_t seed, const Bytes& bytes, unsigned damage = NoisyLine::ANY_DAMAGE)
{
    PtyPair device;
    NoisyLine line(device.path(), errorRate, seed, damage);
    EXPECT_TRUE(line.ok());
    HostPort host(line.path(), B115200);
    EXPECT_TRUE(host.ok());
    // The line takes up the host's rate before the device speaks.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (device.lineBaudRate() != 115200 && std::chrono::steady_clock::now() < end)
        ::usleep(1000);
    EXPECT_TRUE(sendFromDevice(device, bytes));
    Passage passage;
    passage.received = host.receiveUntilQuiet(300);
    passage.flips = line.flips();
    passage.drops = line.drops();
    passage.insertions = line.insertions();
    return passage;
}
} // namespace

TEST(NoisyLineTest, ACleanLineCarriesBothWaysAtTheHostsRate)
{
    PtyPair device;
    ASSERT_TRUE(device.ok());
    NoisyLine line(device.path(), 0, 1);
    ASSERT_TRUE(line.ok());
    HostPort host(line.path(), B19200);
    ASSERT_TRUE(host.ok());

    ASSERT_TRUE(host.send({'S', 'm', 'x', 'c', '.'}));
    EXPECT_EQ(device.receive(5), (Bytes{'S', 'm', 'x', 'c', '.'}));
    EXPECT_EQ(device.lineBaudRate(), 19200) << "the host's rate reaches the device's terminal";

    // 960 bytes at 19200 baud, ten bits a byte, take half a second.
    const Bytes sent = pattern(960);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(sendFromDevice(device, sent));
    const Bytes received = host.receiveUntilQuiet(200);
    const auto tookMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count() -
        200;
    EXPECT_EQ(received, sent);
    EXPECT_GE(tookMs, 450);
    EXPECT_LE(tookMs, 3000);
    EXPECT_EQ(line.errors(), 0u);
    EXPECT_EQ(line.bytesFromDevice(), 960u);
}

TEST(NoisyLineTest, DamageComesAtItsRateInEveryKindAndRepeatsWithTheSeed)
{
    const Bytes sent = pattern(20000);
    const Passage first = through(0.005, 5, sent);
    const unsigned errors = first.flips + first.drops + first.insertions;
    // 100 expected; far outside would be another rate.
    EXPECT_GE(errors, 60u);
    EXPECT_LE(errors, 150u);
    EXPECT_GT(first.flips, 0u);
    EXPECT_GT(first.drops, 0u);
    EXPECT_GT(first.insertions, 0u);
    EXPECT_NE(first.received, sent);
    // Each drop takes a byte, each insertion adds one to eight.
    EXPECT_GE(first.received.size(), sent.size() - first.drops + first.insertions);
    EXPECT_LE(first.received.size(), sent.size() - first.drops + 8 * first.insertions);

    const Passage again = through(0.005, 5, sent);
    EXPECT_EQ(again.received, first.received) << "the same seed, the same damage";
    const Passage other = through(0.005, 6, sent);
    EXPECT_NE(other.received, first.received);
}

// A line that only loses and adds bytes, to try the reader's resynchronisation alone.
TEST(NoisyLineTest, ALineThatOnlySlipsDropsAndInsertsButFlipsNoBit)
{
    const Bytes sent = pattern(20000);
    const Passage slips = through(0.005, 5, sent, NoisyLine::DROP | NoisyLine::INSERT);
    EXPECT_EQ(slips.flips, 0u);
    EXPECT_GT(slips.drops, 0u);
    EXPECT_GT(slips.insertions, 0u);
    EXPECT_GE(slips.drops + slips.insertions, 60u);
    EXPECT_GE(slips.received.size(), sent.size() - slips.drops + slips.insertions);
    EXPECT_LE(slips.received.size(), sent.size() - slips.drops + 8 * slips.insertions);
}
