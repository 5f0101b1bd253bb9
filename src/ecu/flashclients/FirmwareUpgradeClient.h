#pragma once

#include "ecu/ecuclients/SessionAnswer.h"
#include "ecu/eculink/CommunicationControllerClient.h"
#include "ecu/eculink/RegExpRecognizerFsm.h"
#include "ecu/eculink/TimeoutListener.h"

#include <cstdint>

class wxEvtHandler;

// Reads the boot loader's session answer for a firmware upgrade: sends "sK" once and collects
// the 25-character answer (noise before it skipped). The result goes to the handler as a
// GeneralEvent "RESULT_OK" / "RESULT_TIMEOUT" carrying "session", "serial" and "locked".
// The answer identifies the device and is only ever handed to the handler, never logged.
class FirmwareUpgradeClient : public CommunicationControllerClient, public TimeoutListener
{
public:
    enum Step
    {
        STEP_SEND = 0,
        STEP_COLLECT = 1,
        STEP_DONE = 2
    };
    enum Result
    {
        RESULT_OK = SessionAnswer::RESULT_OK,
        RESULT_ERROR = SessionAnswer::RESULT_ERROR,
        RESULT_TIMEOUT = SessionAnswer::RESULT_TIMEOUT
    };

    static constexpr unsigned kAnswerTimeoutMs = 1000;
    static const char* const kSessionPattern;

    // The handler is not owned and may be null (then nothing is posted). graceCount passes
    // are granted after the answer time is up.
    FirmwareUpgradeClient(wxEvtHandler* handler, int eventId, int graceCount);

    void write(uint8_t* buffer, int& length) override;
    void read(uint8_t* data, int length) override;
    bool isFinished() override;
    void finish() override;
    void OnTimeout() override;

    int getStep() const { return m_step; }
    int getResult() const { return m_result; }
    int getGraceCount() const { return m_graceCount; }

private:
    int m_step;
    int m_result;
    int m_graceCount;
    wxEvtHandler* m_handler;
    int m_eventId;
    RegExpRecognizerFsm m_session;
};
