#pragma once

#include "common/QuorObjArray.h"
#include "widgets/GaugeProperties.h"

// The gauges a carrier holds: adding stores a copy, removing and clearing delete them.
QUOR_DECLARE_OBJARRAY(GaugeProperties, GaugePropertiesArray);
