#pragma once

#include "foundation/config/RawLogHelper.h"

#include <wx/file.h>
#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <vector>

class VORUPacket;

// Records VORU packets in a packet log: a header block with the header text, then blocks that
// hold whole packets as they travel, each block zero-filled with a newline in its last byte
// unless a packet ends there. A new file starts with the first packet after logging is
// switched on, so switching logging on and off again without packets leaves no file.
//
// The file is streamed block by block, so it cannot be saved atomically: it is created anew,
// and the first failed write is logged and ends the recording, so a log never has holes. A
// block that was written only in part is cut off again, so the log ends with its last whole
// block, and a file that got nothing at all is removed. All calls come from one thread.
class VORUFileLogger
{
public:
    // The block the log's header announces.
    static constexpr uint32_t kDefaultBlockSize = RawLogHelper::kHeaderBlockSize;

    // Told once when a failed write ends a recording: the file, what went wrong in words
    // ("cannot be written (disk full)"), and whether the file keeps any data block.
    using FailureListener = std::function<void(const wxString& path, const wxString& problem, bool keptData)>;

    explicit VORUFileLogger(uint32_t blockSize = kDefaultBlockSize);
    virtual ~VORUFileLogger();

    VORUFileLogger(const VORUFileLogger&) = delete;
    VORUFileLogger& operator=(const VORUFileLogger&) = delete;

    // Both take effect with the next file.
    void setFileName(const wxString& path) { m_fileName = path; }
    void setHeaderText(const wxString& text) { m_headerText = text; }
    // On: the next packet opens a new file. Off: the block under way is written, the file closed.
    void setLogging(bool on);
    void addPacket(const VORUPacket& packet);
    // Page packets (types 5, 13, 14) are then held and written at the start of each new file.
    void setQueueing(bool on);
    void setFailureListener(FailureListener listener) { m_failureListener = std::move(listener); }

    void writeHeader();
    void flushBlock();
    void clearBlock();
    // False (and a log line) when the bytes do not fit into the rest of the block.
    bool appendToBlock(const uint8_t* bytes, uint32_t count);
    void setBlockSize(uint32_t size);

    bool isLogging() const { return m_logging; }
    bool isQueueing() const { return m_queueing; }
    bool isHeaderPending() const { return m_headerPending; }
    bool isFileOpen() const { return m_file.IsOpened(); }
    uint32_t getBlockSize() const { return m_blockSize; }
    uint32_t getFillPosition() const { return m_fillPosition; }
    size_t getQueueSize() const { return m_queue.size(); }
    // Set by a file that could not be created or written; cleared when logging is switched on.
    bool hasWriteError() const { return m_writeError; }
    // The system's error number of that failure, 0 without one.
    int getWriteErrorNumber() const { return m_writeErrorNumber; }

    // A system error number as the user is told it: "disk full" for a disk without room.
    static wxString causeOf(int error);

private:
    void placePacket(const uint8_t* bytes, uint32_t count);
    void closeFile();
    void failWrite(const char* where, const wxString& what, int error);
    // Cuts the file back to its whole blocks after a block that was written in part.
    void dropTornBlock();

    wxString m_headerText;
    wxString m_fileName;
    uint32_t m_blockSize;
    uint32_t m_fillPosition;
    std::vector<uint8_t> m_block;
    wxFile m_file;
    bool m_logging;
    bool m_headerPending;
    bool m_queueing;
    bool m_writeError;
    int m_writeErrorNumber;
    // Bytes of the open file that hold whole blocks.
    uint64_t m_wholeBytes;
    FailureListener m_failureListener;
    std::vector<VORUPacket> m_queue;
};
