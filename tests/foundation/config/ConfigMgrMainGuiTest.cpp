/*
 * Exercises loading and saving of the main window's placement and perspective. A test puts text
 * into settings file 1, runs load or save on SettingsDir::windowState(), then checks the record,
 * the keys on disk or the file's current group. Geometry and flags live in layout/maingui whatever
 * the device kind, while the kind picks the group that holds the perspective. Load puts the
 * current group back where it was, but save leaves it at the layout group of the record's kind.
 */
#include "foundation/config/ConfigMgrMainGui.h"

#include "foundation/config/AudioConfig.h"
#include "foundation/config/MainGuiConfig.h"
#include "support/LogCapture.h"
#include "support/SettingsDir.h"

#include <gtest/gtest.h>

class ConfigMgrMainGuiTest : public ::testing::Test
{
protected:
    // Loads into a fresh record whose perspective already holds a marker. If "kept" is still there
    // afterwards, load did not touch the field, which an empty result could not show. Text for the
    // file has to be written before this call.
    static MainGuiConfig loaded(int deviceType, const wxString& perspective = "kept")
    {
        MainGuiConfig config;
        config.deviceType = deviceType;
        config.perspective = perspective;
        ConfigMgrMainGui(SettingsDir::windowState()).load(&config);
        return config;
    }

    SettingsDir m_dir;
};

TEST_F(ConfigMgrMainGuiTest, NewRecordHoldsTheStartUpPlacement)
{
    const MainGuiConfig config;
    EXPECT_EQ(wxRect(config.x, config.y, config.width, config.height), wxRect(50, 50, 300, 200));
    EXPECT_FALSE(config.maximized);
    EXPECT_FALSE(config.fullscreen);
    EXPECT_EQ(config.deviceType, -1);
    EXPECT_EQ(config.perspective, "");
}

TEST_F(ConfigMgrMainGuiTest, EmptyFileLoadsTheLoaderDefaultsAndLogsItsSteps)
{
    LogCapture log;
    const MainGuiConfig config = loaded(-1);
    // The loader has fallbacks of its own: an empty file turns the record's initial 300 x 200 into
    // 500 x 100, so the check also proves that load wrote the fields.
    EXPECT_EQ(wxRect(config.x, config.y, config.width, config.height), wxRect(50, 50, 500, 100));
    EXPECT_FALSE(config.maximized);
    EXPECT_FALSE(config.fullscreen);
    EXPECT_EQ(config.perspective, "kept") << "kind -1 reads no perspective";
    EXPECT_TRUE(log.contains("ConfigMgrMainGui::load START 10"));
    EXPECT_TRUE(log.contains("ConfigMgrMainGui::load START 30"));
}

TEST_F(ConfigMgrMainGuiTest, StoredTextWithoutDigitsLoadsAsZero)
{
    // Numbers are taken from their leading digits: "120px" gives 120, while "abc" and an empty
    // value give 0. The height has no entry at all and so gets the fallback 100, not 0. A flag is
    // true for a non-zero number, so 2 counts as set and "no" as 0.
    SettingsDir::writeFile(1, "[layout/maingui]\nx=abc\ny=120px\nwidth=\nmaximized=2\nfullscreen=no\n");
    const MainGuiConfig config = loaded(-1);
    EXPECT_EQ(config.x, 0);
    EXPECT_EQ(config.y, 120);
    EXPECT_EQ(config.width, 0);
    EXPECT_EQ(config.height, 100);
    EXPECT_TRUE(config.maximized);
    EXPECT_FALSE(config.fullscreen);
}

TEST_F(ConfigMgrMainGuiTest, LayoutGroupFollowsTheDeviceKind)
{
    const struct
    {
        int kind;
        const char* group;
    } rows[] = {{1, "/layout/k5"}, {2, "/layout/orbel"}, {3, "/layout/default"}, {-1, "/layout/default"}, {0, "/layout/default"}};
    for (const auto& row : rows)
        EXPECT_EQ(ConfigMgrMainGui::getLayoutPath(row.kind), row.group) << "kind " << row.kind;
}

TEST_F(ConfigMgrMainGuiTest, PerspectiveIsReadFromTheKindsGroup)
{
    SettingsDir::writeFile(1, "[layout/k5]\nperspective=k5-layout\n[layout/orbel]\nperspective=orbel-layout\n"
                              "[layout/default]\nperspective=default-layout\n");
    EXPECT_EQ(loaded(2).perspective, "orbel-layout");
    EXPECT_EQ(loaded(1).perspective, "k5-layout");
    EXPECT_EQ(loaded(3).perspective, "default-layout");
    // Kinds 3 and -1 share the group /layout/default, yet -1 skips the read, so the stored
    // "default-layout" must not show up here.
    EXPECT_EQ(loaded(-1).perspective, "kept");
    EXPECT_EQ(SettingsDir::windowState()->getPath(), "/") << "load restores the group";
}

TEST_F(ConfigMgrMainGuiTest, MaximisedWindowKeepsItsRestoredGeometry)
{
    SettingsDir::writeFile(1, "[layout/maingui]\nx=11\ny=22\nwidth=333\nheight=444\nmaximized=0\n");
    MainGuiConfig config;
    // The full-screen-sized rectangle differs from the stored one in each of its four values, so a
    // save that wrote geometry while maximized would be caught below.
    config.setRect(wxRect(0, 0, 1920, 1080));
    config.maximized = true;
    ConfigMgrMainGui(SettingsDir::windowState()).save(&config);

    // A second ConfigFile reads the path again, so the checks see what reached the disk and not
    // the values held in memory.
    ConfigFile reread(getConfigFilePath(1));
    EXPECT_EQ(reread.read("/layout/maingui/fullscreen", ""), "0");
    EXPECT_EQ(reread.read("/layout/maingui/maximized", ""), "1");
    EXPECT_EQ(reread.read("/layout/maingui/x", ""), "11");
    EXPECT_EQ(reread.read("/layout/maingui/y", ""), "22");
    EXPECT_EQ(reread.read("/layout/maingui/width", ""), "333");
    EXPECT_EQ(reread.read("/layout/maingui/height", ""), "444");
}

TEST_F(ConfigMgrMainGuiTest, FullScreenWindowWritesOnlyTheFullScreenFlag)
{
    MainGuiConfig config;
    config.fullscreen = true;
    // Both flags are set to show that fullscreen takes precedence: maximized is then not written
    // either.
    config.maximized = true;
    ConfigMgrMainGui(SettingsDir::windowState()).save(&config);
    const SettingsDir::KeysByGroup expected = {{"layout/maingui", {"fullscreen"}}};
    EXPECT_EQ(SettingsDir::keysOnDisk(1), expected);
    // Save moves to the perspective's group even though the empty perspective leaves nothing to
    // write there.
    EXPECT_EQ(SettingsDir::windowState()->getPath(), "/layout/default");
}

TEST_F(ConfigMgrMainGuiTest, RestoredWindowWritesItsGeometry)
{
    MainGuiConfig config;
    config.setRect(wxRect(70, 80, 900, 700));
    config.deviceType = 1;
    // The value contains an equals sign itself, so the round trip below also shows that it is not
    // cut at the second one.
    config.perspective = "layout2|name=a";
    ConfigMgrMainGui(SettingsDir::windowState()).save(&config);

    const SettingsDir::KeysByGroup expected = {
        {"layout/maingui", {"fullscreen", "maximized", "x", "y", "width", "height"}},
        {"layout/k5", {"perspective"}},
    };
    EXPECT_EQ(SettingsDir::keysOnDisk(1), expected);
    EXPECT_EQ(SettingsDir::windowState()->getPath(), "/layout/k5");
    const MainGuiConfig back = loaded(1);
    EXPECT_EQ(wxRect(back.x, back.y, back.width, back.height), wxRect(70, 80, 900, 700));
    EXPECT_EQ(back.perspective, "layout2|name=a");
}

TEST_F(ConfigMgrMainGuiTest, PerspectiveOfNoKindGoesToTheDefaultGroupAndEmptyOneIsNeverWritten)
{
    SettingsDir::writeFile(1, "[layout/orbel]\nperspective=stored\n");
    MainGuiConfig config;
    // The kind is still -1. Save files its perspective under /layout/default, although load with
    // kind -1 would not read it back.
    config.perspective = "from-kind-none";
    ConfigMgrMainGui(SettingsDir::windowState()).save(&config);
    config.deviceType = 2;
    // An empty perspective must not erase a stored one: the orbel entry keeps "stored".
    config.perspective = "";
    ConfigMgrMainGui(SettingsDir::windowState()).save(&config);

    ConfigFile reread(getConfigFilePath(1));
    EXPECT_EQ(reread.read("/layout/default/perspective", ""), "from-kind-none");
    EXPECT_EQ(reread.read("/layout/orbel/perspective", ""), "stored");
}

TEST_F(ConfigMgrMainGuiTest, ARecordOfAnotherClassIsNeitherFilledNorSaved)
{
    ConfigMgrMainGui manager(SettingsDir::windowState());
    AudioConfig other;
    // A value other than the default 44100, so a reset of the record would be noticed as well as a
    // load into it.
    other.sampleRate = 1234;
    LogCapture log;
    manager.load(&other);
    manager.load(nullptr);
    EXPECT_EQ(other.sampleRate, 1234);
    EXPECT_EQ(other.outputDevice, 0);
    manager.save(&other);
    manager.save(nullptr);
    EXPECT_EQ(other.sampleRate, 1234);
    EXPECT_EQ(SettingsDir::windowState()->getNumberOfEntries(true), 0u);
    EXPECT_EQ(SettingsDir::fileText(1), "");
}
