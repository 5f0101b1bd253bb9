#pragma once

#include "foundation/common/QuorObjArray.h"

QUOR_DECLARE_OBJARRAY(double, DoubleArray);
