#include "foundation/web/WebUpdateRequest.h"

#include "foundation/common/URLDesc.h"
#include "foundation/config/ConfigFile.h"
#include "foundation/config/ConfigMgrProxySettings.h"
#include "foundation/platform/CurlHttpClient.h"
#include "foundation/platform/UnicodeText.h"
#include "foundation/web/WebTransferSetup.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/utils.h>

#include <string>

wxString getResponseText(int code)
{
    switch (code)
    {
    case WEB_RESULT_OK:
        return "Response is OK";
    case WEB_RESULT_NO_RESPONSE:
        return "No response from the server. Maybe you are not connected to the internet or the server is not "
               "available.";
    case WEB_RESULT_EMPTY:
        return "Response is empty.";
    case WEB_RESULT_BAD_RESPONSE:
        return "Bad response from the server.";
    case WEB_RESULT_BAD_HEADER:
        return "Bad response header";
    case WEB_RESULT_WRITE_FAILED:
        return "The downloaded file cannot be saved.";
    case WEB_RESULT_INSECURE_ADDRESS:
        return "The update server's address is not an https address.";
    default:
        return wxString();
    }
}

wxString getUpdateServerBase()
{
    ConfigFile* file = getConfigFile(SETTINGS_PROGRAM);
    if (!file)
        return wxString();
    wxString base;
    if (!file->read("/updates/updateserver", base))
        file->read("/webservice/baseserver", base);
    while (base.EndsWith("/"))
        base.RemoveLast();
    return base;
}

void loadProxySettings(URLDesc& desc)
{
    ConfigFile* file = getConfigFile(SETTINGS_PROGRAM);
    if (!file)
        return;
    const wxString group = file->getPath();
    ConfigMgrProxySettings(file).load(&desc);
    file->setPath(group);
}

wxString makeUserAgent()
{
    return wxString::Format("QuorTune %u.%u.%u (%s.%s.%s) ", 0u, 20u, 46u, "2011", "05", "27") + wxGetOsDescription();
}

wxString encodeUrlComponent(const wxString& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    const std::string bytes = text.utf8_string();
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes)
    {
        const unsigned char u = static_cast<unsigned char>(c);
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' || u == '.' ||
            u == '_' || u == '~')
            out += c;
        else
        {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 15];
        }
    }
    return wxString::FromAscii(out.c_str());
}

wxString joinQueryParameters(const wxVariantHash& params)
{
    wxString query;
    for (const auto& entry : params)
    {
        wxVariant value = entry.second;
        query += encodeUrlComponent(entry.first) + "=" + encodeUrlComponent(value.MakeString()) + "&";
    }
    return query;
}

size_t onHeaderData(char* data, size_t size, size_t count, void* buffer)
{
    const size_t bytes = size * count;
    if (!buffer || !data)
        return bytes;
    auto* text = static_cast<wxString*>(buffer);
    const wxString block(data, *wxConvCurrent, bytes);
    const wxString joined = *text + block;
    *text = wxString::FromAscii(joined.ToAscii());
    return bytes;
}

wxString findHeaderFileName(const wxString& headers)
{
    static const wxString kKey = "filename=\"";
    size_t from = 0;
    while (true)
    {
        const size_t at = headers.find(kKey, from);
        if (at == wxString::npos)
            return wxString();
        const size_t begin = at + kKey.length();
        size_t end = begin;
        bool dotsOnly = true;
        while (end < headers.length())
        {
            const wxUniChar c = headers[end];
            const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                 c == '.' || c == '_' || c == '-';
            if (!allowed)
                break;
            dotsOnly = dotsOnly && c == '.';
            ++end;
        }
        if (end < headers.length() && headers[end] == '"' && end - begin >= 2 && !dotsOnly)
            return headers.substr(begin, end - begin);
        from = begin;
    }
}

int classifyWebAnswer(long status, bool complete, size_t bodySize, bool expectFile, const wxString& headers,
                      wxString* fileName)
{
    if (status == 0)
        return WEB_RESULT_NO_RESPONSE;
    if (bodySize < 2)
        return WEB_RESULT_EMPTY;
    // A 200 whose body was cut short is no answer to act on either.
    if (status != 200 || !complete)
        return WEB_RESULT_BAD_RESPONSE;
    if (!expectFile)
        return WEB_RESULT_OK;
    const wxString name = findHeaderFileName(headers);
    if (name.empty())
        return WEB_RESULT_BAD_HEADER;
    if (fileName)
        *fileName = name;
    return WEB_RESULT_OK;
}

namespace
{
// Into a file beside the target, moved over it only once every byte is on disk, so a failed
// write keeps the file that was there.
bool storeWebFile(const wxString& path, const std::string& body)
{
    const wxString temporary = path + ".tmp";
    bool written = false;
    {
        wxFFile file(temporary, "wb");
        if (file.IsOpened())
        {
            written = file.Write(body.data(), body.size()) == body.size();
            written = file.Close() && written;
        }
    }
    if (written && wxRenameFile(temporary, path, true))
        return true;
    if (wxFileExists(temporary))
        wxRemoveFile(temporary);
    return false;
}
}

WebRequestOutcome performUpdateRequest(const URLDesc& desc, bool expectFile, const wxString& directory,
                                       const std::atomic<bool>* abort)
{
    CurlHttpClient client;
    applyURLDesc(client, desc, false, expectFile ? WEB_TRANSFER_FILE : WEB_TRANSFER_TEXT);
    client.setUserAgent(makeUserAgent());
    client.setAbortFlag(abort);
    client.setMaxBodyBytes(expectFile ? kWebUpdateFileMaxBytes : kWebTextMaxBytes);
    wxString headers;
    client.setHeaderFunction(&onHeaderData, &headers);
    std::string body;
    const bool complete = client.get(desc.m_host, [&body](const char* data, size_t size) {
        body.append(data, size);
        return true;
    });
    const long status = client.getResponseCode();

    WebRequestOutcome outcome;
    wxString name;
    outcome.code = classifyWebAnswer(status, complete, body.size(), expectFile, headers, &name);
    const CurlHttpClient::Failure failure = client.getFailure();
    if (failure == CurlHttpClient::FAILURE_TOO_LARGE || failure == CurlHttpClient::FAILURE_REDIRECT_REFUSED)
    {
        // Refused before or during its body: no part of it is an answer, nor "empty".
        outcome.code = WEB_RESULT_BAD_RESPONSE;
        outcome.text = describeTransferFailure(client);
    }
    else if (outcome.code == WEB_RESULT_BAD_RESPONSE)
        outcome.text =
            complete || status != 200 ? UnicodeText::fromUtf8(body.data(), body.size()) : client.getErrorText();
    else if (outcome.code == WEB_RESULT_OK && !expectFile)
        outcome.text = UnicodeText::fromUtf8(body.data(), body.size());
    else if (outcome.code == WEB_RESULT_OK)
    {
        const wxString path = directory + name;
        if (storeWebFile(path, body))
            outcome.text = path;
        else
            outcome.code = WEB_RESULT_WRITE_FAILED;
    }
    return outcome;
}
