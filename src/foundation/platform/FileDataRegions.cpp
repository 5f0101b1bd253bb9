#include "foundation/platform/FileDataRegions.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

std::vector<FileDataRegions::Region> FileDataRegions::find(const std::string& path, int64_t length,
                                                           size_t maxRegions)
{
    std::vector<Region> regions;
    if (length <= 0)
        return regions;
    const std::vector<Region> whole = {Region{0, length}};
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0 || maxRegions == 0)
    {
        if (descriptor >= 0)
            ::close(descriptor);
        return whole;
    }
    int64_t at = 0;
    while (at < length)
    {
        const off_t data = ::lseek(descriptor, static_cast<off_t>(at), SEEK_DATA);
        if (data < 0)
        {
            // ENXIO: no data from here to the end; anything else: the system cannot tell.
            if (errno != ENXIO)
                regions = whole;
            break;
        }
        if (data >= length)
            break;
        if (regions.size() + 1 == maxRegions)
        {
            regions.push_back(Region{data, length});
            break;
        }
        off_t hole = ::lseek(descriptor, data, SEEK_HOLE);
        if (hole < 0 || hole > length)
            hole = static_cast<off_t>(length);
        // A file that changes under us could report no progress; it is data from here on.
        if (hole <= data)
        {
            regions.push_back(Region{data, length});
            break;
        }
        regions.push_back(Region{data, hole});
        at = hole;
    }
    ::close(descriptor);
    return regions;
}
