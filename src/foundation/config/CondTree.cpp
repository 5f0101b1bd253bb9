#include "foundation/config/CondTree.h"

bool CondTree::isActiveChain(const CondTree* innermost)
{
    for (const CondTree* block = innermost; block; block = block->getParent())
    {
        if (!block->isActive())
            return false;
    }
    return true;
}
