/*
 * Carries bytes between an EcuSimulator and one host at a time, over a loopback TCP socket or a
 * pseudo-terminal. listenTcp and openPty first stop any earlier session, then set up descriptors
 * and start a thread. That thread polls, hands received bytes to the simulator through pump and
 * writes its output back through flush. The simulator's output listener writes to a pipe so that
 * poll returns early. While the thread runs, a negative m_listenFd means pty mode.
 */
#include "ecusim/EcuSimServer.h"

#include "ecusim/EcuSimulator.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace
{
// Resetting to -1 makes a second call harmless and lets the rest of the class test a descriptor
// with >= 0.
void closeFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

void setNonBlocking(int fd)
{
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}
}

EcuSimServer::EcuSimServer(EcuSimulator& ecu)
    : m_ecu(ecu),
      m_running(false),
      m_wakePipe{-1, -1},
      m_listenFd(-1),
      m_linkFd(-1),
      m_ptySlaveFd(-1),
      m_heldSlaveFd(-1),
      m_tcpPort(-1),
      m_connections(0)
{
}

EcuSimServer::~EcuSimServer()
{
    stop();
    closeFd(m_heldSlaveFd);
}

void EcuSimServer::fail(const char* what)
{
    // The message is built before the closes, which could overwrite errno.
    m_error = std::string(what) + ": " + std::strerror(errno);
    closeFd(m_listenFd);
    closeFd(m_linkFd);
    closeFd(m_ptySlaveFd);
}

bool EcuSimServer::listenTcp(int port)
{
    stop();
    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listenFd < 0)
    {
        fail("socket");
        return false;
    }
    const int yes = 1;
    ::setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (::bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(m_listenFd, 1) != 0)
    {
        fail("bind");
        return false;
    }
    // Port 0 lets the kernel pick a free port, so the real number is read back from the socket.
    socklen_t length = sizeof(address);
    ::getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&address), &length);
    m_tcpPort = ntohs(address.sin_port);
    setNonBlocking(m_listenFd);
    return startThread();
}

bool EcuSimServer::openPty()
{
    stop();
    closeFd(m_heldSlaveFd);
    m_linkFd = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_linkFd < 0 || ::grantpt(m_linkFd) != 0 || ::unlockpt(m_linkFd) != 0)
    {
        fail("posix_openpt");
        return false;
    }
    const char* name = ::ptsname(m_linkFd);
    if (!name)
    {
        fail("ptsname");
        return false;
    }
    m_ptyPath = name;
    // Our own slave descriptor keeps the line open when a host closes its end, and gives
    // lineBaudRate something to query.
    m_ptySlaveFd = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_ptySlaveFd < 0)
    {
        fail("open slave");
        return false;
    }
    // A device line: no echo, no line editing, no character translation.
    termios settings{};
    ::tcgetattr(m_ptySlaveFd, &settings);
    ::cfmakeraw(&settings);
    ::tcsetattr(m_ptySlaveFd, TCSANOW, &settings);
    setNonBlocking(m_linkFd);
    // Must come after stop(), which clears this source.
    m_ecu.setLineRateSource([this] { return lineBaudRate(); });
    return startThread();
}

// Returns the rate set on the pty, or 0 in TCP mode, on error, or for a speed outside the table:
// B9600 gives 9600, while 230400 baud gives 0.
int EcuSimServer::lineBaudRate() const
{
    termios settings{};
    if (m_ptySlaveFd < 0 || ::tcgetattr(m_ptySlaveFd, &settings) != 0)
        return 0;
    const struct
    {
        speed_t code;
        int baud;
    } rates[] = {{B1200, 1200},   {B2400, 2400},   {B4800, 4800},    {B9600, 9600},
                 {B19200, 19200}, {B38400, 38400}, {B57600, 57600}, {B115200, 115200}};
    for (const auto& rate : rates)
    {
        if (::cfgetospeed(&settings) == rate.code)
            return rate.baud;
    }
    return 0;
}

bool EcuSimServer::startThread()
{
    // The pipe must exist before the listener and the thread, since both use it; m_running must be
    // true before run tests it.
    if (::pipe2(m_wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
    {
        fail("pipe");
        return false;
    }
    m_ecu.setOutputListener([this] { wake(); });
    m_running = true;
    m_thread = std::thread([this] { run(); });
    return true;
}

void EcuSimServer::stop()
{
    if (m_thread.joinable())
    {
        m_running = false;
        wake();
        // Once joined, the thread can no longer use the descriptors closed below.
        m_thread.join();
    }
    m_ecu.setOutputListener(nullptr);
    m_ecu.setLineRateSource(nullptr);
    closeFd(m_wakePipe[0]);
    closeFd(m_wakePipe[1]);
    closeFd(m_listenFd);
    closeFd(m_linkFd);
    // The pty slave outlives the session: it stays open until the next openPty, a later pty stop
    // or the destructor.
    if (m_ptySlaveFd >= 0)
    {
        closeFd(m_heldSlaveFd);
        m_heldSlaveFd = m_ptySlaveFd;
        m_ptySlaveFd = -1;
    }
}

void EcuSimServer::wake()
{
    const char byte = 1;
    if (m_wakePipe[1] >= 0)
    {
        // A full pipe already holds a wake-up.
        [[maybe_unused]] const ssize_t n = ::write(m_wakePipe[1], &byte, 1);
    }
}

void EcuSimServer::run()
{
    while (m_running)
    {
        pollfd fds[3];
        nfds_t count = 0;
        fds[count++] = {m_wakePipe[0], POLLIN, 0};
        // With a host connected the listening socket is not polled, so a second client waits in
        // the backlog.
        if (m_listenFd >= 0 && m_linkFd < 0)
            fds[count++] = {m_listenFd, POLLIN, 0};
        if (m_linkFd >= 0)
            fds[count++] = {m_linkFd, POLLIN, 0};
        if (::poll(fds, count, 200) < 0 && errno != EINTR)
            break;

        char drain[64];
        // Drained before flush takes the output, so a wake-up arriving later stays in the pipe and
        // ends the next poll at once.
        while (::read(m_wakePipe[0], drain, sizeof(drain)) > 0)
        {
        }

        if (m_listenFd >= 0 && m_linkFd < 0)
        {
            // Tried on each pass without a link; the socket is non-blocking, so with no client it
            // just returns -1.
            m_linkFd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (m_linkFd >= 0)
            {
                const int yes = 1;
                ::setsockopt(m_linkFd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof(yes));
                ++m_connections;
            }
        }
        if (m_linkFd < 0)
            continue;
        // Reading first lets replies produced during receive go out in the same pass.
        if (!pump(m_linkFd) || !flush(m_linkFd))
        {
            // The TCP host went away: wait for the next one. A pty master stays.
            if (m_listenFd >= 0)
                closeFd(m_linkFd);
        }
    }
}

bool EcuSimServer::pump(int fd)
{
    uint8_t buffer[512];
    for (;;)
    {
        const ssize_t n = ::read(fd, buffer, sizeof(buffer));
        if (n > 0)
        {
            m_ecu.receive(buffer, static_cast<size_t>(n));
            continue;
        }
        // Zero bytes means the TCP peer closed, which ends the link; a pty carries on.
        if (n == 0)
            return m_listenFd < 0;
        // A pty master reads EIO while no one but us has the slave open.
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || (m_listenFd < 0 && errno == EIO);
    }
}

bool EcuSimServer::flush(int fd)
{
    const EcuSimulator::Bytes out = m_ecu.takeOutput();
    size_t done = 0;
    while (done < out.size())
    {
        const ssize_t n = ::write(fd, out.data() + done, out.size() - done);
        if (n > 0)
        {
            // A write may be partial: if 6 of 10 bytes go out, the next one sends 4 from offset 6.
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
        {
            pollfd writable{fd, POLLOUT, 0};
            ::poll(&writable, 1, 100);
            // Checked after each wait of up to 100 ms, so a host that stops reading cannot hold up
            // stop() for good.
            if (!m_running)
                return false;
            continue;
        }
        return false;
    }
    return true;
}
