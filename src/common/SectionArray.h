#pragma once

#include "common/QuorObjArray.h"
#include "common/wxSection.h"

QUOR_DECLARE_OBJARRAY(wxSection, SectionArray);
