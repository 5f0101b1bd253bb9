#include "foundation/platform/BlockDeviceFirstBlock.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

wxString BlockDeviceFirstBlock::readError(const wxString& devicePath, int error)
{
    wxString text = "Cannot read " + devicePath + ": " + wxString::FromUTF8(std::strerror(error));
    if (error == EACCES || error == EPERM)
        text += " (your user needs read access to the device, for example as a member of its group)";
    return text;
}

bool BlockDeviceFirstBlock::read(const wxString& devicePath, std::vector<uint8_t>& block, wxString& error)
{
    block.clear();
    const int fd = ::open(devicePath.utf8_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        error = readError(devicePath, errno);
        return false;
    }
    block.resize(kSize);
    size_t got = 0;
    int failure = 0;
    while (got < kSize)
    {
        const ssize_t n = ::read(fd, block.data() + got, kSize - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            failure = errno;
            break;
        }
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    block.resize(got);
    if (failure != 0)
    {
        error = readError(devicePath, failure);
        return false;
    }
    if (got == 0)
    {
        error = "Cannot read " + devicePath + ": the device holds no data";
        return false;
    }
    return true;
}

bool BlockDeviceFirstBlock::hasLogMarker(const uint8_t* data, size_t size)
{
    static const char kMarker[] = "QUOR";
    const size_t markerLength = sizeof kMarker - 1;
    size_t lineStart = 0;
    while (lineStart < size)
    {
        if (size - lineStart >= markerLength && std::memcmp(data + lineStart, kMarker, markerLength) == 0)
            return true;
        const void* end = std::memchr(data + lineStart, '\n', size - lineStart);
        if (!end)
            return false;
        lineStart = static_cast<size_t>(static_cast<const uint8_t*>(end) - data) + 1;
    }
    return false;
}
