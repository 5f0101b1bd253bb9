/*
 * Carries bytes between a host's pseudo-terminal and a device's terminal on one worker thread,
 * harming only the direction from device to host. Each pass of the thread takes over the host's
 * baud rate, forwards host bytes unchanged, reads device bytes through the damage step into a
 * queue, and releases from that queue what the rate allows. The queue, the pacing figures and the
 * random generator are touched by that thread alone, so they need no lock; the error rate, the
 * running flag and the counters are atomic because other threads use them.
 */
#include "support/NoisyLine.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace
{
long long nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

speed_t speedOf(int rate)
{
    switch (rate)
    {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B0;
    }
}
}

NoisyLine::NoisyLine(const std::string& devicePath, double errorRate, uint32_t seed, unsigned damage)
    : m_deviceFd(::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)),
      m_errorRate(errorRate),
      m_damage(damage & ANY_DAMAGE),
      m_random(seed)
{
    // With either end not open no thread starts, so ok() stays false and stop() has nothing to
    // join.
    if (m_deviceFd < 0 || !m_front.ok())
        return;
    termios settings{};
    ::tcgetattr(m_deviceFd, &settings);
    ::cfmakeraw(&settings);
    ::tcsetattr(m_deviceFd, TCSANOW, &settings);
    // Set before the thread starts, or run() could see false and end at once.
    m_running = true;
    m_thread = std::thread([this] { run(); });
}

NoisyLine::~NoisyLine()
{
    // The thread must be joined before the descriptor it reads and writes is closed.
    stop();
    if (m_deviceFd >= 0)
        ::close(m_deviceFd);
}

void NoisyLine::stop()
{
    m_running = false;
    if (m_thread.joinable())
        m_thread.join();
}

void NoisyLine::run()
{
    while (m_running)
    {
        pollfd fds[2] = {{m_front.master(), POLLIN, 0}, {m_deviceFd, POLLIN, 0}};
        // Queued bytes leave a byte time at a time; otherwise only the stop is waited for.
        ::poll(fds, 2, m_queue.empty() ? 20 : 1);
        followHostRate();
        fromHost();
        fromDevice();
        toHost();
    }
}

void NoisyLine::followHostRate()
{
    const int rate = m_front.lineBaudRate();
    if (rate == m_lineRate)
        return;
    // Kept even when speedOf() doesn't know the rate: toHost() still paces by it, while the
    // device's terminal keeps its speed, since B0 would mean hang-up.
    m_lineRate = rate;
    const speed_t speed = speedOf(rate);
    if (speed == B0)
        return;
    termios settings{};
    if (::tcgetattr(m_deviceFd, &settings) != 0)
        return;
    ::cfsetspeed(&settings, speed);
    ::tcsetattr(m_deviceFd, TCSANOW, &settings);
}

void NoisyLine::fromHost()
{
    uint8_t buffer[512];
    for (;;)
    {
        // A master reads EIO while the host has its port closed; nothing is lost then.
        const ssize_t n = ::read(m_front.master(), buffer, sizeof(buffer));
        if (n <= 0)
            return;
        ssize_t done = 0;
        // A full device terminal is waited for in 20 ms slices, so that stop() is noticed between
        // them.
        while (done < n && m_running)
        {
            const ssize_t written = ::write(m_deviceFd, buffer + done, static_cast<size_t>(n - done));
            if (written > 0)
                done += written;
            else if (written < 0 && errno == EAGAIN)
            {
                pollfd writable{m_deviceFd, POLLOUT, 0};
                ::poll(&writable, 1, 20);
            }
            else
                return;
        }
    }
}

void NoisyLine::fromDevice()
{
    uint8_t buffer[512];
    for (;;)
    {
        const ssize_t n = ::read(m_deviceFd, buffer, sizeof(buffer));
        if (n <= 0)
            return;
        // An idle line earns no credit: pacing restarts here, or bytes arriving after a pause
        // would leave in one burst.
        if (m_queue.empty())
        {
            m_paceStartNs = nowNs();
            m_sentSincePace = 0;
        }
        m_fromDevice += static_cast<unsigned long long>(n);
        for (ssize_t i = 0; i < n; ++i)
            damage(buffer[i]);
    }
}

void NoisyLine::damage(uint8_t byte)
{
    const double rate = m_errorRate;
    // The draw is skipped when no damage is possible, which also keeps the loop below from running
    // forever on an empty mask.
    if (m_damage == 0 || rate <= 0 || std::uniform_real_distribution<double>(0.0, 1.0)(m_random) >= rate)
    {
        m_queue.push_back(static_cast<char>(byte));
        return;
    }
    // Drawn as with all three allowed, so such a line damages as it always did; a kind the
    // line may not do is drawn again.
    int kind = std::uniform_int_distribution<int>(0, 2)(m_random);
    // Kind 0, 1 or 2 is the bit position of FLIP, DROP or INSERT in the mask.
    while ((m_damage & (1u << kind)) == 0)
        kind = std::uniform_int_distribution<int>(0, 2)(m_random);
    switch (kind)
    {
    case 0:
        ++m_flips;
        m_queue.push_back(static_cast<char>(byte ^ (1u << std::uniform_int_distribution<int>(0, 7)(m_random))));
        return;
    case 1: ++m_drops; return;
    default:
    {
        ++m_insertions;
        m_queue.push_back(static_cast<char>(byte));
        const int count = std::uniform_int_distribution<int>(1, 8)(m_random);
        for (int i = 0; i < count; ++i)
            m_queue.push_back(static_cast<char>(std::uniform_int_distribution<int>(0, 255)(m_random)));
        return;
    }
    }
}

void NoisyLine::toHost()
{
    if (m_queue.empty())
        return;
    size_t allowed = m_queue.size();
    if (m_lineRate > 0)
    {
        const long long elapsed = nowNs() - m_paceStartNs;
        // Counted from the pace's start, not per pass, so rounding losses don't add up: 500 ms at
        // 19200 baud gives 960 bytes due, and with 900 already sent 60 may go now.
        const unsigned long long due = static_cast<unsigned long long>(elapsed) * static_cast<unsigned>(m_lineRate) /
                                       10ULL / 1000000000ULL;
        allowed = due > m_sentSincePace ? std::min<size_t>(m_queue.size(), due - m_sentSincePace) : 0;
    }
    if (allowed == 0)
        return;
    const ssize_t n = ::write(m_front.master(), m_queue.data(), allowed);
    if (n <= 0)
    {
        // The host reads nothing just now: the line goes on from here when it does.
        m_paceStartNs = nowNs();
        m_sentSincePace = 0;
        return;
    }
    m_sentSincePace += static_cast<unsigned long long>(n);
    m_queue.erase(0, static_cast<size_t>(n));
}
