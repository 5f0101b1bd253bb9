#pragma once

#include "common/QuorObjArray.h"
#include "geometry/wxRealRect.h"

QUOR_DECLARE_OBJARRAY(wxRealRect, RealRectArray);
