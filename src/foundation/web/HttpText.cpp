#include "foundation/web/HttpText.h"

#include "foundation/common/Logger.h"
#include "foundation/common/URLDesc.h"
#include "foundation/platform/AddressText.h"
#include "foundation/platform/CurlHttpClient.h"
#include "foundation/platform/UnicodeText.h"
#include "foundation/web/WebTransferSetup.h"

#include <wx/strconv.h>
#include <wx/url.h>

#include <memory>
#include <string>

wxString httpGetText(const URLDesc& desc)
{
    return httpGetText(desc, nullptr);
}

wxString httpGetText(const URLDesc& desc, const std::atomic<bool>* abort)
{
    return httpGetText(desc, abort, 0);
}

namespace
{
// The callers show only that no answer came; the log says why a hostile one was not taken.
void logRefusal(const CurlHttpClient& client, const URLDesc& desc)
{
    const CurlHttpClient::Failure failure = client.getFailure();
    if (failure == CurlHttpClient::FAILURE_TOO_LARGE || failure == CurlHttpClient::FAILURE_REDIRECT_REFUSED)
        Logger::logMessage(0, AddressText::withoutUserInfo(desc.m_host) + ": " + describeTransferFailure(client));
}
}

wxString httpGetText(const URLDesc& desc, const std::atomic<bool>* abort, long limitSeconds, long long maxBytes)
{
    CurlHttpClient client;
    applyURLDesc(client, desc, true, WEB_TRANSFER_TEXT);
    if (limitSeconds > 0)
        client.setTimeouts(kWebConnectTimeoutSeconds, kWebLowSpeedSeconds, limitSeconds);
    client.setAbortFlag(abort);
    client.setMaxBodyBytes(maxBytes);
    std::string body;
    const bool complete = client.get(desc.m_host, [&body](const char* data, size_t size) {
        body.append(data, size);
        return true;
    });
    logRefusal(client, desc);
    if (!complete || client.getResponseCode() != 200)
        return wxString();
    return UnicodeText::fromUtf8(body.data(), body.size());
}

wxString httpPostForm(const URLDesc& desc, const wxVariantHash& fields)
{
    return httpPostForm(desc, fields, nullptr);
}

wxString httpPostForm(const URLDesc& desc, const wxVariantHash& fields, const std::atomic<bool>* abort, bool* answered)
{
    if (answered)
        *answered = false;
    CurlHttpClient client;
    applyURLDesc(client, desc, true, WEB_TRANSFER_TEXT);
    client.setAbortFlag(abort);
    client.setMaxBodyBytes(kWebListMaxBytes);
    for (const auto& entry : fields)
    {
        wxVariant value = entry.second;
        client.addFormContents(entry.first, value.MakeString());
    }
    const bool complete = client.post(desc.m_host);
    logRefusal(client, desc);
    if (!complete || client.getResponseCode() != 200)
        return wxString();
    if (answered)
        *answered = true;
    const std::string& body = client.getResponseBody();
    return UnicodeText::fromUtf8(body.data(), body.size());
}

wxString fetchUrlText(const wxString& url, const wxMBConv& conv)
{
    wxURL address(url);
    // wx asserts on an address without a host rather than failing.
    if (address.GetError() != wxURL_NOERR || address.GetServer().empty())
        return wxString();
    std::unique_ptr<wxInputStream> in(address.GetInputStream());
    if (!in)
        return wxString();
    // The bytes are decoded once at the end: a character split between two reads stays whole.
    std::string bytes;
    char buffer[1025];
    while (true)
    {
        in->Read(buffer, 1024);
        const size_t got = in->LastRead();
        if (got == 0)
            break;
        bytes.append(buffer, got);
        if (bytes.size() > static_cast<size_t>(kWebTextMaxBytes))
            return wxString();
    }
    return wxString(bytes.data(), conv, bytes.size());
}
