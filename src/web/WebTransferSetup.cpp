/*
 * Carries a URLDesc over to a curl client before a transfer, and turns the same description into
 * one line of text for the log.
 */
#include "web/WebTransferSetup.h"

#include "common/URLDesc.h"
#include "platform/AddressText.h"
#include "platform/CurlHttpClient.h"

void applyURLDesc(CurlHttpClient& client, const URLDesc& desc, bool withCredentials)
{
    client.setFollowLocation(true);
    client.setTimeouts(kWebConnectTimeoutSeconds, kWebLowSpeedSeconds);
    // Without the flag the client's credentials are left as they were, not cleared.
    if (withCredentials)
        client.setCredentials(desc.m_username, desc.m_password);
    client.setProxy(desc.m_isUseProxy, desc.m_proxyHost, desc.m_proxyPort, desc.m_proxyUsername,
                    desc.m_proxyPassword);
}

wxString describeForLog(const URLDesc& desc)
{
    wxString text = "Host=" + AddressText::withoutUserInfo(desc.m_host);
    if (!desc.m_username.empty())
        text += ",Username=" + desc.m_username;
    text += wxString::Format(",IsUseProxy=%i", desc.m_isUseProxy ? 1 : 0);
    if (!desc.m_proxyHost.empty())
        text += ",ProxyHost=" + AddressText::withoutUserInfo(desc.m_proxyHost);
    if (!desc.m_proxyUsername.empty())
        text += ",ProxyUsername=" + desc.m_proxyUsername;
    // A port of 0 or less counts as not set and is left out, as empty names are.
    if (desc.m_proxyPort > 0)
        text += wxString::Format(",ProxyPort=%i", static_cast<int>(desc.m_proxyPort));
    return text;
}
