/*
 * Tracks whether one gauge group is shown or hidden from the notices delivered to SendObject. The
 * manager arrives the same way, and attachManager then uses a pending group id to load the group's
 * description from the database. Later notices are matched by that description's name, so the
 * description decides which ones change the state.
 */
#include "gui/TbTbGaugeGroup.h"

#include "common/GroupManagerException.h"
#include "common/Logger.h"
#include "widgets/GaugeGroupManagerSQL.h"

#include <wx/wxsqlite3.h>

namespace
{
const int kManagerKind = 15;
const int kShownKind = 16;
const int kHiddenKind = 17;
}

TbTbGaugeGroup::TbTbGaugeGroup(int toolId, FrameLayoutHandler* layoutHandler)
    : m_toolId(toolId), m_layoutHandler(layoutHandler)
{
}

const std::vector<int>& TbTbGaugeGroup::neededTypes()
{
    static const std::vector<int> kinds = {kManagerKind, kHiddenKind, kShownKind};
    return kinds;
}

bool TbTbGaugeGroup::SendObject(int kind, wxObject* object, const wxString& text)
{
    switch (kind)
    {
    case kManagerKind:
        attachManager(object);
        break;
    case kShownKind:
        // Notices about other groups carry another name and leave the state alone.
        if (text == m_groupDesc.getName())
            m_state = STATE_SHOWN;
        break;
    case kHiddenKind:
        if (text == m_groupDesc.getName())
            m_state = STATE_HIDDEN;
        break;
    default:
        break;
    }
    return true;
}

void TbTbGaugeGroup::attachManager(wxObject* object)
{
    // A null object or one of another type clears the stored manager and leaves state and group id
    // as they were.
    m_gaugeGroupManager = dynamic_cast<GaugeGroupManager*>(object);
    if (m_gaugeGroupManager == nullptr)
        return;
    if (auto* store = dynamic_cast<GaugeGroupManagerSQL*>(m_gaugeGroupManager))
    {
        try
        {
            // An id of -1 means nothing is to be loaded, and the description given through
            // setGroupDesc stays.
            if (store->isDatabaseOpen() && m_groupId >= 0)
                m_groupDesc = store->getGroupById(static_cast<int>(m_groupId));
        }
        catch (const wxSQLite3Exception& e)
        {
            // A failed read is only logged; the previous description is kept and the method
            // carries on.
            Logger::logMessage(0, "%s in line:%d %s", __PRETTY_FUNCTION__, __LINE__, e.GetMessage());
        }
    }
    // Every icon starts dark; the next notice of its group corrects it.
    m_state = STATE_HIDDEN;
    // Clearing the id keeps a manager delivered again from repeating the read.
    m_groupId = -1;
}
