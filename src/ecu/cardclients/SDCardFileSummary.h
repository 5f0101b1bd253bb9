#pragma once

#include "ecu/cardclients/SDFileEntry.h"
#include "foundation/common/Interruptable.h"
#include "foundation/common/wxVariantHash.h"
#include "ecu/eculink/CommunicationControllerClient.h"

#include <atomic>
#include <cstdint>

class wxEvtHandler;

// A quick look at one log on the SD card without downloading it: every step-th block of the
// log is read ("mss", then "msg" and the block as six hex digits) and its engine values are
// summed up. The result is a display map ("Max RPM", "AVG RPM", "Max MAP", "AVG MAP",
// "ALS On", "Launch On", "GPS DateTime", "FW version", "Serial #" and the sample count),
// handed to the target with SDCardEvent 8. Also posts 7 progress, 0 time-out, 9 interrupted,
// 20 the card stays busy.
class SDCardFileSummary : public CommunicationControllerClient, public Interruptable
{
public:
    enum State
    {
        STATE_SEND_STATUS,
        STATE_READ_STATUS,
        STATE_BLOCK_REQUEST,
        STATE_BLOCK_ANSWER,
        STATE_TIMED_OUT,
        STATE_BUSY,
        STATE_COMPLETE,
        STATE_INTERRUPTED
    };

    static constexpr unsigned kAnswerMs = 1000;
    static constexpr unsigned kBusyLimit = 10;
    static constexpr unsigned kTimeoutLimit = 5;
    static constexpr unsigned kRetryLimit = 3;

    // The record is copied; the target is not owned.
    SDCardFileSummary(const MMCFilesDesc& file, wxEvtHandler* handler);
    ~SDCardFileSummary() override = default;

    void write(uint8_t* buffer, int& length) override;
    void read(uint8_t* data, int length) override;
    bool isFinished() override;
    void finish() override;
    // From the GUI thread; the run ends at the end of the worker's pass.
    void interrupt() override;

    int getState() const { return m_state.load(); }
    int getStep() const { return m_step; }
    const wxVariantHash& getDisplay() const { return m_display; }

private:
    void checkStatus(uint8_t* data, int length);
    void readBlock(uint8_t* data, int length);
    void blockComplete();
    void countKind1(const uint8_t* block);
    void computeResult();
    void postProgress();

    wxEvtHandler* m_handler;
    std::atomic<int> m_state;
    bool m_sendFlag;
    bool m_headerPending;
    uint8_t m_rx[516];
    unsigned m_rxCount;
    int m_kind;
    uint32_t m_currentBlock;
    uint32_t m_firstBlock;
    uint32_t m_lastBlock;
    int m_step;
    unsigned m_samples;
    uint8_t m_retries;
    unsigned m_busyCount;
    unsigned m_timeouts;
    wxVariantHash m_display;
    wxVariantHash m_stats;
};
