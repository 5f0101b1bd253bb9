#pragma once

#include "foundation/config/ConfigMgrBase.h"

class CSVConfig;

// The raw-log converter's output settings in "/quorlog_converter" of k5gui.cfg.
class ConfigMgrLogConverter : public ConfigMgrBase
{
public:
    explicit ConfigMgrLogConverter(ConfigFile* file) : ConfigMgrBase(file) {}

    void load(wxObject* record) override;
    // Writes the file at once; the current group ends at the root.
    bool save(wxObject* record) override;
    // Leaves the current group as it was.
    void getConfig(CSVConfig& config);
};
