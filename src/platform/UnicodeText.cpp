/*
 * Tests text for characters that are not scalar values and replaces them, returning text without
 * any unchanged.
 */
#include "platform/UnicodeText.h"

bool UnicodeText::isEncodable(const wxString& text)
{
    for (const wxUniChar c : text)
        if (!isScalarValue(c.GetValue()))
            return false;
    return true;
}

wxString UnicodeText::encodable(const wxString& text)
{
    if (isEncodable(text))
        return text;
    wxString out;
    out.reserve(text.length());
    // One character replaces one, so later positions do not shift.
    for (const wxUniChar c : text)
        out << (isScalarValue(c.GetValue()) ? c : wxUniChar(0xFFFD));
    return out;
}
