#pragma once

#include "viewers/widgets/FocusParentSinkerBase.h"

#include <vector>

// Keeps each focus report the control gives its parent, in order.
struct RecordingSink : FocusParentSinkerBase
{
    void onChildFocus(bool focused) override { reports.push_back(focused); }
    std::vector<bool> reports;
};
