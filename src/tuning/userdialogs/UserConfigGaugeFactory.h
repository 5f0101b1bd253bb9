#pragma once

#include "viewers/widgets/WidgetFactoryBase.h"

// The factory of gauge type 14, the user-configuration placeholder gauge, which it builds on
// the carrier, enters in the carrier's widget map and adds to the carrier's shape.
class UserConfigGaugeFactory : public WidgetFactoryBase
{
public:
    explicit UserConfigGaugeFactory(QuorContext* context = nullptr)
        : WidgetFactoryBase(context)
    {
    }

    // Null without a group manager (logged), without a live-data manager, and for a record of
    // another type (logged; its id and window style are changed all the same).
    QuorControlBase* CreateWidget(GaugeProperties& properties, GaugeCarrierBaseDesc* carrier) override;

private:
    wxDECLARE_DYNAMIC_CLASS(UserConfigGaugeFactory);
};
