#pragma once

#include "comm/DeviceInfo.h"

// What the device side needs of the application controller, which sits above every area:
// stopping and restarting the device controller, and the current connection snapshot.
class QuorTuneControllerIF
{
public:
    virtual ~QuorTuneControllerIF() = default;

    // true: reads the communication settings again and starts the device controller when
    // communication is enabled; false: stops the device controller when it runs.
    virtual void startDevice(bool start) = 0;
    virtual DeviceInfo getConnectionInfo() const = 0;
};
