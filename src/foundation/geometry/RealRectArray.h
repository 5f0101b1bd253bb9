/*
 * Declares the array type that wxRealRect::Subtract() takes and returns.
 */
#pragma once

#include "foundation/common/QuorObjArray.h"
#include "foundation/geometry/wxRealRect.h"

QUOR_DECLARE_OBJARRAY(wxRealRect, RealRectArray);
