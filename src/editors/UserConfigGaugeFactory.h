#pragma once

#include "widgets/WidgetFactoryBase.h"

// The factory of the user-configuration gauges (gauge type 14).
class UserConfigGaugeFactory : public WidgetFactoryBase
{
public:
    explicit UserConfigGaugeFactory(QuorContext* context = nullptr)
        : WidgetFactoryBase(context)
    {
    }

    // Builds nothing yet: the gauges come with the table and curve editor dialogs.
    QuorControlBase* CreateWidget(GaugeProperties& properties, GaugeCarrierBaseDesc* carrier) override;

private:
    wxDECLARE_DYNAMIC_CLASS(UserConfigGaugeFactory);
};
