#pragma once

#include "foundation/common/QuorObjArray.h"
#include "viewers/widgets/GaugeProperties.h"

// The gauges a carrier holds: adding stores a copy, removing and clearing delete them.
QUOR_DECLARE_OBJARRAY(GaugeProperties, GaugePropertiesArray);
