/*
 * Holds one process-wide flag, false until set and not guarded by a lock.
 */
#include "foundation/common/BuildVariant.h"

namespace
{
bool g_console = false;
}

void BuildVariant::setConsole(bool console)
{
    g_console = console;
}

bool BuildVariant::isConsole()
{
    return g_console;
}
