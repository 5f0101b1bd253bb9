#pragma once

#include "foundation/common/QuorObjArray.h"
#include "foundation/common/wxVariantHash.h"

// One lane of a log graph profile: its own values keyed by column name and the symbol
// entries it draws, in drawing order. Copies are deep.
class MultiGraphNode
{
public:
    wxVariantHash properties;
    wxVariantHashArray symbols;
};

QUOR_DECLARE_OBJARRAY(MultiGraphNode, MultiGraphNodeArray);
