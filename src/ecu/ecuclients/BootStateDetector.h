#pragma once

#include "foundation/config/FirmwareInfo.h"
#include "ecu/ecuclients/BootStateListener.h"
#include "ecu/eculink/CommunicationControllerClient.h"
#include "ecu/eculink/LengthRecognizer.h"
#include "ecu/eculink/SerialRecognizer.h"
#include "ecu/eculink/StringRecognizer.h"
#include "ecu/eculink/TimeoutListener.h"

#include <cstdint>


// Asks a device that waits in its boot loader who it is: sends "S", reads "AVR", the device
// character, the boot-loader code and the serial number (or, from the old ECU boot loader,
// "FI1" and a marker it sends on request), and reports the identity (BootStateListener) or
// a failure (TimeoutListener) from finish. The whole answer has one time-out, started with
// the first "S". In flood mode "S" goes out on every pass until the time-out (m_timeout).
// A detector is used once.
class BootStateDetector : public CommunicationControllerClient
{
public:
    enum State
    {
        STATE_START = 1,
        STATE_WAIT_AVR = 2,
        STATE_DEVICE = 3,
        STATE_CODE = 4,
        STATE_SERIAL = 5,
        STATE_WAIT_FI1 = 6,
        STATE_MARKER_REQUEST = 7,
        STATE_MARKER = 8,
        STATE_FAILED = 9,
        STATE_DONE = 10
    };

    static constexpr unsigned kAnswerTimeoutMs = 1000;
    static constexpr int kMarkerLength = 5;
    static constexpr uint32_t kMarkerFromFirmware = 0xA05BA125u;
    static constexpr uint32_t kMarkerBad = 0xFB00FB80u;

    // Neither listener is owned.
    BootStateDetector(BootStateListener* listener, TimeoutListener* timeoutListener, bool floodMode);

    void write(uint8_t* buffer, int& length) override;
    void read(uint8_t* data, int length) override;
    bool isFinished() override;
    void finish() override;

    // The boot-loader code a code byte stands for, -1 for a byte that names none.
    static int bootloaderCodeOf(uint8_t byte);
    // The boot-loader code of the old loader's marker, -1 for an unknown one.
    static int bootloaderCodeOfMarker(uint32_t marker);

    int getState() const { return m_state; }
    const FirmwareInfo& getInfo() const { return m_info; }

private:
    void waitSerialNumber(uint8_t byte);
    void waitChkSum(uint8_t byte);

    int m_state;
    bool m_floodMode;
    FirmwareInfo m_info;
    BootStateListener* m_listener;
    TimeoutListener* m_timeoutListener;
    StringRecognizer m_avrRecognizer;
    StringRecognizer m_fi1Recognizer;
    SerialRecognizer m_serialRecognizer;
    LengthRecognizer m_rawSerialRecognizer;
    uint8_t m_marker[kMarkerLength];
    int m_markerCount;
    // The identity's serial text is never empty once set (an unknown one reads "UNKNOWN"),
    // so whether a serial number really came is kept here.
    bool m_serialReceived;
};
