#include "foundation/platform/NoReplaceRename.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

int NoReplaceRename::rename(const wxString& from, const wxString& to)
{
    const wxScopedCharBuffer source = from.fn_str();
    const wxScopedCharBuffer target = to.fn_str();
    if (::renameat2(AT_FDCWD, source.data(), AT_FDCWD, target.data(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without that rename: a hard link fails on a taken name too.
    if (::link(source.data(), target.data()) != 0)
        return errno;
    if (::unlink(source.data()) != 0)
    {
        const int error = errno;
        ::unlink(target.data());
        return error;
    }
    return 0;
}
