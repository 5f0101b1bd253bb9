/*
 * Reads a file's birth or modification time through one statx helper.
 */
#include "foundation/platform/FileTimes.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace
{
bool timeOf(const std::string& path, unsigned int wanted, int64_t& seconds)
{
    struct statx info = {};
    // statx can succeed without supplying the wanted time; only its returned mask tells. On
    // failure, seconds stays untouched.
    if (statx(AT_FDCWD, path.c_str(), 0, wanted, &info) != 0 || (info.stx_mask & wanted) == 0)
        return false;
    seconds = wanted == STATX_BTIME ? info.stx_btime.tv_sec : info.stx_mtime.tv_sec;
    return true;
}
}

bool FileTimes::birthTime(const std::string& path, int64_t& seconds)
{
    return timeOf(path, STATX_BTIME, seconds);
}

bool FileTimes::modificationTime(const std::string& path, int64_t& seconds)
{
    return timeOf(path, STATX_MTIME, seconds);
}
