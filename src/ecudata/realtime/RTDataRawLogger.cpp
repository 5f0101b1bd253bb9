/*
 * Collects the log in one block-sized buffer and hands it to the file a whole block at a time.
 * Sizes and header values are set first, open writes the header block, and appendRecord then fills
 * the buffer, writing a full block only when the next record arrives; close therefore has to write
 * the last one. m_writeOffset and m_recordIndex track how far the current block is filled, while
 * m_writeError remembers a failed write until the next open.
 */
#include "ecudata/realtime/RTDataRawLogger.h"

#include "foundation/common/Logger.h"
#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/RawLogHelper.h"
#include "ecudata/realtime/RawGPSRecord.h"

#include <wx/strconv.h>

#include <algorithm>
#include <cstring>

RTDataRawLogger::RTDataRawLogger(const FirmwareInfo* info, RawGPSRecord* gpsRecord)
    : m_gpsRecord(gpsRecord), m_info(info)
{
    setBlockSize(m_blockSize);
}

RTDataRawLogger::~RTDataRawLogger()
{
    if (m_file != nullptr)
        std::fclose(m_file);
}

int RTDataRawLogger::gpsLength() const
{
    return m_gpsPresent && m_gpsRecord != nullptr ? static_cast<int>(m_gpsRecord->getLength()) : 0;
}

void RTDataRawLogger::recomputeRecordsPerBlock()
{
    // As the reader counts them; a record may reach into the block's last byte.
    const int room = m_blockSize - gpsLength();
    // With the default 512-byte block, 56-byte records and no GPS tail, 512 / 56 gives 9 records,
    // which fill 504 bytes. 0 means that not even one record fits.
    m_recordsPerBlock = m_recordSize > 0 && room > 0 ? room / m_recordSize : 0;
}

bool RTDataRawLogger::setBlockSize(int bytes)
{
    if (bytes < 2)
    {
        Logger::logMessage(0, "%s in line:%d block size %d refused", __PRETTY_FUNCTION__, __LINE__, bytes);
        return false;
    }
    m_blockSize = bytes;
    // Anything still buffered is dropped. The buffer must have its new size before clearBuffer
    // sets the last byte.
    m_buffer.assign(static_cast<size_t>(bytes), 0);
    clearBuffer();
    recomputeRecordsPerBlock();
    return true;
}

bool RTDataRawLogger::setRecordSize(int bytes)
{
    if (bytes < 1)
    {
        Logger::logMessage(0, "%s in line:%d record size %d refused", __PRETTY_FUNCTION__, __LINE__, bytes);
        return false;
    }
    m_recordSize = bytes;
    recomputeRecordsPerBlock();
    return true;
}

void RTDataRawLogger::clearBuffer()
{
    std::fill(m_buffer.begin(), m_buffer.end(), 0);
    m_buffer.back() = 0x0A;
    m_writeOffset = 0;
}

void RTDataRawLogger::setHeaderValue(const wxString& key, const wxString& value)
{
    // A line feed in either would start a header entry of its own.
    m_header[RawLogHelper::toHeaderValue(key)] = RawLogHelper::toHeaderValue(value);
}

void RTDataRawLogger::setFirmwareHeader()
{
    if (m_info == nullptr)
        return;
    setHeaderValue(RawLogHelper::kVersion, m_info->getVersionString());
    setHeaderValue(RawLogHelper::kCompilationTime, m_info->getCompilationTime());
    setHeaderValue(RawLogHelper::kSerialNumber, m_info->getSerialNumber());
    setHeaderValue(RawLogHelper::kSignature, m_info->getSignature());
}

void RTDataRawLogger::setGPSEnabled(bool enabled)
{
    m_gpsEnabled = enabled;
    m_headerWritten = false;
}

void RTDataRawLogger::markGPSRecord()
{
    if (m_gpsRecord != nullptr)
        m_gpsRecord->setMarker(static_cast<uint8_t>(m_recordIndex));
}

bool RTDataRawLogger::appendText(const wxString& text)
{
    const wxScopedCharBuffer bytes = text.mb_str(wxConvLibc);
    // An empty result from text that is not empty means that the conversion failed.
    if (bytes.length() == 0 && !text.empty())
    {
        Logger::logMessage(0, "%s in line:%d header text not representable: %s", __PRETTY_FUNCTION__, __LINE__, text);
        return false;
    }
    // The block's last byte stays the newline.
    if (bytes.length() > static_cast<size_t>(m_blockSize - 1 - m_writeOffset))
        return false;
    std::memcpy(m_buffer.data() + m_writeOffset, bytes.data(), bytes.length());
    m_writeOffset += static_cast<int>(bytes.length());
    return true;
}

bool RTDataRawLogger::writeBuffer()
{
    if (m_file == nullptr)
        return false;
    const bool written = std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_file) == m_buffer.size();
    if (!written && !m_writeError)
        Logger::logMessage(0, "%s in line:%d writing the block log %s failed", __PRETTY_FUNCTION__, __LINE__,
                           m_fileName);
    // The flag stays set once a write has failed, which also keeps later failures from being
    // logged again. The buffer is cleared either way, so a block that could not be written is
    // gone.
    m_writeError = m_writeError || !written;
    clearBuffer();
    return written;
}

bool RTDataRawLogger::open()
{
    // Done on each open, so the firmware identity replaces header values set earlier under the
    // same keys.
    setFirmwareHeader();
    if (m_file != nullptr)
        std::fclose(m_file);
    m_writeError = false;
    m_recordIndex = 0;
    m_file = std::fopen(m_fileName.fn_str(), "wb");
    if (m_file == nullptr)
    {
        Logger::logMessage(0, "%s in line:%d cannot write the block log %s", __PRETTY_FUNCTION__, __LINE__, m_fileName);
        return false;
    }
    clearBuffer();
    setHeaderValue(RawLogHelper::kGPSDataLength, wxString::Format("%d", gpsLength()));
    bool fits = appendText("# Quor Log Header, 512 byte\n");
    // The map yields its entries in key order, and after the first one that does not fit nothing
    // more is appended.
    for (const auto& entry : m_header)
        fits = fits && appendText(entry.first + "=" + entry.second + "\n");
    if (!fits)
    {
        Logger::logMessage(0, "%s in line:%d the header does not fit a block of %d bytes, %s not written",
                           __PRETTY_FUNCTION__, __LINE__, m_blockSize, m_fileName);
        std::fclose(m_file);
        m_file = nullptr;
        clearBuffer();
        return false;
    }
    if (!writeBuffer())
    {
        std::fclose(m_file);
        m_file = nullptr;
        return false;
    }
    m_headerWritten = true;
    return true;
}

bool RTDataRawLogger::appendRecord(const uint8_t* bytes, int length)
{
    if (m_file == nullptr || bytes == nullptr || length < 0)
        return false;
    bool written = true;
    // With 9 records per block, the tenth call writes the first nine and then starts a new block.
    // The test for an index above 0 keeps an empty block from being written when m_recordsPerBlock
    // is 0.
    if (m_recordIndex >= m_recordsPerBlock && m_recordIndex > 0)
    {
        if (m_gpsPresent && m_gpsEnabled && m_gpsRecord != nullptr)
            m_gpsRecord->copyTo(m_buffer.data() + (m_blockSize - gpsLength()));
        // A failure here does not keep the new record from being stored; the call still returns
        // false because of the lost block.
        written = writeBuffer();
        m_recordIndex = 0;
        if (m_gpsRecord != nullptr)
            m_gpsRecord->setMarker(255);
    }
    // The length may differ from the record size, so the record count alone does not prove that
    // there is room.
    if (length > m_blockSize - gpsLength() - m_writeOffset)
    {
        Logger::logMessage(0, "%s in line:%d a record of %d bytes does not fit the block, refused",
                           __PRETTY_FUNCTION__, __LINE__, length);
        return false;
    }
    std::memcpy(m_buffer.data() + m_writeOffset, bytes, static_cast<size_t>(length));
    m_writeOffset += length;
    ++m_recordIndex;
    return written;
}

bool RTDataRawLogger::appendBytes(const uint8_t* bytes, int length)
{
    // m_recordIndex stays as it is, so these bytes do not count towards a full block and never
    // cause one to be written.
    if (m_file == nullptr || bytes == nullptr || length < 0 || length > m_blockSize - m_writeOffset)
        return false;
    std::memcpy(m_buffer.data() + m_writeOffset, bytes, static_cast<size_t>(length));
    m_writeOffset += length;
    return true;
}

bool RTDataRawLogger::writeBlock()
{
    return writeBuffer();
}

bool RTDataRawLogger::writeRawBlock(const uint8_t* bytes)
{
    if (m_file == nullptr || bytes == nullptr)
        return false;
    // The caller must supply a whole block of m_blockSize bytes. The buffer is bypassed, so
    // records still waiting in it end up in the file after this block.
    const size_t size = static_cast<size_t>(m_blockSize);
    const bool written = std::fwrite(bytes, 1, size, m_file) == size;
    m_writeError = m_writeError || !written;
    return written;
}

bool RTDataRawLogger::close()
{
    if (m_file == nullptr)
        return !m_writeError;
    if (m_writeOffset != 0)
        writeBuffer();
    // fclose flushes what the C library still holds, so a full disk may show up only here.
    if (std::fclose(m_file) != 0)
        m_writeError = true;
    m_file = nullptr;
    m_recordIndex = 0;
    return !m_writeError;
}
