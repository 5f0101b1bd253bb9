#pragma once

#include "foundation/config/FirmwareConfigItem.h"

#include <vector>

// Where the configuration-set dialog has its edited file lines written: each line carries
// its change (added, deleted, changed); the lines stay the caller's.
class ProjectConfigSaver
{
public:
    virtual ~ProjectConfigSaver() = default;
    // True when the project file was written.
    virtual bool saveProject(const std::vector<FirmwareConfigItem*>& items) = 0;
};
