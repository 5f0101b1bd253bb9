#include "foundation/platform/InputWait.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

InputWait::InputWait() : m_wakeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
}

InputWait::~InputWait()
{
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

bool InputWait::wait(int fd, int ms)
{
    ms = std::max(ms, 0);
    if (m_wakeFd < 0)
        ms = std::min(ms, 1);
    pollfd fds[2] = {{fd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
    int ready = 0;
    do
        ready = ::poll(fds, 2, ms);
    while (ready < 0 && errno == EINTR);
    if (ready <= 0)
        return false;
    if (fds[1].revents & POLLIN)
    {
        uint64_t count = 0;
        // Taken back whole: one wake ends one wait, however often it was called.
        if (::read(m_wakeFd, &count, sizeof count) < 0)
            count = 0;
    }
    if (fds[0].revents & POLLIN)
        return true;
    // A hung-up or failed line stays "ready" with nothing to read: paced as a plain pause,
    // the caller finds out on its next read without spinning.
    if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))
        ::poll(nullptr, 0, std::min(ms, 1));
    return false;
}

void InputWait::wake()
{
    if (m_wakeFd < 0)
        return;
    const uint64_t one = 1;
    // A full counter already holds a wake; nothing is lost when this write fails.
    if (::write(m_wakeFd, &one, sizeof one) < 0)
        return;
}
