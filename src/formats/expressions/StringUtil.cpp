#include "formats/expressions/StringUtil.h"

bool StringUtil::isAlphanumeric(const wxString& text)
{
    for (const wxUniChar c : text)
        if (!isLetterOrDigit(static_cast<wchar_t>(c.GetValue())))
            return false;
    return true;
}
