/*
 * Returns the sample tree's path, a macro fixed at compile time.
 */
#include "ecusim/EcuSimPaths.h"

std::string EcuSimPaths::sampleTree()
{
    return TB_SAMPLE_TREE_PATH;
}
