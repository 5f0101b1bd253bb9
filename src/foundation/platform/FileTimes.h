#pragma once

#include <cstdint>
#include <string>

// A file's times in whole seconds since 1970, as the file system keeps them. The creation
// time is the birth time, which only some file systems record; the inode change time is a
// different thing and is never taken for it.
class FileTimes
{
public:
    // False where the file cannot be examined or the file system keeps no birth time.
    static bool birthTime(const std::string& path, int64_t& seconds);
    static bool modificationTime(const std::string& path, int64_t& seconds);
};
