#include "editors/UserConfigGaugeFactory.h"

#include "common/Logger.h"
#include "widgets/GaugeProperties.h"
#include "widgets/SignatureName.h"

wxIMPLEMENT_DYNAMIC_CLASS(UserConfigGaugeFactory, WidgetFactoryBase);

QuorControlBase* UserConfigGaugeFactory::CreateWidget(GaugeProperties& properties, GaugeCarrierBaseDesc* /*carrier*/)
{
    Logger::logMessage(0, "%s in line:%d user-configuration gauge %d not built", signatureName(__PRETTY_FUNCTION__),
                       __LINE__, properties.id);
    return nullptr;
}
