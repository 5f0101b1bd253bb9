/*
 * Drives a simulated ECU through real descriptors: a test starts the server on a loopback port or
 * a pseudo-terminal, opens the far end as a host would, writes encoded frames and compares what
 * comes back. The fixture's handler turns a payload ending in 0x51 into the same payload ending in
 * 0x52, so one answer proves both directions of the link. Host descriptors close at the end of
 * their scope, which is how a test hangs up.
 */
#include "ecusim/EcuSimServer.h"
#include "ecusim/EcuSimulator.h"

#include "ecusim/EcuSimTestLink.h"
#include "support/PtyNumberTaken.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

using EcuSimTestLink::Bytes;
using EcuSimTestLink::encode;
using EcuSimTestLink::readFrames;
using EcuSimTestLink::writeAll;

namespace
{
// Owns one descriptor until the end of its scope, so a failed ASSERT, which returns from the test,
// leaves none open. It cannot be copied, since two owners would close the same number twice.
class Fd
{
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd()
    {
        // A failed open or connect is held as -1 and must not reach close.
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Returns a connected blocking socket that the caller has to close, or -1 when the connection
// fails.
int connectLoopback(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
    {
        ::close(fd);
        return -1;
    }
    return fd;
}

class EcuSimServerTest : public ::testing::Test
{
protected:
    EcuSimServerTest() : server(ecu)
    {
        // Echoes a frame of type 0x51 back as type 0x52.
        ecu.onFrame(0x51, [](EcuSimulator& device, const Bytes& payload) {
            // The type is the last byte, so {0x01, 0x51} is answered with {0x01, 0x52}.
            Bytes answer(payload.begin(), payload.end() - 1);
            answer.push_back(0x52);
            device.sendFrame(answer);
        });
    }

    // Declared before the server, so it is built first and destroyed last: the server holds a
    // reference to it.
    EcuSimulator ecu;
    EcuSimServer server;
};
}

TEST_F(EcuSimServerTest, AnswersFramesOverTcpLoopback)
{
    ASSERT_TRUE(server.listenTcp()) << server.error();
    ASSERT_GT(server.tcpPort(), 0);
    Fd host(connectLoopback(server.tcpPort()));
    ASSERT_GE(host.get(), 0);

    ASSERT_TRUE(writeAll(host.get(), encode({0x7E, 0x7D, 0x51})));
    EXPECT_EQ(readFrames(host.get(), 1), (std::vector<Bytes>{{0x7E, 0x7D, 0x52}}));

    // Frames the device sends by itself arrive as well.
    ecu.sendFrame({0x01, 0x20});
    EXPECT_EQ(readFrames(host.get(), 1), (std::vector<Bytes>{{0x01, 0x20}}));
}

TEST_F(EcuSimServerTest, ServesTheNextHostAfterOneHangsUp)
{
    ASSERT_TRUE(server.listenTcp()) << server.error();
    {
        Fd first(connectLoopback(server.tcpPort()));
        ASSERT_TRUE(writeAll(first.get(), encode({0x01, 0x51})));
        EXPECT_EQ(readFrames(first.get(), 1).size(), 1u);
    }
    Fd second(connectLoopback(server.tcpPort()));
    ASSERT_GE(second.get(), 0);
    ASSERT_TRUE(writeAll(second.get(), encode({0x02, 0x51})));
    EXPECT_EQ(readFrames(second.get(), 1), (std::vector<Bytes>{{0x02, 0x52}}));
    // The count includes the host that already hung up.
    EXPECT_EQ(server.connections(), 2);
}

TEST_F(EcuSimServerTest, AnswersFramesOverAPseudoTerminal)
{
    ASSERT_TRUE(server.openPty()) << server.error();
    ASSERT_FALSE(server.ptyPath().empty());
    Fd port(::open(server.ptyPath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
    ASSERT_GE(port.get(), 0);

    // Every byte value must cross the line untranslated.
    Bytes payload;
    // The counter is an int, because a uint8_t wraps from 255 to 0 and the loop would not end.
    for (int b = 0; b < 256; ++b)
        payload.push_back(static_cast<uint8_t>(b));
    payload.push_back(0x51);
    ASSERT_TRUE(writeAll(port.get(), encode(payload)));
    const std::vector<Bytes> frames = readFrames(port.get(), 1);
    ASSERT_EQ(frames.size(), 1u);
    payload.back() = 0x52;
    EXPECT_EQ(frames[0], payload);
    EXPECT_EQ(ecu.badFrames(), 0);
}

// Many tests stop their simulated ECU while their window still retries its port: had the
// number gone to another test's new pty, the window opened that one and took it from its test.
TEST_F(EcuSimServerTest, AStoppedPtysPathIsGoneAndItsNumberStaysTakenWhileTheServerLives)
{
    ASSERT_TRUE(server.openPty()) << server.error();
    const std::string path = server.ptyPath();
    server.stop();
    // Cleared so that the ENOENT checked below comes from this open.
    errno = 0;
    EXPECT_LT(::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC), 0);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_TRUE(PtyNumberTaken::check(path));
    // Opened again, the server has a line that answers.
    ASSERT_TRUE(server.openPty()) << server.error();
    // The path is asked for anew, as the second pseudo-terminal may have another number.
    Fd port(::open(server.ptyPath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
    ASSERT_GE(port.get(), 0);
    ASSERT_TRUE(writeAll(port.get(), encode({0x04, 0x51})));
    EXPECT_EQ(readFrames(port.get(), 1), (std::vector<Bytes>{{0x04, 0x52}}));
}

TEST_F(EcuSimServerTest, PseudoTerminalSurvivesThePortBeingReopened)
{
    ASSERT_TRUE(server.openPty()) << server.error();
    {
        Fd port(::open(server.ptyPath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
        ASSERT_TRUE(writeAll(port.get(), encode({0x01, 0x51})));
        EXPECT_EQ(readFrames(port.get(), 1).size(), 1u);
    }
    // The first port is closed by now; the 0x03 in the answer shows that it belongs to this
    // request and is no leftover of the first.
    Fd again(::open(server.ptyPath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
    ASSERT_GE(again.get(), 0);
    ASSERT_TRUE(writeAll(again.get(), encode({0x03, 0x51})));
    EXPECT_EQ(readFrames(again.get(), 1), (std::vector<Bytes>{{0x03, 0x52}}));
}
