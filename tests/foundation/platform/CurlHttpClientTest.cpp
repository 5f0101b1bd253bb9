/*
 * Runs CurlHttpClient against local HTTP and HTTPS servers and checks how a transfer is reported:
 * whether it completed, with which status, body, error text and failure kind. A typical test
 * registers routes on an HttpTestServer, sets the client's options and then calls fetch, which
 * gathers the body through the sink passed to get; a post leaves its reply in the client instead.
 * The servers' request logs show what was really sent. They grow over a whole test, so loops
 * compare counts taken before and after a request. For slow answers the time bound lies below what
 * the server needs to finish, so passing means the client ended the transfer itself.
 */
#include "foundation/platform/CurlHttpClient.h"

#include "support/ChildProcess.h"
#include "support/HttpTestServer.h"
#include "support/TempDir.h"
#include "support/TlsTestFront.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace
{
// A snapshot of one request's outcome, so a later request on the same client does not change what
// a test has already got.
struct Fetched
{
    bool complete;
    long status;
    std::string body;
};

// Runs one GET to its end. The status is read after get returns, because it belongs to the
// client's latest request. The result does not tell why a transfer failed; tests ask the client
// for that before its next request.
Fetched fetch(CurlHttpClient& client, const std::string& url)
{
    Fetched result{false, 0, {}};
    // The body may come in several pieces, so the sink appends them. Returning true asks for more;
    // false would end the transfer as a failure.
    result.complete = client.get(wxString::FromUTF8(url), [&result](const char* data, size_t size) {
        result.body.append(data, size);
        return true;
    });
    result.status = client.getResponseCode();
    return result;
}

// Has the shape of a libcurl header callback, with the target string passed as the user pointer.
// It must return the full size * count, since libcurl takes any other number as an error and ends
// the transfer. It appends, so the header lines of successive responses gather in one string.
size_t keepHeaders(char* data, size_t size, size_t count, void* user)
{
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}
}

// Completion is about the transfer, not the verdict of the server: a 500 or 404 whose body arrived
// whole gives true and an empty error text, and callers have to look at the status themselves.
TEST(CurlHttpClientTest, CompletedAnswersKeepStatusAndBodyWhateverTheStatus)
{
    HttpTestServer server;
    HttpTestServer::Response chunked = HttpTestServer::text(200, std::string(5000, 'c'));
    chunked.chunked = true;
    // 5000 bytes in pieces of 700 make seven full pieces and a last one of 100, so the body has to
    // be put together from uneven parts.
    chunked.chunkSize = 700;
    server.route("/ok", HttpTestServer::text(200, "hello"));
    server.route("/chunked", chunked);
    server.route("/error", HttpTestServer::text(500, "FWU_CRCFAIL\nbad"));
    const struct
    {
        const char* path;
        long status;
        std::string body;
    } cases[] = {
        {"/ok", 200, "hello"},
        {"/chunked", 200, std::string(5000, 'c')},
        {"/error", 500, "FWU_CRCFAIL\nbad"},
        {"/missing", 404, "not found"},
    };
    for (const auto& c : cases)
    {
        CurlHttpClient client;
        const Fetched got = fetch(client, server.baseUrl() + c.path);
        EXPECT_TRUE(got.complete) << c.path;
        EXPECT_EQ(got.status, c.status) << c.path;
        EXPECT_EQ(got.body, c.body) << c.path;
        EXPECT_TRUE(client.getErrorText().empty()) << c.path;
    }
}

// Three ways to fail on one client: the answer ends early, the sink refuses, nothing listens.
// Using the same client also shows that a failure does not spoil the requests after it.
TEST(CurlHttpClientTest, CutOrRefusedTransfersAreNotComplete)
{
    HttpTestServer server;
    HttpTestServer::Response cut = HttpTestServer::text(200, "only part");
    // Announces 5000 bytes but has 9 to send, so the end of the connection comes too early. The
    // status is still 200 because the header had arrived before the cut.
    cut.announcedLength = 5000;
    server.route("/cut", cut);
    server.route("/ok", HttpTestServer::text(200, "whole body"));

    CurlHttpClient client;
    Fetched got = fetch(client, server.baseUrl() + "/cut");
    EXPECT_FALSE(got.complete);
    EXPECT_EQ(got.status, 200);
    EXPECT_FALSE(client.getErrorText().empty());

    // A sink that cannot keep the bytes ends the transfer as a failure.
    const bool complete = client.get(wxString::FromUTF8(server.baseUrl() + "/ok"), [](const char*, size_t) {
        return false;
    });
    EXPECT_FALSE(complete);

    // The address is taken while the server still runs, so the request after the stop goes to a
    // port that was in use a moment ago.
    const std::string gone = server.baseUrl() + "/ok";
    server.stop();
    got = fetch(client, gone);
    EXPECT_FALSE(got.complete);
    // Zero means no response arrived. It also shows that the status of an earlier request on this
    // client is not carried over.
    EXPECT_EQ(got.status, 0);
}

// Checks which libcurl options a proxy setting leads to, without any request. Host, port and
// credentials are decided separately: an empty host still leaves the port option, ports -1 and 0
// both leave it out, and either a user or a password alone is enough for the credentials option.
// With the use flag off, nothing is set whatever else is given.
TEST(CurlHttpClientTest, ProxyOptionsFollowTheUseFlagAndWhatIsGiven)
{
    const struct
    {
        bool use;
        const char* host;
        long port;
        const char* user;
        const char* password;
        // Compared as a whole vector, so the order of the names counts as well.
        std::vector<std::string> expected;
    } cases[] = {
        {false, "proxy.example", 3128, "user", "secret", {}},
        {true, "", 8080, "", "", {"CURLOPT_PROXYPORT"}},
        {true, "proxy.example", -1, "", "", {"CURLOPT_PROXY"}},
        {true, "proxy.example", 0, "", "secret", {"CURLOPT_PROXY", "CURLOPT_PROXYUSERPWD"}},
        {true, "proxy.example", 3128, "user", "", {"CURLOPT_PROXY", "CURLOPT_PROXYPORT", "CURLOPT_PROXYUSERPWD"}},
    };
    for (const auto& c : cases)
    {
        CurlHttpClient client;
        client.setProxy(c.use, c.host, c.port, c.user, c.password);
        EXPECT_EQ(client.getProxyOptionNames(), c.expected) << c.host << " " << c.port;
    }
}

// The test server plays the proxy, answering every path through its default handler and recording
// what it was sent.
TEST(CurlHttpClientTest, RequestsGoThroughTheProxyWithItsCredentials)
{
    HttpTestServer proxy;
    proxy.setDefault([](const HttpTestServer::Request&) { return HttpTestServer::text(200, "via proxy"); });
    CurlHttpClient client;
    client.setProxy(true, "127.0.0.1", proxy.port(), "puser", "ppass");
    client.setUserAgent("agent/1");
    // Names under .invalid are reserved and do not resolve, so an answer can come only if the
    // client leaves the host name to the proxy.
    const Fetched got = fetch(client, "http://update.invalid/k5update/fwupdate.php?cmd=list");
    EXPECT_TRUE(got.complete);
    EXPECT_EQ(got.body, "via proxy");
    // An assertion rather than an expectation, since the next line reads the first entry of the
    // log.
    ASSERT_EQ(proxy.requestCount(), 1u);
    const HttpTestServer::Request request = proxy.requests()[0];
    // A proxy is sent the whole URL in the request line, where a plain server would get just the
    // path and query.
    EXPECT_EQ(request.target, "http://update.invalid/k5update/fwupdate.php?cmd=list");
    // Basic "puser:ppass".
    EXPECT_EQ(request.header("proxy-authorization"), "Basic cHVzZXI6cHBhc3M=");
    EXPECT_EQ(request.header("user-agent"), "agent/1");
}

TEST(CurlHttpClientTest, HeadersOfEveryResponseReachTheHeaderFunctionAcrossRedirects)
{
    HttpTestServer server;
    HttpTestServer::Response moved = HttpTestServer::text(302, "moved");
    moved.headers.push_back({"Location", "/final"});
    moved.headers.push_back({"X-First", "one"});
    server.route("/start", moved);
    HttpTestServer::Response final = HttpTestServer::text(200, "final body");
    final.headers.push_back({"X-Second", "two"});
    server.route("/final", final);

    std::string headers;
    CurlHttpClient client;
    // The client gets the address of the string, so the string has to outlive the requests made
    // with this function.
    client.setHeaderFunction(&keepHeaders, &headers);
    Fetched got = fetch(client, server.baseUrl() + "/start");
    EXPECT_EQ(got.status, 302) << "redirects are not followed unless asked";

    // The first fetch has already stored X-First. Without clearing, the later search could find
    // that old line instead of the one from the redirected request.
    headers.clear();
    client.setFollowLocation(true);
    got = fetch(client, server.baseUrl() + "/start");
    EXPECT_EQ(got.status, 200);
    EXPECT_EQ(got.body, "final body");
    EXPECT_NE(headers.find("X-First: one"), std::string::npos);
    // Positions in the gathered text give the order of arrival: the 302's header lines come before
    // those of the final 200.
    EXPECT_LT(headers.find("X-First: one"), headers.find("X-Second: two"));
}

// The form is sent twice, as the first attempt is answered with 401. The second request must carry
// the whole file and field again, which is why the parts are checked there.
TEST(CurlHttpClientTest, MultipartPostSendsFilePartsAndFieldsInOrder)
{
    TempDir dir;
    const wxString path = dir.file("report.zip");
    // The length is given explicitly: two letters, two control bytes and nine characters of text
    // make 13. The control bytes show that the file is sent as binary data.
    TempDir::writeText(path, std::string("PK\x03\x04zip bytes", 13));
    HttpTestServer server;
    // Credentials go only to a server that asks for them.
    server.route("/bugreport.php", [](const HttpTestServer::Request& request) {
        if (request.header("authorization").empty())
        {
            HttpTestServer::Response challenge = HttpTestServer::text(401, "who?");
            challenge.headers.push_back({"WWW-Authenticate", "Basic realm=\"reports\""});
            return challenge;
        }
        return HttpTestServer::text(200, "{\"ok\":1}");
    });

    CurlHttpClient client;
    client.setCredentials("user", "pw");
    client.addFormFile("uploadedfile", path);
    client.addFormContents("status", "12");
    EXPECT_TRUE(client.post(wxString::FromUTF8(server.baseUrl() + "/bugreport.php")));
    EXPECT_EQ(client.getResponseCode(), 200);
    EXPECT_EQ(client.getResponseBody(), "{\"ok\":1}");
    // One request without credentials and one after the challenge. Sending them at once would give
    // a count of 1, and the read of the second entry below relies on there being two.
    ASSERT_EQ(server.requestCount(), 2u);
    EXPECT_TRUE(server.requests()[0].header("authorization").empty());
    const HttpTestServer::Request request = server.requests()[1];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.header("authorization"), "Basic dXNlcjpwdw==");
    ASSERT_EQ(request.parts.size(), 2u);
    EXPECT_EQ(request.parts[0].name, "uploadedfile");
    EXPECT_TRUE(request.parts[0].isFile);
    // The server is told the bare file name, not the path in the temporary directory.
    EXPECT_EQ(request.parts[0].fileName, "report.zip");
    EXPECT_EQ(request.parts[0].data, std::string("PK\x03\x04zip bytes", 13));
    EXPECT_EQ(request.parts[1].name, "status");
    EXPECT_FALSE(request.parts[1].isFile);
    EXPECT_EQ(request.parts[1].data, "12");
}

TEST(CurlHttpClientTest, AbortFlagEndsASlowTransferPromptly)
{
    HttpTestServer server;
    HttpTestServer::Response slow = HttpTestServer::text(200, std::string(4000, 's'));
    slow.chunkSize = 10;
    // 4000 bytes in pieces of 10 are 400 pieces; at 100 ms each the answer would take about 40
    // seconds, against the 5 allowed below.
    slow.pauseMs = 100;
    server.route("/slow", slow);

    // Atomic because the raiser thread writes it while the transfer on this thread reads it. It is
    // declared before the client, so it outlives the client that holds its address.
    std::atomic<bool> abort{false};
    CurlHttpClient client;
    client.setAbortFlag(&abort);
    std::thread raiser([&abort] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        abort = true;
    });
    const auto began = std::chrono::steady_clock::now();
    const Fetched got = fetch(client, server.baseUrl() + "/slow");
    const auto took = std::chrono::steady_clock::now() - began;
    // Joined before the checks; destroying a thread that is still joinable would end the whole
    // test program.
    raiser.join();
    EXPECT_FALSE(got.complete);
    EXPECT_TRUE(client.wasAborted());
    EXPECT_LT(got.body.size(), 4000u);
    EXPECT_LT(took, std::chrono::seconds(5));
}

TEST(CurlHttpClientTest, LowSpeedTimeOutEndsAStalledAnswer)
{
    HttpTestServer server;
    HttpTestServer::Response stalled = HttpTestServer::text(200, "ab");
    stalled.chunkSize = 1;
    // The second byte is due after 4 seconds and the bound is 3.5, so the transfer has to end
    // while the server is still pausing.
    stalled.pauseMs = 4000;
    server.route("/stalled", stalled);
    CurlHttpClient client;
    client.setTimeouts(2, 1);
    const auto began = std::chrono::steady_clock::now();
    const Fetched got = fetch(client, server.baseUrl() + "/stalled");
    EXPECT_FALSE(got.complete);
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(3500));
}

TEST(CurlHttpClientTest, SelfSignedLocalHttpsServerIsRefused)
{
    TempDir dir;
    const std::string key = dir.file("key.pem").utf8_string();
    const std::string cert = dir.file("cert.pem").utf8_string();
    ChildProcess::Options make;
    make.args = {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert, "-days", "1",
                 "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"};
    ChildProcess maker("/usr/bin/openssl", make);
    // Starts as a value that counts as failure, so the check below passes only if wait stored a
    // real exit status of 0.
    int status = -1;
    ASSERT_TRUE(maker.wait(std::chrono::seconds(60), status));
    ASSERT_EQ(status, 0);

    // A free port: bound, read and released just before the server takes it.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so the port is 0, which asks the system to pick a free one; getsockname then tells
    // which it was.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    const int port = ntohs(address.sin_port);
    ::close(probe);

    ChildProcess::Options serve;
    // With -www openssl answers requests with a page, so a client that accepted the certificate
    // would get a status and a body, and the checks below would notice.
    serve.args = {"s_server", "-accept", "127.0.0.1:" + std::to_string(port), "-cert", cert, "-key", key, "-www",
                  "-quiet"};
    ChildProcess server("/usr/bin/openssl", serve);
    const std::string url = "https://127.0.0.1:" + std::to_string(port) + "/";
    CurlHttpClient client;
    client.setTimeouts(5, 5);
    Fetched got{};
    // The server needs a moment before it listens; a refused connection is retried.
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        got = fetch(client, url);
        // Contains is case-sensitive, and leaving out the first letter matches both "Connect" and
        // "connect". Any other outcome, such as the certificate error, ends the loop. The pauses
        // add up to at most 5 seconds.
        if (!client.getErrorText().Contains("onnect"))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    server.kill();
    EXPECT_FALSE(got.complete);
    // The handshake fails before any HTTP is exchanged, so there is neither a status nor a body.
    EXPECT_EQ(got.status, 0);
    EXPECT_TRUE(got.body.empty());
    EXPECT_TRUE(client.getErrorText().Lower().Contains("certificate")) << client.getErrorText();
}

// Each row ends for a different reason, and the failure kind has to name it. The first two give
// one time limit each and pass 0 for the other: /drip would run for 60 seconds but is too slow for
// 2, while /silent is stopped by the total time.
TEST(CurlHttpClientTest, LimitsEndAnswersThatWouldNeverEnd)
{
    HttpTestServer server;
    // One byte a second: above nothing, but far under any useful rate.
    HttpTestServer::Response drip = HttpTestServer::text(200, std::string(60, 'd'));
    drip.chunkSize = 1;
    drip.pauseMs = 1000;
    server.route("/drip", drip);
    HttpTestServer::Response silent = HttpTestServer::text(200, "x");
    silent.announcedLength = 5000;
    silent.holdMs = 30000;
    server.route("/silent", silent);
    HttpTestServer::Response loop = HttpTestServer::text(302, "again");
    loop.headers.push_back({"Location", "/loop"});
    server.route("/loop", loop);
    HttpTestServer::Response cut = HttpTestServer::text(200, "part");
    cut.announcedLength = 5000;
    server.route("/cut", cut);
    const struct
    {
        const char* path;
        long lowSpeedSeconds;
        long totalSeconds;
        CurlHttpClient::Failure failure;
        int withinMs;
    } cases[] = {
        {"/drip", 2, 0, CurlHttpClient::FAILURE_TIMEOUT, 5000},
        {"/silent", 0, 2, CurlHttpClient::FAILURE_TIMEOUT, 4000},
        {"/loop", 0, 0, CurlHttpClient::FAILURE_TOO_MANY_REDIRECTS, 4000},
        {"/cut", 0, 0, CurlHttpClient::FAILURE_CUT, 4000},
    };
    for (const auto& c : cases)
    {
        const size_t before = server.requestCount();
        CurlHttpClient client;
        client.setFollowLocation(true);
        client.setTimeouts(5, c.lowSpeedSeconds, c.totalSeconds);
        const auto began = std::chrono::steady_clock::now();
        const Fetched got = fetch(client, server.baseUrl() + c.path);
        const auto took = std::chrono::steady_clock::now() - began;
        EXPECT_FALSE(got.complete) << c.path;
        EXPECT_EQ(client.getFailure(), c.failure) << c.path << ": " << client.getErrorText();
        EXPECT_LT(took, std::chrono::milliseconds(c.withinMs)) << c.path;
        // Running out of time must not look like an abort, which stands for the caller's own wish
        // to stop.
        EXPECT_FALSE(client.wasAborted()) << c.path;
        // The first request and at most ten redirections.
        EXPECT_LE(server.requestCount() - before, 1u + CurlHttpClient::kMaxRedirects) << c.path;
    }

    server.stop();
    CurlHttpClient client;
    EXPECT_FALSE(fetch(client, server.baseUrl() + "/cut").complete);
    EXPECT_EQ(client.getFailure(), CurlHttpClient::FAILURE_CONNECT) << client.getErrorText();
}

// In both answers data is rare or absent, so a client that looked at the flag only when bytes
// arrive could miss the one-second bound.
TEST(CurlHttpClientTest, AbortEndsAStalledTransferWithinASecond)
{
    HttpTestServer server;
    HttpTestServer::Response silent = HttpTestServer::text(200, "");
    silent.announcedLength = 5000;
    silent.holdMs = 30000;
    server.route("/silent", silent);
    HttpTestServer::Response drip = HttpTestServer::text(200, std::string(60, 'd'));
    drip.chunkSize = 1;
    drip.pauseMs = 1000;
    server.route("/drip", drip);
    for (const char* path : {"/silent", "/drip"})
    {
        std::atomic<bool> abort{false};
        CurlHttpClient client;
        client.setAbortFlag(&abort);
        std::chrono::steady_clock::time_point raised;
        const size_t before = server.requestCount();
        std::thread raiser([&] {
            // Waits until the server has this request, so the abort strikes a running transfer and
            // not the connecting. The log is shared by both rounds, hence the count relative to
            // before.
            server.waitForRequests(before + 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            // Noted before the flag is raised, so the measured time covers the client's whole
            // reaction. The variable is a plain one; reading it is sound because the join comes
            // first.
            raised = std::chrono::steady_clock::now();
            abort = true;
        });
        const Fetched got = fetch(client, server.baseUrl() + path);
        const auto ended = std::chrono::steady_clock::now();
        raiser.join();
        EXPECT_FALSE(got.complete) << path;
        EXPECT_EQ(client.getFailure(), CurlHttpClient::FAILURE_ABORTED) << path;
        EXPECT_LT(ended - raised, std::chrono::seconds(1)) << path;
    }
}

namespace
{
HttpTestServer::Response redirect(int status, const std::string& location)
{
    HttpTestServer::Response moved = HttpTestServer::text(status, "moved");
    moved.headers.push_back({"Location", location});
    return moved;
}

// Counts by path, as the total would include the requests that were themselves answered with a
// redirection.
size_t requestsTo(const HttpTestServer& server, const std::string& path)
{
    size_t count = 0;
    for (const HttpTestServer::Request& request : server.requests())
        count += request.path == path ? 1 : 0;
    return count;
}
}

TEST(CurlHttpClientTest, RedirectionsNeverLeaveHttpsForPlainHttp)
{
    HttpTestServer backend;
    // The front speaks https and passes requests to the backend, so the same routes answer under
    // both schemes and the backend's log shows the requests of both.
    TlsTestFront front(backend.port());
    ASSERT_TRUE(front.ready());
    const std::string plain = backend.baseUrl() + "/plain";
    backend.route("/ok", HttpTestServer::text(200, "secure"));
    backend.route("/plain", HttpTestServer::text(200, "in the clear"));
    backend.route("/hop", redirect(302, "/ok"));
    backend.route("/up", redirect(302, front.baseUrl() + "/ok"));
    backend.route("/upThenDown", redirect(302, front.baseUrl() + "/down302"));
    for (int status : {301, 302, 303, 307, 308})
        backend.route("/down" + std::to_string(status), redirect(status, plain));

    // Good servers: a redirection within https, and one from plain http up to https.
    for (const std::string& url : {front.baseUrl() + "/hop", backend.baseUrl() + "/up"})
    {
        SCOPED_TRACE(url);
        CurlHttpClient client;
        client.setFollowLocation(true);
        // Makes the front's certificate acceptable; without it the https requests would fail on
        // the certificate before any redirection came into play.
        client.setCaFile(front.caFile());
        const Fetched got = fetch(client, url);
        EXPECT_TRUE(got.complete) << client.getErrorText();
        EXPECT_EQ(got.status, 200);
        EXPECT_EQ(got.body, "secure");
    }

    for (int status : {301, 302, 303, 307, 308})
    {
        for (bool isPost : {false, true})
        {
            SCOPED_TRACE(std::to_string(status) + (isPost ? " post" : " get"));
            CurlHttpClient client;
            client.setFollowLocation(true);
            client.setCaFile(front.caFile());
            const std::string url = front.baseUrl() + "/down" + std::to_string(status);
            bool complete = false;
            std::string body;
            if (isPost)
            {
                client.addFormContents("log", "the whole report");
                complete = client.post(wxString::FromUTF8(url));
                body = client.getResponseBody();
            }
            else
            {
                const Fetched got = fetch(client, url);
                complete = got.complete;
                body = got.body;
            }
            EXPECT_FALSE(complete);
            EXPECT_EQ(client.getFailure(), CurlHttpClient::FAILURE_REDIRECT_REFUSED) << client.getErrorText();
            EXPECT_TRUE(client.getErrorText().Contains("http://127.0.0.1")) << client.getErrorText();
            // The body of the redirection itself may be there; what must be missing is the text of
            // the plain page.
            EXPECT_EQ(body.find("in the clear"), std::string::npos);
        }
    }
    // Up to https from a plain address, then down again.
    const size_t before = requestsTo(backend, "/down302");
    CurlHttpClient client;
    client.setFollowLocation(true);
    client.setCaFile(front.caFile());
    EXPECT_FALSE(fetch(client, backend.baseUrl() + "/upThenDown").complete);
    EXPECT_EQ(client.getFailure(), CurlHttpClient::FAILURE_REDIRECT_REFUSED) << client.getErrorText();
    EXPECT_EQ(requestsTo(backend, "/down302"), before + 1);
    // Not relative to an earlier count: the plain page must have stayed unvisited through all the
    // cases of this test.
    EXPECT_EQ(requestsTo(backend, "/plain"), 0u) << "nothing reached the plain address";
}

TEST(CurlHttpClientTest, APostIsNeverSentAgainToAnotherAddress)
{
    HttpTestServer server;
    HttpTestServer other;
    server.route("/take", HttpTestServer::text(200, "taken"));
    other.route("/take", HttpTestServer::text(200, "taken elsewhere"));
    const std::string otherPort = other.baseUrl() + "/take";
    // Leads to the same server and port under another name. It counts as another address all the
    // same, so hosts are told apart by name, not by where they lead.
    const std::string otherHost = "http://localhost:" + std::to_string(server.port()) + "/take";
    const struct
    {
        int status;
        std::string location;
        bool followed;
        // Where the follow-up request went and with which method; empty: none was made.
        const HttpTestServer* reached;
        const char* method;
    } cases[] = {
        // Sent again with its body only to the same scheme, host and port.
        {307, "/take", true, &server, "POST"},
        {308, "/take", true, &server, "POST"},
        {307, otherPort, false, nullptr, ""},
        {308, otherPort, false, nullptr, ""},
        {307, otherHost, false, nullptr, ""},
        // These go on as a GET without the body, as before.
        {303, otherPort, true, &other, "GET"},
        {302, otherPort, true, &other, "GET"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.status) + " to " + c.location);
        // The route is set anew for each row, as both the status and the target change.
        server.route("/report", redirect(c.status, c.location));
        const size_t serverBefore = requestsTo(server, "/take");
        const size_t otherBefore = requestsTo(other, "/take");
        CurlHttpClient client;
        client.setFollowLocation(true);
        client.addFormContents("log", "the whole report");
        const bool complete = client.post(wxString::FromUTF8(server.baseUrl() + "/report"));
        EXPECT_EQ(complete, c.followed) << client.getErrorText();
        const size_t toServer = requestsTo(server, "/take") - serverBefore;
        const size_t toOther = requestsTo(other, "/take") - otherBefore;
        // Both servers are checked in each row, so a request that went to the wrong one is noticed
        // as well as a missing one.
        EXPECT_EQ(toServer, c.reached == &server ? 1u : 0u);
        EXPECT_EQ(toOther, c.reached == &other ? 1u : 0u);
        if (!c.followed)
        {
            EXPECT_EQ(client.getFailure(), CurlHttpClient::FAILURE_REDIRECT_REFUSED);
            EXPECT_TRUE(client.getErrorText().Contains("/take")) << client.getErrorText();
            // Has to skip the rest, because reached is null in the refused rows.
            continue;
        }
        const HttpTestServer::Request last = c.reached->requests().back();
        EXPECT_EQ(last.method, c.method);
        if (last.method == "POST")
        {
            ASSERT_EQ(last.parts.size(), 1u);
            EXPECT_EQ(last.parts[0].data, "the whole report");
        }
        else
            EXPECT_TRUE(last.body.empty());
    }
}

// The limit is inclusive: 1000 bytes pass and 1001 are refused. When the size is announced, the
// refusal comes before the sink gets anything; without one, bytes up to the limit may already have
// been handed over.
TEST(CurlHttpClientTest, BodiesAboveTheLimitNeverReachTheSink)
{
    const long long limit = 1000;
    HttpTestServer server;
    server.route("/exact", HttpTestServer::text(200, std::string(1000, 'e')));
    server.route("/over", HttpTestServer::text(200, std::string(1001, 'o')));
    // A size announced and never sent: refused on the announcement, before any body byte.
    HttpTestServer::Response announced = HttpTestServer::text(200, "x");
    announced.announcedLength = 1LL << 30;
    // Held for 20 seconds, twice the bound below, so a client that waited for the body instead of
    // judging the announcement would be too late.
    announced.holdMs = 20000;
    server.route("/announced", announced);
    // No size announced: ended once the bytes pass the limit, long before the end.
    HttpTestServer::Response endless = HttpTestServer::text(200, std::string(64 << 20, 'c'));
    endless.chunked = true;
    endless.chunkSize = 4096;
    server.route("/chunked", endless);
    HttpTestServer::Response wideHead = HttpTestServer::text(200, "small");
    // 2000 lines of 1000 filler bytes make some 2 MB of header. The small body is within the
    // limit, so the failure is not FAILURE_TOO_LARGE.
    for (int i = 0; i < 2000; ++i)
        wideHead.headers.push_back({"X-Filler-" + std::to_string(i), std::string(1000, 'h')});
    server.route("/headers", wideHead);
    const struct
    {
        const char* path;
        CurlHttpClient::Failure failure;
        size_t bodyBytes;
    } cases[] = {
        {"/exact", CurlHttpClient::FAILURE_NONE, 1000},
        {"/over", CurlHttpClient::FAILURE_TOO_LARGE, 0},
        {"/announced", CurlHttpClient::FAILURE_TOO_LARGE, 0},
        {"/chunked", CurlHttpClient::FAILURE_TOO_LARGE, 0},
        // libcurl's own bound on the header lines.
        {"/headers", CurlHttpClient::FAILURE_CUT, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        CurlHttpClient client;
        client.setMaxBodyBytes(limit);
        const auto began = std::chrono::steady_clock::now();
        size_t received = 0;
        const bool complete = client.get(wxString::FromUTF8(server.baseUrl() + c.path),
                                         [&received](const char*, size_t size) {
                                             // Counts and accepts everything, so a failure cannot
                                             // come from the sink.
                                             received += size;
                                             return true;
                                         });
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(10));
        EXPECT_EQ(complete, c.failure == CurlHttpClient::FAILURE_NONE);
        EXPECT_EQ(client.getFailure(), c.failure) << client.getErrorText();
        EXPECT_LE(received, static_cast<size_t>(limit));
        if (c.failure == CurlHttpClient::FAILURE_NONE)
        {
            EXPECT_EQ(received, c.bodyBytes);
        }
        else if (std::string(c.path) != "/chunked")
        {
            EXPECT_EQ(received, 0u);
        }
    }

    // A post's reply is kept under the same limit.
    server.route("/post", HttpTestServer::text(200, std::string(5000, 'p')));
    CurlHttpClient client;
    client.setMaxBodyBytes(limit);
    client.addFormContents("a", "b");
    EXPECT_FALSE(client.post(wxString::FromUTF8(server.baseUrl() + "/post")));
    EXPECT_EQ(client.getFailure(), CurlHttpClient::FAILURE_TOO_LARGE);
    // The reply is kept by the client itself, not by a sink, so its size shows that no more than
    // the limit was stored even though the post failed.
    EXPECT_LE(client.getResponseBody().size(), static_cast<size_t>(limit));
}
