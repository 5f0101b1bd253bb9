#include "formats/expressions/CLocaleNumber.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace
{
locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}
}

double CLocaleNumber::readLeading(const char* text, const char** end)
{
    char* stop = nullptr;
    const double value = strtod_l(text, &stop, cLocale());
    if (end)
        *end = stop;
    return value;
}

double CLocaleNumber::readLeading(const wxString& text)
{
    // A number is ASCII, so the first other character ends it. Only that part is converted:
    // a field read from a file may hold code points outside Unicode, which have no UTF-8.
    std::string ascii;
    for (const wxUniChar c : text)
    {
        if (!c.IsAscii())
            break;
        ascii += static_cast<char>(c.GetValue());
    }
    return readLeading(ascii.c_str());
}
