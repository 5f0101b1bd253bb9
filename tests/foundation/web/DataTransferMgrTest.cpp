#include "foundation/web/DataTransferMgr.h"

#include "foundation/common/DirHelper.h"
#include "support/LogCapture.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"
#include "foundation/web/DownloadProcess.h"
#include "foundation/web/WebTransferSetup.h"
#include "foundation/web/wxCurlUploader.h"
#include "WebEventRecorders.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filefn.h>

#include <chrono>

namespace
{
long numberOf(const wxVariantHash& record, const char* key)
{
    const auto it = record.find(key);
    return it == record.end() ? -1 : it->second.GetLong();
}

class DataTransferMgrTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DirHelper::makePath(cacheDir() + "fw");
        m_manager.addObserver(&m_observer);
    }
    void TearDown() override { m_manager.removeObserver(&m_observer); }

    static wxString cacheDir() { return DirHelper::getDir(DirHelper::DIR_WEBCACHE, true); }
    static wxString cached(const char* name) { return cacheDir() + "fw/" + name; }
    URLDesc at(const std::string& path) const { return URLDesc(wxString::FromUTF8(m_server.baseUrl() + path)); }
    void add(const char* name) { m_manager.addItem(at(std::string("/") + name), wxString("fw/") + name); }
    bool waitForBatchEnd(int ms = 10000)
    {
        return EventPump::until([this] { return m_observer.count("int:1") > 0; }, ms);
    }
    std::vector<wxVariantHash> progressRecords() const
    {
        std::vector<wxVariantHash> found;
        for (const wxVariantHash& record : m_observer.records)
            if (record.find("total_transmitted") != record.end())
                found.push_back(record);
        return found;
    }

    SettingsDir m_settings;
    HttpTestServer m_server;
    DataTransferMgr m_manager;
    TransferObserver m_observer;
};
}

TEST_F(DataTransferMgrTest, BatchRunsLastItemFirstWithItsIndices)
{
    for (const char* name : {"P", "Q", "R"})
        m_server.route(std::string("/") + name, HttpTestServer::text(200, std::string("body of ") + name));
    add("P");
    add("Q");
    add("R");
    EXPECT_TRUE(m_manager.start(DataTransferMgr::DIRECTION_DOWNLOAD));
    ASSERT_TRUE(waitForBatchEnd());
    const auto requests = m_server.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].path, "/R");
    EXPECT_EQ(requests[1].path, "/Q");
    EXPECT_EQ(requests[2].path, "/P");
    const auto ends = m_observer.ends();
    ASSERT_EQ(ends.size(), 3u);
    EXPECT_EQ(numberOf(ends[0], "idx"), 2);
    EXPECT_EQ(numberOf(ends[1], "idx"), 1);
    EXPECT_EQ(numberOf(ends[2], "idx"), 0);
    for (const wxVariantHash& end : ends)
        EXPECT_EQ(numberOf(end, "result"), 1);
    EXPECT_EQ(TempDir::readText(cached("Q")), "body of Q");
    EXPECT_EQ(m_manager.getItemCount(), 0u);
}

TEST_F(DataTransferMgrTest, BatchProgressAddsTheBytesOfFinishedItems)
{
    m_server.route("/R", HttpTestServer::text(200, std::string(1000, 'r')));
    HttpTestServer::Response slow = HttpTestServer::text(200, std::string(400, 'q'));
    slow.chunkSize = 200;
    slow.pauseMs = 400;
    m_server.route("/Q", slow);
    m_server.route("/P", HttpTestServer::text(200, "p"));
    add("P");
    add("Q");
    add("R");
    m_manager.m_totalBytes = 1401;
    m_manager.start(DataTransferMgr::DIRECTION_DOWNLOAD);
    ASSERT_TRUE(waitForBatchEnd());
    bool seen = false;
    const wxString q = wxString::FromUTF8(m_server.baseUrl()) + "/Q";
    for (const wxVariantHash& record : progressRecords())
    {
        EXPECT_EQ(numberOf(record, "total_all"), 1401);
        if (record.find("curr_url")->second.GetString() == q && numberOf(record, "curr_transmitted") == 200)
        {
            seen = true;
            EXPECT_EQ(numberOf(record, "total_transmitted"), 1200);
            EXPECT_EQ(numberOf(record, "curr_all"), 400);
        }
    }
    EXPECT_TRUE(seen);
}

TEST_F(DataTransferMgrTest, UnknownSizeIsPassedOnAsZero)
{
    HttpTestServer::Response chunked = HttpTestServer::text(200, std::string(3000, 'c'));
    chunked.chunked = true;
    chunked.chunkSize = 1000;
    chunked.pauseMs = 50;
    m_server.route("/P", chunked);
    add("P");
    m_manager.start(DataTransferMgr::DIRECTION_DOWNLOAD);
    ASSERT_TRUE(waitForBatchEnd());
    const auto records = progressRecords();
    ASSERT_FALSE(records.empty());
    for (const wxVariantHash& record : records)
        EXPECT_EQ(numberOf(record, "curr_all"), 0);
    EXPECT_EQ(numberOf(records.back(), "curr_transmitted"), 3000);
}

TEST_F(DataTransferMgrTest, BatchEndIsToldOnceThenTheFinishedPath)
{
    m_server.route("/P", HttpTestServer::text(200, "package"));
    add("P");
    m_manager.start(DataTransferMgr::DIRECTION_DOWNLOAD);
    ASSERT_TRUE(waitForBatchEnd());
    EventPump::forMs(100);
    EXPECT_EQ(m_observer.count("int:1"), 1u);
    const std::string path = "text:" + cached("P").utf8_string();
    ASSERT_EQ(m_observer.count(path), 1u);
    const auto done = std::find(m_observer.notices.begin(), m_observer.notices.end(), "int:1");
    EXPECT_EQ(std::find(m_observer.notices.begin(), m_observer.notices.end(), path), done + 1);
}

TEST_F(DataTransferMgrTest, EmptyListStartsNothing)
{
    EXPECT_FALSE(m_manager.start(DataTransferMgr::DIRECTION_DOWNLOAD));
    EventPump::forMs(50);
    EXPECT_EQ(m_server.requestCount(), 0u);
    EXPECT_TRUE(m_observer.notices.empty());
}

TEST_F(DataTransferMgrTest, FailedTransfersKeepTheTargetLeaveNoTemporaryAndReportFailure)
{
    HttpTestServer::Response cut = HttpTestServer::text(200, "partial");
    cut.announcedLength = 9000;
    HttpTestServer::Response dropped;
    dropped.dropConnection = true;
    HttpTestServer::Response loop = HttpTestServer::text(302, "again");
    loop.headers.push_back({"Location", "/P"});
    // Far above any package: refused on the announcement, before a byte is written.
    HttpTestServer::Response huge = HttpTestServer::text(200, "PK");
    huge.announcedLength = static_cast<size_t>(kWebPackageMaxBytes) + 1;
    huge.holdMs = 20000;
    const struct
    {
        const char* label;
        HttpTestServer::Response answer;
        bool serverGone;
        // What the end record says about why.
        const char* why;
    } cases[] = {
        {"404 page", HttpTestServer::text(404, "<html>not here</html>"), false, "status 404"},
        {"cut connection", cut, false, "cut off"},
        {"no answer", dropped, false, "cut off"},
        {"server gone", HttpTestServer::text(200, "unused"), true, "cannot be reached"},
        {"redirect loop", loop, false, "redirected too many times"},
        {"announced above the package limit", huge, false, "larger than the 1.0 GB"},
    };
    for (const auto& c : cases)
    {
        HttpTestServer server;
        server.route("/P", c.answer);
        TempDir::writeText(cached("P"), "installed package");
        DataTransferMgr manager;
        TransferObserver observer;
        manager.addObserver(&observer);
        manager.addItem(URLDesc(wxString::FromUTF8(server.baseUrl()) + "/P"), "fw/P");
        if (c.serverGone)
            server.stop();
        manager.start(DataTransferMgr::DIRECTION_DOWNLOAD);
        EXPECT_TRUE(EventPump::until([&] { return observer.count("int:1") > 0; }, 10000)) << c.label;
        EXPECT_EQ(TempDir::readText(cached("P")), "installed package") << c.label;
        EXPECT_FALSE(wxFileExists(cached("P") + ".tmp")) << c.label;
        wxArrayString left;
        wxDir::GetAllFiles(cacheDir() + "fw", &left);
        EXPECT_EQ(left.size(), 1u) << c.label << ": only the installed package";
        const auto ends = observer.ends();
        ASSERT_EQ(ends.size(), 1u) << c.label;
        EXPECT_EQ(numberOf(ends[0], "result"), 0) << c.label;
        const auto error = ends[0].find("error");
        ASSERT_NE(error, ends[0].end()) << c.label;
        EXPECT_TRUE(error->second.GetString().Contains(c.why)) << c.label << ": " << error->second.GetString();
        manager.removeObserver(&observer);
    }
}

TEST_F(DataTransferMgrTest, CancelEndsAStalledDownloadAndTheBatchWithinASecond)
{
    HttpTestServer::Response silent = HttpTestServer::text(200, "first bytes");
    silent.announcedLength = 100000;
    silent.holdMs = 30000;
    m_server.route("/R", silent);
    m_server.route("/Q", HttpTestServer::text(200, "body of Q"));
    TempDir::writeText(cached("R"), "installed package");
    add("Q");
    add("R");
    ASSERT_TRUE(m_manager.start(DataTransferMgr::DIRECTION_DOWNLOAD));
    ASSERT_TRUE(m_server.waitForRequests(1));
    // Part of the body is on disk by now.
    ASSERT_TRUE(EventPump::until([] { return wxFileExists(cached("R") + ".tmp"); }));
    const auto cancelled = std::chrono::steady_clock::now();
    m_manager.cancel();
    EXPECT_TRUE(m_manager.isCancelled());
    ASSERT_TRUE(waitForBatchEnd(5000));
    EXPECT_LT(std::chrono::steady_clock::now() - cancelled, std::chrono::seconds(1));
    const auto ends = m_observer.ends();
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(numberOf(ends[0], "result"), 0);
    wxVariantHash end = ends[0];
    EXPECT_EQ(end["error"].GetString(), "The transfer was cancelled.");
    // The item not yet started is dropped, the target kept, the part removed.
    EXPECT_EQ(m_server.requestCount(), 1u);
    EXPECT_EQ(m_manager.getItemCount(), 0u);
    EXPECT_EQ(TempDir::readText(cached("R")), "installed package");
    EXPECT_FALSE(wxFileExists(cached("R") + ".tmp"));
    EXPECT_FALSE(wxFileExists(cached("Q")));
    EXPECT_TRUE(EventPump::until([this] { return m_server.activeConnections() == 0; }, 1000));

    // The next batch runs as usual.
    m_observer.notices.clear();
    add("Q");
    ASSERT_TRUE(m_manager.start(DataTransferMgr::DIRECTION_DOWNLOAD));
    ASSERT_TRUE(waitForBatchEnd());
    EXPECT_FALSE(m_manager.isCancelled());
    EXPECT_EQ(TempDir::readText(cached("Q")), "body of Q");
}

TEST_F(DataTransferMgrTest, DownloadsThatNeverEndAreEndedByTheLowSpeedLimit)
{
    // One byte a second, and a size announced and never sent: both stay under the limit.
    HttpTestServer::Response drip = HttpTestServer::text(200, std::string(200, 'd'));
    drip.chunkSize = 1;
    drip.pauseMs = 1000;
    HttpTestServer::Response silent = HttpTestServer::text(200, "PK");
    silent.announcedLength = 100000;
    silent.holdMs = 60000;
    m_server.route("/Q", drip);
    m_server.route("/R", silent);
    TempDir::writeText(cached("Q"), "installed package");
    add("Q");
    add("R");
    const auto began = std::chrono::steady_clock::now();
    ASSERT_TRUE(m_manager.start(DataTransferMgr::DIRECTION_DOWNLOAD));
    // They run one after the other.
    ASSERT_TRUE(waitForBatchEnd(2 * (kWebLowSpeedSeconds + 5) * 1000));
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(2 * (kWebLowSpeedSeconds + 3)));
    const auto ends = m_observer.ends();
    ASSERT_EQ(ends.size(), 2u);
    for (wxVariantHash end : ends)
    {
        EXPECT_EQ(numberOf(end, "result"), 0);
        EXPECT_TRUE(end["error"].GetString().StartsWith("The transfer timed out")) << end["error"].GetString();
    }
    EXPECT_EQ(TempDir::readText(cached("Q")), "installed package");
    for (const char* name : {"Q.tmp", "R", "R.tmp"})
        EXPECT_FALSE(wxFileExists(cached(name))) << name;
}

TEST_F(DataTransferMgrTest, UploadBatchMovesThroughEveryItemAndEnds)
{
    m_server.route("/up", HttpTestServer::text(200, "stored"));
    TempDir::writeText(cached("A"), "package A");
    TempDir::writeText(cached("B"), "package B");
    ProgressEventRecorder recorder;
    wxCurlUploader uploader(&recorder);
    m_manager.m_uploader = &uploader;
    // The manager outlives this body and leaves the uploader in its destructor: it must let go
    // of it while it is still there, or it reads a dead stack object.
    struct Release
    {
        DataTransferMgr& manager;
        ~Release()
        {
            manager.m_uploader->removeObserver(&manager);
            manager.m_uploader = nullptr;
        }
    } release{m_manager};
    m_manager.addItem(at("/up"), "fw/A");
    m_manager.addItem(at("/up"), "fw/B");
    EXPECT_TRUE(m_manager.start(DataTransferMgr::DIRECTION_UPLOAD));
    ASSERT_TRUE(waitForBatchEnd());
    const auto requests = m_server.requests();
    ASSERT_EQ(requests.size(), 2u);
    ASSERT_EQ(requests[0].parts.size(), 1u);
    EXPECT_EQ(requests[0].parts[0].name, "file");
    EXPECT_EQ(requests[0].parts[0].data, "package B");
    ASSERT_EQ(requests[1].parts.size(), 1u);
    EXPECT_EQ(requests[1].parts[0].data, "package A");
    EXPECT_EQ(m_observer.count("int:1"), 1u);
    EXPECT_EQ(recorder.completions.size(), 2u);
}

TEST_F(DataTransferMgrTest, UploadWithoutProviderEndsTheBatchAtOnce)
{
    add("P");
    EXPECT_FALSE(m_manager.start(DataTransferMgr::DIRECTION_UPLOAD));
    EXPECT_EQ(m_observer.count("int:1"), 1u);
    EXPECT_EQ(m_manager.getItemCount(), 0u);
    EventPump::forMs(50);
    EXPECT_EQ(m_server.requestCount(), 0u);
}

TEST_F(DataTransferMgrTest, TwoNumberNoticesCountBytesOfTheBatch)
{
    struct Totals : ObserverBase
    {
        using ObserverBase::notify;
        std::vector<std::pair<int, int>> seen;
        void notify(int value, int total) override { seen.push_back({value, total}); }
    } totals;
    m_manager.addObserver(&totals);
    m_manager.notify(500, 0);
    m_manager.notify(100, 3);
    m_manager.notify(250, 3);
    m_manager.notify(7, 1);
    m_manager.notify(50, 2);
    m_manager.notify(1, 9);
    EXPECT_EQ(totals.seen, (std::vector<std::pair<int, int>>{{100, 500}, {250, 500}, {300, 500}}));
    m_manager.removeObserver(&totals);
}

TEST_F(DataTransferMgrTest, RecordsWithoutKeysOrWithUnknownCommandsChangeNothing)
{
    add("P");
    wxVariantHash unknown;
    unknown["cmd"] = 7L;
    m_manager.notify(unknown);
    wxVariantHash beyond;
    beyond["cmd"] = 1L;
    beyond["idx"] = 5L;
    m_manager.notify(beyond);
    wxVariantHash bare;
    m_manager.notify(bare);
    EXPECT_EQ(m_manager.getItemCount(), 1u);
    EXPECT_EQ(m_observer.count("int:1"), 0u);
}

namespace
{
class DownloadProcessTest : public ::testing::Test
{
protected:
    SettingsDir m_settings;
    TempDir m_dir;
    HttpTestServer m_server;
};

// Checks, at the moment of the end record, that the file is in place.
struct EndChecker : TransferObserver
{
    wxString target;
    int endCount = 0;
    bool targetThere = false;
    bool temporaryThere = true;
    void notify(wxVariantHash& record) override
    {
        TransferObserver::notify(record);
        if (record["cmd"].GetLong() == 1)
        {
            ++endCount;
            targetThere = wxFileExists(target);
            temporaryThere = wxFileExists(target + ".tmp");
        }
    }
};
}

TEST_F(DownloadProcessTest, EndIsReportedOnceAfterTheFileIsInPlace)
{
    m_server.route("/fw.zip", HttpTestServer::text(200, "zip"));
    EndChecker checker;
    checker.target = m_dir.file("fw.zip");
    DownloadProcess process(URLDesc(wxString::FromUTF8(m_server.baseUrl()) + "/fw.zip"), checker.target, true);
    process.m_index = 4;
    process.addObserver(&checker);
    // Before the pass has run an end request does nothing.
    process.reportEnd();
    EXPECT_EQ(checker.endCount, 0);
    process.start(50);
    ASSERT_TRUE(EventPump::until([&] { return checker.endCount > 0; }, 10000));
    EventPump::forMs(100);
    EXPECT_EQ(checker.endCount, 1);
    EXPECT_TRUE(checker.targetThere);
    EXPECT_FALSE(checker.temporaryThere);
    EXPECT_EQ(checker.ends().at(0)["idx"].GetLong(), 4);
    EXPECT_EQ(checker.count("text:" + checker.target.utf8_string()), 1u);
    EXPECT_TRUE(process.hasSucceeded());
}

TEST_F(DownloadProcessTest, LogLineKeepsPercentTwentyAndNoPassword)
{
    m_server.setDefault([](const HttpTestServer::Request&) { return HttpTestServer::text(200, "x"); });
    LogCapture log;
    URLDesc desc(wxString::FromUTF8(m_server.baseUrl()) + "/my%20file.zip");
    desc.m_username = "alice";
    desc.m_password = "server-secret";
    desc.m_isUseProxy = true;
    desc.m_proxyHost = "127.0.0.1";
    desc.m_proxyPort = m_server.port();
    desc.m_proxyUsername = "bob";
    desc.m_proxyPassword = "proxy-secret";
    EndChecker checker;
    DownloadProcess process(desc, m_dir.file("my file.zip"), true);
    process.addObserver(&checker);
    process.start(50);
    ASSERT_TRUE(EventPump::until([&] { return checker.endCount > 0; }, 10000));
    // Lines of the worker reach the log target when the GUI thread flushes them.
    wxLog::FlushActive();
    EXPECT_EQ(log.countContaining("DownloadProcess process link=Host=" + desc.m_host + ",Username=alice,IsUseProxy=1,"
                                  "ProxyHost=127.0.0.1,ProxyUsername=bob,ProxyPort="),
              1u);
    EXPECT_EQ(log.countContaining("secret"), 0u);
    // Through the proxy: the request line names the whole address, "%20" as it was.
    ASSERT_EQ(m_server.requestCount(), 1u);
    EXPECT_EQ(m_server.requests()[0].target, desc.m_host.utf8_string());
}

TEST_F(DownloadProcessTest, DestroyingARunningDownloadEndsItPromptly)
{
    HttpTestServer::Response slow = HttpTestServer::text(200, std::string(4000, 's'));
    slow.chunkSize = 10;
    slow.pauseMs = 100;
    m_server.route("/slow", slow);
    EndChecker checker;
    const wxString target = m_dir.file("slow.zip");
    const auto began = std::chrono::steady_clock::now();
    {
        DownloadProcess process(URLDesc(wxString::FromUTF8(m_server.baseUrl()) + "/slow"), target, true);
        process.addObserver(&checker);
        process.start(50);
        ASSERT_TRUE(m_server.waitForRequests(1));
        EventPump::forMs(100);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(3));
    EventPump::forMs(100);
    EXPECT_EQ(checker.endCount, 0);
    EXPECT_FALSE(wxFileExists(target));
}

TEST_F(DownloadProcessTest, ABodyAboveItsLimitFailsAndLeavesNoFile)
{
    const long long limit = 1000;
    HttpTestServer::Response told = HttpTestServer::text(200, std::string(1001, 't'));
    HttpTestServer::Response untold = HttpTestServer::text(200, std::string(200000, 'u'));
    untold.chunked = true;
    untold.chunkSize = 500;
    HttpTestServer::Response cut = HttpTestServer::text(200, std::string(500, 'c'));
    cut.announcedLength = 900;
    const struct
    {
        const char* label;
        HttpTestServer::Response answer;
        const char* why;
    } cases[] = {
        {"size told", told, "larger than"},
        {"size untold", untold, "larger than"},
        {"cut below the limit", cut, "cut off"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        m_server.route("/pkg.zip", c.answer);
        EndChecker checker;
        checker.target = m_dir.file("pkg.zip");
        DownloadProcess process(URLDesc(wxString::FromUTF8(m_server.baseUrl()) + "/pkg.zip"), checker.target, true);
        process.setMaxBytes(limit);
        process.addObserver(&checker);
        process.start(50);
        ASSERT_TRUE(EventPump::until([&] { return checker.endCount > 0; }, 10000));
        EXPECT_FALSE(process.hasSucceeded());
        EXPECT_TRUE(process.getFailureText().Contains(c.why)) << process.getFailureText();
        EXPECT_FALSE(checker.targetThere);
        EXPECT_FALSE(checker.temporaryThere);
        wxArrayString left;
        wxDir::GetAllFiles(m_dir.path(), &left);
        EXPECT_TRUE(left.empty()) << (left.empty() ? "" : left[0]);
    }
}
