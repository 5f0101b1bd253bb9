#pragma once

#include "common/QuorObjArray.h"
#include "common/wxRectEx.h"

QUOR_DECLARE_OBJARRAY(wxRectEx, RectExArray);
