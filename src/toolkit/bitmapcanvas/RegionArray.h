/*
 * Declares RegionArray, an object array of wxRegion, through a shared macro.
 */
#pragma once

#include "foundation/common/QuorObjArray.h"

#include <wx/region.h>

QUOR_DECLARE_OBJARRAY(wxRegion, RegionArray);
