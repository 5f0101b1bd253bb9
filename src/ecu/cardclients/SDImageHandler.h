#pragma once

#include "ecu/cardclients/SDFileEntry.h"
#include "foundation/common/Interruptable.h"

#include <wx/ffile.h>
#include <wx/string.h>

#include <cstdint>
#include <vector>

class SDCardEvent;
class wxEvtHandler;

// Works on a saved copy of the ECU's SD card: lists the logs of the card's directory into the
// shared SD-card file list, sums up one log and copies one log's blocks out, reporting with
// the same SDCardEvent codes as the SD-card clients (2 and 21 listing, 7 and 8 summary, 4, 5
// and 9 extraction). Progress goes to the target at once, results are queued. GUI thread only.
//
// Block numbers end at 2^23 (4 GiB, also the range of a directory entry) and at the end of
// the image; blocks beyond either read as zeros. The directory is read from its first
// kDirectoryBlocks blocks only; a directory that runs on is cut there, with a warning in the
// listing's text.
class SDImageHandler : public Interruptable
{
public:
    static constexpr uint32_t kBlockSize = SDFileEntry::kBlockSize;
    static constexpr uint32_t kBlockLimit = 1u << 23;
    // A block as readBlocks hands it out: the data and two 0xFF check bytes.
    static constexpr uint32_t kSlotSize = kBlockSize + 2;
    static constexpr int kSampleSize = 69;
    // The card's logs begin at block 256, so a real directory lies in the blocks before it:
    // at most 256 x 168 = 43008 entries of the smallest kind. Without a bound a crafted image
    // of 4 GiB would name over a thousand million.
    static constexpr uint32_t kDirectoryBlocks = 256;
    static constexpr size_t kMaxDirectoryEntries = kDirectoryBlocks * ((kBlockSize - 8) / 3);

    explicit SDImageHandler(const wxString& imagePath);
    virtual ~SDImageHandler();
    SDImageHandler(const SDImageHandler&) = delete;
    SDImageHandler& operator=(const SDImageHandler&) = delete;

    void interrupt() override { setInterrupted(); }

    // Not owned; set before any of the three operations runs.
    void setEventTarget(wxEvtHandler* target) { m_target = target; }

    void scanDirectory();
    // The record's read block count is how many blocks are looked at; 0 counts as 1.
    void summarizeLog(const SDFileEntry& entry);
    void extractLog(const SDFileEntry& entry);

    bool readBlockData(uint32_t block, uint8_t* buffer, uint32_t count);
    bool readBlocks(uint32_t first, uint8_t* buffer, size_t bufferSize);
    bool isBlockEmpty(uint32_t block);
    // The last block of the run of used blocks from block 0; never below 256.
    uint32_t findLastUsedBlock();
    int lastUsedBlockByte();
    // Compares byte 0 with the previous block's and keeps it for the next test.
    bool isSequenceBreak(const uint8_t* block);

    uint32_t getLastUsedBlock() const { return m_lastUsedBlock; }
    long long getImageSize() const { return m_imageSize; }

    // Seconds of a log of that many framed blocks, an estimate.
    static int framedLogSeconds(uint32_t blocks);

private:
    // The directory's logs as records, from what scanDirectory read.
    SDFileEntryArray fileList() const;
    // Blocks of the image that can be read in full, at most kBlockLimit.
    uint32_t readableBlocks() const;
    void send(SDCardEvent& event, bool atOnce);
    void postListResult(int value, const SDFileEntryArray* entries, const wxString& warning = wxString());
    void checkCardVersion(const uint8_t* block0);

    wxEvtHandler* m_target = nullptr;
    wxFFile m_file;
    long long m_imageSize = -1;
    uint32_t m_lastUsedBlock = 0;
    int m_sampleSize = kSampleSize;
    std::vector<uint32_t> m_firstBlocks;
    std::vector<int> m_types;
    std::vector<int> m_fwVersions;
    std::vector<int> m_serials;
    int m_lastSequence = -255;
};
