#pragma once

#include "widgets/GaugeCarrierBaseDesc.h"

class GaugeProperties;
class QuorContext;
class QuorControlBase;

// A window that holds gauges: it has them built by the factories of its registry and keeps
// the one it built last as its active widget.
class GaugeCarrierBase : public GaugeCarrierBaseDesc
{
public:
    // The registry is where the factory manager and the shared managers are found; not owned.
    explicit GaugeCarrierBase(QuorContext* context = nullptr);
    ~GaugeCarrierBase() override = default;

    GaugeCarrierBase(const GaugeCarrierBase&) = delete;
    GaugeCarrierBase& operator=(const GaugeCarrierBase&) = delete;

    // Read by the group manager and the factories: a carrier that stores one group-held widget.
    virtual void setGroupStored(bool stored);
    bool isGroupStored() const { return m_singleWidget; }
    virtual void setCarrierOptionA(bool option) { m_carrierOptionA = option; }
    bool getCarrierOptionA() const { return m_carrierOptionA; }

    // Type 14 comes from "UserConfigGaugeFactory", every other type from
    // "QuorWidgetBaseFactory"; null when the registry, its factory manager or the factory is
    // missing or nothing is built.
    virtual QuorControlBase* AddGauge(GaugeProperties& properties);
    // Takes the active widget off its live-data manager, for a group-stored carrier only.
    void unregisterWidgetIfActive();

    QuorControlBase* getActiveWidget() const { return m_activeWidget; }
    QuorContext* getContext() const { return m_context; }

protected:
    QuorContext* m_context;
    QuorControlBase* m_activeWidget = nullptr;
    bool m_carrierOptionA = false;
};
