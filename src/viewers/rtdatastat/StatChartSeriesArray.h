#pragma once

#include "foundation/common/QuorObjArray.h"
#include "viewers/rtdatastat/StatChartSeries.h"

// The series of a chart, each element a separately allocated copy.
QUOR_DECLARE_OBJARRAY(StatChartSeries, StatChartSeriesArray);
