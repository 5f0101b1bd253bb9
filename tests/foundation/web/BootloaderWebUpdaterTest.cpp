#include "foundation/web/BootloaderWebUpdater.h"

#include "support/SettingsDir.h"
#include "support/TempDir.h"
#include "WebEventRecorders.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>

namespace
{
const char* const kBootScript = "/k5update/bootloaderupgrade.php";

class BootloaderWebUpdaterTest : public ::testing::Test
{
protected:
    void SetUp() override { useUpdateServer(m_server); }

    GeneralEventRecorder::Result request(const wxVariantHash& params)
    {
        GeneralEventRecorder recorder;
        BootloaderWebUpdater updater(&recorder, m_downloads.path() + "/", 815);
        updater.startRequest(params);
        EXPECT_TRUE(recorder.waitForResult());
        return recorder.results.empty() ? GeneralEventRecorder::Result{0, -1, ""} : recorder.results[0];
    }

    SettingsDir m_settings;
    TempDir m_downloads;
    HttpTestServer m_server;
};

wxVariantHash session(const char* text)
{
    wxVariantHash params;
    params["sessionstr"] = text;
    return params;
}
}

TEST_F(BootloaderWebUpdaterTest, RequestAddressesWithAndWithoutParameters)
{
    m_server.route(kBootScript, webFile("boot.hex", ":10000000"));
    request(wxVariantHash());
    request(session("0A1B2C"));
    ASSERT_EQ(m_server.requestCount(), 2u);
    EXPECT_EQ(m_server.requests()[0].target, "/k5update/bootloaderupgrade.php");
    EXPECT_EQ(m_server.requests()[1].target, "/k5update/bootloaderupgrade.php?sessionstr=0A1B2C");

    BootloaderWebUpdater updater(nullptr, "", 1);
    EXPECT_EQ(updater.getRequestDesc().m_host, wxString::FromUTF8(m_server.baseUrl()) + kBootScript);
}

TEST_F(BootloaderWebUpdaterTest, SessionCharactersThatWouldCutTheRequestArePercentEncoded)
{
    m_server.route(kBootScript, webFile("boot.hex", ":10000000"));
    request(session("v1.2 a&b=c#d!"));
    ASSERT_EQ(m_server.requestCount(), 1u);
    EXPECT_EQ(m_server.requests()[0].target, "/k5update/bootloaderupgrade.php?sessionstr=v1.2%20a%26b%3Dc%23d%21");
}

TEST_F(BootloaderWebUpdaterTest, ImageIsStoredUnderTheHeaderNameAndFailuresAreRelayed)
{
    m_server.route(kBootScript, webFile("k5boot_2.1.hex", ":10000000AA"));
    auto result = request(session("S"));
    EXPECT_EQ(result.id, 815);
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.text, m_downloads.path() + "/k5boot_2.1.hex");
    EXPECT_EQ(TempDir::readText(result.text), ":10000000AA");

    m_server.route(kBootScript, HttpTestServer::text(200, ":10000000AA"));
    result = request(session("S"));
    EXPECT_EQ(result.code, 4);
    EXPECT_TRUE(result.text.empty());

    m_server.route(kBootScript, HttpTestServer::text(500, "BLU_ECU_NOT_LOCKED\nThe ECU is not locked"));
    result = request(session("S"));
    EXPECT_EQ(result.code, 3);
    EXPECT_EQ(result.text, "BLU_ECU_NOT_LOCKED\nThe ECU is not locked");

    m_server.stop();
    result = request(session("S"));
    EXPECT_EQ(result.code, 1);
}

TEST(BootloaderWebUpdaterNames, FailureNamesOfBothScriptsInOrder)
{
    const wxArrayString names = BootloaderWebUpdater::getFailureNames();
    ASSERT_EQ(names.size(), 27u);
    EXPECT_EQ(names.front(), "BLU_BAD_SESSION_FORMAT");
    EXPECT_EQ(names[11], "BLU_UPGRADE_NOT_NEED");
    EXPECT_EQ(names[12], "FWU_AIR_FILE_NOTFOUND");
    EXPECT_EQ(names.back(), "FWU_QUORHEX_NOTFOUND");
}
