#include "foundation/platform/CurlHttpClient.h"

#include "foundation/platform/AddressText.h"
#include "foundation/platform/CurlLibrary.h"
#include "foundation/platform/CurlTransferEvent.h"
#include "foundation/platform/UnicodeText.h"

#include <curl/curl.h>

#include <wx/event.h>

#include <cstdlib>
#include <strings.h>

namespace
{
// Only reached inside a transfer, which first made sure the library is there.
const CurlLibrary& curlLib()
{
    return *CurlLibrary::get();
}
} // namespace

struct CurlHttpClient::Callbacks
{
    static size_t body(char* data, size_t size, size_t count, void* user)
    {
        auto* self = static_cast<CurlHttpClient*>(user);
        const size_t bytes = size * count;
        if (bytes == 0)
            return 0;
        // Checked before the sink sees the bytes: nothing over the limit is ever kept.
        if (self->m_maxBodyBytes > 0 && self->m_bodyBytes + static_cast<long long>(bytes) > self->m_maxBodyBytes)
        {
            self->m_tooLarge = true;
            return 0;
        }
        self->m_bodyBytes += static_cast<long long>(bytes);
        // libcurl treats any other count as a write error and ends the transfer.
        if (self->m_sink && !(*self->m_sink)(data, bytes))
            return 0;
        return bytes;
    }

    static size_t header(char* data, size_t size, size_t count, void* user)
    {
        auto* self = static_cast<CurlHttpClient*>(user);
        const size_t bytes = size * count;
        if (!self->onHeaderLine(data, bytes))
            return 0;
        if (self->m_headerFunction)
            return self->m_headerFunction(data, size, count, self->m_headerData);
        return bytes;
    }

    static std::string lower(std::string text)
    {
        for (char& c : text)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return text;
    }

    // Scheme, host and port (the scheme's own when none is written), in lower case; false when
    // the address cannot be read.
    static bool partsOf(CURLU* address, std::string& scheme, std::string& host, std::string& port)
    {
        char* parts[3] = {};
        const bool read = curlLib().urlGet(address, CURLUPART_SCHEME, &parts[0], 0) == CURLUE_OK &&
                          curlLib().urlGet(address, CURLUPART_HOST, &parts[1], 0) == CURLUE_OK &&
                          curlLib().urlGet(address, CURLUPART_PORT, &parts[2], CURLU_DEFAULT_PORT) == CURLUE_OK;
        if (read)
        {
            scheme = lower(parts[0]);
            host = lower(parts[1]);
            port = parts[2];
        }
        for (char* part : parts)
            curlLib().free(part);
        return read;
    }

    static int progress(void* user, curl_off_t downTotal, curl_off_t downNow, curl_off_t upTotal, curl_off_t upNow)
    {
        auto* self = static_cast<CurlHttpClient*>(user);
        return self->onProgress(static_cast<double>(downTotal), static_cast<double>(downNow),
                                static_cast<double>(upTotal), static_cast<double>(upNow))
                   ? 0
                   : 1;
    }

    static Failure failureOf(CURLcode result, bool aborted)
    {
        switch (result)
        {
        case CURLE_OK: return FAILURE_NONE;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT: return FAILURE_CONNECT;
        case CURLE_OPERATION_TIMEDOUT: return FAILURE_TIMEOUT;
        case CURLE_PARTIAL_FILE:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_GOT_NOTHING: return FAILURE_CUT;
        case CURLE_TOO_MANY_REDIRECTS: return FAILURE_TOO_MANY_REDIRECTS;
        case CURLE_WRITE_ERROR: return FAILURE_WRITE;
        case CURLE_FILESIZE_EXCEEDED: return FAILURE_TOO_LARGE;
        case CURLE_ABORTED_BY_CALLBACK: return aborted ? FAILURE_ABORTED : FAILURE_OTHER;
        default: return FAILURE_OTHER;
        }
    }

};

CurlHttpClient::CurlHttpClient() = default;

CurlHttpClient::~CurlHttpClient() = default;

void CurlHttpClient::setCredentials(const wxString& username, const wxString& password)
{
    m_username = username;
    m_password = password;
}

void CurlHttpClient::setProxy(bool use, const wxString& host, long port, const wxString& username,
                              const wxString& password)
{
    m_useProxy = use;
    m_proxyHost.clear();
    m_proxyPort = -1;
    m_proxyUserPwd.clear();
    m_proxyOptionNames.clear();
    if (!use)
        return;
    if (!host.empty())
    {
        m_proxyHost = host;
        m_proxyOptionNames.push_back("CURLOPT_PROXY");
    }
    if (port > 0)
    {
        m_proxyPort = port;
        m_proxyOptionNames.push_back("CURLOPT_PROXYPORT");
    }
    if (!username.empty() || !password.empty())
    {
        m_proxyUserPwd = username + ":" + password;
        m_proxyOptionNames.push_back("CURLOPT_PROXYUSERPWD");
    }
}

void CurlHttpClient::setTimeouts(long connectSeconds, long lowSpeedSeconds, long totalSeconds)
{
    m_connectTimeout = connectSeconds;
    m_lowSpeedTime = lowSpeedSeconds;
    m_totalTimeout = totalSeconds;
}

void CurlHttpClient::setEvtHandler(wxEvtHandler* handler, int id, int flags)
{
    m_handler = handler;
    m_eventId = id;
    m_flags = flags;
}

void CurlHttpClient::setHeaderFunction(HeaderFunction function, void* userData)
{
    m_headerFunction = function;
    m_headerData = userData;
}

void CurlHttpClient::addFormFile(const wxString& name, const wxString& path)
{
    m_formParts.push_back({true, name.utf8_string(), std::string(path.fn_str())});
}

void CurlHttpClient::addFormContents(const wxString& name, const wxString& value)
{
    m_formParts.push_back({false, name.utf8_string(), value.utf8_string()});
}

bool CurlHttpClient::get(const wxString& url, const BodySink& sink)
{
    return perform(url, sink, false);
}

bool CurlHttpClient::post(const wxString& url)
{
    m_responseBody.clear();
    BodySink keep = [this](const char* data, size_t size) {
        m_responseBody.append(data, size);
        return true;
    };
    return perform(url, keep, true);
}

bool CurlHttpClient::onProgress(double downTotal, double downNow, double upTotal, double upNow)
{
    if (m_abort && m_abort->load())
    {
        m_aborted = true;
        return false;
    }
    if (m_flags & FLAG_PROGRESS)
    {
        // libcurl calls this many times a second; only a change is worth an event.
        const long long down = static_cast<long long>(downNow);
        const long long up = static_cast<long long>(upNow);
        if (down != m_lastDown && (down > 0 || downTotal > 0))
            postEvent(wxEVT_CURL_DOWNLOAD, downNow, downTotal, false);
        if (up != m_lastUp && (up > 0 || upTotal > 0))
            postEvent(wxEVT_CURL_UPLOAD, upNow, upTotal, false);
        m_lastDown = down;
        m_lastUp = up;
    }
    return true;
}

void CurlHttpClient::postEvent(int type, double done, double total, bool ok) const
{
    if (!m_handler)
        return;
    CurlTransferEvent event(type, m_eventId);
    event.setProgress(done, total);
    event.setOutcome(ok, m_responseCode);
    event.setFailure(m_failure);
    m_handler->AddPendingEvent(event);
}

int CurlHttpClient::run(void* handle)
{
    CURL* curl = static_cast<CURL*>(handle);
    CURLM* multi = curlLib().multiInit();
    if (!multi)
        return static_cast<int>(curlLib().easyPerform(curl));
    curlLib().multiAddHandle(multi, curl);
    // libcurl calls the progress function only about once a second while nothing arrives; the
    // abort flag is read between short waits instead, so a cancel is never that late.
    CURLcode result = CURLE_OK;
    while (true)
    {
        int running = 0;
        if (curlLib().multiPerform(multi, &running) != CURLM_OK)
        {
            result = CURLE_FAILED_INIT;
            break;
        }
        if (running == 0)
        {
            int left = 0;
            while (CURLMsg* message = curlLib().multiInfoRead(multi, &left))
                if (message->msg == CURLMSG_DONE)
                    result = message->data.result;
            break;
        }
        if (m_abort && m_abort->load())
        {
            m_aborted = true;
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        curlLib().multiPoll(multi, nullptr, 0, kAbortPollMs, nullptr);
    }
    curlLib().multiRemoveHandle(multi, curl);
    curlLib().multiCleanup(multi);
    return static_cast<int>(result);
}

void CurlHttpClient::beginTransfer(const BodySink& sink, bool isPost)
{
    m_responseCode = 0;
    m_errorText.clear();
    m_aborted = false;
    m_failure = FAILURE_NONE;
    m_lastDown = -1;
    m_lastUp = -1;
    m_sink = &sink;
    m_isPost = isPost;
    m_status = 0;
    m_locationSeen = false;
    m_postBecameGet = false;
    m_bodyBytes = 0;
    m_tooLarge = false;
    m_redirectRefused = false;
}

void CurlHttpClient::readOrigin(const std::string& urlText)
{
    m_originScheme.clear();
    m_originHost.clear();
    m_originPort.clear();
    if (CURLU* origin = curlLib().url())
    {
        if (curlLib().urlSet(origin, CURLUPART_URL, urlText.c_str(), 0) == CURLUE_OK)
            Callbacks::partsOf(origin, m_originScheme, m_originHost, m_originPort);
        curlLib().urlCleanup(origin);
    }
}

// libcurl copies every text option it is given, so the texts here may end with this call.
void CurlHttpClient::setOptions(void* handle, const std::string& urlText, char* errorBuffer)
{
    CURL* curl = static_cast<CURL*>(handle);
    const std::string userAgent = m_userAgent.utf8_string();
    const std::string username = m_username.utf8_string();
    const std::string password = m_password.utf8_string();
    const std::string proxyHost = m_proxyHost.utf8_string();
    const std::string proxyUserPwd = m_proxyUserPwd.utf8_string();
    const std::string caFile = m_caFile.utf8_string();

    curlLib().easySetopt(curl, CURLOPT_URL, urlText.c_str());
    curlLib().easySetopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curlLib().easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    curlLib().easySetopt(curl, CURLOPT_FOLLOWLOCATION, m_followLocation ? 1L : 0L);
    // A redirect loop would otherwise run as fast as the server answers.
    curlLib().easySetopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
    // Only web addresses: a redirect must not lead to file:// or another scheme.
    curlLib().easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // What came over https never goes on over plain http.
    curlLib().easySetopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, m_originScheme == "https" ? "https" : "http,https");
    // A size announced above the limit ends the transfer before its body.
    if (m_maxBodyBytes > 0)
        curlLib().easySetopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_maxBodyBytes));
    curlLib().easySetopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curlLib().easySetopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.empty())
        curlLib().easySetopt(curl, CURLOPT_CAINFO, caFile.c_str());
    if (!userAgent.empty())
        curlLib().easySetopt(curl, CURLOPT_USERAGENT, userAgent.c_str());
    if (!username.empty() || !password.empty())
    {
        curlLib().easySetopt(curl, CURLOPT_USERNAME, username.c_str());
        curlLib().easySetopt(curl, CURLOPT_PASSWORD, password.c_str());
        curlLib().easySetopt(curl, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_ANY));
    }
    if (m_useProxy)
    {
        if (!proxyHost.empty())
            curlLib().easySetopt(curl, CURLOPT_PROXY, proxyHost.c_str());
        if (m_proxyPort > 0)
            curlLib().easySetopt(curl, CURLOPT_PROXYPORT, m_proxyPort);
        if (!proxyUserPwd.empty())
            curlLib().easySetopt(curl, CURLOPT_PROXYUSERPWD, proxyUserPwd.c_str());
    }
    if (m_connectTimeout > 0)
        curlLib().easySetopt(curl, CURLOPT_CONNECTTIMEOUT, m_connectTimeout);
    if (m_lowSpeedTime > 0)
    {
        curlLib().easySetopt(curl, CURLOPT_LOW_SPEED_LIMIT, kLowSpeedBytesPerSecond);
        curlLib().easySetopt(curl, CURLOPT_LOW_SPEED_TIME, m_lowSpeedTime);
    }
    if (m_totalTimeout > 0)
        curlLib().easySetopt(curl, CURLOPT_TIMEOUT, m_totalTimeout);
    curlLib().easySetopt(curl, CURLOPT_WRITEFUNCTION, &Callbacks::body);
    curlLib().easySetopt(curl, CURLOPT_WRITEDATA, this);
    curlLib().easySetopt(curl, CURLOPT_NOPROGRESS, 0L);
    curlLib().easySetopt(curl, CURLOPT_XFERINFOFUNCTION, &Callbacks::progress);
    curlLib().easySetopt(curl, CURLOPT_XFERINFODATA, this);
    // Ours first, for the redirections; it hands every line on. libcurl bounds the headers.
    curlLib().easySetopt(curl, CURLOPT_HEADERFUNCTION, &Callbacks::header);
    curlLib().easySetopt(curl, CURLOPT_HEADERDATA, this);
}

void* CurlHttpClient::attachForm(void* handle) const
{
    CURL* curl = static_cast<CURL*>(handle);
    curl_mime* form = curlLib().mimeInit(curl);
    for (const FormPart& part : m_formParts)
    {
        curl_mimepart* mimePart = curlLib().mimeAddpart(form);
        curlLib().mimeName(mimePart, part.name.c_str());
        if (part.isFile)
            curlLib().mimeFiledata(mimePart, part.value.c_str());
        else
            curlLib().mimeData(mimePart, part.value.data(), part.value.size());
    }
    curlLib().easySetopt(curl, CURLOPT_MIMEPOST, form);
    return form;
}

void CurlHttpClient::takeOutcome(void* handle, int resultCode, const char* errorBuffer)
{
    const CURLcode result = static_cast<CURLcode>(resultCode);
    long code = 0;
    curlLib().easyGetinfo(static_cast<CURL*>(handle), CURLINFO_RESPONSE_CODE, &code);
    m_responseCode = code;
    m_failure = Callbacks::failureOf(result, m_aborted);
    const bool redirected = m_status >= 300 && m_status <= 399;
    if (m_redirectRefused || (result == CURLE_UNSUPPORTED_PROTOCOL && redirected))
    {
        m_failure = FAILURE_REDIRECT_REFUSED;
        if (!m_redirectRefused)
            m_errorText = "to an address of another scheme";
    }
    else if (m_tooLarge || result == CURLE_FILESIZE_EXCEEDED)
    {
        m_failure = FAILURE_TOO_LARGE;
        m_errorText = wxString::Format("an answer larger than %lld bytes", m_maxBodyBytes);
    }
    else if (result != CURLE_OK)
        // libcurl may quote the address; its user info stays out of every text shown or logged.
        m_errorText = AddressText::withoutUserInfo(errorBuffer[0]
                                                       ? UnicodeText::fromUtf8(errorBuffer)
                                                       : UnicodeText::fromUtf8(curlLib().easyStrerror(result)));
}

bool CurlHttpClient::perform(const wxString& url, const BodySink& sink, bool isPost)
{
    beginTransfer(sink, isPost);
    if (!CurlLibrary::get())
    {
        m_errorText = "the HTTP library libcurl.so.4 cannot be opened";
        m_sink = nullptr;
        return false;
    }
    CURL* curl = curlLib().easyInit();
    if (!curl)
    {
        m_errorText = "cannot create a transfer";
        m_sink = nullptr;
        return false;
    }
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const std::string urlText = url.utf8_string();
    m_handle = curl;
    readOrigin(urlText);
    setOptions(curl, urlText, errorBuffer);
    curl_mime* form = isPost ? static_cast<curl_mime*>(attachForm(curl)) : nullptr;

    const int result = run(curl);
    takeOutcome(curl, result, errorBuffer);
    curlLib().mimeFree(form);
    curlLib().easyCleanup(curl);
    m_handle = nullptr;
    m_sink = nullptr;
    if (m_flags & FLAG_BEGIN_END)
        postEvent(wxEVT_CURL_END_PERFORM, 0, 0, result == CURLE_OK);
    return result == CURLE_OK;
}

bool CurlHttpClient::onHeaderLine(const char* data, size_t size)
{
    std::string line(data, size);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
    if (line.compare(0, 5, "HTTP/") == 0)
    {
        // A new response: an interim 100, a proxy's answer, a redirection or the final one.
        const size_t space = line.find(' ');
        m_status = space == std::string::npos ? 0 : std::strtol(line.c_str() + space + 1, nullptr, 10);
        m_locationSeen = false;
        return true;
    }
    // libcurl follows the first Location of a 3xx other than 304.
    if (!m_followLocation || m_status < 300 || m_status > 399 || m_status == 304 || m_locationSeen)
        return true;
    if (line.size() < 9 || strncasecmp(line.c_str(), "location:", 9) != 0)
        return true;
    m_locationSeen = true;
    const size_t begin = line.find_first_not_of(" \t", 9);
    if (begin == std::string::npos)
        return true;
    return mayFollow(line.substr(begin));
}

bool CurlHttpClient::mayFollow(const std::string& location)
{
    const char* current = nullptr;
    curlLib().easyGetinfo(static_cast<CURL*>(m_handle), CURLINFO_EFFECTIVE_URL, &current);
    CURLU* target = curlLib().url();
    if (!target)
        return true;
    std::string currentScheme;
    std::string scheme;
    std::string host;
    std::string port;
    char* whole = nullptr;
    // Relative to the address that answered, as libcurl resolves it.
    const bool read = current && curlLib().urlSet(target, CURLUPART_URL, current, 0) == CURLUE_OK &&
                      Callbacks::partsOf(target, currentScheme, host, port) &&
                      curlLib().urlSet(target, CURLUPART_URL, location.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK &&
                      Callbacks::partsOf(target, scheme, host, port) &&
                      curlLib().urlGet(target, CURLUPART_URL, &whole, 0) == CURLUE_OK;
    const wxString shown = whole ? AddressText::withoutUserInfo(UnicodeText::fromUtf8(whole)) : wxString();
    curlLib().free(whole);
    curlLib().urlCleanup(target);
    // What libcurl cannot read it does not follow either.
    if (!read)
        return true;
    // Also where a plain address led to https first.
    if ((m_originScheme == "https" || currentScheme == "https") && scheme != "https")
    {
        m_redirectRefused = true;
        m_errorText = "from https to " + shown;
        return false;
    }
    // 307 and 308 send the body again; 301, 302 and 303 go on as a GET without it.
    const bool bodyAgain = m_isPost && !m_postBecameGet && (m_status == 307 || m_status == 308);
    if (bodyAgain && (scheme != m_originScheme || host != m_originHost || port != m_originPort))
    {
        m_redirectRefused = true;
        m_errorText = "with its body to another address, " + shown;
        return false;
    }
    if (m_isPost && (m_status == 301 || m_status == 302 || m_status == 303))
        m_postBecameGet = true;
    return true;
}
