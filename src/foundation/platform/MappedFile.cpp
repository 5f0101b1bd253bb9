/*
 * Opens a file read-only, maps its whole length and hands the mapping out as a shared object whose
 * destructor unmaps it. A failure at any step returns null with the system's reason or a text of
 * its own.
 */
#include "foundation/platform/MappedFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

std::shared_ptr<const MappedFile> MappedFile::open(const std::string& path, std::string& error)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
    {
        error = std::strerror(errno);
        return nullptr;
    }
    struct stat status = {};
    if (::fstat(descriptor, &status) != 0)
    {
        error = std::strerror(errno);
        ::close(descriptor);
        return nullptr;
    }
    // A directory also opens read-only without an error, and mmap refuses a length of zero, so
    // both are turned away here.
    if (!S_ISREG(status.st_mode) || status.st_size <= 0)
    {
        error = "not a file with bytes to map";
        ::close(descriptor);
        return nullptr;
    }
    const size_t size = static_cast<size_t>(status.st_size);
    void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, descriptor, 0);
    // Kept at once, because the close that follows may overwrite errno.
    const int mapError = errno;
    // The mapping keeps the file; the descriptor is not needed beyond it.
    ::close(descriptor);
    if (data == MAP_FAILED)
    {
        error = std::strerror(mapError);
        return nullptr;
    }
    // The constructor is private, so std::make_shared could not reach it.
    return std::shared_ptr<const MappedFile>(new MappedFile(static_cast<const uint8_t*>(data), size));
}

MappedFile::~MappedFile()
{
    ::munmap(const_cast<uint8_t*>(m_data), m_size);
}

void MappedFile::releasePages() const
{
    // Never written, so each page is the file's own and comes back unchanged.
    ::madvise(const_cast<uint8_t*>(m_data), m_size, MADV_DONTNEED);
}
