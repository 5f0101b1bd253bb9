#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Where a file holds data and where it has holes, ranges never written that read as zeros
// (a file grown by truncate, or a copy cut short, can be mostly hole). A file system that
// cannot tell gives the whole file as data.
class FileDataRegions
{
public:
    struct Region
    {
        int64_t begin = 0;
        int64_t end = 0;
    };

    // The data regions of the first `length` bytes in file order. At most `maxRegions`: the
    // file past the last one found then counts as data, so that a file of countless small
    // regions costs no more than that. A file that cannot be opened is all data.
    static std::vector<Region> find(const std::string& path, int64_t length, size_t maxRegions);
};
