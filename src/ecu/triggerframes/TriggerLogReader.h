#pragma once

#include "ecu/eculink/CommunicationControllerClient.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>

class TimeoutListener;
class wxEvtHandler;

// Captures the ECU's trigger log: switches trigger logging on ("mde40") and posts what comes
// in blocks of at most 128 bytes as RawTriggerLogEvents, undecoded. It looks after the link
// meanwhile: after 100 empty reads with nothing collected it switches logging on again
// ("Manmde40"), after five such restarts it checks the link ("Manmxc", a 25-byte answer), and
// a block that turns out to be AiM dash frames is dropped and logging switched on again. It
// runs until stop; then it sends "mde00" and posts "TRIGGER_LOG_STOPPED" from finish.
//
// Runs on the exchange driver's worker thread; only stop may come from another thread.
class TriggerLogReader : public CommunicationControllerClient
{
public:
    enum State
    {
        STATE_START = 0,
        STATE_COLLECTING = 1,
        STATE_STOP_REQUESTED = 2,
        STATE_RESTART = 4,
        STATE_CHECK = 6,
        STATE_WAIT_CHECK = 7,
        STATE_STOPPED = 8,
        STATE_FLUSHED = 9
    };

    static constexpr int kBlockSize = 128;
    static constexpr int kRestartLimit = 5;
    static constexpr const char* kStoppedText = "TRIGGER_LOG_STOPPED";
    static constexpr int kCheckAnswerSize = 25;
    static constexpr long kRestartAfterFlushMs = 2000;
    static constexpr int kAimFramesForAimData = 3;

    // Neither is owned; the handler must not be null. The time-out listener is never told.
    TriggerLogReader(TimeoutListener* timeoutListener, wxEvtHandler* handler);
    ~TriggerLogReader() override;

    // Any thread; the next write sends "mde00".
    void stop();

    void write(uint8_t* buffer, int& length) override;
    void read(uint8_t* data, int length) override;
    bool isFinished() override;
    void finish() override;

    void waitMxc(uint8_t* data, int length);
    // Posts the first size bytes of the block, unless they are AiM frames.
    void sendEvent(size_t size);

    // Three positions of the bytes that look like AiM frames (channel, 0xA3, high, low, sum)
    // whose frame does not end on the last byte.
    static bool isAimData(const uint8_t* bytes, size_t size);

    int getState() const { return m_state; }
    int getBlockLength() const { return m_blockLength; }
    int getEmptyReads() const { return m_emptyReads; }
    int getRestartCount() const { return m_restartCount; }
    TimeoutListener* getTimeoutListener() const { return m_timeoutListener; }
    // The wait after a flush starts again from the clock's now.
    void setClock(SteadyClock clock) override;

private:
    // Milliseconds since construction or the last restart after a flush.
    long stopwatchMs() const;

    void send(const char* command, uint8_t* buffer, int& length);
    // The bytes gathered before the command belong to no block of its answer.
    void sendFromNewBlock(const char* command, uint8_t* buffer, int& length);
    void collect(uint8_t* data, int length);

    std::chrono::steady_clock::time_point m_restartedAt;
    TimeoutListener* m_timeoutListener;
    wxEvtHandler* m_handler;
    int m_state;
    int m_blockLength;
    int m_emptyReads;
    int m_restartCount;
    uint8_t m_block[kBlockSize];
    uint8_t m_checkAnswer[32];
    uint8_t m_checkAnswerLength;
    int m_checkEmptyReads;
    std::atomic<bool> m_stopRequest;
};
