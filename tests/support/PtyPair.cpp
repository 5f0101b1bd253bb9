/*
 * Opens a pseudo-terminal in raw mode and moves bytes through its master end as a serial device
 * would. The slave descriptor is held from the constructor to the destructor, while unplug()
 * closes the master alone. A master of -1 marks a pair that failed to open or was unplugged.
 */
#include "support/PtyPair.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>

PtyPair::PtyPair() : m_master(-1), m_slave(-1)
{
    char name[128] = {};
    if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0)
    {
        m_master = m_slave = -1;
        return;
    }
    m_path = name;
    ::fcntl(m_master, F_SETFD, FD_CLOEXEC);
    ::fcntl(m_slave, F_SETFD, FD_CLOEXEC);
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    // Without raw mode the terminal would echo sent bytes back to the master and turn a 0x0D into
    // 0x0A.
    termios settings{};
    ::tcgetattr(m_slave, &settings);
    ::cfmakeraw(&settings);
    ::tcsetattr(m_slave, TCSANOW, &settings);
}

PtyPair::~PtyPair()
{
    unplug();
    if (m_slave >= 0)
        ::close(m_slave);
}

bool PtyPair::send(const Bytes& bytes)
{
    size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t n = ::write(m_master, bytes.data() + done, bytes.size() - done);
        // The master does not block, so a full buffer ends in false, with earlier bytes perhaps
        // already sent.
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

PtyPair::Bytes PtyPair::receive(size_t count, int timeoutMs)
{
    Bytes bytes;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (bytes.size() < count)
    {
        // Worked out anew each round, so timeoutMs bounds the whole call and not each read.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            break;
        pollfd readable{m_master, POLLIN, 0};
        if (::poll(&readable, 1, static_cast<int>(left)) <= 0)
            continue;
        // A read takes whatever waits, up to 256 bytes, so the result can be longer than count.
        uint8_t buffer[256];
        const ssize_t n = ::read(m_master, buffer, sizeof(buffer));
        if (n <= 0)
            break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    return bytes;
}

int PtyPair::lineBaudRate() const
{
    termios settings{};
    // On Linux the master reports the settings made on the slave.
    if (::tcgetattr(m_master, &settings) != 0)
        return 0;
    switch (::cfgetospeed(&settings))
    {
    case B1200: return 1200;
    case B2400: return 2400;
    case B4800: return 4800;
    case B9600: return 9600;
    case B19200: return 19200;
    case B38400: return 38400;
    case B57600: return 57600;
    case B115200: return 115200;
    default: return 0;
    }
}

// The slave stays open until the pair goes: the path disappears with the master, but its
// number is not given to another test's pty while the code under test may retry the path.
void PtyPair::unplug()
{
    if (m_master >= 0)
        ::close(m_master);
    // Lets the destructor call this again after a test did.
    m_master = -1;
}
