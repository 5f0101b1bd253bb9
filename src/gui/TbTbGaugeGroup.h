#pragma once

#include "comm/SendObjectBase.h"
#include "widgets/GaugeGroupDesc.h"

#include <vector>

class FrameLayoutHandler;
class GaugeGroupManager;

// The tool-bar icon of one gauge group: lit while its group is shown, dark while it is
// hidden. The layout handler delivers the group manager (15) and passes on the manager's
// notices that a group was shown (16) or hidden (17).
class TbTbGaugeGroup : public SendObjectBase
{
public:
    enum State
    {
        STATE_SHOWN = 0,
        STATE_HIDDEN = 1
    };

    TbTbGaugeGroup(int toolId, FrameLayoutHandler* layoutHandler);

    // The kinds the tool registers for at the layout handler, in this order.
    static const std::vector<int>& neededTypes();
    // Always true; kinds other than 15, 16 and 17 are ignored.
    bool SendObject(int kind, wxObject* object, const wxString& text) override;

    void setGroupDesc(const GaugeGroupDesc& group) { m_groupDesc = group; }
    const GaugeGroupDesc& getGroupDesc() const { return m_groupDesc; }
    GaugeGroupManager* getManager() const { return m_gaugeGroupManager; }
    int getState() const { return m_state; }
    int getToolId() const { return m_toolId; }
    FrameLayoutHandler* getLayoutHandler() const { return m_layoutHandler; }

    // The stored group's row id, read once when the manager comes; -1 when there is none.
    long m_groupId = -1;

private:
    void attachManager(wxObject* object);

    int m_toolId;
    FrameLayoutHandler* m_layoutHandler;
    GaugeGroupManager* m_gaugeGroupManager = nullptr;
    GaugeGroupDesc m_groupDesc;
    int m_state = STATE_HIDDEN;
};
