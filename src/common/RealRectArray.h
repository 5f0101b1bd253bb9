#pragma once

#include "common/QuorObjArray.h"
#include "common/wxRealRect.h"

QUOR_DECLARE_OBJARRAY(wxRealRect, RealRectArray);
