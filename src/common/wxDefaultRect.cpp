#include "common/wxDefaultRect.h"

const wxRect wxDefaultRect(-1, -1, 0, 0);
