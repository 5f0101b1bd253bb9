#pragma once

#include <wx/string.h>

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class wxEvtHandler;

// One HTTP transfer over libcurl, driven from one thread at a time: GET into a sink, multipart
// POST, the status of the last response, proxy and credentials. TLS peer and host checks stay
// on. Progress and the end go to an event handler as posted CurlTransferEvents when the flags
// ask for them; an abort flag set by another thread ends a running transfer within about
// kAbortPollMs, also while the server sends nothing. At most kMaxRedirects redirections are
// followed; one that leaves https, or that would send a post's body to another scheme or host
// again (307, 308), ends the transfer. A body larger than its limit ends it too, before the
// first byte when the server announces the size.
class CurlHttpClient
{
public:
    enum Flags
    {
        FLAG_PROGRESS = 1,
        FLAG_BEGIN_END = 2
    };

    // Why the last transfer did not complete.
    enum Failure
    {
        FAILURE_NONE = 0,
        // No connection: the host is unknown, refuses or does not answer.
        FAILURE_CONNECT,
        // A time limit or the low-speed limit ended it.
        FAILURE_TIMEOUT,
        // The answer stopped before its end, or the server closed without one.
        FAILURE_CUT,
        FAILURE_TOO_MANY_REDIRECTS,
        FAILURE_ABORTED,
        // The sink refused the bytes.
        FAILURE_WRITE,
        // The body would be larger than its limit.
        FAILURE_TOO_LARGE,
        // A redirection to plain http from https, or a post's body bound for another address.
        FAILURE_REDIRECT_REFUSED,
        FAILURE_OTHER
    };

    static constexpr long kMaxRedirects = 10;
    // Below this rate for the low-speed time a transfer ends.
    static constexpr long kLowSpeedBytesPerSecond = 10;
    static constexpr int kAbortPollMs = 100;
    // The body of a call site that names no limit of its own.
    static constexpr long long kDefaultMaxBodyBytes = 16LL * 1024 * 1024;

    // Takes the bytes of the body; false stops the transfer as a write error.
    using BodySink = std::function<bool(const char* data, size_t size)>;
    // libcurl's header function: a block of size times count bytes and the user's pointer.
    using HeaderFunction = size_t (*)(char* data, size_t size, size_t count, void* userData);

    CurlHttpClient();
    ~CurlHttpClient();
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    void setFollowLocation(bool follow) { m_followLocation = follow; }
    void setUserAgent(const wxString& userAgent) { m_userAgent = userAgent; }
    // The certificate authorities a server's certificate is checked against, as one PEM
    // file; empty: the system's.
    void setCaFile(const wxString& path) { m_caFile = path; }
    // Empty texts send no credentials.
    void setCredentials(const wxString& username, const wxString& password);
    // Nothing at all is set when use is false; otherwise the host when it is not empty, the
    // port when it is above 0, and "user:password" when either of them is not empty.
    void setProxy(bool use, const wxString& host, long port, const wxString& username, const wxString& password);
    // The libcurl proxy options that setProxy chose, by name ("CURLOPT_PROXYPORT", ...).
    const std::vector<std::string>& getProxyOptionNames() const { return m_proxyOptionNames; }
    // Seconds; 0 leaves libcurl's default (no limit). A transfer below kLowSpeedBytesPerSecond
    // for lowSpeedSeconds ends; totalSeconds bounds the whole transfer, redirects included.
    void setTimeouts(long connectSeconds, long lowSpeedSeconds, long totalSeconds = 0);
    void setEvtHandler(wxEvtHandler* handler, int id, int flags);
    void setHeaderFunction(HeaderFunction function, void* userData);
    void setAbortFlag(const std::atomic<bool>* abort) { m_abort = abort; }
    // The most body bytes the sink is given; a larger answer ends as FAILURE_TOO_LARGE.
    void setMaxBodyBytes(long long bytes) { m_maxBodyBytes = bytes; }
    long long getMaxBodyBytes() const { return m_maxBodyBytes; }

    // Parts of the next post, in order.
    void addFormFile(const wxString& name, const wxString& path);
    void addFormContents(const wxString& name, const wxString& value);

    // True when libcurl completed the transfer (any status): the whole body reached the sink.
    bool get(const wxString& url, const BodySink& sink);
    // Posts the parts added so far as one multipart form; the body is kept for getResponseBody.
    bool post(const wxString& url);

    // The status of the last response; 0 when none came.
    long getResponseCode() const { return m_responseCode; }
    const std::string& getResponseBody() const { return m_responseBody; }
    // libcurl's text for the last failure, or where a refused redirection led; empty after a
    // completed transfer.
    const wxString& getErrorText() const { return m_errorText; }
    bool wasAborted() const { return m_aborted; }
    Failure getFailure() const { return m_failure; }

private:
    struct FormPart
    {
        bool isFile;
        std::string name;
        std::string value;
    };

    // libcurl's callbacks, which reach the members.
    struct Callbacks;
    friend struct Callbacks;

    bool perform(const wxString& url, const BodySink& sink, bool isPost);
    // The steps of one transfer; the handles are libcurl's, kept out of this header.
    void beginTransfer(const BodySink& sink, bool isPost);
    void readOrigin(const std::string& urlText);
    void setOptions(void* handle, const std::string& urlText, char* errorBuffer);
    void* attachForm(void* handle) const;
    void takeOutcome(void* handle, int resultCode, const char* errorBuffer);
    // One header line of the current response; false ends the transfer.
    bool onHeaderLine(const char* data, size_t size);
    // Whether the redirection of the current response to its Location may be followed.
    bool mayFollow(const std::string& location);
    // Runs the prepared easy handle to its end or the abort; libcurl's result code.
    int run(void* handle);
    // False asks libcurl to abort.
    bool onProgress(double downTotal, double downNow, double upTotal, double upNow);
    void postEvent(int type, double done, double total, bool ok) const;

    bool m_followLocation = false;
    wxString m_userAgent;
    wxString m_caFile;
    wxString m_username;
    wxString m_password;
    bool m_useProxy = false;
    wxString m_proxyHost;
    long m_proxyPort = -1;
    wxString m_proxyUserPwd;
    std::vector<std::string> m_proxyOptionNames;
    long m_connectTimeout = 0;
    long m_lowSpeedTime = 0;
    long m_totalTimeout = 0;
    wxEvtHandler* m_handler = nullptr;
    int m_eventId = -1;
    int m_flags = 0;
    HeaderFunction m_headerFunction = nullptr;
    void* m_headerData = nullptr;
    const std::atomic<bool>* m_abort = nullptr;
    std::vector<FormPart> m_formParts;

    const BodySink* m_sink = nullptr;
    long m_responseCode = 0;
    std::string m_responseBody;
    wxString m_errorText;
    bool m_aborted = false;
    Failure m_failure = FAILURE_NONE;
    long long m_lastDown = -1;
    long long m_lastUp = -1;
    long long m_maxBodyBytes = kDefaultMaxBodyBytes;

    // Of the running transfer.
    void* m_handle = nullptr;
    bool m_isPost = false;
    std::string m_originScheme;
    std::string m_originHost;
    std::string m_originPort;
    long m_status = 0;
    bool m_locationSeen = false;
    bool m_postBecameGet = false;
    long long m_bodyBytes = 0;
    bool m_tooLarge = false;
    bool m_redirectRefused = false;
};
