/*
 * Collects the managers a table widget works with and readies its properties before the widget is
 * created.
 */
#include "tables/TableWidgetFactoryBase.h"

#include "realtime/RTDataMgrBase.h"
#include "staticdata/STDataMgrBase.h"
#include "widgets/GaugeCarrierBaseDesc.h"
#include "widgets/GaugeDescManager.h"
#include "widgets/GaugeGroupManagerIF.h"
#include "widgets/GaugeProperties.h"

#include <wx/utils.h>
#include <wx/variant.h>

bool TableWidgetFactoryBase::prepareTable(GaugeProperties& properties, GaugeCarrierBaseDesc* carrier,
                                          Managers& managers) const
{
    managers.descManager = contextObject<GaugeDescManager>("GaugeDescManager");
    managers.groupManager = contextObject<GaugeGroupManagerIF>("GaugeGroupManager");
    managers.configManager = contextObject<STDataMgrBase>("STDataMgrBase");
    managers.liveManager = contextObject<RTDataMgrBase>("RTDataMgrBase");
    // Only the two data managers and the carrier are required; descManager and groupManager may
    // still be null on success. On failure the properties are unchanged, but managers has been
    // filled in.
    if (managers.liveManager == nullptr || managers.configManager == nullptr || carrier == nullptr)
        return false;
    properties.windowId = wxNewId();
    // A single-widget carrier keeps whatever value the property had; it is not set to false.
    if (!carrier->m_singleWidget)
        properties.properties["hasTitleBar"] = true;
    return true;
}
