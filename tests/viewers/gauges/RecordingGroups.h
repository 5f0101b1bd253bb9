#pragma once

#include "foundation/common/GroupManagerException.h"
#include "viewers/widgets/GaugeGroupManager.h"

#include <utility>
#include <vector>

// Keeps what the gauges store of their profile choice, and can fail like a closed database.
class RecordingGroups : public GaugeGroupManager
{
public:
    void setGaugeDescriptor(int gaugeId, const wxString& text) override
    {
        stored.emplace_back(gaugeId, text);
        if (fail)
            throw GroupManagerException(GroupManagerException::GGME_DB_NOT_FOUND, "gauges.db");
    }
    std::vector<std::pair<int, wxString>> stored;
    bool fail = false;
};
