#include "device/VORUFileLogger.h"

#include "comm/VORUPacket.h"
#include "common/Logger.h"
#include "common/UnicodeHelper.h"

#include <wx/log.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
bool isPagePacket(uint8_t type)
{
    return type == 5 || type == 13 || type == 14;
}
}

VORUFileLogger::VORUFileLogger(uint32_t blockSize)
    : m_blockSize(std::max<uint32_t>(blockSize, 1)),
      m_fillPosition(0),
      m_block(m_blockSize),
      m_logging(false),
      m_headerPending(true),
      m_queueing(false),
      m_writeError(false)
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
    {
        // Reported below in the program log, not in a message box per packet.
        wxLogNull quiet;
        created = m_file.Create(m_fileName, true);
    }
    if (!created)
    {
        failWrite("VORUFileLogger::writeHeader()", "cannot create " + m_fileName);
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
        size_t written = 0;
        {
            wxLogNull quiet;
            written = m_file.Write(m_block.data(), m_block.size());
        }
        if (written != m_block.size())
            failWrite("VORUFileLogger::flushBlock()", "cannot write to " + m_fileName);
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

void VORUFileLogger::failWrite(const char* where, const wxString& what)
{
    // Only the first failure is news; the recording stops with it.
    if (!m_writeError)
        Logger::logMessage(0, "%s - %s, logging stopped", where, what);
    m_writeError = true;
    m_logging = false;
    closeFile();
}
