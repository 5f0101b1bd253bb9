#pragma once

#include "foundation/common/QuorContext.h"

#include <wx/object.h>

class GaugeCarrierBaseDesc;
class GaugeProperties;
class QuorControlBase;

// What a carrier calls to have a widget built for a record and placed into it, without naming
// a widget class.
class WidgetFactoryBase : public wxObject
{
public:
    // The context is where the factory finds the shared managers; not owned.
    explicit WidgetFactoryBase(QuorContext* context = nullptr)
        : m_context(context)
    {
    }
    ~WidgetFactoryBase() override = default;

    // Null when it builds nothing.
    virtual QuorControlBase* CreateWidget(GaugeProperties& properties, GaugeCarrierBaseDesc* carrier) = 0;

    QuorContext* getContext() const { return m_context; }

protected:
    // Shows a new widget as its carrier wants and gives the carrier its shape: a single
    // widget sizes the carrier's window to its own shape, others join the carrier's shape at
    // the record's position.
    static void placeInCarrier(QuorControlBase* widget, GaugeCarrierBaseDesc* carrier, const GaugeProperties& properties);

    // The shared object of that name in the context as a T; null without a context or such an object.
    template <typename T>
    T* contextObject(const char* name) const
    {
        return m_context != nullptr ? dynamic_cast<T*>(m_context->getObject(name)) : nullptr;
    }

    QuorContext* m_context;

private:
    wxDECLARE_ABSTRACT_CLASS(WidgetFactoryBase);
};
