/*
 * Connects a TCP client socket in non-blocking mode and passes bytes through it. connect tries the
 * resolved addresses in turn until one accepts, and the other calls then work on the descriptor it
 * stored. That descriptor is the whole connection state: -1 means closed. A receive or send that
 * finds the connection broken records the error, closes it and returns -1, so only a new connect
 * gets it going again.
 */
#include "foundation/platform/PosixTcpSocket.h"

#include "foundation/platform/InputWait.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace
{
using Clock = std::chrono::steady_clock;

wxString systemError()
{
    return wxString::FromUTF8(std::strerror(errno));
}

// Waits for a non-blocking connect; 0 when it succeeded, else the error number.
int finishConnect(int fd, Clock::time_point deadline)
{
    for (;;)
    {
        // Worked out anew on each pass, so that a poll cut short by a signal does not extend the
        // deadline. Less than a whole millisecond counts as nothing left.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return ETIMEDOUT;
        pollfd writable{fd, POLLOUT, 0};
        const int ready = ::poll(&writable, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return ready == 0 ? ETIMEDOUT : errno;
        // A ready poll only says that the attempt has ended; SO_ERROR says how: 0 when connected,
        // else an error such as ECONNREFUSED.
        int error = 0;
        socklen_t length = sizeof(error);
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
            return errno;
        return error;
    }
}
}

PosixTcpSocket::PosixTcpSocket() : m_fd(-1)
{
}

PosixTcpSocket::~PosixTcpSocket()
{
    close();
}

bool PosixTcpSocket::connect(const wxString& host, unsigned short port, int timeoutMs)
{
    close();
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* addresses = nullptr;
    const int resolved = ::getaddrinfo(host.utf8_str(), wxString::Format("%u", port).utf8_str(), &hints, &addresses);
    if (resolved != 0)
    {
        m_lastError = host + ": " + wxString::FromUTF8(::gai_strerror(resolved));
        return false;
    }

    // One deadline covers all addresses: of 3000 ms, an address that takes 2000 to fail leaves
    // 1000 to the next ones. A negative time-out counts as 0.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    int error = ETIMEDOUT;
    for (addrinfo* address = addresses; address && m_fd < 0; address = address->ai_next)
    {
        const int fd = ::socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                                address->ai_protocol);
        if (fd < 0)
        {
            error = errno;
            continue;
        }
        error = ::connect(fd, address->ai_addr, address->ai_addrlen) == 0 ? 0 : errno;
        if (error == EINPROGRESS)
            error = finishConnect(fd, deadline);
        if (error != 0)
        {
            ::close(fd);
            continue;
        }
        // Commands are a few bytes each and wait for their answers.
        const int yes = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof(yes));
        m_fd = fd;
    }
    ::freeaddrinfo(addresses);
    if (m_fd < 0)
    {
        // When several addresses failed, this is the error of the last one tried.
        m_lastError = wxString::FromUTF8(std::strerror(error));
        return false;
    }
    m_lastError.clear();
    return true;
}

void PosixTcpSocket::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

int PosixTcpSocket::receive(void* buffer, unsigned size)
{
    if (m_fd < 0)
        return -1;
    for (;;)
    {
        const ssize_t n = ::recv(m_fd, buffer, size, MSG_DONTWAIT);
        if (n > 0)
            return static_cast<int>(n);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return 0;
        // With no room in the buffer a result of 0 does not mean that the peer closed.
        if (size == 0 && n == 0)
            return 0;
        // The text is made before close, which may overwrite errno.
        m_lastError = n == 0 ? wxString("the peer closed the connection") : systemError();
        close();
        return -1;
    }
}

int PosixTcpSocket::send(const void* data, unsigned size)
{
    if (m_fd < 0)
        return -1;
    for (;;)
    {
        // A peer that went away must not end the program with SIGPIPE.
        const ssize_t n = ::send(m_fd, data, size, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n >= 0)
            return static_cast<int>(n);
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return 0;
        m_lastError = systemError();
        close();
        return -1;
    }
}

bool PosixTcpSocket::waitReadable(InputWait& wait, int ms)
{
    return wait.wait(m_fd, ms);
}

bool PosixTcpSocket::waitWritable(int ms)
{
    if (m_fd < 0)
        return false;
    pollfd writable{m_fd, POLLOUT, 0};
    // A negative ms would make poll wait without end, hence the clamp. An error or hang-up also
    // ends the poll, but without POLLOUT it gives false.
    return ::poll(&writable, 1, std::max(ms, 0)) > 0 && (writable.revents & POLLOUT);
}
