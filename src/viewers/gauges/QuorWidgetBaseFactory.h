#pragma once

#include "viewers/widgets/WidgetFactoryBase.h"

class QuorWidgetBase;

// Builds every live gauge and graph from its record: finds the shared managers in its
// context, picks the widget class by gauge type, places the widget in the carrier, binds it
// to its symbol, descriptor and the live data, and shapes the carrier window. Tables and the
// user-configuration gauge have factories of their own and are refused here.
class QuorWidgetBaseFactory : public WidgetFactoryBase
{
public:
    explicit QuorWidgetBaseFactory(QuorContext* context = nullptr)
        : WidgetFactoryBase(context)
    {
    }

    QuorControlBase* CreateWidget(GaugeProperties& properties, GaugeCarrierBaseDesc* carrier) override;

private:
    wxDECLARE_DYNAMIC_CLASS(QuorWidgetBaseFactory);
};
