#pragma once

#include "ecu/eculink/CommunicationControllerClient.h"
#include "ecu/ecuclients/DeviceDetectorListener.h"

#include <cstdint>
#include <memory>

class ConfigDownloadListener;
class DeviceDetector;
class TimeoutListener;
class VoruPacketReceiver;

// Fetches the ECU's configuration text in Man mode: sends "mcd", collects the CR LF lines of
// the answer until the ECU has been silent for the time-out + 100 ms, then does the same for
// "mct", and hands every line on as a type-140 packet (the text and one 0 byte). When "mct"
// has fallen silent a device detector must find the ECU still in Man mode for success.
//
// Fewer than two lines at a silence, the second empty line, or a line longer than the line
// buffer fail the download (TimeoutListener); success goes to the ConfigDownloadListener.
// Both are told from finish, on the worker thread. Used once.
class ConfigDownloader : public CommunicationControllerClient, public DeviceDetectorListener
{
public:
    enum State
    {
        SEND_COMMAND = 0,
        RECEIVING = 1,
        CHECKING = 2,
        DONE = 3,
        FAILED = 4
    };

    static constexpr int kLineSize = 256;
    static constexpr unsigned kMinLines = 2;
    static constexpr unsigned kMaxEmptyLines = 2;
    static constexpr int kSilenceMs = 100;

    // None of the three is owned.
    ConfigDownloader(ConfigDownloadListener* downloadListener, TimeoutListener* timeoutListener,
                     VoruPacketReceiver* receiver);
    ~ConfigDownloader() override;

    void write(uint8_t* buffer, int& length) override;
    void read(uint8_t* data, int length) override;
    bool isFinished() override;
    void finish() override;

    void OnDeviceFound(int deviceType, int deviceMode) override;
    void OnDeviceNotFound() override;

    int getState() const { return m_state; }
    unsigned getLineCount() const { return m_lineCount; }
    unsigned getEmptyLineCount() const { return m_emptyLineCount; }
    DeviceDetector* getDetector() const { return m_detector.get(); }

private:
    void sendCommand(uint8_t* buffer, int& length);
    void receive(uint8_t byte);
    void lineComplete();
    void silence();
    unsigned silenceMs() const { return static_cast<unsigned>((m_timeout > 0 ? m_timeout : 0) + kSilenceMs); }

    ConfigDownloadListener* m_downloadListener;
    TimeoutListener* m_timeoutListener;
    VoruPacketReceiver* m_receiver;
    int m_state;
    bool m_firstCommand;
    uint8_t m_line[kLineSize];
    int m_lineLength;
    unsigned m_lineCount;
    unsigned m_emptyLineCount;
    std::unique_ptr<DeviceDetector> m_detector;
};
