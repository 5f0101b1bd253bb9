#include "foundation/platform/FolderLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

FolderLock::FolderLock(const wxString& folder)
{
    const wxCharBuffer name = folder.fn_str();
    if (!name.data() || !*name.data())
    {
        m_error = ENOENT;
        return;
    }
    // Close-on-exec: a program we start must not keep the claim after we end. A folder opens
    // for reading on a read-only tree too.
    m_fd = ::open(name.data(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0)
    {
        m_error = errno;
        return;
    }
    int result;
    while ((result = ::flock(m_fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR)
    {
    }
    if (result == 0)
    {
        m_outcome = TAKEN;
        return;
    }
    if (errno == EWOULDBLOCK)
        m_outcome = HELD_ELSEWHERE;
    else
        m_error = errno;
    ::close(m_fd);
    m_fd = -1;
}

FolderLock::~FolderLock()
{
    // Closing the last handle gives the claim up.
    if (m_fd >= 0)
        ::close(m_fd);
}
