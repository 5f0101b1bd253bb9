/*
 * Loads proxy settings from a settings file into a URLDesc and checks how the password is
 * protected at rest. Values come from the webservice/proxy_settings group; the password may be
 * stored protected or in clear text. The key lies in a file of its own, which must be present and
 * closed to other users before a protected value can be read. The tests make their own
 * SettingsDir, and most capture the log, to check that good input stays silent and that a clear
 * password is not written there.
 */
#include "config/ConfigMgrProxySettings.h"

#include "common/URLDesc.h"
#include "config/AudioConfig.h"
#include "platform/SecretProtector.h"
#include "support/LogCapture.h"
#include "support/SettingsDir.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include <sys/stat.h>

namespace
{
// The host is set before loading so that a test can see that load leaves it alone.
URLDesc loaded(SettingsDir& dir)
{
    URLDesc desc("server.example");
    ConfigMgrProxySettings(dir.settings()).load(&desc);
    return desc;
}

// Writes the file with the proxy group alone. The entries have to bring their own line ends.
void writeProxy(SettingsDir& dir, const std::string& entries)
{
    dir.writeFile(0, "[webservice/proxy_settings]\n" + entries);
}
}

TEST(ConfigMgrProxySettingsTest, AnEmptyFileGivesNoProxy)
{
    SettingsDir dir;
    LogCapture log;
    const URLDesc desc = loaded(dir);
    EXPECT_FALSE(desc.m_isUseProxy);
    EXPECT_TRUE(desc.m_proxyHost.empty());
    EXPECT_EQ(desc.m_proxyPort, -1);
    EXPECT_TRUE(desc.m_proxyUsername.empty());
    EXPECT_TRUE(desc.m_proxyPassword.empty());
    EXPECT_EQ(desc.m_host, "server.example");
    // load leaves the settings positioned on its group, and callers can see this.
    EXPECT_EQ(dir.settings()->getPath(), "/webservice/proxy_settings");
    EXPECT_TRUE(log.lines().empty());
}

TEST(ConfigMgrProxySettingsTest, NumbersAreReadWhole)
{
    struct Case
    {
        const char* entries;
        bool useProxy;
        int port;
    };
    const Case cases[] = {
        {"use_proxy=2\nport= 8080 \n", true, 8080},
        {"use_proxy=yes\nport=8080x\n", false, -1},
        {"use_proxy=0\nport=3128\n", false, 3128},
    };
    for (const Case& c : cases)
    {
        SettingsDir dir;
        writeProxy(dir, c.entries);
        const URLDesc desc = loaded(dir);
        EXPECT_EQ(desc.m_isUseProxy, c.useProxy) << c.entries;
        EXPECT_EQ(desc.m_proxyPort, c.port) << c.entries;
    }
}

TEST(ConfigMgrProxySettingsTest, AProtectedPasswordLoadsAsThePasswordItProtects)
{
    SettingsDir dir;
    // The bytes C3 A9 are one accented letter in UTF-8, so the round trip also covers text outside
    // ASCII.
    const wxString stored = ConfigMgrProxySettings::protectPassword(wxString::FromUTF8("s3cr\xC3\xA9t pass"));
    ASSERT_TRUE(SecretProtector::isProtected(stored));
    EXPECT_EQ(stored.Find("s3cr"), wxNOT_FOUND);
    writeProxy(dir, "use_proxy=1\nhost=proxy.lan\nport=3128\nusername=me\npassword=" + stored.ToStdString() + "\n");
    LogCapture log;
    const URLDesc desc = loaded(dir);
    EXPECT_TRUE(desc.m_isUseProxy);
    EXPECT_EQ(desc.m_proxyHost, "proxy.lan");
    EXPECT_EQ(desc.m_proxyUsername, "me");
    EXPECT_EQ(desc.m_proxyPassword, wxString::FromUTF8("s3cr\xC3\xA9t pass"));
    EXPECT_TRUE(log.lines().empty());
}

TEST(ConfigMgrProxySettingsTest, TheKeyIsASeparateOwnerOnlyFile)
{
    SettingsDir dir;
    // Protecting a password first makes sure that a key file is there to be examined.
    ASSERT_FALSE(ConfigMgrProxySettings::protectPassword("pw").empty());
    struct stat info {};
    ASSERT_EQ(::stat(ConfigMgrProxySettings::getKeyFilePath().fn_str(), &info), 0);
    // The mask drops the file type bits from st_mode and leaves the permissions; 0600 is read and
    // write for the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 32);
    // Two protections of one password differ: each has its own nonce.
    EXPECT_NE(ConfigMgrProxySettings::protectPassword("pw"), ConfigMgrProxySettings::protectPassword("pw"));
}

TEST(ConfigMgrProxySettingsTest, AClearTextPasswordLoadsAndIsSavedProtectedNextTime)
{
    SettingsDir dir;
    writeProxy(dir, "password=plain-secret\n");
    LogCapture log;
    // The first load still has to deliver the clear text, and the save that follows it writes the
    // protected form.
    EXPECT_EQ(loaded(dir).m_proxyPassword, "plain-secret");
    ASSERT_TRUE(dir.settings()->save());
    const std::string text = dir.fileText(0);
    EXPECT_EQ(text.find("plain-secret"), std::string::npos);
    EXPECT_NE(text.find("password=aesgcm1:"), std::string::npos);
    // Loading once more shows that the value now in the file still yields the same password.
    EXPECT_EQ(loaded(dir).m_proxyPassword, "plain-secret");
    for (const auto& line : log.lines())
        EXPECT_EQ(line.text.Find("plain-secret"), wxNOT_FOUND) << line.text;
}

TEST(ConfigMgrProxySettingsTest, ADamagedOrForeignProtectedValueGivesNoPasswordAndSaysSo)
{
    // A prefix with nothing after it, a text that is not base64, and base64 that was not produced
    // with this key.
    const char* values[] = {"aesgcm1:", "aesgcm1:!!!notbase64", "aesgcm1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"};
    for (const char* value : values)
    {
        SettingsDir dir;
        // With a key in place the failure must come from the value and not from a missing key.
        ASSERT_FALSE(ConfigMgrProxySettings::protectPassword("x").empty());
        writeProxy(dir, std::string("password=") + value + "\n");
        LogCapture log;
        EXPECT_TRUE(loaded(dir).m_proxyPassword.empty()) << value;
        EXPECT_TRUE(log.contains("ConfigMgrProxySettings::load() the stored proxy password cannot be read")) << value;
    }
}

TEST(ConfigMgrProxySettingsTest, AKeyOpenToOthersIsNotUsed)
{
    SettingsDir dir;
    // The password is protected while the key is still private, so what fails below is due to the
    // changed mode alone.
    const wxString stored = ConfigMgrProxySettings::protectPassword("pw");
    ::chmod(ConfigMgrProxySettings::getKeyFilePath().fn_str(), 0644);
    // Starts with a text so that the check for empty below shows that a failed call clears the
    // output.
    wxString secret = "left";
    EXPECT_EQ(SecretProtector::unprotect(stored, ConfigMgrProxySettings::getKeyFilePath(), secret),
              SecretProtector::NO_KEY);
    EXPECT_TRUE(secret.empty());
    // Nor is it replaced, which would lose every password it protects.
    EXPECT_TRUE(ConfigMgrProxySettings::protectPassword("pw").empty());
}

TEST(ConfigMgrProxySettingsTest, SaveAndForeignRecordsLeaveEverythingAlone)
{
    SettingsDir dir;
    writeProxy(dir, "use_proxy=1\nhost=h\n");
    const std::string before = dir.fileText(0);
    LogCapture log;
    URLDesc desc;
    desc.m_proxyHost = "changed";
    // Saving a changed record must leave the file as it was.
    ConfigMgrProxySettings(dir.settings()).save(&desc);
    AudioConfig other;
    // load takes records of other types, and null, without touching the file or logging.
    ConfigMgrProxySettings(dir.settings()).load(&other);
    ConfigMgrProxySettings(dir.settings()).load(nullptr);
    EXPECT_EQ(dir.fileText(0), before);
    EXPECT_TRUE(log.lines().empty());
}
