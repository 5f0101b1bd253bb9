#include "foundation/common/HexColourText.h"

#include <wx/wxcrt.h>

bool HexColourText::parse(const wxString& text, uint32_t& rgb)
{
    if (text.length() <= 7 || !(text.StartsWith(wxS("0x")) || text.StartsWith(wxS("0X"))))
        return false;
    const wxString digits = text.Mid(2);
    // ToULongLong accepts a sign and blanks in front; a colour has neither.
    for (wxString::const_iterator it = digits.begin(); it != digits.end(); ++it)
    {
        if (!wxIsxdigit(*it))
            return false;
    }
    wxULongLong_t number = 0;
    if (!digits.ToULongLong(&number, 16))
        return false;
    rgb = static_cast<uint32_t>(number & 0xFFFFFF);
    return true;
}
