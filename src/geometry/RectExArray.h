#pragma once

#include "common/QuorObjArray.h"
#include "geometry/wxRectEx.h"

QUOR_DECLARE_OBJARRAY(wxRectEx, RectExArray);
