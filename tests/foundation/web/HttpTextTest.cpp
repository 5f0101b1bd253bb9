#include "foundation/web/HttpText.h"

#include "foundation/common/URLDesc.h"
#include "foundation/config/ConfigBase.h"
#include "support/HttpTestServer.h"
#include "support/LogCapture.h"
#include "support/SettingsDir.h"
#include "foundation/web/WebTransferSetup.h"

#include <gtest/gtest.h>

#include <wx/strconv.h>

#include <sys/resource.h>

#include <chrono>

TEST(HttpTextTest, GetGivesTheBodyOfAWholeAnswerOnly)
{
    HttpTestServer server;
    server.route("/list", HttpTestServer::text(200, "a.zip|1.5 kB|2011\n\xc3\xa9"));
    HttpTestServer::Response cut = HttpTestServer::text(200, "part");
    cut.announcedLength = 100;
    server.route("/cut", cut);
    const struct
    {
        const char* path;
        wxString text;
    } cases[] = {
        {"/list", wxString::FromUTF8("a.zip|1.5 kB|2011\n\xc3\xa9")},
        {"/missing", ""},
        {"/cut", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(httpGetText(URLDesc(wxString::FromUTF8(server.baseUrl()) + c.path)), c.text) << c.path;
    const wxString gone = wxString::FromUTF8(server.baseUrl()) + "/list";
    server.stop();
    EXPECT_EQ(httpGetText(URLDesc(gone)), "");
}

TEST(HttpTextTest, PostFormSendsEveryFieldAndGivesTheReply)
{
    HttpTestServer server;
    server.route("/status.php", [](const HttpTestServer::Request& request) {
        std::string echo;
        for (const auto& part : request.parts)
            echo += part.name + "=" + part.data + ";";
        return HttpTestServer::text(200, echo);
    });
    wxVariantHash fields;
    fields["key1"] = "abc";
    fields["key2"] = 42L;
    const wxString reply = httpPostForm(URLDesc(wxString::FromUTF8(server.baseUrl()) + "/status.php"), fields);
    EXPECT_TRUE(reply.Contains("key1=abc;")) << reply;
    EXPECT_TRUE(reply.Contains("key2=42;")) << reply;
}

TEST(HttpTextTest, FetchUrlTextOfAnAddressItCannotOpenIsEmpty)
{
    for (const char* url : {"", "not a url at all", "http://", "nosuchscheme://x/y"})
        EXPECT_EQ(fetchUrlText(url, wxConvUTF8), "") << url;
}

TEST(HttpTextTest, FetchUrlTextDecodesTheWholeReplyEvenAcrossReadBoundaries)
{
    HttpTestServer server;
    // The two bytes of the accented letter straddle the first 1024-byte read.
    const std::string reply = std::string(1023, 'a') + "\xc3\xa9" + "z";
    server.route("/reverse", HttpTestServer::text(200, reply));
    const wxString text = fetchUrlText(wxString::FromUTF8(server.baseUrl()) + "/reverse?lat=47.5&lon=19.0", wxConvUTF8);
    EXPECT_EQ(text, wxString::FromUTF8(reply.data(), reply.size()));
    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(server.requests()[0].target, "/reverse?lat=47.5&lon=19.0");
}

TEST(HttpTextTest, FetchUrlTextAboveTheTextLimitIsEmpty)
{
    HttpTestServer server;
    server.route("/exact", HttpTestServer::text(200, std::string(kWebTextMaxBytes, 'a')));
    server.route("/over", HttpTestServer::text(200, std::string(kWebTextMaxBytes + 1, 'a')));
    const wxString base = wxString::FromUTF8(server.baseUrl());
    EXPECT_EQ(fetchUrlText(base + "/exact", wxConvUTF8).length(), static_cast<size_t>(kWebTextMaxBytes));
    EXPECT_EQ(fetchUrlText(base + "/over", wxConvUTF8), "");
}

TEST(HttpTextTest, ShortRepliesEndWithinTheConfiguredTimeOut)
{
    SettingsDir settings;
    SettingsDir::writeFile(0, "[webservice]\ntimeout_insec=1\n");
    ConfigBase::destroyConfigFiles();
    ConfigBase::registerConfigFiles();
    ASSERT_EQ(webTextTimeoutSeconds(), 1);
    HttpTestServer server;
    // A size announced and never sent, and a drip that stays above nothing.
    HttpTestServer::Response silent = HttpTestServer::text(200, "k5");
    silent.announcedLength = 1000;
    silent.holdMs = 20000;
    server.route("/silent", silent);
    HttpTestServer::Response drip = HttpTestServer::text(200, std::string(100, 'd'));
    drip.chunkSize = 5;
    drip.pauseMs = 100;
    server.route("/drip", drip);
    for (const char* path : {"/silent", "/drip"})
    {
        const auto began = std::chrono::steady_clock::now();
        EXPECT_EQ(httpGetText(URLDesc(wxString::FromUTF8(server.baseUrl()) + path)), "") << path;
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(3000)) << path;
    }
}

TEST(HttpTextTest, RepliesAboveTheLimitOfTheirKindGiveNoTextAndALogLine)
{
    HttpTestServer server;
    const std::string base = server.baseUrl();
    auto sized = [](long long bytes, bool announcedOnly) {
        HttpTestServer::Response answer = HttpTestServer::text(200, std::string(announcedOnly ? 10 : bytes, 'r'));
        if (announcedOnly)
        {
            answer.announcedLength = static_cast<size_t>(bytes);
            answer.holdMs = 20000;
        }
        else
        {
            // No size told: the bytes themselves pass the limit.
            answer.chunked = true;
            answer.chunkSize = 65536;
        }
        return answer;
    };
    server.route("/text-exact", sized(kWebTextMaxBytes, false));
    server.route("/text-over", sized(kWebTextMaxBytes + 1, false));
    server.route("/list-exact", sized(kWebListMaxBytes, false));
    server.route("/list-over", sized(kWebListMaxBytes + 1, false));
    server.route("/list-announced", sized(kWebListMaxBytes + 1, true));
    const struct
    {
        const char* path;
        long long limit;
        size_t length;
    } cases[] = {
        {"/text-exact", kWebTextMaxBytes, static_cast<size_t>(kWebTextMaxBytes)},
        {"/text-over", kWebTextMaxBytes, 0},
        {"/list-exact", kWebListMaxBytes, static_cast<size_t>(kWebListMaxBytes)},
        {"/list-over", kWebListMaxBytes, 0},
        {"/list-announced", kWebListMaxBytes, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        LogCapture log;
        const auto began = std::chrono::steady_clock::now();
        const wxString text = httpGetText(URLDesc(wxString::FromUTF8(base + c.path)), nullptr, 0, c.limit);
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(10));
        EXPECT_EQ(text.length(), c.length);
        EXPECT_EQ(log.countContaining("larger than"), c.length == 0 ? 1u : 0u);
    }
    // The default of the list callers is the list's limit.
    EXPECT_EQ(httpGetText(URLDesc(wxString::FromUTF8(base + "/list-over")), nullptr, 0), "");

    // The report statuses are a list too.
    server.route("/status.php", sized(kWebListMaxBytes + 1, false));
    wxVariantHash fields;
    fields["keys[0]"] = "a1";
    LogCapture log;
    EXPECT_EQ(httpPostForm(URLDesc(wxString::FromUTF8(base + "/status.php")), fields), "");
    EXPECT_EQ(log.countContaining("larger than"), 1u);
}

namespace
{
long peakMemoryKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}
}

TEST(HttpTextTest, AHugeAnswerNeverRaisesMemoryBeyondItsLimit)
{
    const size_t huge = 256u << 20;
    HttpTestServer server;
    for (bool chunked : {true, false})
    {
        HttpTestServer::Response answer = HttpTestServer::text(200, "");
        answer.fillerBytes = huge;
        answer.chunked = chunked;
        server.route(chunked ? "/untold" : "/told", answer);
    }
    for (const char* path : {"/untold", "/told"})
    {
        SCOPED_TRACE(path);
        const long before = peakMemoryKb();
        const auto began = std::chrono::steady_clock::now();
        EXPECT_EQ(httpGetText(URLDesc(wxString::FromUTF8(server.baseUrl() + path)), nullptr, 0, kWebTextMaxBytes), "");
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(10));
        // The limit and some slack for the transfer's own buffers, far from the answer's size.
        EXPECT_LT(peakMemoryKb() - before, 32L * 1024);
    }
}
