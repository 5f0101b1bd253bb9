#include "foundation/web/ServerAddressPolicy.h"

#include "foundation/config/ConfigFile.h"
#include "support/SettingsDir.h"

#include <gtest/gtest.h>

TEST(ServerAddressPolicyTest, OwnServersAreHttpsAndPlainHttpOnlyWithTheTestServerSetting)
{
    const struct
    {
        const char* address;
        bool byDefault;
        bool withSetting;
    } cases[] = {
        {"https://updates.example", true, true},
        {"HTTPS://updates.example/k5update/fwupdate.php?cmd=list", true, true},
        {"https://user:pw@[::1]:8443/x", true, true},
        {"https://", false, false},
        {"http://127.0.0.1:8080/getfiles.php", false, true},
        {"http://localhost/files", false, true},
        {"http://updates.example/files", false, true},
        {"http://", false, false},
        {"ftp://updates.example/files", false, false},
        {"file:///etc/passwd", false, false},
        {"updates.example/files", false, false},
        {"/getfiles.php", false, false},
        {"", false, false},
    };
    SettingsDir settings;
    for (bool setting : {false, true})
    {
        getConfigFile(0)->write(ServerAddressPolicy::kAllowHttpTestServerKey, setting);
        EXPECT_EQ(ServerAddressPolicy::httpTestServerAllowed(), setting);
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.address);
            EXPECT_EQ(ServerAddressPolicy::isAllowed(c.address), setting ? c.withSetting : c.byDefault) << setting;
        }
    }
}

TEST(ServerAddressPolicyTest, TheSettingIsOffWhenMissingAndTheRefusalShowsNoUserInfo)
{
    SettingsDir settings;
    EXPECT_FALSE(ServerAddressPolicy::httpTestServerAllowed());
    EXPECT_FALSE(ServerAddressPolicy::isAllowed("http://127.0.0.1/"));
    const wxString why = ServerAddressPolicy::refusal("http://user:secret@updates.example/files");
    EXPECT_EQ(why, "The server address \"http://updates.example/files\" is not an https address; it is not used.");
}
