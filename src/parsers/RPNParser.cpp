#include "parsers/RPNParser.h"

namespace
{
bool startsName(wxUniChar c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool continuesName(wxUniChar c)
{
    return startsName(c) || (c >= '0' && c <= '9');
}
}

SymbolNameSet RPNParser::calculate(const wxString& expression)
{
    SymbolNameSet names;
    const size_t length = expression.length();
    size_t i = 0;
    while (i < length)
    {
        const wxUniChar c = expression[i];
        if (c >= '0' && c <= '9')
        {
            // A number, exponents and hexadecimal digits included, is never a name.
            while (i < length && (continuesName(expression[i]) || expression[i] == '.'))
                ++i;
            continue;
        }
        if (!startsName(c))
        {
            ++i;
            continue;
        }
        const size_t start = i;
        while (i < length && continuesName(expression[i]))
            ++i;
        wxString name = expression.substr(start, i - start);
        if (i < length && expression[i] == '[')
        {
            const size_t close = expression.find(']', i);
            if (close != wxString::npos)
            {
                name += expression.substr(i, close - i + 1);
                i = close + 1;
            }
        }
        names.insert(name);
    }
    return names;
}
