#include "foundation/web/wxCurlUploader.h"

#include "support/TempDir.h"
#include "foundation/web/WebTransferSetup.h"
#include "WebEventRecorders.h"

#include <gtest/gtest.h>

#include <chrono>

namespace
{
class wxCurlUploaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_server.route("/bugreport.php", HttpTestServer::text(200, "{\"result\":\"ok\"}"));
        TempDir::writeText(reportPath(), "PK report package");
        m_uploader.m_eventId = 14;
    }
    wxString reportPath() const { return m_dir.file("report.zip"); }
    wxString url() const { return wxString::FromUTF8(m_server.baseUrl()) + "/bugreport.php"; }
    const ProgressEvent& completion(size_t n)
    {
        EXPECT_TRUE(m_recorder.waitForCompletions(n));
        return m_recorder.completions.at(n - 1);
    }
    static long code(const ProgressEvent& event) { return event.getValue(4, wxVariant(-1L)).GetLong(); }
    static wxString body(const ProgressEvent& event) { return event.getValue(3, wxVariant("?")).GetString(); }
    // The server heard one request of one part, with this name and these bytes.
    void expectOnePart(const std::string& name, bool isFile, const std::string& data)
    {
        ASSERT_EQ(m_server.requestCount(), 1u);
        const auto parts = m_server.requests()[0].parts;
        ASSERT_EQ(parts.size(), 1u);
        EXPECT_EQ(parts[0].name, name);
        EXPECT_EQ(parts[0].isFile, isFile);
        EXPECT_EQ(parts[0].data, data);
    }

    TempDir m_dir;
    HttpTestServer m_server;
    ProgressEventRecorder m_recorder;
    wxCurlUploader m_uploader{&m_recorder};
};
}

TEST_F(wxCurlUploaderTest, OneFileWithoutFieldsIsOneFilePart)
{
    wxVariantHash files;
    files["uploadedfile"] = reportPath();
    EXPECT_TRUE(m_uploader.upload(files, url(), wxVariantHash()));
    const ProgressEvent& done = completion(1);
    EXPECT_EQ(done.GetId(), 14);
    EXPECT_TRUE(done.getValue(1, wxVariant(false)).GetBool());
    EXPECT_EQ(code(done), 200);
    EXPECT_EQ(body(done), "{\"result\":\"ok\"}");
    EXPECT_EQ(m_uploader.getResponse(), "{\"result\":\"ok\"}");
    expectOnePart("uploadedfile", true, "PK report package");
}

TEST_F(wxCurlUploaderTest, FieldsAloneAreSentButReportNoFile)
{
    wxVariantHash fields;
    fields["status"] = 12L;
    EXPECT_FALSE(m_uploader.upload(wxVariantHash(), url(), fields));
    EXPECT_EQ(code(completion(1)), 200);
    expectOnePart("status", false, "12");
}

TEST_F(wxCurlUploaderTest, NothingToSendReportsNoReplyRatherThanThePreviousOne)
{
    wxVariantHash fields;
    fields["status"] = 0L;
    m_uploader.upload(wxVariantHash(), url(), fields);
    EXPECT_EQ(code(completion(1)), 200);

    EXPECT_FALSE(m_uploader.upload(wxVariantHash(), url(), wxVariantHash()));
    const ProgressEvent& empty = completion(2);
    EXPECT_EQ(code(empty), 0);
    EXPECT_EQ(body(empty), "");
    EXPECT_EQ(m_server.requestCount(), 1u);
}

TEST_F(wxCurlUploaderTest, UnreachableServerReportsStatusZero)
{
    const wxString gone = url();
    m_server.stop();
    wxVariantHash files;
    files["uploadedfile"] = reportPath();
    m_uploader.upload(files, gone, wxVariantHash());
    EXPECT_EQ(code(completion(1)), 0);
}

TEST_F(wxCurlUploaderTest, SetUrlAfterSetUrlDescKeepsCredentialsAndProxy)
{
    URLDesc desc("http://first.example/");
    desc.m_username = "user";
    desc.m_password = "pw";
    desc.m_isUseProxy = true;
    desc.m_proxyHost = "proxy.example";
    desc.m_proxyPort = 3128;
    m_uploader.setURLDesc(desc);
    m_uploader.setURL("http://second.example/bugreport.php");
    const URLDesc& now = m_uploader.getURLDesc();
    EXPECT_EQ(now.m_host, "http://second.example/bugreport.php");
    EXPECT_EQ(now.m_username, "user");
    EXPECT_EQ(now.m_password, "pw");
    EXPECT_TRUE(now.m_isUseProxy);
    EXPECT_EQ(now.m_proxyHost, "proxy.example");
    EXPECT_EQ(now.m_proxyPort, 3128);
}

TEST_F(wxCurlUploaderTest, FinishedUploadIsToldToObserversOnTheGuiThread)
{
    TransferObserver observer;
    m_uploader.addObserver(&observer);
    m_uploader.m_index = 3;
    wxVariantHash files;
    files["file"] = reportPath();
    m_uploader.upload(files, url(), wxVariantHash());
    ASSERT_TRUE(EventPump::until([&] { return !observer.ends().empty(); }, 10000));
    EXPECT_EQ(observer.ends()[0]["idx"].GetLong(), 3);
    EXPECT_EQ(observer.recordsOnGuiThread, std::vector<bool>(observer.records.size(), true));
    m_uploader.removeObserver(&observer);
}

TEST(EncodeSpacesTest, EveryBlankBecomesPercentTwenty)
{
    const struct
    {
        const char* text;
        const char* encoded;
    } cases[] = {
        {"config/my file.ini", "config/my%20file.ini"},
        {"a b  c", "a%20b%20%20c"},
        {"nothing_to_do.ini", "nothing_to_do.ini"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(encodeSpaces(c.text), c.encoded) << c.text;
}

TEST(wxCurlUploaderStopTest, DestroyingARunningUploadEndsItPromptlyWithoutCompletion)
{
    HttpTestServer server;
    HttpTestServer::Response slow = HttpTestServer::text(200, std::string(4000, 'r'));
    slow.chunkSize = 10;
    slow.pauseMs = 100;
    server.route("/slow.php", slow);
    ProgressEventRecorder recorder;
    const auto began = std::chrono::steady_clock::now();
    {
        wxCurlUploader uploader(&recorder);
        wxVariantHash fields;
        fields["status"] = 0L;
        uploader.upload(wxVariantHash(), wxString::FromUTF8(server.baseUrl()) + "/slow.php", fields);
        ASSERT_TRUE(server.waitForRequests(1));
        EventPump::forMs(100);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(3));
    EventPump::forMs(100);
    EXPECT_TRUE(recorder.completions.empty());
}

TEST_F(wxCurlUploaderTest, AnOversizedOrRedirectedReplyIsNoReplyAndTheFormGoesNowhereElse)
{
    HttpTestServer elsewhere;
    elsewhere.route("/take", HttpTestServer::text(200, "{\"retcode\":\"ok\"}"));
    const std::string padded = "{\"retcode\":\"ok\"}" + std::string(kWebTextMaxBytes, ' ');
    HttpTestServer::Response huge = HttpTestServer::text(200, padded);
    huge.chunked = true;
    huge.chunkSize = 65536;
    HttpTestServer::Response moved = HttpTestServer::text(307, "moved");
    moved.headers.push_back({"Location", elsewhere.baseUrl() + "/take"});
    const struct
    {
        const char* label;
        HttpTestServer::Response answer;
    } cases[] = {
        {"reply above the limit", huge},
        {"307 to another server", moved},
    };
    size_t n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        m_server.route("/bugreport.php", c.answer);
        wxVariantHash files;
        files["uploadedfile"] = reportPath();
        m_uploader.upload(files, url(), wxVariantHash());
        const ProgressEvent& done = completion(++n);
        EXPECT_EQ(body(done), "");
        EventPump::until([&] { return !m_uploader.isRunning(); }, 5000);
    }
    EXPECT_EQ(elsewhere.requestCount(), 0u);
}
