#pragma once

#include "ecu/device/QuorDeviceController.h"
#include "ecu/device/QuorTuneEventDispatcher.h"

#include "ecu/device/DeviceControllerTestSupport.h"
#include "ecusim/EcuSimulator.h"
#include "support/EventPump.h"
#include "support/SimulatedK5.h"

#include <functional>
#include <memory>

// The simulated K5 with its trigger log on a pty and the program's device controller on it,
// as the trigger-log tests link them.
namespace TriggerLogLink
{
// The program's device controller, told which mode the ECU is in as detection would tell it.
class Device : public QuorDeviceController
{
public:
    using QuorDeviceController::QuorDeviceController;
    void believeMode(int mode) { m_deviceInfo.deviceMode = mode; }
};

// The simulator set up by install, on a pty at 19200 baud; true once the controller, posting
// to the dispatcher, has connected.
inline bool open(std::unique_ptr<SimulatedK5>& k5, std::unique_ptr<Device>& device,
                 QuorTuneEventDispatcher& dispatcher, DeviceControllerTestSupport::Recorder& recorder,
                 const std::function<void(EcuSimulator&)>& install)
{
    k5 = std::make_unique<SimulatedK5>(install);
    if (!k5->server.openPty())
        return false;
    CommunicationConfig config = DeviceControllerTestSupport::serialSettings(k5->server.ptyPath(), 19200);
    config.timeout = 200;
    config.preferredBaudrate = 19200;
    device = std::make_unique<Device>(config);
    device->setEventHandler(&dispatcher);
    device->startDevice(QuorDeviceController::FLAG_NONE);
    return recorder.waitFor('D', QuorDeviceControllerEvent::QDC_EVENT_DEVICE_CONNECTED, 1, 30000);
}

// The controller waits for its worker before the simulator stops.
inline void close(std::unique_ptr<SimulatedK5>& k5, std::unique_ptr<Device>& device)
{
    if (device)
    {
        device->stopDevice(true);
        EventPump::forMs(20);
        device.reset();
    }
    if (k5)
        k5->server.stop();
}
} // namespace TriggerLogLink
