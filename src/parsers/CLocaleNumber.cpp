#include "parsers/CLocaleNumber.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>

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
    // Characters outside ASCII start no number, so their exact bytes do not matter.
    const wxScopedCharBuffer bytes = text.utf8_str();
    return readLeading(bytes.data());
}
