/*
 * Drives a serial line through termios on a non-blocking descriptor. open claims the line, sets it
 * to raw 8N1 and fills in the members; a negative m_fd marks a closed port. read takes what is
 * waiting without a pause, while readAll and write add poll and a deadline around the non-blocking
 * calls. read, write and open leave the reason for a system failure in m_lastError.
 */
#include "foundation/platform/PosixSerialPort.h"

#include "foundation/platform/InputWait.h"
#include "foundation/platform/SerialPortNames.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace
{
using Clock = std::chrono::steady_clock;

// termios takes its own code for a rate rather than the number, so each pair ties the two
// together.
struct Speed
{
    int baud;
    speed_t code;
};

const Speed kSpeeds[] = {
    {50, B50},         {75, B75},         {110, B110},       {134, B134},       {150, B150},
    {200, B200},       {300, B300},       {600, B600},       {1200, B1200},     {1800, B1800},
    {2400, B2400},     {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
    {57600, B57600},   {115200, B115200}, {230400, B230400}, {460800, B460800}, {500000, B500000},
    {576000, B576000}, {921600, B921600}, {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
    {3500000, B3500000}, {4000000, B4000000}};

// Only an exact match counts: 115200 is found, 14400 is refused and leaves the code untouched.
bool speedCode(int baud, speed_t& code)
{
    for (const Speed& speed : kSpeeds)
    {
        if (speed.baud == baud)
        {
            code = speed.code;
            return true;
        }
    }
    return false;
}

// Rounded down to whole milliseconds, so 0.6 ms left counts as 0. The cap of one minute keeps the
// value within an int; callers loop, so a longer wait goes on in further rounds.
int msLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(std::min<long long>(left, 60000)) : 0;
}

// A hang-up or an error also ends the wait as ready, and a signal ends it early. The callers
// ignore the result and learn the state from their next read or write.
bool waitFor(int fd, short events, int ms)
{
    pollfd ready{fd, events, 0};
    return ::poll(&ready, 1, ms) > 0;
}
}

PosixSerialPort::PosixSerialPort() : m_fd(-1), m_baudRate(0)
{
}

PosixSerialPort::~PosixSerialPort()
{
    close();
}

bool PosixSerialPort::fail(const wxString& what)
{
    m_lastError = what;
    return false;
}

bool PosixSerialPort::open(const wxString& devicePath, int baud)
{
    // The earlier line is given up first, so a failed open leaves the port closed, not on the old
    // device.
    close();
    wxString error;
    if (!SerialPortNames::checkDevice(devicePath, error))
        return fail(error);
    speed_t speed = 0;
    if (!speedCode(baud, speed))
        return fail(wxString::Format("%d baud is not a rate a serial line supports", baud));

    // O_NOCTTY keeps the line from becoming the process's controlling terminal, through which a
    // hang-up could end the program. O_NONBLOCK keeps open from waiting for a carrier signal and
    // later reads and writes from blocking.
    const int fd = ::open(devicePath.fn_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail(devicePath + ": " + wxString::FromUTF8(std::strerror(errno)));
    // The exclusive mark below does not hold for the superuser: without this lock a second
    // program run as root would write into a line in use, say in the middle of a firmware
    // upload. Checked before the line's settings are touched.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
    {
        ::close(fd);
        return fail(devicePath + " is in use by another program");
    }

    termios settings{};
    bool ok = ::tcgetattr(fd, &settings) == 0;
    if (ok)
    {
        ::cfmakeraw(&settings);
        // One stop bit, no parity and no hardware flow control. Without HUPCL, closing the port
        // does not lower the modem lines, which can reset some boards.
        settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS | HUPCL);
        // CLOCAL ignores the carrier line, so a device that does not drive it still works; CREAD
        // turns the receiver on.
        settings.c_cflag |= CS8 | CLOCAL | CREAD;
        // With software flow control on, the bytes 0x11 and 0x13 would be taken as start and stop
        // signs and binary data would be damaged.
        settings.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
        // With O_NONBLOCK this makes "nothing waiting" EAGAIN and a hang-up a read of 0.
        settings.c_cc[VMIN] = 1;
        settings.c_cc[VTIME] = 0;
        ::cfsetispeed(&settings, speed);
        ::cfsetospeed(&settings, speed);
        // The flush drops bytes that came in before the settings held, perhaps garbled by another
        // rate.
        ok = ::tcsetattr(fd, TCSANOW, &settings) == 0 && ::tcflush(fd, TCIOFLUSH) == 0;
    }
    if (!ok)
    {
        // Read before close, which may change errno.
        const wxString reason = wxString::FromUTF8(std::strerror(errno));
        ::close(fd);
        return fail(devicePath + " cannot be set up as a serial line: " + reason);
    }
    // Shared with no one, like a COM port; a pseudo-terminal has no modem lines to lower.
    ::ioctl(fd, TIOCEXCL);
    // TIOCMBIC clears just the lines named in this mask and leaves the others as they are.
    int lines = TIOCM_DTR | TIOCM_RTS;
    ::ioctl(fd, TIOCMBIC, &lines);

    // The members change only once every step that can refuse the line is past.
    m_fd = fd;
    m_devicePath = devicePath;
    m_baudRate = baud;
    m_lastError.clear();
    return true;
}

void PosixSerialPort::close()
{
    if (m_fd < 0)
        return;
    // The exclusive mark stays on the terminal while anyone else holds it open.
    ::ioctl(m_fd, TIOCNXCL);
    ::close(m_fd);
    m_fd = -1;
    m_devicePath.clear();
    m_baudRate = 0;
}

bool PosixSerialPort::waitReadable(InputWait& wait, int ms)
{
    // On a closed port the descriptor is negative, so only the wake or the time ends the wait.
    return wait.wait(m_fd, ms);
}

// True with bytesRead 0 means that nothing is waiting; false means a closed port or a failed line.
// Callers must look at both.
bool PosixSerialPort::read(char* buffer, unsigned count, unsigned& bytesRead)
{
    bytesRead = 0;
    if (m_fd < 0)
        return false;
    if (count == 0)
        return true;
    for (;;)
    {
        const ssize_t n = ::read(m_fd, buffer, count);
        if (n > 0)
        {
            bytesRead = static_cast<unsigned>(n);
            return true;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        return fail(n == 0 ? wxString("the device hung up") : wxString::FromUTF8(std::strerror(errno)));
    }
}

// Gathers bytes until count is reached, the time is up or the line fails, and returns how many
// came, so a short result may have either cause. With a timeout of 0 or less the deadline has
// passed at once and nothing is read.
int PosixSerialPort::readAll(char* buffer, unsigned count, int timeoutMs, bool sleepWhenEmpty)
{
    if (m_fd < 0 || count == 0)
        return 0;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    unsigned total = 0;
    while (total < count && Clock::now() < deadline)
    {
        unsigned n = 0;
        if (!read(buffer + total, count - total, n))
            break;
        total += n;
        if (n == 0)
        {
            const int left = msLeft(deadline);
            // Either wait ends as soon as a byte arrives; the flag only limits each round to 1 ms.
            if (left > 0)
                waitFor(m_fd, POLLIN, sleepWhenEmpty ? 1 : left);
        }
    }
    return static_cast<int>(total);
}

bool PosixSerialPort::write(const char* buffer, unsigned count, unsigned& bytesWritten)
{
    bytesWritten = 0;
    if (m_fd < 0)
        return false;
    // A byte takes ten bits on the line: start, eight data, stop. So 1152 bytes at 115200 baud
    // need 1152 * 10000 / 115200 = 100 ms, and with the spare second the deadline is 1100 ms. The
    // wide type keeps the product from overflowing.
    const long long lineMs = m_baudRate > 0 ? static_cast<long long>(count) * 10000 / m_baudRate : 0;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(lineMs + 1000);
    while (bytesWritten < count)
    {
        const ssize_t n = ::write(m_fd, buffer + bytesWritten, count - bytesWritten);
        if (n > 0)
        {
            // The driver may take only part of the buffer; the next round goes on after it. Bytes
            // count as written once the driver has them, which can be before they are on the line.
            bytesWritten += static_cast<unsigned>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        {
            const int left = msLeft(deadline);
            // bytesWritten still tells how much was taken before the time ran out.
            if (left == 0)
                return fail("the line took no more bytes in time");
            waitFor(m_fd, POLLOUT, left);
            continue;
        }
        return fail(wxString::FromUTF8(std::strerror(errno)));
    }
    return true;
}

bool PosixSerialPort::readByte(char* byte)
{
    unsigned n = 0;
    // read also succeeds with nothing waiting, so the count decides.
    return read(byte, 1, n) && n == 1;
}

bool PosixSerialPort::writeByte(char byte)
{
    unsigned n = 0;
    return write(&byte, 1, n) && n == 1;
}

bool PosixSerialPort::setBaudRate(int baud)
{
    if (m_fd < 0)
        return false;
    speed_t speed = 0;
    termios settings{};
    if (!speedCode(baud, speed) || ::tcgetattr(m_fd, &settings) != 0)
        return false;
    ::cfsetispeed(&settings, speed);
    ::cfsetospeed(&settings, speed);
    // TCSANOW does not wait for queued output: bytes still in the driver go out at the new rate.
    if (::tcsetattr(m_fd, TCSANOW, &settings) != 0)
        return false;
    // write reckons its deadline from this rate, so it changes only when the line has.
    m_baudRate = baud;
    return true;
}

unsigned PosixSerialPort::bytesAvailable()
{
    int waiting = 0;
    // A closed port or a failed query looks the same as an empty line: 0.
    if (m_fd < 0 || ::ioctl(m_fd, FIONREAD, &waiting) != 0 || waiting < 0)
        return 0;
    return static_cast<unsigned>(waiting);
}

bool PosixSerialPort::purge()
{
    // Drops both directions: bytes received but not read, and bytes written but not yet sent.
    return m_fd >= 0 && ::tcflush(m_fd, TCIOFLUSH) == 0;
}
