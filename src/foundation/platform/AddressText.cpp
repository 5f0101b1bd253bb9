#include "foundation/platform/AddressText.h"

namespace
{
bool isSchemeChar(wxUniChar c, bool first)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
        return true;
    return !first && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.');
}

// The authority ends at the path, query or fragment, and in a longer text at a blank or a
// quote around the address.
bool endsAuthority(wxUniChar c)
{
    return c == '/' || c == '?' || c == '#' || c == '\\' || c == ' ' || c == '\t' || c == '\r' || c == '\n' ||
           c == '"' || c == '\'' || c == '<' || c == '>';
}

size_t authorityEnd(const wxString& text, size_t start)
{
    size_t end = start;
    while (end < text.length() && !endsAuthority(text[end]))
        ++end;
    return end;
}

// The position after the last "@" of the authority at start, or start when it has none.
size_t hostStart(const wxString& text, size_t start)
{
    const size_t end = authorityEnd(text, start);
    for (size_t at = end; at > start; --at)
        if (text[at - 1] == '@')
            return at;
    return start;
}
}

wxString AddressText::withoutUserInfo(const wxString& text)
{
    wxString result;
    size_t copied = 0;
    bool sawScheme = false;
    for (size_t marker = text.find("://"); marker != wxString::npos; marker = text.find("://", marker + 3))
    {
        size_t schemeStart = marker;
        while (schemeStart > copied && isSchemeChar(text[schemeStart - 1], false))
            --schemeStart;
        while (schemeStart < marker && !isSchemeChar(text[schemeStart], true))
            ++schemeStart;
        if (schemeStart == marker)
            continue;
        sawScheme = true;
        const size_t start = marker + 3;
        const size_t host = hostStart(text, start);
        result += text.substr(copied, start - copied);
        copied = host;
        marker = host > start ? host - 3 : marker;
    }
    // A mail address names its recipient, not credentials.
    if (!sawScheme && text.Lower().StartsWith("mailto:"))
        return text;
    if (!sawScheme && text.find_first_of(" \t\r\n") == wxString::npos)
        return text.substr(hostStart(text, 0));
    result += text.substr(copied);
    return result;
}
