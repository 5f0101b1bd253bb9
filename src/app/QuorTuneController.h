#pragma once

#include "config/CommunicationConfig.h"
#include "comm/DeviceInfo.h"
#include "device/QuorTuneControllerIF.h"

#include <wx/event.h>

class MainFrame;
class QuorDeviceControllerBase;

// The application controller: owns the device controller and the connection record, and
// starts or stops the device on request of the windows and the download jobs.
class QuorTuneController : public wxEvtHandler, public QuorTuneControllerIF
{
public:
    // The main window is not owned.
    explicit QuorTuneController(MainFrame* mainFrame);
    ~QuorTuneController() override;

    QuorTuneController(const QuorTuneController&) = delete;
    QuorTuneController& operator=(const QuorTuneController&) = delete;

    void startDevice(bool start) override;
    DeviceInfo getConnectionInfo() const override;

    MainFrame* getMainFrame() const { return m_mainFrame; }
    // The settings read by the last startDevice(true).
    const CommunicationConfig& getCommunicationConfig() const { return m_commConfig; }

private:
    MainFrame* m_mainFrame;
    // Null until the device controller exists.
    QuorDeviceControllerBase* m_deviceController;
    CommunicationConfig m_commConfig;
    DeviceInfo m_connectionInfo;
};
