#pragma once

#include "ecu/eculink/CommunicationControllerClient.h"

#include <cstdint>
#include <vector>

class wxEvtHandler;

// Lists the logs on the ECU's SD card: a status exchange, a bit-wise probe search upward
// from block 256 for the last written block, that block's record length, then the directory
// blocks from block 0 until the first blank one. The records go into the process-wide file
// list (SDCardFileDownloader) and to the target in an SDCardEvent: 1 progress, 21 the card
// was written by another firmware, 2 the list (int value 0, or -1/-2 for an unreadable
// directory), 0 time-out, 20 the card stays busy. While the cached list is current nothing is
// sent and the cached list is reported at once.
class SDCardFileSearch : public CommunicationControllerClient
{
public:
    enum State
    {
        STATE_SEND_STATUS,
        STATE_READ_STATUS,
        STATE_SEND_MSD,
        STATE_PAUSE,
        STATE_PROBE,
        STATE_PROBE_ANSWER,
        STATE_END_REQUEST,
        STATE_END_ANSWER,
        STATE_DIR_REQUEST,
        STATE_DIR_ANSWER,
        STATE_BUILD,
        STATE_ENDING,
        STATE_FINISHED_TIMEOUT,
        STATE_FINISHED
    };

    static constexpr uint32_t kLowerBound = 256;
    static constexpr unsigned kEmptyReadLimit = 400;
    static constexpr unsigned kBusyLimit = 20;
    static constexpr unsigned kRetryLimit = 9;
    static constexpr int kDefaultRecordLength = 69;

    // The target is not owned.
    explicit SDCardFileSearch(wxEvtHandler* handler);
    ~SDCardFileSearch() override = default;

    void write(uint8_t* buffer, int& length) override;
    void read(uint8_t* data, int length) override;
    bool isFinished() override;
    void finish() override;

    int getState() const { return m_state; }
    int getResult() const { return m_result; }
    uint32_t getEndBlock() const { return m_endBlock; }
    int getRecordLength() const { return m_recordLength; }

private:
    void checkStatusBeforeGet(uint8_t* data, int length);
    void getInode(uint8_t* buffer, int& length);
    void sendBlock(uint8_t* buffer, int& length, uint32_t block, bool upper);
    // True once the whole block answer is in; counts and handles a time-out otherwise.
    bool collect(const uint8_t* data, int length);
    void requestTimedOut();
    void probeAnswered();
    void endBlockAnswered();
    void directoryAnswered();
    void buildRecords();
    void post(int code);

    wxEvtHandler* m_handler;
    int m_state;
    int m_stateAfterStatus;
    uint32_t m_position;
    uint32_t m_lowerBound;
    uint32_t m_endBlock;
    int m_recordLength;
    int16_t m_depth;
    uint32_t m_step;
    bool m_growing;
    uint8_t m_rx[516];
    unsigned m_rxCount;
    int m_result;
    std::vector<uint32_t> m_firstBlocks;
    std::vector<int> m_kinds;
    std::vector<int> m_fwWords;
    std::vector<int> m_serials;
    unsigned m_emptyReads;
    unsigned m_retries;
    unsigned m_busyCount;
    bool m_listRead;
};
