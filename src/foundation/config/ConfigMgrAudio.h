#pragma once

#include "foundation/config/ConfigMgrBase.h"

class AudioConfig;

// The sound-card settings of the spark and trigger tester in "/audio" of k5gui.cfg.
class ConfigMgrAudio : public ConfigMgrBase
{
public:
    explicit ConfigMgrAudio(ConfigFile* file) : ConfigMgrBase(file) {}

    void load(wxObject* record) override;
    // Writes the file at once; the current group ends at the root.
    bool save(wxObject* record) override;
    // Leaves the current group at "/audio".
    void getConfig(AudioConfig& config);
};
