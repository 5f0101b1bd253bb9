#pragma once

#include "ecu/eculink/CommunicationControllerClient.h"

#include <wx/stopwatch.h>

#include <cstdint>

class wxEvtHandler;

// Fixed to int: a value outside the four is a valid value that does nothing.
enum SDLogCommand : int
{
    SD_LOG_START = 0,
    SD_LOG_STOP = 1,
    SD_LOG_ERASE = 2,
    SD_LOG_GET_VERSION = 3
};

// Runs one command of the ECU's SD-card logger: start logging ("msemss"), stop it
// ("msdmss"), erase the card ("msc", then block 0 must read blank) or read the version of
// the firmware that wrote the card ("msdmsg000000"). Every outcome and step is an SDCardEvent
// to the handler: 0 no answer, 10-15 start and stop, 16-19 erase, 21 the version.
class SDCardK5Logger : public CommunicationControllerClient
{
public:
    enum State
    {
        SendVersionRead = 2,
        WaitVersion = 3,
        SendStart = 4,
        SendStop = 5,
        SendErase = 6,
        SendStartPoll = 7,
        SendGetBlock0 = 8,
        EraseWait = 9,
        SendErasePoll = 10,
        WaitEraseStatus = 11,
        WaitStopStatus = 12,
        WaitStartStatus = 13,
        WaitBlock0 = 14,
        TimedOut = 15,
        Finished = 16
    };

    static constexpr int kStartBusyLimit = 250;
    static constexpr int kStartEmptyLimit = 2500;
    static constexpr int kEraseBusyLimit = 10;
    static constexpr int kAnswerRetryLimit = 7;
    static constexpr int kEraseRepeats = 5;
    static constexpr unsigned kAnswerMs = 1000;
    // How long the card takes to erase before it is asked again.
    static constexpr long kEraseWaitMs = 10000;

    // The handler is not owned; with none nothing is posted.
    SDCardK5Logger(SDLogCommand command, wxEvtHandler* handler);
    ~SDCardK5Logger() override;

    void write(uint8_t* buffer, int& length) override;
    void read(uint8_t* data, int length) override;
    bool isFinished() override;
    void finish() override;

    int getState() const { return m_state; }
    SDLogCommand getCommand() const { return m_command; }
    // Lets a test skip the ten seconds of the erase.
    void setEraseWaitMs(long ms) { m_eraseWaitMs = ms; }

private:
    void sendStop(uint8_t* buffer, int& length);
    void sendErase(uint8_t* buffer, int& length);
    void sendGetBlock0(uint8_t* buffer, int& length);
    void eraseWaitTest();
    void checkStartStatus(uint8_t* data, int length);
    void checkStopStatus(uint8_t* data, int length);
    void checkEraseStatus(uint8_t* data, int length);
    void checkGetBlock0(uint8_t* data, int length);
    void readVersion(uint8_t* data, int length);
    // True once a whole block-0 or version answer with a good checksum is in the block; one
    // that did not come in time or came garbled is asked for again from retryState.
    bool takeAnswer(const uint8_t* data, int length, int retryState);
    // A block-0 or version answer that did not come, or came garbled.
    void answerFailed(int retryState);
    bool appendToBlock(uint8_t byte);
    void post(int code, int value = 0, const wxString& text = wxString());

    SDLogCommand m_command;
    int m_state;
    wxEvtHandler* m_handler;
    int m_startBusyCount;
    int m_emptyReads;
    int m_answerRetries;
    int m_eraseBusyCount;
    uint8_t* m_block;
    unsigned m_received;
    int m_eraseAttempts;
    wxStopWatch m_eraseWatch;
    long m_eraseWaitMs;
};
