#pragma once

#include "ecu/device/QuorTuneControllerIF.h"
#include "ecu/eculink/SerialPorts.h"
#include "tools/settings/GPSConfigDialog2.h"

#include <wx/arrstr.h>

#include <string>
#include <vector>

// The application controller as the GPS dialogs see it: which links they were told to stop
// and start.
class GpsLinkCalls : public QuorTuneControllerIF
{
public:
    void startDevice(bool start) override { calls.push_back(start ? "ecu on" : "ecu off"); }
    DeviceInfo getConnectionInfo() const override { return DeviceInfo(); }
    void enableGPS(bool enable) override { calls.push_back(enable ? "gps on" : "gps off"); }
    bool isConnected() const override { return connected; }

    bool connected = false;
    std::vector<std::string> calls;
};

// The serial ports both GPS dialogs list, in place of the machine's.
inline void listGpsPorts(const std::vector<wxString>& names)
{
    SerialPorts::setLister([names] {
        wxArrayString ports;
        for (const wxString& name : names)
            ports.Add(name);
        return ports;
    });
}
