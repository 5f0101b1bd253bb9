#pragma once

#include "ecu/ecuclients/BootStateListener.h"
#include "ecu/ecuclients/SessionAnswer.h"
#include "ecu/eculink/CommunicationControllerClient.h"
#include "ecu/eculink/RegExpRecognizerFsm.h"
#include "ecu/eculink/TimeoutListener.h"

#include <cstdint>

class BootStateDetector;
class FirmwareInfo;
class wxEvtHandler;

// The device side of the boot-loader upgrade wizard, one job per client:
//   mode 0: "mx2", then asks the boot loader why it stays (OK for the page loader 'P');
//   mode 1: "mx2" and "sK", the session answer for the update server (again while attempts
//           remain);
//   mode 2: "DzP", the zero-page command (CR: OK, LF: ERROR, 100 ms).
// The result goes to the handler as a GeneralEvent "RESULT_OK" / "RESULT_ERROR" /
// "RESULT_TIMEOUT"; in mode 1 it carries "session", "serial" and "locked", which are never
// logged.
class BootLoaderUpgradeClient : public CommunicationControllerClient,
                                public BootStateListener,
                                public TimeoutListener
{
public:
    enum Mode
    {
        MODE_CHECK = 0,
        MODE_SESSION = 1,
        MODE_ZERO_PAGE = 2
    };
    enum Step
    {
        STEP_SEND_ZERO_PAGE = 0,
        STEP_WAIT_ZERO_PAGE = 1,
        STEP_SEND_MX2 = 2,
        STEP_START_DETECTION = 3,
        STEP_SEND_SESSION = 4,
        STEP_COLLECT_SESSION = 5,
        STEP_DETECTING = 6,
        STEP_DONE = 7
    };
    enum Result
    {
        RESULT_OK = SessionAnswer::RESULT_OK,
        RESULT_ERROR = SessionAnswer::RESULT_ERROR,
        RESULT_TIMEOUT = SessionAnswer::RESULT_TIMEOUT
    };

    static constexpr unsigned kShortTimeoutMs = 100;
    static constexpr unsigned kSessionTimeoutMs = 1000;
    static constexpr int kDetectorTimeoutMs = 1000;
    static constexpr int kDetectorWriteDelayMs = 20;
    static constexpr int kPageLoader = 'P';

    // The handler is not owned and may be null (then nothing is posted).
    BootLoaderUpgradeClient(wxEvtHandler* handler, int eventId, int mode, int attempts);
    ~BootLoaderUpgradeClient() override;

    void write(uint8_t* buffer, int& length) override;
    void read(uint8_t* data, int length) override;
    bool isFinished() override;
    void finish() override;

    void waitClient(uint8_t* data, int length);
    void OnBootStateDetected(const FirmwareInfo& info) override;
    void OnTimeout() override;

    int getMode() const { return m_mode; }
    int getStep() const { return m_step; }
    int getResult() const { return m_result; }
    int getAttempts() const { return m_attempts; }
    BootStateDetector* getDetector() const { return m_detector; }

private:
    static void put(uint8_t* buffer, int& length, const char* text);

    int m_mode;
    int m_step;
    int m_result;
    int m_attempts;
    wxEvtHandler* m_handler;
    int m_eventId;
    BootStateDetector* m_detector;
    RegExpRecognizerFsm m_session;
};
