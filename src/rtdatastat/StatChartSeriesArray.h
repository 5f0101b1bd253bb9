#pragma once

#include "common/QuorObjArray.h"
#include "rtdatastat/StatChartSeries.h"

// The series of a chart, each element a separately allocated copy.
QUOR_DECLARE_OBJARRAY(StatChartSeries, StatChartSeriesArray);
