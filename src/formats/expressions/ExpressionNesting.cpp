/*
 * Keeps a running depth and its maximum while skipping quoted text: "(a)(b(c))" gives 2. An
 * unmatched ")" lowers the running depth below 0.
 */
#include "formats/expressions/ExpressionNesting.h"

#include <algorithm>

int ExpressionNesting::depthOf(std::wstring_view text)
{
    int depth = 0;
    int deepest = 0;
    bool quoted = false;
    for (const wchar_t c : text)
    {
        if (c == L'"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == L'(')
            deepest = std::max(deepest, ++depth);
        else if (c == L')')
            --depth;
    }
    return deepest;
}
