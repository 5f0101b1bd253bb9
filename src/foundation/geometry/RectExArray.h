/*
 * Declares an array type for wxRectEx through the shared macro.
 */
#pragma once

#include "foundation/common/QuorObjArray.h"
#include "foundation/geometry/wxRectEx.h"

QUOR_DECLARE_OBJARRAY(wxRectEx, RectExArray);
