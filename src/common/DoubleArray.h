#pragma once

#include "common/QuorObjArray.h"

QUOR_DECLARE_OBJARRAY(double, DoubleArray);
