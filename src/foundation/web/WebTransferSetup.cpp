#include "foundation/web/WebTransferSetup.h"

#include "foundation/common/URLDesc.h"
#include "foundation/config/ConfigFile.h"
#include "foundation/platform/AddressText.h"
#include "foundation/platform/CurlHttpClient.h"
#include "foundation/web/WebUpdateRequest.h"

#include <wx/filename.h>

void applyURLDesc(CurlHttpClient& client, const URLDesc& desc, bool withCredentials, WebTransferKind kind)
{
    client.setFollowLocation(true);
    // Every request says which program asks.
    client.setUserAgent(makeUserAgent());
    client.setTimeouts(kWebConnectTimeoutSeconds, kWebLowSpeedSeconds,
                       kind == WEB_TRANSFER_FILE ? kWebFileTimeoutSeconds : webTextTimeoutSeconds());
    if (withCredentials)
        client.setCredentials(desc.m_username, desc.m_password);
    client.setProxy(desc.m_isUseProxy, desc.m_proxyHost, desc.m_proxyPort, desc.m_proxyUsername,
                    desc.m_proxyPassword);
}

long webTextTimeoutSeconds()
{
    long seconds = kWebTextTimeoutSeconds;
    if (ConfigFile* file = getConfigFile(SETTINGS_PROGRAM))
        file->read("/webservice/timeout_insec", seconds, kWebTextTimeoutSeconds);
    return seconds > 0 ? seconds : kWebTextTimeoutSeconds;
}

wxString describeTransferFailure(const CurlHttpClient& client)
{
    const wxString detail = client.getErrorText().empty() ? wxString() : " (" + client.getErrorText() + ")";
    switch (client.getFailure())
    {
    case CurlHttpClient::FAILURE_NONE:
        if (client.getResponseCode() == 200)
            return wxString();
        return wxString::Format("The server answered with status %ld.", client.getResponseCode());
    case CurlHttpClient::FAILURE_CONNECT: return "The server cannot be reached" + detail + ".";
    case CurlHttpClient::FAILURE_TIMEOUT: return "The transfer timed out" + detail + ".";
    case CurlHttpClient::FAILURE_CUT: return "The transfer was cut off before its end" + detail + ".";
    case CurlHttpClient::FAILURE_TOO_MANY_REDIRECTS: return "The server redirected too many times.";
    case CurlHttpClient::FAILURE_ABORTED: return "The transfer was cancelled.";
    case CurlHttpClient::FAILURE_WRITE: return "The file cannot be written.";
    case CurlHttpClient::FAILURE_TOO_LARGE:
    {
        const wxULongLong limit(static_cast<unsigned long long>(client.getMaxBodyBytes()));
        return "The server's answer is larger than the " + wxFileName::GetHumanReadableSize(limit) +
               " this program accepts.";
    }
    case CurlHttpClient::FAILURE_REDIRECT_REFUSED:
        return "The server redirected the request " + client.getErrorText() + ", which this program does not follow.";
    default: return "The transfer failed" + detail + ".";
    }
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
    if (desc.m_proxyPort > 0)
        text += wxString::Format(",ProxyPort=%i", static_cast<int>(desc.m_proxyPort));
    return text;
}
