#pragma once

#include "foundation/common/FileHelper.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <string>
#include <unistd.h>

// Stands in for write(2) while it lives, as a disk that fills up under the files whose paths
// hold a mark (".quorlog"; a saved file's temporary name holds its name too): from fill(room)
// on they take room bytes more, the last write only in part, and then every write fails with
// ENOSPC until makeRoom(). Other files are written as ever. Saved and streamed files reach
// write(2) through FileHelper, which is where this sits.
class FillingDisk
{
public:
    explicit FillingDisk(const std::string& mark)
    {
        s_mark = mark;
        s_room = -1;
        s_refused = 0;
        FileHelper::setWriteCall(&write);
    }
    ~FillingDisk()
    {
        FileHelper::setWriteCall(nullptr);
        s_room = -1;
    }
    FillingDisk(const FillingDisk&) = delete;
    FillingDisk& operator=(const FillingDisk&) = delete;

    void fill(long long room) { s_room = room; }
    void makeRoom() { s_room = -1; }
    // Writes refused since the disk was made.
    static int refused() { return s_refused.load(); }

private:
    static bool named(int fd)
    {
        char link[PATH_MAX];
        const std::string proc = "/proc/self/fd/" + std::to_string(fd);
        const ssize_t n = ::readlink(proc.c_str(), link, sizeof link - 1);
        if (n <= 0)
            return false;
        return std::string(link, static_cast<size_t>(n)).find(s_mark) != std::string::npos;
    }
    static ssize_t write(int fd, const void* data, size_t size)
    {
        if (s_room.load() < 0 || !named(fd))
            return ::write(fd, data, size);
        const long long room = s_room.load();
        if (room == 0)
        {
            ++s_refused;
            errno = ENOSPC;
            return -1;
        }
        const size_t taken = static_cast<size_t>(room) < size ? static_cast<size_t>(room) : size;
        const ssize_t n = ::write(fd, data, taken);
        if (n > 0)
            s_room -= n;
        return n;
    }

    static inline std::string s_mark;
    static inline std::atomic<long long> s_room{-1};
    static inline std::atomic<int> s_refused{0};
};
