#include "foundation/config/ConfigFile.h"

#include "foundation/config/DisplaySizeProvider.h"
#include "support/SettingsDir.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
const std::string kSettings = "[devices/k5]\ngroupFile=k5groups.db\n"
                              "[devices/k5/defaultgaugesfiles]\nr_4_3=gauges-1024x768.db\nr_16_9=gauges-1920x1080.db\n"
                              "[devices/orbel]\ngroupFile=orbelgroups.db\n"
                              "[devices/orbel/defaultgaugesfiles]\nr_5_3=gauges-800x480.db\n"
                              "[devices]\ngroupFile=never.db\n";
}

TEST(DeviceFilesTest, GroupAndGaugesFilesByDeviceKind)
{
    SettingsDir dir;
    SettingsDir::writeFile(0, kSettings);
    DisplaySizeProvider::set([] { return wxSize(1920, 1080); });
    const struct
    {
        int kind;
        const char* groups;
        const char* gauges;
    } rows[] = {{1, "k5groups.db", "gauges-1920x1080.db"},
                {2, "orbelgroups.db", "gauges-800x480.db"},
                {3, "", ""},
                {-1, "", ""}};
    ConfigFile* settings = SettingsDir::settings();
    for (const auto& row : rows)
    {
        settings->setPath("/gps");
        EXPECT_EQ(getDeviceGroupFile(settings, row.kind), row.groups) << row.kind;
        EXPECT_EQ(getDeviceGaugesFile(settings, row.kind), row.gauges) << row.kind;
        // Whoever reads next finds the group it set.
        EXPECT_EQ(settings->getPath(), "/gps") << row.kind;
    }
    EXPECT_EQ(getDeviceGroupFile(nullptr, 1), "");
    EXPECT_EQ(getDeviceGaugesFile(nullptr, 1), "");
    DisplaySizeProvider::set(nullptr);
}
