#pragma once

#include "viewers/widgets/WidgetFactoryBase.h"

class GaugeDescManager;
class GaugeGroupManagerIF;
class RTDataMgrBase;
class STDataMgrBase;

// What the factories of the table widgets, the grid editor and the 3D view, share: the
// managers from the context and the record made ready for a new window.
class TableWidgetFactoryBase : public WidgetFactoryBase
{
protected:
    explicit TableWidgetFactoryBase(QuorContext* context)
        : WidgetFactoryBase(context)
    {
    }

    struct Managers
    {
        GaugeDescManager* descManager = nullptr;
        GaugeGroupManagerIF* groupManager = nullptr;
        STDataMgrBase* configManager = nullptr;
        RTDataMgrBase* liveManager = nullptr;
    };

    // False, the record untouched, without live or configuration data or a carrier. Otherwise
    // the record has a new window id, and asks for a title bar when the carrier holds more
    // than this widget.
    bool prepareTable(GaugeProperties& properties, GaugeCarrierBaseDesc* carrier, Managers& managers) const;
};
