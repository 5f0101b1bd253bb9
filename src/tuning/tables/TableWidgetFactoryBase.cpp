/*
 * Gathers the managers a table widget needs and readies its property record for a new window.
 */
#include "tuning/tables/TableWidgetFactoryBase.h"

#include "ecudata/realtime/RTDataMgrBase.h"
#include "ecudata/staticdata/STDataMgrBase.h"
#include "viewers/widgets/GaugeCarrierBaseDesc.h"
#include "viewers/widgets/GaugeDescManager.h"
#include "viewers/widgets/GaugeGroupManagerIF.h"
#include "viewers/widgets/GaugeProperties.h"

#include <wx/utils.h>
#include <wx/variant.h>

bool TableWidgetFactoryBase::prepareTable(GaugeProperties& properties, GaugeCarrierBaseDesc* carrier,
                                          Managers& managers) const
{
    managers.descManager = contextObject<GaugeDescManager>("GaugeDescManager");
    managers.groupManager = contextObject<GaugeGroupManagerIF>("GaugeGroupManager");
    managers.configManager = contextObject<STDataMgrBase>("STDataMgrBase");
    managers.liveManager = contextObject<RTDataMgrBase>("RTDataMgrBase");
    // Only these three are required. The description and group managers may be null even when the
    // result is true, so a caller has to check them before use.
    if (managers.liveManager == nullptr || managers.configManager == nullptr || carrier == nullptr)
        return false;
    properties.windowId = wxNewId();
    // A carrier with a single widget leaves the property as the record had it; it is not set to
    // false.
    if (!carrier->m_singleWidget)
        properties.properties["hasTitleBar"] = true;
    return true;
}
