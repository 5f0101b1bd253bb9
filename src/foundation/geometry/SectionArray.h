/*
 * Declares an array type for wxSection through the shared macro.
 */
#pragma once

#include "foundation/common/QuorObjArray.h"
#include "foundation/geometry/wxSection.h"

QUOR_DECLARE_OBJARRAY(wxSection, SectionArray);
