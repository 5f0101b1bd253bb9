#include "foundation/platform/BlockDeviceCopier.h"

#include "foundation/platform/BlockDeviceFirstBlock.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
std::string copyFailure(const std::string& what, const std::string& path, int error)
{
    return what + " " + path + ": " + std::strerror(error);
}
}

BlockDeviceCopier::BlockDeviceCopier(BlockDeviceCopierListener* listener) : m_listener(listener) {}

BlockDeviceCopier::~BlockDeviceCopier()
{
    cancel();
    wait();
}

bool BlockDeviceCopier::isBlank(const uint8_t* data, size_t size)
{
    if (size == 0 || (data[0] != 0x00 && data[0] != 0xFF))
        return false;
    // Compare the block with itself shifted by one byte: all equal to the first byte.
    return std::memcmp(data, data + 1, size - 1) == 0;
}

bool BlockDeviceCopier::start(const wxString& devicePath, const wxString& imagePath, wxString& error,
                              int emptyRunLimit)
{
    if (m_running.load())
    {
        error = "A copy is still running";
        return false;
    }
    wait();
    m_sourcePath = std::string(devicePath.utf8_str());
    m_imagePath = std::string(imagePath.utf8_str());
    m_partPath = std::string(partPathOf(imagePath).utf8_str());
    m_emptyRunLimit = emptyRunLimit < 0 ? 0 : emptyRunLimit;
    m_source = ::open(m_sourcePath.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_source < 0)
    {
        error = BlockDeviceFirstBlock::readError(devicePath, errno);
        return false;
    }
    // Exclusive: a file of that name, finished or not, is someone else's.
    m_target = ::open(m_partPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (m_target < 0)
    {
        error = wxString::FromUTF8(copyFailure("Cannot create", m_partPath, errno));
        ::close(m_source);
        m_source = -1;
        return false;
    }
    m_cancel = false;
    m_running = true;
    m_worker = std::thread(&BlockDeviceCopier::run, this);
    return true;
}

void BlockDeviceCopier::cancel()
{
    m_cancel = true;
}

void BlockDeviceCopier::wait()
{
    if (m_worker.joinable())
        m_worker.join();
}

void BlockDeviceCopier::run()
{
    BlockDeviceCopyResult result = copy();
    if (result.outcome == BlockDeviceCopyResult::COMPLETED)
        finishImage(result);
    else
    {
        ::close(m_target);
        ::unlink(m_partPath.c_str());
    }
    m_target = -1;
    ::close(m_source);
    m_source = -1;
    m_running = false;
    if (m_listener)
        m_listener->onCopyEnded(result);
}

BlockDeviceCopyResult BlockDeviceCopier::copy()
{
    using Clock = std::chrono::steady_clock;
    BlockDeviceCopyResult result;
    std::unique_ptr<uint8_t[]> block(new uint8_t[kBlockSize]);
    Clock::time_point lastReport = Clock::now();
    int blankRun = 0;
    while (true)
    {
        if (m_cancel.load())
        {
            result.outcome = BlockDeviceCopyResult::CANCELLED;
            return result;
        }
        size_t got = 0;
        while (got < kBlockSize)
        {
            const ssize_t n = ::read(m_source, block.get() + got, kBlockSize - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
            {
                result.error = copyFailure("Reading", m_sourcePath, errno);
                return result;
            }
            if (n == 0)
                break;
            got += static_cast<size_t>(n);
        }
        if (got == 0)
            break;
        size_t written = 0;
        while (written < got)
        {
            const ssize_t n = ::write(m_target, block.get() + written, got - written);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
            {
                result.error = copyFailure("Writing", m_partPath, n < 0 ? errno : EIO);
                return result;
            }
            written += static_cast<size_t>(n);
        }
        result.bytesCopied += got;
        const Clock::time_point now = Clock::now();
        if (m_listener && now - lastReport >= std::chrono::milliseconds(kProgressIntervalMs))
        {
            lastReport = now;
            m_listener->onCopyProgress(result.bytesCopied);
        }
        blankRun = isBlank(block.get(), got) ? blankRun + 1 : 0;
        if (got < kBlockSize || (m_emptyRunLimit > 0 && blankRun >= m_emptyRunLimit))
            break;
    }
    if (m_listener)
        m_listener->onCopyProgress(result.bytesCopied);
    // An empty image is no image of a card.
    if (result.bytesCopied == 0)
    {
        result.error = "Reading " + m_sourcePath + ": the device holds no data";
        return result;
    }
    result.outcome = BlockDeviceCopyResult::COMPLETED;
    return result;
}

bool BlockDeviceCopier::finishImage(BlockDeviceCopyResult& result)
{
    const bool flushed = ::fsync(m_target) == 0 || errno == EINVAL;
    const int flushError = errno;
    const bool closed = ::close(m_target) == 0;
    const int closeError = errno;
    if (!flushed || !closed)
    {
        result.outcome = BlockDeviceCopyResult::FAILED;
        result.error = copyFailure("Writing", m_partPath, !flushed ? flushError : closeError);
        ::unlink(m_partPath.c_str());
        return false;
    }
    // Never over an existing name: a plain rename would replace it. File systems without
    // that rename get a hard link, which fails on an existing name too.
    if (::renameat2(AT_FDCWD, m_partPath.c_str(), AT_FDCWD, m_imagePath.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if ((errno != EINVAL && errno != ENOSYS) || ::link(m_partPath.c_str(), m_imagePath.c_str()) != 0)
    {
        result.outcome = BlockDeviceCopyResult::FAILED;
        result.error = copyFailure("Cannot create", m_imagePath, errno);
        ::unlink(m_partPath.c_str());
        return false;
    }
    ::unlink(m_partPath.c_str());
    return true;
}
