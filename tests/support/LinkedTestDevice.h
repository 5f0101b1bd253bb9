#pragma once

#include "ecu/device/QuorDeviceControllerBase.h"
#include "ecu/eculink/CommunicationController2.h"

#include <wx/event.h>

#include <vector>

// The device controller's base over a test's link: its own exchange driver on the test's port,
// the device mode and the rates as the test says, connected, and doing nothing it is asked;
// a test overrides what it counts.
class LinkedTestDevice : public QuorDeviceControllerBase
{
public:
    LinkedTestDevice(CommunicationBase* port, int mode, const std::vector<int>& rates)
    {
        m_commBase = port;
        m_communicationController = new CommunicationController2(&m_portEvents, nullptr, port);
        m_deviceInfo.deviceType = 1;
        m_deviceInfo.deviceMode = mode;
        m_deviceInfo.serialConfig.setBaudRate(port->getBaudRate());
        for (int r : rates)
            m_baudrates.Add(r);
    }
    ~LinkedTestDevice() override
    {
        stopWorker();
        delete m_communicationController;
        delete m_client;
    }

    void stopWorker() { m_communicationController->stop(); }
    bool idle() const { return !m_communicationController->isRunning(); }

    void startDevice(int) override {}
    void stopDevice(bool) override {}
    void restartDetection() override {}
    bool isConnected() const override { return true; }
    void changeBaudRate(size_t) override {}
    void request(QuorCommand*) override {}

private:
    wxEvtHandler m_portEvents;
};
