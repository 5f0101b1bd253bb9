#include "updates/QTFilesUpdater.h"

#include "support/HttpTestServerSetting.h"
#include "support/SettingsDir.h"

#include <gtest/gtest.h>

TEST(QTFilesUpdaterTest, AutomaticChecksOnlyWhenThePolicyAsks)
{
    struct Case
    {
        const char* settings;
        bool manual;
        bool asks;
        // The policy the updater then follows.
        int policy;
    } cases[] = {
        {"", false, false, 0},
        {"", true, true, 1},
        {"[updates]\nupdate=0\n", false, false, 0},
        {"[updates]\nupdate=1\n", false, true, 1},
        {"[updates]\nupdate=2\n", false, true, 2},
        {"[updates]\nupdate=7\n", false, false, 0},
        {"[updates]\nupdate=-1\n", false, false, 0},
        {"[updates]\nupdate=-1\n", true, true, 1},
        // The key that once switched automatic checks on means nothing now.
        {"[environment]\nauto_update_files=1\n", false, false, 0},
    };
    for (const Case& c : cases)
    {
        SettingsDir dir;
        SettingsDir::writeFile(0, c.settings);
        // A loopback port nobody listens on: a request that is made fails at once.
        getConfigFile(0)->write("/updates/updateserver", wxString("http://127.0.0.1:9"));
        allowHttpTestServer();
        QTFilesUpdater updater;
        updater.checkForUpdates(c.manual);
        EXPECT_EQ(updater.isRequesting(), c.asks) << c.settings << c.manual;
        EXPECT_EQ(updater.getPolicy(), c.policy) << c.settings << c.manual;
    }
}
