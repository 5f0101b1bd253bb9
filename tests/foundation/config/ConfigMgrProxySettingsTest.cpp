/*
 * Checks how the stored proxy settings become a URLDesc and how the password is protected by a key
 * file kept apart from the settings. Each test redirects HOME and XDG_CONFIG_HOME to a temporary
 * home, writes the proxy group into settings file 0 and loads it, or calls protectPassword
 * directly, which makes the key when there is none. Loading can also change the disk: a clear-text
 * password is rewritten in protected form, and a key in the old place is moved to the private
 * folder. The later tests cover keys and folders that are refused because of their permissions,
 * content or being links.
 */
#include "foundation/config/ConfigMgrProxySettings.h"

#include "foundation/common/URLDesc.h"
#include "foundation/config/AudioConfig.h"
#include "foundation/config/ConfigBase.h"
#include "foundation/platform/SecretProtector.h"
#include "support/LogCapture.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace
{
URLDesc loaded(SettingsDir& dir)
{
    // The host is set beforehand so that a test can see that loading proxy settings leaves the
    // server's own address alone.
    URLDesc desc("server.example");
    ConfigMgrProxySettings(dir.settings()).load(&desc);
    return desc;
}

void writeProxy(SettingsDir& dir, const std::string& entries)
{
    dir.writeFile(0, "[webservice/proxy_settings]\n" + entries);
}

// An environment variable set for one test and put back afterwards.
class EnvGuard
{
public:
    // Only the pointer to the name is kept, so the name must outlive the guard; the string
    // literals used here do.
    explicit EnvGuard(const char* name) : m_name(name)
    {
        // The value is copied because a later setenv may invalidate the pointer getenv returned.
        // m_had tells an unset variable from an empty one, so the destructor can unset it again
        // instead of leaving it empty.
        const char* value = std::getenv(name);
        m_had = value != nullptr;
        if (value)
            m_value = value;
    }
    ~EnvGuard()
    {
        if (m_had)
            ::setenv(m_name, m_value.c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    // A copy would restore the variable a second time, possibly after another test had changed it.
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    const char* m_name;
    std::string m_value;
    bool m_had = false;
};

mode_t modeOf(const wxString& path)
{
    struct stat info {};
    // lstat describes a link itself and not its target, so a link cannot pass for a file with the
    // right mode. A failed call gives 0, which matches neither 0600 nor 0700.
    return ::lstat(path.fn_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}
}

// The key goes to the user's configuration folder: the tests keep it out of the real one.
class ConfigMgrProxySettingsTest : public ::testing::Test
{
protected:
    // Members are initialised before this body runs, so the guards have saved the real values by
    // the time setenv replaces them.
    ConfigMgrProxySettingsTest()
    {
        ::setenv("HOME", m_home.path().utf8_str(), 1);
        ::setenv("XDG_CONFIG_HOME", m_home.file("xdg").utf8_str(), 1);
    }

    wxString privateFolder() const { return m_home.file("xdg/tunebench"); }
    wxString privateKey() const { return privateFolder() + "/proxy_secret.key"; }
    // The earlier place of the key, in the settings' own configuration folder. Keys found there
    // are moved to privateKey().
    static wxString oldKey() { return SettingsDir::configDir() + "proxy_secret.key"; }

    // Members are destroyed in reverse order, so the temporary home goes first and the variables
    // are restored last.
    EnvGuard m_savedHome{"HOME"};
    EnvGuard m_savedXdg{"XDG_CONFIG_HOME"};
    TempDir m_home;
};

TEST_F(ConfigMgrProxySettingsTest, AnEmptyFileGivesNoProxy)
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
    // Load leaves the file's current group at the proxy group; it does not go back to the previous
    // one.
    EXPECT_EQ(dir.settings()->getPath(), "/webservice/proxy_settings");
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(ConfigMgrProxySettingsTest, NumbersAreReadWhole)
{
    struct Case
    {
        const char* entries;
        bool useProxy;
        int port;
    };
    // Unlike a lenient prefix read, a number counts only as a whole: " 8080 " with blanks around
    // it gives 8080, but "8080x" gives -1 and not 8080. The last case shows that the port is
    // loaded even when the proxy is switched off.
    const Case cases[] = {
        {"use_proxy=2\nport= 8080 \n", true, 8080},
        {"use_proxy=yes\nport=8080x\n", false, -1},
        {"use_proxy=0\nport=3128\n", false, 3128},
    };
    for (const Case& c : cases)
    {
        // A new settings directory for each case keeps the entries of the previous one out.
        SettingsDir dir;
        writeProxy(dir, c.entries);
        const URLDesc desc = loaded(dir);
        EXPECT_EQ(desc.m_isUseProxy, c.useProxy) << c.entries;
        EXPECT_EQ(desc.m_proxyPort, c.port) << c.entries;
    }
}

TEST_F(ConfigMgrProxySettingsTest, AProtectedPasswordLoadsAsThePasswordItProtects)
{
    SettingsDir dir;
    // The accented letter takes two bytes in UTF-8, so the round trip covers more than ASCII. The
    // escape \xA9 ends at "t" because that is no hex digit; a letter from a to f there would be
    // swallowed into it.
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
    // A value that is already protected loads without a message, as nothing has to be converted.
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(ConfigMgrProxySettingsTest, TheKeyIsASeparateOwnerOnlyFile)
{
    SettingsDir dir;
    // The first protection creates the key file, so it has to come before the stat call.
    ASSERT_FALSE(ConfigMgrProxySettings::protectPassword("pw").empty());
    struct stat info {};
    ASSERT_EQ(::stat(ConfigMgrProxySettings::getKeyFilePath().fn_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // 32 bytes make a 256-bit key, stored raw without any text around it.
    EXPECT_EQ(info.st_size, 32);
    // Two protections of one password differ: each has its own nonce.
    EXPECT_NE(ConfigMgrProxySettings::protectPassword("pw"), ConfigMgrProxySettings::protectPassword("pw"));
}

TEST_F(ConfigMgrProxySettingsTest, AClearTextPasswordLoadsAndIsStoredProtectedAtOnce)
{
    SettingsDir dir;
    // The extra group after the proxy entries shows that storing the protected form keeps
    // unrelated content.
    writeProxy(dir, "use_proxy=1\nhost=proxy.lan\npassword=plain-secret\n[other]\nkept=1\n");
    LogCapture log;
    EXPECT_EQ(loaded(dir).m_proxyPassword, "plain-secret");
    // On disk without any save of the program's own.
    const std::string text = dir.fileText(0);
    EXPECT_EQ(text.find("plain-secret"), std::string::npos) << text;
    EXPECT_NE(text.find("password=aesgcm1:"), std::string::npos) << text;
    EXPECT_NE(text.find("host=proxy.lan"), std::string::npos) << text;
    EXPECT_NE(text.find("kept=1"), std::string::npos) << text;
    // This load already meets the protected form and has to open it with the key made during the
    // first load.
    EXPECT_EQ(loaded(dir).m_proxyPassword, "plain-secret");
    // A fresh read of the file, as the next start makes it, gives the same password.
    ConfigBase::destroyConfigFiles();
    ConfigBase::registerConfigFiles();
    EXPECT_EQ(loaded(dir).m_proxyPassword, "plain-secret");
    // Protecting again would use a new nonce and change the text, so an identical file proves that
    // later loads did not rewrite it.
    EXPECT_EQ(dir.fileText(0), text);
    // The password must not leak into the log on the way, neither while it is read nor while it is
    // converted.
    for (const auto& line : log.lines())
        EXPECT_EQ(line.text.Find("plain-secret"), wxNOT_FOUND) << line.text;
}

TEST_F(ConfigMgrProxySettingsTest, AClearTextPasswordThatCannotBeStoredProtectedStillLoads)
{
    SettingsDir dir;
    writeProxy(dir, "password=plain-secret\n");
    // No private folder for the key: the password works, the file is left as it was.
    ASSERT_TRUE(wxFileName::Mkdir(m_home.file("xdg"), 0700, wxPATH_MKDIR_FULL));
    // A plain file now occupies the path where the key's folder has to be, so the folder cannot be
    // made and no key can be stored.
    TempDir::writeText(privateFolder(), "not a folder");
    const std::string before = dir.fileText(0);
    LogCapture log;
    EXPECT_EQ(loaded(dir).m_proxyPassword, "plain-secret");
    EXPECT_EQ(dir.fileText(0), before);
    for (const auto& line : log.lines())
        EXPECT_EQ(line.text.Find("plain-secret"), wxNOT_FOUND) << line.text;
}

TEST_F(ConfigMgrProxySettingsTest, ADamagedOrForeignProtectedValueGivesNoPasswordAndSaysSo)
{
    // Three ways to fail: nothing after the prefix, characters outside the base64 alphabet, and
    // base64 characters that this key did not seal.
    const char* values[] = {"aesgcm1:", "aesgcm1:!!!notbase64", "aesgcm1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"};
    for (const char* value : values)
    {
        SettingsDir dir;
        // Makes a valid key first, so that the failure comes from the stored value and not from a
        // missing key.
        ASSERT_FALSE(ConfigMgrProxySettings::protectPassword("x").empty());
        writeProxy(dir, std::string("password=") + value + "\n");
        LogCapture log;
        EXPECT_TRUE(loaded(dir).m_proxyPassword.empty()) << value;
        EXPECT_TRUE(log.contains("ConfigMgrProxySettings::load() the stored proxy password cannot be read")) << value;
    }
}

TEST_F(ConfigMgrProxySettingsTest, AKeyOpenToOthersIsNotUsed)
{
    SettingsDir dir;
    const wxString stored = ConfigMgrProxySettings::protectPassword("pw");
    ::chmod(ConfigMgrProxySettings::getKeyFilePath().fn_str(), 0644);
    // A non-empty start value shows that unprotect clears its output when it fails.
    wxString secret = "left";
    EXPECT_EQ(SecretProtector::unprotect(stored, ConfigMgrProxySettings::getKeyFilePath(), secret),
              SecretProtector::NO_KEY);
    EXPECT_TRUE(secret.empty());
    // Nor is it replaced, which would lose every password it protects.
    EXPECT_TRUE(ConfigMgrProxySettings::protectPassword("pw").empty());
}

TEST_F(ConfigMgrProxySettingsTest, SaveAndForeignRecordsLeaveEverythingAlone)
{
    SettingsDir dir;
    writeProxy(dir, "use_proxy=1\nhost=h\n");
    const std::string before = dir.fileText(0);
    LogCapture log;
    // The record is changed before saving, so an unchanged file shows that save writes nothing,
    // not merely that it wrote the same values.
    URLDesc desc;
    desc.m_proxyHost = "changed";
    ConfigMgrProxySettings(dir.settings()).save(&desc);
    AudioConfig other;
    ConfigMgrProxySettings(dir.settings()).load(&other);
    ConfigMgrProxySettings(dir.settings()).load(nullptr);
    EXPECT_EQ(dir.fileText(0), before);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(ConfigMgrProxySettingsTest, TheKeyLivesInThePrivateFolderNotInTheProgramTree)
{
    struct Case
    {
        const char* xdg;
        const char* folder;
    };
    // XDG_CONFIG_HOME counts only as an absolute path; otherwise ~/.config is used.
    const Case cases[] = {{"xdg", "xdg/tunebench"}, {nullptr, ".config/tunebench"}, {"relative", ".config/tunebench"}};
    for (const Case& c : cases)
    {
        TempDir home;
        ::setenv("HOME", home.path().utf8_str(), 1);
        // The null case must be tested first, because building a std::string from a null pointer
        // is undefined.
        if (!c.xdg)
            ::unsetenv("XDG_CONFIG_HOME");
        else if (std::string(c.xdg) == "relative")
            ::setenv("XDG_CONFIG_HOME", "relative/config", 1);
        else
            ::setenv("XDG_CONFIG_HOME", home.file(c.xdg).utf8_str(), 1);
        SettingsDir dir;
        const wxString folder = home.file(c.folder);
        EXPECT_EQ(ConfigMgrProxySettings::getKeyFilePath(), folder + "/proxy_secret.key") << c.folder;
        // Protecting a password is what creates the folder and the key, so the modes can be
        // checked only after it.
        ASSERT_FALSE(ConfigMgrProxySettings::protectPassword("pw").empty()) << c.folder;
        EXPECT_EQ(modeOf(folder), 0700u) << c.folder;
        EXPECT_EQ(modeOf(folder + "/proxy_secret.key"), 0600u) << c.folder;
        // NO_FOLLOW makes a dangling link count as existing, so not even a link may appear in the
        // old place.
        EXPECT_FALSE(wxFileName::Exists(oldKey(), wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW)) << c.folder;
    }
}

TEST_F(ConfigMgrProxySettingsTest, AnExistingPrivateFolderOpenToOthersIsClosed)
{
    // Mkdir is subject to the umask, which could already strip the mode to 0700. The chmod that
    // follows sets 0755 for certain, so there is something to close.
    ASSERT_TRUE(wxFileName::Mkdir(privateFolder(), 0755, wxPATH_MKDIR_FULL));
    ::chmod(privateFolder().fn_str(), 0755);
    SettingsDir dir;
    ASSERT_FALSE(ConfigMgrProxySettings::protectPassword("pw").empty());
    EXPECT_EQ(modeOf(privateFolder()), 0700u);
}

TEST_F(ConfigMgrProxySettingsTest, AnOldKeyMovesOnceAndStillOpensTheStoredPassword)
{
    SettingsDir dir;
    // Protecting with the old path creates a key there, which gives a stored password that only
    // this key can open. The load below therefore succeeds only if the key's content survives the
    // move.
    const wxString stored = SecretProtector::protect("old-secret", oldKey());
    ASSERT_TRUE(SecretProtector::isProtected(stored));
    writeProxy(dir, "password=" + stored.ToStdString() + "\n");
    LogCapture log;
    EXPECT_EQ(loaded(dir).m_proxyPassword, "old-secret");
    EXPECT_FALSE(wxFileName::Exists(oldKey(), wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW));
    EXPECT_EQ(modeOf(privateKey()), 0600u);
    EXPECT_EQ(log.countContaining("the proxy key moved to"), 1u);
    // Once moved, later loads read it from its new place alone.
    EXPECT_EQ(loaded(dir).m_proxyPassword, "old-secret");
    EXPECT_EQ(log.countContaining("the proxy key moved to"), 1u);
}

TEST_F(ConfigMgrProxySettingsTest, AnOldKeyThatIsNoValidKeyStaysAndIsNotTaken)
{
    SettingsDir dir;
    // Five bytes instead of 32. The file is left untouched, and protectPassword still succeeds
    // with a key made in the private folder.
    TempDir::writeText(oldKey(), "short");
    LogCapture log;
    ASSERT_FALSE(ConfigMgrProxySettings::protectPassword("pw").empty());
    EXPECT_TRUE(log.contains("ConfigMgrProxySettings: cannot move the proxy key from " + oldKey()));
    EXPECT_EQ(TempDir::readText(oldKey()), "short");
}

TEST_F(ConfigMgrProxySettingsTest, ALinkInTheKeysPlaceIsRefused)
{
    SettingsDir dir;
    const wxString target = m_home.file("elsewhere.key");
    // A dangling link would let a fresh key be written wherever it points; an existing target
    // must not be taken for the key either.
    for (bool targetExists : {false, true})
    {
        // The second pass gives the target 32 bytes, the length of a real key, so its size is no
        // ground for refusing it.
        if (targetExists)
            TempDir::writeText(target, std::string(32, 'k'));
        // On the second pass the folder exists, which the FULL flag accepts, and the link from the
        // first pass must be unlinked or symlink would fail. On the first pass unlink finds
        // nothing, and its result is ignored.
        ASSERT_TRUE(wxFileName::Mkdir(privateFolder(), 0700, wxPATH_MKDIR_FULL));
        ::unlink(privateKey().fn_str());
        ASSERT_EQ(::symlink(target.fn_str(), privateKey().fn_str()), 0);
        EXPECT_TRUE(ConfigMgrProxySettings::protectPassword("pw").empty()) << targetExists;
        // The target's existence must not change: a missing one is not created through the link,
        // and an existing one is not removed.
        EXPECT_EQ(wxFileExists(target), targetExists);
    }
}

TEST_F(ConfigMgrProxySettingsTest, ALinkInTheFoldersPlaceIsRefused)
{
    SettingsDir dir;
    const wxString elsewhere = m_home.file("elsewhere");
    // The target has mode 0700, so its permissions give no reason to refuse it and the link itself
    // is what counts.
    ASSERT_TRUE(wxFileName::Mkdir(elsewhere, 0700, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(wxFileName::Mkdir(m_home.file("xdg"), 0700, wxPATH_MKDIR_FULL));
    ASSERT_EQ(::symlink(elsewhere.fn_str(), privateFolder().fn_str()), 0);
    LogCapture log;
    EXPECT_TRUE(ConfigMgrProxySettings::getKeyFilePath().empty());
    EXPECT_TRUE(ConfigMgrProxySettings::protectPassword("pw").empty());
    EXPECT_FALSE(wxFileExists(elsewhere + "/proxy_secret.key"));
    // Several calls check the folder and each may log, so at least one line is required and not an
    // exact number.
    EXPECT_GE(log.countContaining("refused a link"), 1u);
}

TEST_F(ConfigMgrProxySettingsTest, ASecretWithoutAUtf8FormIsNotStored)
{
    SettingsDir dir;
    // A code point beyond Unicode, as a damaged file can decode to.
    wxString secret = "pass";
    // Unicode ends at 0x10FFFF, so this code point has no UTF-8 encoding.
    secret += wxUniChar(0x116457);
    EXPECT_TRUE(SecretProtector::protect(secret, oldKey()).empty());
    // The same text without the bad character works with the same key path, so the refusal above
    // was due to that character.
    EXPECT_TRUE(SecretProtector::isProtected(SecretProtector::protect("pass", oldKey())));
}
