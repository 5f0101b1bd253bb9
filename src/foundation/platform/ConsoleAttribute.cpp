#include "foundation/platform/ConsoleAttribute.h"

#include <atomic>
#include <cstdio>
#include <unistd.h>

namespace
{
std::atomic<bool> g_coloured{false};

bool onTerminal()
{
    return isatty(STDERR_FILENO) == 1;
}
}

void ConsoleAttribute::save()
{
    g_coloured = false;
}

void ConsoleAttribute::restore()
{
    if (g_coloured.exchange(false) && onTerminal())
        std::fputs("\033[0m", stderr);
}

void ConsoleAttribute::setColour(bool red, bool green, bool blue, bool intense)
{
    if (!onTerminal())
        return;
    const int code = (red ? 1 : 0) | (green ? 2 : 0) | (blue ? 4 : 0);
    std::fprintf(stderr, "\033[%d;%dm", intense ? 1 : 22, 30 + code);
    g_coloured = true;
}
