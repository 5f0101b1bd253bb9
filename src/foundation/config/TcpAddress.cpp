#include "foundation/config/TcpAddress.h"

bool TcpAddress::parse(const wxString& text, wxString& host, int& port, wxString& error)
{
    const wxString address = wxString(text).Trim(true).Trim(false);
    const int first = address.Find(':');
    const int last = address.Find(':', true);
    if (first == wxNOT_FOUND || first == 0 || last + 1 == static_cast<int>(address.length()))
    {
        error = "The TCP address \"" + address + "\" must be entered as IP:port, for example 192.168.0.10:7000";
        return false;
    }
    const wxString portText = address.Mid(last + 1);
    bool digits = true;
    for (const wxUniChar c : portText)
        digits = digits && c >= '0' && c <= '9';
    unsigned long long number = 0;
    if (!digits || !portText.ToULongLong(&number))
    {
        // A run of digits too long for any integer is still a number, just too large.
        if (!digits)
        {
            error = "The TCP port \"" + portText + "\" is not a number";
            return false;
        }
        number = ~0ULL;
    }
    if (number < 1 || number > 65535)
    {
        error = "The TCP port " + portText + " is outside 1-65535";
        return false;
    }
    host = address.Left(first);
    port = static_cast<int>(number);
    return true;
}
