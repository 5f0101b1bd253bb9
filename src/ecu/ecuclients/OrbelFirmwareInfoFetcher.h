#pragma once

#include "ecu/eculink/CommunicationControllerClient.h"
#include "ecu/eculink/ECUInfo.h"

#include <cstdint>
#include <memory>

class FirmwareInfo;
class FirmwareInfoFetcherListener;
class ResponseRecognizer;
class TimeoutListener;

// Reads the Orbel display's firmware identity. The display needs a pause before every
// command, and which serial-number command it knows depends on its firmware version, which
// the signature answer carries: older displays are asked in Man mode ("Man.", "mci.", then
// "bye" back), newer ones with the two bytes 80 2E. Reports the identity
// (FirmwareInfoFetcherListener) or a failure (TimeoutListener) from finish.
class OrbelFirmwareInfoFetcher : public CommunicationControllerClient
{
public:
    // Even states send, the odd state after each waits for its answer.
    enum State
    {
        STATE_BYE = 0,
        STATE_BYE_ANSWER = 1,
        STATE_SIGNATURE = 2,
        STATE_SIGNATURE_ANSWER = 3,
        STATE_MAN = 4,
        STATE_MAN_ANSWER = 5,
        STATE_SERIAL = 6,
        STATE_SERIAL_ANSWER = 7,
        STATE_NEW_SERIAL = 8,
        STATE_NEW_SERIAL_ANSWER = 9,
        STATE_PAUSE = 10,
        STATE_DONE = 11,
        STATE_FAILED = 12
    };

    static constexpr int kPauseMs = 150;
    // From this minor version on the display answers 80 2E with its serial number.
    static constexpr int kNewSerialMinorVersion = 5;

    // Neither listener is owned. A display in Man mode is first sent back with "bye".
    OrbelFirmwareInfoFetcher(FirmwareInfoFetcherListener* listener, TimeoutListener* timeoutListener,
                             ECUInfo::EcuMode mode);
    ~OrbelFirmwareInfoFetcher() override;

    void write(uint8_t* buffer, int& length) override;
    void read(uint8_t* data, int length) override;
    bool isFinished() override;
    void finish() override;

    int getState() const { return m_state; }
    int getNextState() const { return m_nextState; }
    const FirmwareInfo& getFirmwareInfo() const { return *m_info; }
    // Lets tests and fuzzing run without waiting out the pauses.
    void setPauseLength(int ms) { m_pauseLength = ms; }

private:
    void answerStep(uint8_t byte);
    void answerComplete();
    void startPause(int nextState);
    static int64_t nowMs();

    std::unique_ptr<ResponseRecognizer> m_response;
    int m_state;
    int m_nextState;
    std::unique_ptr<FirmwareInfo> m_info;
    FirmwareInfoFetcherListener* m_listener;
    TimeoutListener* m_timeoutListener;
    int64_t m_pauseStart;
    int64_t m_pauseLength;
    bool m_serialFetched;
};
