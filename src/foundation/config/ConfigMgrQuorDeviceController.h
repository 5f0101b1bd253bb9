#pragma once

#include "foundation/config/ConfigMgrBase.h"

// A device controller's settings (QuorDeviceControllerConfig) in k5gui.cfg: the connection
// entries it shares with ConfigMgrCommunication, without comm_enabled, plus the protocol and
// the real-time read command of "/devices/".
class ConfigMgrQuorDeviceController : public ConfigMgrBase
{
public:
    explicit ConfigMgrQuorDeviceController(ConfigFile* file) : ConfigMgrBase(file) {}

    // Leaves the file's current group as it was.
    void load(wxObject* record) override;
    // Writes the file at once; the current group ends at "/communication/serial/".
    bool save(wxObject* record) override;
};
