#pragma once

#include "foundation/common/FileHelper.h"

#include <wx/string.h>

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// A save through FileHelper::writeAtomically in a process of its own that is killed once the
// new content is in the temporary file, before the flush and the rename: what a kill or a
// power cut at that moment leaves behind.
namespace KilledSave
{
namespace detail
{
inline int& readyFd()
{
    static int fd = -1;
    return fd;
}

inline ssize_t writeThenWait(int fd, const void* data, size_t size)
{
    const ssize_t written = ::write(fd, data, size);
    const char ready = written == static_cast<ssize_t>(size) ? 'w' : 'e';
    if (::write(readyFd(), &ready, 1) != 1)
        ::_exit(3);
    for (;;)
        ::pause();
}
}

// The pid of the killed writer (gone and reaped when this returns); 0 when the save did not
// reach its kill point within the time.
inline pid_t run(const wxString& path, const std::string& content, int timeoutMs = 10000)
{
    int ready[2];
    if (::pipe(ready) != 0)
        return 0;
    const pid_t pid = ::fork();
    if (pid < 0)
    {
        ::close(ready[0]);
        ::close(ready[1]);
        return 0;
    }
    if (pid == 0)
    {
        ::close(ready[0]);
        detail::readyFd() = ready[1];
        FileHelper::setWriteCall(&detail::writeThenWait);
        FileHelper::writeAtomically(path, content.data(), content.size());
        // The save ended without reaching the kill point.
        ::_exit(2);
    }
    ::close(ready[1]);
    pollfd waiting{ready[0], POLLIN, 0};
    char got = 0;
    const bool reached = ::poll(&waiting, 1, timeoutMs) == 1 && ::read(ready[0], &got, 1) == 1 && got == 'w';
    ::close(ready[0]);
    ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR)
    {
    }
    return reached ? pid : 0;
}
}
