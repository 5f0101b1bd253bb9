#pragma once

#include "common/QuorObjArray.h"
#include "geometry/wxSection.h"

QUOR_DECLARE_OBJARRAY(wxSection, SectionArray);
