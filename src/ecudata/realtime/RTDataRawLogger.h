#pragma once

#include <wx/string.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <vector>

class FirmwareInfo;
class RawGPSRecord;

// Writes the fixed-record block log (log format 1): a header block of "key=value" lines,
// then blocks of the block size packed with records of the record size, each block zero
// filled and ended by a newline byte. Nothing is ever written past a block: a header or a
// record that does not fit is refused.
class RTDataRawLogger
{
public:
    // Neither is owned; the identity may be null.
    RTDataRawLogger(const FirmwareInfo* info, RawGPSRecord* gpsRecord);
    // Frees the buffer without writing the part-filled block.
    ~RTDataRawLogger();

    RTDataRawLogger(const RTDataRawLogger&) = delete;
    RTDataRawLogger& operator=(const RTDataRawLogger&) = delete;

    void setFileName(const wxString& path) { m_fileName = path; }
    // Before open. Sizes below 2 bytes are refused (a block needs its newline).
    bool setBlockSize(int bytes);
    bool setRecordSize(int bytes);
    void setHeaderValue(const wxString& key, const wxString& value);
    void setFirmwareHeader();

    // Writes the header block; false when the file cannot be created, the header does not fit
    // one block or the block did not reach the file.
    bool open();
    // False without an open file, for a record longer than the free part of the block or when
    // a full block could not be written.
    bool appendRecord(const uint8_t* bytes, int length);
    bool appendRecord(const uint8_t* bytes) { return appendRecord(bytes, m_recordSize); }
    bool appendBytes(const uint8_t* bytes, int length);
    bool writeBlock();
    bool writeRawBlock(const uint8_t* bytes);
    // Writes the part-filled block and closes; false when anything since open was lost.
    bool close();

    int getRecordsPerBlock() const { return m_recordsPerBlock; }
    int getRecordSize() const { return m_recordSize; }
    int getBlockSize() const { return m_blockSize; }
    bool isGPSEnabled() const { return m_gpsEnabled; }
    void setGPSEnabled(bool enabled);
    void markGPSRecord();
    bool hasWriteError() const { return m_writeError; }

private:
    int gpsLength() const;
    void recomputeRecordsPerBlock();
    void clearBuffer();
    bool appendText(const wxString& text);
    bool writeBuffer();

    bool m_gpsEnabled = false;
    // Nothing sets it: no GPS record is ever placed.
    bool m_gpsPresent = false;
    int m_writeOffset = 0;
    std::vector<uint8_t> m_buffer;
    std::FILE* m_file = nullptr;
    int m_blockSize = 512;
    int m_recordSize = 56;
    bool m_headerWritten = false;
    wxString m_fileName;
    std::map<wxString, wxString> m_header;
    RawGPSRecord* m_gpsRecord;
    const FirmwareInfo* m_info;
    int m_recordsPerBlock = 0;
    int m_recordIndex = 0;
    bool m_writeError = false;
};
