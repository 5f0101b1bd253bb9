#include "ecu/device/VORUFileLogger.h"

#include "foundation/common/FileHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/common/UnicodeHelper.h"
#include "foundation/common/WriteTroubleNotice.h"
#include "ecu/eculink/VORUPacket.h"
#include "ecu/eculink/Voru.h"

#include <wx/filefn.h>
#include <wx/log.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
bool isPagePacket(uint8_t type)
{
    return type == Voru::TABLE_DATA || type == Voru::CONFIG_1 || type == Voru::CONFIG_2;
}
}

VORUFileLogger::VORUFileLogger(uint32_t blockSize)
    : m_blockSize(std::max<uint32_t>(blockSize, 1)),
      m_fillPosition(0),
      m_block(m_blockSize),
      m_logging(false),
      m_headerPending(true),
      m_queueing(false),
      m_writeError(false),
      m_writeErrorNumber(0),
      m_wholeBytes(0)
{
    clearBlock();
}

VORUFileLogger::~VORUFileLogger()
{
    if (m_logging && m_file.IsOpened() && m_fillPosition != 0)
        flushBlock();
    closeFile();
}

void VORUFileLogger::setLogging(bool on)
{
    if (on)
    {
        m_headerPending = true;
        m_writeError = false;
        m_writeErrorNumber = 0;
        m_logging = true;
        return;
    }
    if (m_logging)
    {
        if (m_fillPosition != 0)
            flushBlock();
        closeFile();
    }
    m_logging = false;
}

void VORUFileLogger::addPacket(const VORUPacket& packet)
{
    if (m_queueing && isPagePacket(packet.getType()))
    {
        m_queue.push_back(packet);
        return;
    }
    if (!m_logging)
        return;
    if (m_headerPending)
    {
        writeHeader();
        m_headerPending = false;
        // The header's file could not be made: the recording has ended.
        if (!m_logging)
            return;
        if (m_queueing)
        {
            for (const VORUPacket& held : m_queue)
                placePacket(held.getData(), static_cast<uint32_t>(held.getSize()));
        }
    }
    placePacket(packet.getData(), static_cast<uint32_t>(packet.getSize()));
}

void VORUFileLogger::setQueueing(bool on)
{
    m_queue.clear();
    m_queueing = on;
}

void VORUFileLogger::writeHeader()
{
    if (m_file.IsOpened())
    {
        if (m_fillPosition != 0)
            flushBlock();
        closeFile();
    }
    clearBlock();

    bool created = false;
    int error = 0;
    {
        // Reported below in the program log, not in a message box per packet.
        wxLogNull quiet;
        errno = 0;
        created = m_file.Create(m_fileName, true);
        error = errno;
    }
    m_wholeBytes = 0;
    if (!created)
    {
        failWrite("VORUFileLogger::writeHeader()", "cannot create " + m_fileName, error);
        return;
    }

    const std::string header = UnicodeHelper::toLatin1(m_headerText);
    if (m_fillPosition + header.size() > m_blockSize)
        Logger::logMessage(0, "VORUFileLogger::writeHeader() - header data too long!!");
    else
        appendToBlock(reinterpret_cast<const uint8_t*>(header.data()), static_cast<uint32_t>(header.size()));
    flushBlock();
}

void VORUFileLogger::flushBlock()
{
    if (m_file.IsOpened())
    {
        int error = 0;
        if (FileHelper::writeToDescriptor(m_file.fd(), m_block.data(), m_block.size(), error))
        {
            m_wholeBytes += m_block.size();
        }
        else
        {
            dropTornBlock();
            failWrite("VORUFileLogger::flushBlock()", "cannot write to " + m_fileName, error);
        }
    }
    clearBlock();
}

void VORUFileLogger::clearBlock()
{
    std::fill(m_block.begin(), m_block.end(), 0);
    m_block.back() = '\n';
    m_fillPosition = 0;
}

bool VORUFileLogger::appendToBlock(const uint8_t* bytes, uint32_t count)
{
    if (count > m_blockSize - m_fillPosition)
    {
        Logger::logMessage(0, "VORUFileLogger::appendToBlock() - data too long!! fill: %u, count: %u, block: %u",
                           m_fillPosition, count, m_blockSize);
        return false;
    }
    if (count > 0)
        std::memcpy(m_block.data() + m_fillPosition, bytes, count);
    m_fillPosition += count;
    return true;
}

void VORUFileLogger::setBlockSize(uint32_t size)
{
    m_blockSize = std::max<uint32_t>(size, 1);
    m_block.assign(m_blockSize, 0);
    clearBlock();
}

void VORUFileLogger::placePacket(const uint8_t* bytes, uint32_t count)
{
    if (m_fillPosition + count > m_blockSize)
        flushBlock();
    if (m_logging)
        appendToBlock(bytes, count);
}

void VORUFileLogger::closeFile()
{
    if (m_file.IsOpened())
    {
        wxLogNull quiet;
        m_file.Close();
    }
}

void VORUFileLogger::dropTornBlock()
{
    // A device such as /dev/full cannot be cut and keeps nothing anyway.
    if (::ftruncate(m_file.fd(), static_cast<off_t>(m_wholeBytes)) != 0)
        Logger::logMessage(0, "VORUFileLogger::dropTornBlock() - %s keeps its torn block", m_fileName);
}

void VORUFileLogger::failWrite(const char* where, const wxString& what, int error)
{
    // Only the first failure is news; the recording stops with it.
    const bool first = !m_writeError;
    const wxString cause = causeOf(error);
    if (first)
        Logger::logMessage(0, "%s - %s (%s), logging stopped", where, what, cause);
    m_writeError = true;
    m_writeErrorNumber = error;
    m_logging = false;
    const bool opened = m_file.IsOpened();
    struct stat st;
    // Only a plain file of ours that got not even its header is removed, never a device.
    const bool empty = opened && m_wholeBytes == 0 && ::fstat(m_file.fd(), &st) == 0 && S_ISREG(st.st_mode) &&
                       st.st_size == 0;
    const bool keptData = m_wholeBytes > m_blockSize;
    closeFile();
    if (empty)
        wxRemoveFile(m_fileName);
    if (first && m_failureListener)
        m_failureListener(m_fileName, (opened ? "cannot be written (" : "cannot be created (") + cause + ")",
                          keptData);
}

wxString VORUFileLogger::causeOf(int error)
{
    if (error == ENOSPC || error == EDQUOT)
        return "disk full";
    return error != 0 ? WriteTroubleNotice::describe(error) : wxString("unknown error");
}
