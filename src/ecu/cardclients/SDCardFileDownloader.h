#pragma once

#include "ecu/cardclients/SDFileEntry.h"
#include "foundation/common/Interruptable.h"
#include "foundation/common/wxVariantHash.h"
#include "foundation/config/FirmwareVersion.h"
#include "ecu/eculink/CommunicationControllerClient.h"

#include <wx/string.h>

#include <cstdint>
#include <vector>

class wxEvtHandler;

// Reads one log from the ECU's SD card: "msdmss" until the card reports '0', then the log's
// blocks, one or 60 a request ("msg"/"msG" and the block index as six hex digits), each
// answered by 512 data bytes and their CRC-16/XMODEM, high byte first. Blank blocks are left
// out of the data. Posts SDCardEvents: 4 progress, 5 done (the data as the event's file
// data, the kind as second integer), 0 time-out, 9 aborted.
//
// It also holds the stateless block helpers of every SD-card client and the process-wide
// cache of the card's file list, which the SD-card clients and dialogs share.
class SDCardFileDownloader : public CommunicationControllerClient, public Interruptable
{
public:
    enum State
    {
        TimedOut = 0,
        SendStatus = 1,
        WaitStatus = 2,
        SendDisable = 4,
        WaitDisable = 5,
        SendRead = 6,
        WaitBlocks = 7,
        Done = 8,
        Aborted = 9
    };

    static constexpr unsigned kBlockSize = SDFileEntry::kBlockSize;
    // A block as the card sends it: the data and the two check bytes.
    static constexpr unsigned kBlockAnswerSize = kBlockSize + 2;
    static constexpr unsigned kBlockBufferSize = 516;
    static constexpr int kGroupBlocks = 60;
    static constexpr int kEmptyReadLimit = 150;
    static constexpr int kRetryLimit = 9;
    static constexpr int kBusyLimit = 10;

    // The bits of byte 47 of a kind-2 engine frame, and of the first record of a kind-1
    // block; the simulator builds its logs with the same ones.
    static constexpr uint8_t kKind2LaunchBit = 0x40;
    static constexpr uint8_t kKind2AlsBit = 0x80;
    static constexpr uint8_t kKind1AlsBit = 0x01;
    static constexpr uint8_t kKind1LaunchBit = 0x02;

    // blocksPerRequest other than 60 means 1. The handler is not owned and must not be null.
    SDCardFileDownloader(const MMCFilesDesc& file, wxEvtHandler* handler, int blocksPerRequest);
    ~SDCardFileDownloader() override;

    void write(uint8_t* buffer, int& length) override;
    void read(uint8_t* data, int length) override;
    bool isFinished() override;
    void finish() override;
    // From the GUI thread; the worker ends at its next isFinished.
    void interrupt() override;

    int getState() const { return m_state; }
    unsigned getEndBlock() const { return m_endBlock; }

    // Block helpers.
    static bool blockHasData(const uint8_t* data, unsigned len);
    static bool isBlockBlank(const uint8_t* data, unsigned len);
    static int logSeconds(unsigned blocks, unsigned recordLength);
    static int logSecondsFixed(unsigned blocks);
    // A kind-2 log's length: 0.6 s a block, exactly.
    static int logSecondsKind2(unsigned blocks);
    // The whole block answer: CRC-16/XMODEM of all but the last two bytes against them.
    static bool checkBlockCrc(const uint8_t* data, unsigned len);
    static bool hasMarker(const uint8_t* block);
    static int getVersionNumber(const uint8_t* block);
    static FirmwareVersion getVersion(const uint8_t* block);
    static uint8_t getDirectoryFormat(const uint8_t* block);
    static void splitPackedVersion(int word, int& major, int& minor, int& build, int& variant);
    // Adds the engine and GPS statistics of the kind-2 frames in the bytes to stats.
    static bool addSummary(const uint8_t* data, unsigned len, wxVariantHash& stats);

    // The cached file list. Every access takes one process-wide lock, since the worker and
    // the GUI thread both use it.
    static long stampListTime();
    static wxString getListTimeText();
    static long getListTime();
    static void setListCacheState(uint8_t state);
    static uint8_t getListCacheState();
    static void setListOwnerSerial(int serial);
    static int getListOwnerSerial();
    static SDFileEntryArray getCachedList();
    static void setCachedList(const SDFileEntryArray& list);
    static bool needsReread();
    static void setReread(bool reread);
    // Empties the list and sets the re-read flag in one step.
    static void invalidateList();
    // Back to the state at program start (for tests and a new session).
    static void resetListCache();

private:
    void checkStatus(const uint8_t* buf, int len);
    void checkDisable();
    void sendBlockRequest(uint8_t* buffer, int& length);
    void readSector(const uint8_t* buf, int len);
    // A group that timed out or came garbled is asked again after a status poll.
    void retryGroup();
    void postProgress(double percent);

    int m_blocksPerRequest;
    int m_state;
    bool m_sendPending;
    std::vector<uint8_t> m_rxBuffer;
    unsigned m_rxCount;
    int m_readRetries;
    int m_statusRetries;
    MMCFilesDesc m_file;
    unsigned m_endBlock;
    unsigned m_currentBlock;
    wxEvtHandler* m_handler;
    uint16_t m_timeoutCounter;
    std::vector<uint8_t> m_data;
    int m_busyCount;
};
