#pragma once

#include "common/QuorObjArray.h"

#include <wx/region.h>

QUOR_DECLARE_OBJARRAY(wxRegion, RegionArray);
