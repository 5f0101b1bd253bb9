#pragma once

#include "ecu/eculink/CommunicationControllerClient.h"

#include <memory>
#include <vector>

class DeviceDetector;
class DeviceDetectorListener;
class DeviceRecognizer;

// Finds out what answers on a port at its current rate: it sends the probe "Smxc." and
// watches the answer for the banners of the K5 ECU, its GPS variant, the Orbel display and
// their boot loaders. The first banner recognised is reported with its device type and
// mode, after the rest of the device's greeting has been drained; nothing recognised
// within m_timeout + 256 ms is reported as not found. Used once.
//
// The time-out holds also while bytes keep coming: after it, a device gets only as many
// more bytes as the longest banner has to finish a banner it is sending.
class DeviceDetector : public CommunicationControllerClient
{
public:
    enum State
    {
        STATE_PROBE = 0,
        STATE_WAITING = 1,
        STATE_DRAINING = 2,
        STATE_FINISHED = 3
    };

    // The listener is not owned. The creator sets m_timeout (and m_interWriteDelay) before
    // the detector runs.
    explicit DeviceDetector(DeviceDetectorListener* listener);
    ~DeviceDetector() override;

    void write(uint8_t* buffer, int& length) override;
    void read(uint8_t* data, int length) override;
    bool isFinished() override;
    // Reports to the listener as its last act; the listener may delete the detector there.
    void finish() override;

    int getState() const { return m_state; }
    int getDeviceType() const { return m_deviceType; }
    int getDeviceMode() const { return m_deviceMode; }

    // The ECU's GPS variant answers with a banner of its own in a mode without a name.
    static constexpr int kGpsMode = 17;

private:
    void readBanner(char byte);

    std::vector<std::unique_ptr<DeviceRecognizer>> m_recognizers;
    int m_state;
    bool m_notFound;
    int m_drainCount;
    int m_drainLimit;
    DeviceDetectorListener* m_listener;
    int m_deviceType;
    int m_deviceMode;
    // Bytes that came after the time-out.
    int m_lateBytes;
};
