#pragma once

#include "support/TestPaths.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Copies of a data log whose file holds more than its blocks: an empty tail, as truncate or a
// copy cut short leaves it, or empty blocks between its own. "Holes" are space never written,
// which the file system keeps as nothing and reads as zeros; written zeros cost the disk.
namespace HollowLogs
{
constexpr int64_t kBlockSize = 512;

inline std::string exampleLog()
{
    return TestPaths::source("/resources/tree/defaultfirmwareconfigs/k5-1.4.0-example.quorlog");
}

inline std::vector<char> bytesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The log's bytes, then a hole up to `length` bytes.
inline bool withEmptyTail(const std::string& from, const std::string& to, int64_t length)
{
    const std::vector<char> bytes = bytesOf(from);
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0)
        return false;
    const bool written = ::write(out, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                         ::ftruncate(out, static_cast<off_t>(length)) == 0;
    return ::close(out) == 0 && written;
}

// The header, then every data block of the log followed by `gapBlocks` empty blocks: a hole,
// or zeros written when `writeZeros`. The file ends with the last block of the log.
inline bool withEmptyBlocksBetween(const std::string& from, const std::string& to, int64_t gapBlocks, bool writeZeros)
{
    const std::vector<char> bytes = bytesOf(from);
    if (bytes.size() < static_cast<size_t>(kBlockSize))
        return false;
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0)
        return false;
    bool written = ::write(out, bytes.data(), kBlockSize) == kBlockSize;
    const std::vector<char> zeros(static_cast<size_t>(gapBlocks * kBlockSize), 0);
    for (size_t at = kBlockSize; written && at + kBlockSize <= bytes.size(); at += kBlockSize)
    {
        if (at > static_cast<size_t>(kBlockSize))
        {
            if (writeZeros)
                written = ::write(out, zeros.data(), zeros.size()) == static_cast<ssize_t>(zeros.size());
            else
                written = ::lseek(out, static_cast<off_t>(zeros.size()), SEEK_CUR) >= 0;
        }
        written = written && ::write(out, bytes.data() + at, kBlockSize) == kBlockSize;
    }
    return ::close(out) == 0 && written;
}
}
