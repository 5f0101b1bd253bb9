/*
 * Checks how file names are looked up for a device kind, above all how a gauges file is chosen for
 * the shape of the display. A test writes tables of ratio entries into settings file 0, sets a
 * display size through DisplaySizeProvider and calls getGaugesFile. That call returns the name and
 * also sets the static gaugesFileSize, so both are checked. An existing debug file bypasses the
 * table and leaves that size as it was.
 */
#include "foundation/config/DeviceConfigHelper.h"

#include "foundation/config/DisplaySizeProvider.h"
#include "support/LogCapture.h"
#include "support/SettingsDir.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
using Entries = std::vector<std::pair<std::string, std::string>>;

// Writes the entries in the order given. The order matters because the choice depends on which
// fitting entry comes first, so Entries is a vector and not a map.
std::string table(const std::string& group, const Entries& entries)
{
    std::string text = "[" + group + "]\n";
    for (const auto& entry : entries)
        text += entry.first + "=" + entry.second + "\n";
    return text;
}

// The ratios are about 1.33, 1.6 and 1.78, far enough apart for each common display to have one
// nearest shape.
const Entries kThreeShapes = {
    {"r_4_3", "gauges-1024x768.db"},
    {"r_16_10", "gauges-1280x800.db"},
    {"r_16_9", "gauges-1920x1080.db"},
};
}

class DeviceConfigHelperTest : public ::testing::Test
{
protected:
    // The design size and the display provider are static and outlive a test, so one is reset
    // before each test and the other cleared after it.
    void SetUp() override { DeviceConfigHelper::gaugesFileSize = wxSize(-1, -1); }
    void TearDown() override { DisplaySizeProvider::set(nullptr); }

    static void useDisplay(int width, int height)
    {
        // Width and height are captured by value because the function is called after useDisplay
        // has returned.
        DisplaySizeProvider::set([width, height] { return wxSize(width, height); });
    }

    SettingsDir m_dir;
};

TEST_F(DeviceConfigHelperTest, DeviceGroupFollowsTheKind)
{
    EXPECT_EQ(DeviceConfigHelper::getDevicePath(1), "/devices/k5");
    EXPECT_EQ(DeviceConfigHelper::getDevicePath(2), "/devices/orbel");
    EXPECT_EQ(DeviceConfigHelper::getDevicePath(3), "/devices");
    EXPECT_EQ(DeviceConfigHelper::getDevicePath(-1), "/devices");
}

TEST_F(DeviceConfigHelperTest, DeviceValuesComeFromTheKindsGroupOrTheRoot)
{
    SettingsDir::writeFile(0, "layoutFile=root-layout.db\ngroupFile=root-groups.db\n"
                              "[devices/k5]\nlayoutFile=k5-layout.db\ngroupFile=k5-groups.db\nflagFile=k5-flags.xml\n"
                              "[devices/orbel]\nlayoutFile=orbel-layout.db\ngroupFile=orbel-groups.db\n");
    ConfigFile* file = SettingsDir::settings();
    // An unrelated group is made current, so the last check can show that the lookups restore it.
    file->setPath("/somewhere");

    EXPECT_EQ(DeviceConfigHelper::getLayoutFile(file, 1), "k5-layout.db");
    EXPECT_EQ(DeviceConfigHelper::getLayoutFile(file, 2), "orbel-layout.db");
    EXPECT_EQ(DeviceConfigHelper::getLayoutFile(file, 3), "root-layout.db");
    EXPECT_EQ(DeviceConfigHelper::getGroupFile(file, 1), "k5-groups.db");
    EXPECT_EQ(DeviceConfigHelper::getGroupFile(file, 2), "orbel-groups.db");
    // The root has a groupFile entry, yet kind 3 does not fall back to it, as it does for the
    // layout file.
    EXPECT_EQ(DeviceConfigHelper::getGroupFile(file, 3), "") << "no group file outside the two devices";
    EXPECT_EQ(DeviceConfigHelper::getDeviceValue(file, 1, "flagFile"), "k5-flags.xml");
    EXPECT_EQ(DeviceConfigHelper::getDeviceValue(file, 2, "flagFile"), "");
    EXPECT_EQ(DeviceConfigHelper::getDeviceValue(nullptr, 1, "flagFile"), "");
    EXPECT_EQ(file->getPath(), "/somewhere");
}

TEST_F(DeviceConfigHelperTest, DesignSizeIsTakenFromTheFileName)
{
    const struct
    {
        const char* name;
        wxSize expected;
    } rows[] = {
        {"gauges-1024x768.db", wxSize(1024, 768)},
        {"old-gauges-1024x768.db.bak", wxSize(1024, 768)},
        {"gauges-800x6.db", wxSize(-1, -1)},
        {"gauges-8x600.db", wxSize(-1, -1)},
        {"gauges-12x34.db", wxSize(12, 34)},
        {"gauges-1280x800_db", wxSize(1280, 800)},
        {"gauges-1280x800.sqlite", wxSize(-1, -1)},
        {"gauges_1280x800.db", wxSize(-1, -1)},
        {"gaugegroups.db", wxSize(-1, -1)},
        {"", wxSize(-1, -1)},
    };
    for (const auto& row : rows)
        EXPECT_EQ(DeviceConfigHelper::parseGaugesFileSize(row.name), row.expected) << row.name;
}

TEST_F(DeviceConfigHelperTest, GaugesFileIsChosenByTheDisplayShape)
{
    const struct
    {
        const char* what;
        wxSize display;
        Entries entries;
        const char* expected;
        wxSize designSize;
    } rows[] = {
        {"exact match ends the walk", wxSize(1920, 1080), kThreeShapes, "gauges-1920x1080.db", wxSize(1920, 1080)},
        {"nearest when none is close", wxSize(1280, 1024), kThreeShapes, "gauges-1024x768.db", wxSize(1024, 768)},
        {"first of two equal ratios", wxSize(1680, 1050),
         {{"r_16_10", "gauges-1680x1050.db"}, {"r_8_5", "gauges-1440x900.db"}}, "gauges-1680x1050.db", wxSize(1680, 1050)},
        {"first within 0.01 beats a later exact one", wxSize(1680, 1050),
         {{"r_1605_1000", "gauges-1605x1000.db"}, {"r_16_10", "gauges-1680x1050.db"}}, "gauges-1605x1000.db",
         wxSize(1605, 1000)},
        {"names without a ratio are skipped", wxSize(1024, 768),
         {{"comment", "gauges-1x1.db"}, {"r_4_0", "gauges-99x99.db"}, {"r_5_4", "gauges-1280x1024.db"}},
         "gauges-1280x1024.db", wxSize(1280, 1024)},
        {"name without a design size", wxSize(1024, 768), {{"r_4_3", "mygauges.db"}}, "mygauges.db", wxSize(-1, -1)},
        {"no usable entry", wxSize(1024, 768), {{"r_4_0", "gauges-10x10.db"}, {"other", "x.db"}}, "", wxSize(-1, -1)},
        {"no table", wxSize(1024, 768), {}, "", wxSize(-1, -1)},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        SettingsDir dir;
        SettingsDir::writeFile(0, row.entries.empty() ? std::string() : table("devices/orbel/defaultgaugesfiles", row.entries));
        useDisplay(row.display.x, row.display.y);
        // A size that no row expects, so the check shows that it is replaced even when no file is
        // found.
        DeviceConfigHelper::gaugesFileSize = wxSize(5, 5);
        EXPECT_EQ(DeviceConfigHelper::getGaugesFile(SettingsDir::settings(), 2), row.expected);
        EXPECT_EQ(DeviceConfigHelper::gaugesFileSize, row.designSize);
        // The file's current group stays at the table after the call, also when the table is
        // missing.
        EXPECT_EQ(SettingsDir::settings()->getPath(), "/devices/orbel/defaultgaugesfiles");
    }
}

TEST_F(DeviceConfigHelperTest, OtherKindsUseTheDevicesTable)
{
    // Both tables have the same ratio key, so the result shows which table was read and not which
    // ratio fitted.
    SettingsDir::writeFile(0, table("devices/k5/defaultgaugesfiles", {{"r_4_3", "k5-gauges-1024x768.db"}}) +
                                  table("devices/defaultgaugesfiles", {{"r_4_3", "gauges-800x600.db"}}));
    useDisplay(1024, 768);
    EXPECT_EQ(DeviceConfigHelper::getGaugesFile(SettingsDir::settings(), 3), "gauges-800x600.db");
    EXPECT_EQ(DeviceConfigHelper::gaugesFileSize, wxSize(800, 600));
    EXPECT_EQ(DeviceConfigHelper::getGaugesFile(SettingsDir::settings(), 1), "k5-gauges-1024x768.db");
}

TEST_F(DeviceConfigHelperTest, ExistingDebugFileWinsAndKeepsTheDesignSize)
{
    SettingsDir::writeFile(0, "debug_gaugesfile=my-gauges.db\n" + table("devices/k5/defaultgaugesfiles", kThreeShapes));
    // The file is empty: its existence in the configuration folder is enough, its content is not
    // examined.
    TempDir::writeText(SettingsDir::configDir() + "my-gauges.db", "");
    useDisplay(1920, 1080);
    // Differs from the 1920x1080 that the table would give for this display, so a size taken from
    // the table would be noticed.
    DeviceConfigHelper::gaugesFileSize = wxSize(1024, 768);
    ConfigFile* file = SettingsDir::settings();
    EXPECT_EQ(DeviceConfigHelper::getGaugesFile(file, 1), "my-gauges.db");
    EXPECT_EQ(DeviceConfigHelper::gaugesFileSize, wxSize(1024, 768));
    EXPECT_EQ(file->getPath(), "/") << "the table was not read";
}

TEST_F(DeviceConfigHelperTest, DebugFileThatIsMissingOrAPathIsIgnored)
{
    // A debug name with a directory part is refused even if it leads to a file, and a plain name
    // must exist. Either way the normal choice by shape follows.
    for (const char* debugFile : {"missing.db", "../config/k5gui.cfg", "/etc/hostname", "nofile"})
    {
        SCOPED_TRACE(debugFile);
        SettingsDir dir;
        SettingsDir::writeFile(0, std::string("debug_gaugesfile=") + debugFile + "\n" +
                                      table("devices/k5/defaultgaugesfiles", kThreeShapes));
        useDisplay(1280, 1024);
        EXPECT_EQ(DeviceConfigHelper::getGaugesFile(SettingsDir::settings(), 1), "gauges-1024x768.db");
    }
}

TEST_F(DeviceConfigHelperTest, UnknownDisplayChoosesNothing)
{
    SettingsDir::writeFile(0, table("devices/k5/defaultgaugesfiles", kThreeShapes));
    DisplaySizeProvider::set(nullptr);
    // Starts with a valid size to show that an unknown display resets it to (-1, -1), so no size
    // from an earlier choice remains.
    DeviceConfigHelper::gaugesFileSize = wxSize(1024, 768);
    LogCapture log;
    EXPECT_EQ(DeviceConfigHelper::getGaugesFile(SettingsDir::settings(), 1), "");
    EXPECT_EQ(DeviceConfigHelper::gaugesFileSize, wxSize(-1, -1));
    // With no provider set the display size counts as 0 x 0, which gives no ratio to compare.
    EXPECT_TRUE(log.contains("DeviceConfigHelper::getGaugesFile() display size unknown: 0 x 0"));
}
