#pragma once

#include "foundation/config/ConfigMgrBase.h"

// The ECU connection settings (CommunicationConfig) in k5gui.cfg.
class ConfigMgrCommunication : public ConfigMgrBase
{
public:
    explicit ConfigMgrCommunication(ConfigFile* file) : ConfigMgrBase(file) {}

    // Leaves the file's current group as it was.
    void load(wxObject* record) override;
    // Writes all twelve entries and the file at once; the current group ends at
    // "/communication/serial/".
    bool save(wxObject* record) override;
};
