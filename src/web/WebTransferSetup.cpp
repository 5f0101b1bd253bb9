#include "web/WebTransferSetup.h"

#include "common/URLDesc.h"
#include "platform/CurlHttpClient.h"

void applyURLDesc(CurlHttpClient& client, const URLDesc& desc, bool withCredentials)
{
    client.setFollowLocation(true);
    client.setTimeouts(kWebConnectTimeoutSeconds, kWebLowSpeedSeconds);
    if (withCredentials)
        client.setCredentials(desc.m_username, desc.m_password);
    client.setProxy(desc.m_isUseProxy, desc.m_proxyHost, desc.m_proxyPort, desc.m_proxyUsername,
                    desc.m_proxyPassword);
}

wxString describeForLog(const URLDesc& desc)
{
    // A password inside the address ("http://user:secret@host/") is masked too.
    wxString host = desc.m_host;
    const size_t scheme = host.find("://");
    const size_t at = host.find('@');
    if (scheme != wxString::npos && at != wxString::npos && at > scheme)
    {
        const size_t colon = host.find(':', scheme + 3);
        const size_t slash = host.find('/', scheme + 3);
        if (colon != wxString::npos && colon < at && (slash == wxString::npos || slash > at))
            host = host.substr(0, colon + 1) + "***" + host.substr(at);
    }
    wxString text = "Host=" + host;
    if (!desc.m_username.empty())
        text += ",Username=" + desc.m_username;
    text += wxString::Format(",IsUseProxy=%i", desc.m_isUseProxy ? 1 : 0);
    if (!desc.m_proxyHost.empty())
        text += ",ProxyHost=" + desc.m_proxyHost;
    if (!desc.m_proxyUsername.empty())
        text += ",ProxyUsername=" + desc.m_proxyUsername;
    if (desc.m_proxyPort > 0)
        text += wxString::Format(",ProxyPort=%i", static_cast<int>(desc.m_proxyPort));
    return text;
}
