#pragma once

#include "foundation/common/QuorObjArray.h"

// Only the inline wxRealPoint is used, so this stays free of GUI code.
#include <wx/gdicmn.h>

QUOR_DECLARE_OBJARRAY(wxRealPoint, RealPointArray);
QUOR_DECLARE_OBJARRAY(RealPointArray, RealPointArrayArray);
