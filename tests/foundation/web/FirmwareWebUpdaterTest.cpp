#include "foundation/web/FirmwareWebUpdater.h"

#include "foundation/platform/CurlHttpClient.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"
#include "foundation/web/ServerAddressPolicy.h"
#include "foundation/web/WebTransferSetup.h"
#include "foundation/web/WebUpdateRequest.h"
#include "WebEventRecorders.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/utils.h>

#include <chrono>

namespace
{
const char* const kFirmwareScript = "/k5update/fwupdate.php";

class FirmwareWebUpdaterTest : public ::testing::Test
{
protected:
    void SetUp() override { useUpdateServer(m_server); }

    // One request to the loopback server; the one result event.
    GeneralEventRecorder::Result request(int command, const wxVariantHash& params = wxVariantHash())
    {
        GeneralEventRecorder recorder;
        FirmwareWebUpdater updater(&recorder, m_downloads.path() + "/");
        updater.startRequest(params, 4711, command);
        EXPECT_TRUE(recorder.waitForResult());
        EventPump::forMs(20);
        EXPECT_EQ(recorder.results.size(), 1u);
        return recorder.results.empty() ? GeneralEventRecorder::Result{0, -1, ""} : recorder.results[0];
    }
    wxString stored(const char* name) const { return m_downloads.path() + "/" + name; }

    SettingsDir m_settings;
    TempDir m_downloads;
    HttpTestServer m_server;
};
}

TEST_F(FirmwareWebUpdaterTest, ListWithoutParametersAsksForTheCommandAlone)
{
    m_server.route(kFirmwareScript, HttpTestServer::text(200, "[{\"version\":\"1.4.0\"}]"));
    const auto result = request(FirmwareWebUpdater::COMMAND_LIST);
    EXPECT_EQ(result.id, 4711);
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.text, "[{\"version\":\"1.4.0\"}]");
    ASSERT_EQ(m_server.requestCount(), 1u);
    const HttpTestServer::Request sent = m_server.requests()[0];
    EXPECT_EQ(sent.target, "/k5update/fwupdate.php?cmd=list");
    EXPECT_EQ(sent.header("user-agent"), ("QuorTune 0.20.46 (2011.05.27) " + wxGetOsDescription()).utf8_string());
}

TEST_F(FirmwareWebUpdaterTest, GethexJoinsEncodedParametersWithoutTrailingAmpersand)
{
    m_server.route(kFirmwareScript, webFile("fw.zip", "PK zip"));
    wxVariantHash params;
    params["sessionstr"] = "AB CD&x";
    params["version"] = "1.4.0";
    wxString pairs;
    for (const auto& entry : params)
        pairs += (pairs.empty() ? "" : "&") + entry.first + "=" +
                 (entry.first == "version" ? wxString("1.4.0") : wxString("AB%20CD%26x"));
    request(FirmwareWebUpdater::COMMAND_GETHEX, params);
    ASSERT_EQ(m_server.requestCount(), 1u);
    EXPECT_EQ(m_server.requests()[0].target, ("/k5update/fwupdate.php?cmd=gethex&" + pairs).utf8_string());

    FirmwareWebUpdater updater(nullptr, "");
    updater.startRequest(params, 1, FirmwareWebUpdater::COMMAND_GETHEX);
    EXPECT_EQ(updater.getRequestDesc().m_host,
              wxString::FromUTF8(m_server.baseUrl()) + "/k5update/fwupdate.php?cmd=gethex&" + pairs);
}

TEST_F(FirmwareWebUpdaterTest, AnswersGiveResultCodesTextsAndFiles)
{
    const std::string disposition = "Content-Disposition";
    HttpTestServer::Response noName = HttpTestServer::text(200, "PK zip body");
    HttpTestServer::Response shortName = webFile("f", "PK zip body");
    HttpTestServer::Response badName = webFile("f w.zip", "PK zip body");
    HttpTestServer::Response dotsName = webFile("..", "PK zip body");
    HttpTestServer::Response cut = webFile("cut.zip", "PK partial");
    cut.announcedLength = 4000;
    // Above the limits of their kinds: the list sent whole, the file only announced.
    HttpTestServer::Response longList = HttpTestServer::text(200, std::string(kWebTextMaxBytes + 1, 'l'));
    longList.chunked = true;
    longList.chunkSize = 65536;
    HttpTestServer::Response hugeFile = webFile("huge.zip", "PK start");
    hugeFile.announcedLength = static_cast<size_t>(kWebUpdateFileMaxBytes) + 1;
    hugeFile.holdMs = 20000;
    const struct
    {
        const char* label;
        int command;
        HttpTestServer::Response answer;
        int code;
        wxString text;
        const char* file;
    } cases[] = {
        {"empty list", 0, HttpTestServer::text(200, ""), 2, "", nullptr},
        {"one-byte list", 0, HttpTestServer::text(200, "x"), 2, "", nullptr},
        {"one-byte file", 1, webFile("fw.zip", "x"), 2, "", nullptr},
        {"list whatever the headers", 0, webFile("fw.zip", "list text"), 0, "list text", nullptr},
        {"file", 1, webFile("k5_1.4.0.zip", "PK zip body"), 0, "k5_1.4.0.zip", "k5_1.4.0.zip"},
        {"no name", 1, noName, 4, "", nullptr},
        {"1-character name", 1, shortName, 4, "", nullptr},
        {"name with a blank", 1, badName, 4, "", nullptr},
        {"dots only", 1, dotsName, 4, "", nullptr},
        {"404", 1, HttpTestServer::text(404, "FWU_CRCFAIL\nmessage"), 3, "FWU_CRCFAIL\nmessage", nullptr},
        {"500", 0, HttpTestServer::text(500, "FWU_CRCFAIL\nmessage"), 3, "FWU_CRCFAIL\nmessage", nullptr},
        {"500 one byte", 1, HttpTestServer::text(500, "x"), 2, "", nullptr},
        // The text is libcurl's account of the cut.
        {"cut file", 1, cut, 3, "*", nullptr},
        {"list above its limit", 0, longList, 3, "~larger than the 1.0 MB", nullptr},
        {"file announced above its limit", 1, hugeFile, 3, "~larger than the 64.0 MB", nullptr},
    };
    for (const auto& c : cases)
    {
        m_server.route(kFirmwareScript, c.answer);
        const auto result = request(c.command);
        EXPECT_EQ(result.code, c.code) << c.label;
        if (c.file)
        {
            EXPECT_EQ(result.text, stored(c.file)) << c.label;
            EXPECT_EQ(TempDir::readText(stored(c.file)), c.answer.body) << c.label;
        }
        else if (c.text == "*")
        {
            EXPECT_FALSE(result.text.empty()) << c.label;
        }
        else if (c.text.StartsWith("~"))
        {
            EXPECT_TRUE(result.text.Contains(c.text.Mid(1))) << c.label << ": " << result.text;
        }
        else
            EXPECT_EQ(result.text, c.text) << c.label;
        if (c.code != 0)
        {
            wxArrayString left;
            wxDir::GetAllFiles(m_downloads.path(), &left);
            EXPECT_TRUE(left.empty()) << c.label << ": " << (left.empty() ? "" : left[0]);
        }
        for (const char* name : {"k5_1.4.0.zip"})
            wxRemoveFile(stored(name));
    }
}

TEST_F(FirmwareWebUpdaterTest, RedirectNamingTheFileFirstGivesThatName)
{
    HttpTestServer::Response moved = webFile("first.zip", "moved");
    moved.status = 302;
    moved.headers.push_back({"Location", "/prepared"});
    m_server.route(kFirmwareScript, moved);
    m_server.route("/prepared", webFile("second.zip", "PK prepared"));
    const auto result = request(FirmwareWebUpdater::COMMAND_GETHEX);
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.text, stored("first.zip"));
    EXPECT_EQ(TempDir::readText(stored("first.zip")), "PK prepared");
    EXPECT_FALSE(wxFileExists(stored("second.zip")));
}

TEST_F(FirmwareWebUpdaterTest, ExistingFileIsOverwrittenAndAnUnwritableOneIsAFailure)
{
    TempDir::writeText(stored("fw.zip"), "old and much longer content");
    m_server.route(kFirmwareScript, webFile("fw.zip", "new"));
    auto result = request(FirmwareWebUpdater::COMMAND_GETHEX);
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(TempDir::readText(stored("fw.zip")), "new");

    // A directory in the file's place cannot be replaced by the download.
    wxMkdir(stored("blocked.zip"));
    m_server.route(kFirmwareScript, webFile("blocked.zip", "PK body"));
    result = request(FirmwareWebUpdater::COMMAND_GETHEX);
    EXPECT_EQ(result.code, WEB_RESULT_WRITE_FAILED);
    EXPECT_TRUE(result.text.empty());
    EXPECT_FALSE(wxFileExists(stored("blocked.zip.tmp")));
}

TEST_F(FirmwareWebUpdaterTest, NoServerGivesCodeOneAndNoText)
{
    m_server.stop();
    const auto result = request(FirmwareWebUpdater::COMMAND_LIST);
    EXPECT_EQ(result.code, 1);
    EXPECT_TRUE(result.text.empty());
}

TEST_F(FirmwareWebUpdaterTest, ProxyOptionsComeFromTheSettingsOnlyWhenUseIsOn)
{
    const struct
    {
        long use;
        const char* host;
        long port;
        const char* user;
        std::vector<std::string> options;
    } cases[] = {
        {0, "proxy.example", 3128, "bob", {}},
        {1, "", 8080, "", {"CURLOPT_PROXYPORT"}},
        {1, "proxy.example", -1, "bob", {"CURLOPT_PROXY", "CURLOPT_PROXYUSERPWD"}},
    };
    for (const auto& c : cases)
    {
        ConfigFile* file = getConfigFile(0);
        file->write("/webservice/proxy_settings/use_proxy", c.use);
        file->write("/webservice/proxy_settings/host", wxString(c.host));
        file->write("/webservice/proxy_settings/port", c.port);
        file->write("/webservice/proxy_settings/username", wxString(c.user));
        FirmwareWebUpdater updater(nullptr, "");
        file->setPath("/webservice");
        const URLDesc desc = updater.getRequestDesc();
        EXPECT_EQ(file->getPath(), "/webservice") << "other readers keep their group";
        CurlHttpClient client;
        applyURLDesc(client, desc, false, WEB_TRANSFER_TEXT);
        EXPECT_EQ(client.getProxyOptionNames(), c.options) << c.use << c.host << c.port;
    }
}

TEST_F(FirmwareWebUpdaterTest, StopEndsASlowAnswerPromptlyWithoutAnEvent)
{
    HttpTestServer::Response slow = webFile("fw.zip", std::string(4000, 'z'));
    slow.chunkSize = 10;
    slow.pauseMs = 100;
    m_server.route(kFirmwareScript, slow);
    GeneralEventRecorder recorder;
    {
        FirmwareWebUpdater updater(&recorder, m_downloads.path() + "/");
        updater.startRequest(wxVariantHash(), 1, FirmwareWebUpdater::COMMAND_GETHEX);
        ASSERT_TRUE(m_server.waitForRequests(1));
        EventPump::forMs(100);
        const auto began = std::chrono::steady_clock::now();
        updater.stop();
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(3));
        EXPECT_FALSE(updater.isRunning());
    }
    EventPump::forMs(100);
    EXPECT_TRUE(recorder.results.empty());
    EXPECT_FALSE(wxFileExists(stored("fw.zip")));
}

TEST_F(FirmwareWebUpdaterTest, APlainHttpUpdateServerIsNotAskedUnlessTheTestServerSettingAllowsIt)
{
    m_server.route(kFirmwareScript, HttpTestServer::text(200, "[]"));
    getConfigFile(0)->write(ServerAddressPolicy::kAllowHttpTestServerKey, false);
    auto result = request(FirmwareWebUpdater::COMMAND_LIST);
    EXPECT_EQ(result.code, WEB_RESULT_INSECURE_ADDRESS);
    EXPECT_EQ(getResponseText(result.code), "The update server's address is not an https address.");
    EXPECT_TRUE(result.text.Contains("is not an https address")) << result.text;
    EXPECT_EQ(m_server.requestCount(), 0u);
    // The same server once the setting is on.
    allowHttpTestServer();
    result = request(FirmwareWebUpdater::COMMAND_LIST);
    EXPECT_EQ(result.code, WEB_RESULT_OK);
    EXPECT_EQ(m_server.requestCount(), 1u);
}
