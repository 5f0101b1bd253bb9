#pragma once

#include "ecu/eculink/DeviceInfo.h"

class QuorDeviceController;

// What the device side needs of the application controller, which sits above every area:
// stopping and restarting the device controller and the GPS link, the current connection
// snapshot and the device controller itself.
class QuorTuneControllerIF
{
public:
    virtual ~QuorTuneControllerIF() = default;

    // true: reads the communication settings again and starts the device controller when
    // communication is enabled; false: stops the device controller when it runs.
    virtual void startDevice(bool start) = 0;
    virtual DeviceInfo getConnectionInfo() const = 0;
    // Stops the device controller for a window that needs the ports while it is open; the
    // holder is named wherever the stopped link is shown, until startDevice(true) or an
    // empty holder ends the pause.
    virtual void pauseDevice(const wxString& holder)
    {
        if (!holder.empty())
            startDevice(false);
    }
    // What paused the device controller; empty when nothing holds it.
    virtual wxString getPauseHolder() const { return wxString(); }
    // Starts (true) or stops the GPS receiver's link; nothing without one.
    virtual void enableGPS(bool /*enable*/) {}
    // The device controller, not owned; null without one.
    virtual QuorDeviceController* getDevice() const { return nullptr; }
    // Started and not stopped since.
    virtual bool isDeviceRunning() const { return false; }
    // The device controller runs and reports the ECU link as up.
    virtual bool isConnected() const { return false; }
    // Pauses log replay, disables the replay tools and starts a fresh detection.
    virtual void connectDevice() {}
    // Stops the device controller loudly: it posts its stopped event.
    virtual void disconnectDevice() {}
    // Whether the GPS receiver's link runs.
    virtual bool isGPSRunning() const { return false; }
    // The live-data input: 12 the ECU, 7 a log file.
    virtual int getRealtimeInputId() const { return 0; }
    // The log writer's running flag, whichever recording started it.
    virtual bool isLogging() const { return false; }
    virtual bool isAdvancedLogging() const { return false; }
    // Each posts an ECULogEvent to the controller once switched.
    virtual void toggleLogging(bool /*start*/) {}
    virtual void toggleAdvancedLogging(bool /*start*/) {}
    // The connected ECU as the live-data source, then the device started.
    virtual void selectInputECU() {}
    // The log file as the live-data source (offline replay).
    virtual void selectInputFile(const wxString& /*path*/) {}
    // The controller's own firmware identity, not owned; null without one.
    virtual const FirmwareInfo* getFirmwareIdentity() const { return nullptr; }
};
