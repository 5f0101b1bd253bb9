/*
 * Gives new records the symbol "rpm" and builds one shared, changeable default record on first
 * use.
 */
#include "widgets/GaugeProperties.h"

GaugeProperties::GaugeProperties()
    : symbolName(wxS("rpm"))
{
}

GaugeProperties& GaugeProperties::defaultRecord()
{
    static GaugeProperties record;
    return record;
}
