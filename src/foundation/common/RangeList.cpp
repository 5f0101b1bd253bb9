#include "foundation/common/RangeList.h"

const RangeList::Range RANGE_NONE(-1, -1);
