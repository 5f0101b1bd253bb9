#pragma once

#include "foundation/common/QuorObjArray.h"
#include "foundation/common/wxVariantHash.h"

// Button lists of the message dialog: key 0 the button id, key 1 its label.
QUOR_DECLARE_OBJARRAY(Int2wxVariantHash, Int2wxVariantHashArray);
// Rows of a list control being sorted: column index to cell text.
QUOR_DECLARE_OBJARRAY(Int2wxVariantHash, ListCtrlRowArray);
