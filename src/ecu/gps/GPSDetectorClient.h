#pragma once

#include "ecu/eculink/CommunicationControllerClient.h"
#include "ecu/gps/NMEAParse.h"

#include <chrono>
#include <cstdint>

class wxEvtHandler;

// One try of a receiver search, on one port at one rate: sends nothing, collects what comes
// until its buffer is full or its limits run out, then posts one GPSCommunicationEvent to the
// listener: time-out, bytes without a GGA sentence, or found with the values of the first
// whole GGA sentence whose checksum matches. The bytes begin wherever the receiver was when
// the port opened: a full buffer that holds a cut GGA sentence but no whole one listens on,
// within the limits, for the next one. Driver's worker thread.
class GPSDetectorClient : public CommunicationControllerClient
{
public:
    enum State
    {
        COLLECTING = 0,
        LIMIT_REACHED = 1,
        BUFFER_FULL = 2
    };
    static constexpr int kCapacity = 256;
    static constexpr int kMaxEmptyReads = 2500;
    // 2.5 ms per allowed empty read.
    static constexpr long kTimeLimitMs = kMaxEmptyReads * 5 / 2;

    // The listener is not owned; null: nobody is told. The time limit starts here.
    explicit GPSDetectorClient(wxEvtHandler* listener);

    void write(uint8_t* buffer, int& length) override;
    void read(uint8_t* data, int length) override;
    bool isFinished() override { return m_state != COLLECTING; }
    void finish() override;
    // The time limit starts again from the clock's now.
    void setClock(SteadyClock clock) override;

    int getState() const { return m_state; }
    int getLength() const { return m_length; }
    // Sets the collected bytes as if they had come (for the fuzz target and the tests).
    void setCollected(const uint8_t* bytes, int length);

private:
    // Parses bytes as they come and keeps the first whole GGA sentence with a matching checksum.
    void parse(const uint8_t* bytes, int length);
    bool bufferHoldsGga() const;

    wxEvtHandler* m_listener;
    NMEAParse m_parser;
    GpsData m_fix = {};
    bool m_haveFix = false;
    // The buffer is full and holds a cut GGA sentence: the bytes go on to the parser alone.
    bool m_awaitingWholeGga = false;
    int m_emptyReads = 0;
    int m_length = 0;
    int m_state = COLLECTING;
    uint8_t m_buffer[kCapacity] = {};
    std::chrono::steady_clock::time_point m_startedAt;
};
