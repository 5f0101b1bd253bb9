#pragma once

#include "ecu/eculink/CommunicationControllerClient.h"
#include "ecu/ecuclients/DeviceDetectorListener.h"

#include <wx/dynarray.h>

#include <memory>
#include <vector>

class CommunicationBase;
class DeviceDetector;
class PortScannerListener;

// Searches one port for the device over a list of baud rates: at each rate in turn it sets
// the rate on the port and runs a device detector, until a device answers or no rate is
// left. Each rate is tried once, with the detection time-out m_timeout + 256 ms.
class PortScanner : public CommunicationControllerClient, public DeviceDetectorListener
{
public:
    enum State
    {
        STATE_SET_RATE = 0,
        STATE_PROBE = 1,
        STATE_DETECTING = 2,
        STATE_FOUND = 3,
        STATE_NOT_FOUND = 4
    };

    // Neither the listener nor the port is owned. A preferred rate other than 0 is tried
    // first, whether it is in the list or not.
    PortScanner(PortScannerListener* listener, CommunicationBase* port, const wxArrayInt& baudRates,
                int preferredRate);
    ~PortScanner() override;

    bool prepare() override;
    void write(uint8_t* buffer, int& length) override;
    void read(uint8_t* data, int length) override;
    bool isFinished() override;
    void finish() override;
    // Starts the search again from the first rate.
    void reset() override;

    void OnDeviceFound(int deviceType, int deviceMode) override;
    void OnDeviceNotFound() override;

    // A fresh detector for the next attempt.
    void createDetector();

    // The rates in the order they are tried.
    const std::vector<int>& getBaudRates() const { return m_baudRates; }
    int getState() const { return m_state; }

private:
    PortScannerListener* m_listener;
    CommunicationBase* m_commBase;
    std::vector<int> m_baudRates;
    std::unique_ptr<DeviceDetector> m_detector;
    unsigned m_baudIndex;
    int m_state;
    int m_deviceType;
    int m_deviceMode;
};
