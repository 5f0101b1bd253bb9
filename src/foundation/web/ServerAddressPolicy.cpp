#include "foundation/web/ServerAddressPolicy.h"

#include "foundation/config/ConfigFile.h"
#include "foundation/platform/AddressText.h"

const char* const ServerAddressPolicy::kAllowHttpTestServerKey = "/webservice/allow_http_test_server";

namespace
{
// The host of "scheme://[user@]host[:port]/...", lower case, without brackets.
wxString hostOf(const wxString& address)
{
    const size_t scheme = address.find("://");
    if (scheme == wxString::npos)
        return wxString();
    wxString rest = address.Mid(scheme + 3);
    const size_t end = rest.find_first_of("/?#");
    if (end != wxString::npos)
        rest = rest.Left(end);
    if (rest.find('@') != wxString::npos)
        rest = rest.AfterLast('@');
    if (rest.StartsWith("["))
        return rest.Mid(1).BeforeFirst(']').Lower();
    return rest.BeforeFirst(':').Lower();
}
}

bool ServerAddressPolicy::isAllowed(const wxString& address)
{
    const wxString lower = address.Lower();
    if (lower.StartsWith("https://"))
        return !hostOf(address).empty();
    if (lower.StartsWith("http://"))
        return !hostOf(address).empty() && httpTestServerAllowed();
    return false;
}

wxString ServerAddressPolicy::refusal(const wxString& address)
{
    return "The server address \"" + AddressText::withoutUserInfo(address) +
           "\" is not an https address; it is not used.";
}

bool ServerAddressPolicy::httpTestServerAllowed()
{
    bool allowed = false;
    if (ConfigFile* file = getConfigFile(SETTINGS_PROGRAM))
        file->read(kAllowHttpTestServerKey, allowed, false);
    return allowed;
}
