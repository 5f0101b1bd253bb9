#include "widgets/GaugeCarrierBase.h"

#include "common/Logger.h"
#include "common/QuorContext.h"
#include "widgets/GaugeProperties.h"
#include "widgets/QuorControlBase.h"
#include "widgets/WidgetFactoryBase.h"
#include "widgets/WidgetFactoryManager.h"

namespace
{
const int kUserConfigGauge = 14;
}

GaugeCarrierBase::GaugeCarrierBase(QuorContext* context) : m_context(context)
{
}

void GaugeCarrierBase::setGroupStored(bool stored)
{
    m_singleWidget = stored;
}

QuorControlBase* GaugeCarrierBase::AddGauge(GaugeProperties& properties)
{
    WidgetFactoryManager* factories = WidgetFactoryManager::fromContext(m_context);
    if (factories == nullptr)
    {
        Logger::logMessage(0, "GaugeCarrierBase::AddGauge no widget factory manager");
        return nullptr;
    }
    const char* name = properties.type == kUserConfigGauge ? "UserConfigGaugeFactory" : "QuorWidgetBaseFactory";
    WidgetFactoryBase* factory = factories->getFactory(name);
    if (factory == nullptr)
    {
        Logger::logMessage(0, wxString("GaugeCarrierBase::AddGauge no factory ") + name);
        return nullptr;
    }
    QuorControlBase* widget = factory->CreateWidget(properties, this);
    if (widget != nullptr)
        m_activeWidget = widget;
    return widget;
}

void GaugeCarrierBase::unregisterWidgetIfActive()
{
    if (m_singleWidget && m_activeWidget != nullptr)
        m_activeWidget->unregisterViewer();
}
