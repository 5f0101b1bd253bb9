/*
 * Checks the functions that keep window values, entry groups and histories in the shared settings
 * stores. File 0 holds the settings and file 1 the window state. Each is one shared object that
 * keeps writes in memory, so tests that must prove a save open a second ConfigFile on the same
 * path and read the disk. The current group is shared state too: some functions leave it moved and
 * others restore it, and the tests pin down which.
 */
#include "foundation/config/ConfigBase.h"

#include "foundation/config/ConfigFile.h"
#include "foundation/config/MainGuiConfig.h"
#include "support/LogCapture.h"
#include "support/SettingsDir.h"

#include <gtest/gtest.h>

class ConfigBaseTest : public ::testing::Test
{
protected:
    // Built anew for each test, since the framework makes a new fixture object every time, so no
    // test sees the settings of another.
    SettingsDir m_dir;
};

TEST_F(ConfigBaseTest, OneObjectPerFileSharesWritesWithoutReloading)
{
    ConfigFile* first = getConfigFile(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(getConfigFile(1), first);
    EXPECT_NE(getConfigFile(0), first);
    first->write("/layout/maingui/x", 120L);
    EXPECT_EQ(getConfigFile(1)->read("/layout/maingui/x", 0L), 120);
    EXPECT_EQ(SettingsDir::fileText(1), "") << "a write stays in memory until a save";
}

TEST_F(ConfigBaseTest, AutosavedValuesAreStoredAsTextAndReadBackByTheirType)
{
    wxVariantHash values;
    values["floatonparent"] = true;
    values["stayontop"] = false;
    values["splitter"] = 240L;
    values["zoom"] = 2.5;
    values["title"] = wxString("Theme A");
    ConfigFile* file = SettingsDir::windowState();
    EXPECT_TRUE(saveAutosavedData("MVG_ThemeEditor", values, file));
    // Saving leaves the store in the frame's group; a caller that goes on with relative keys reads
    // and writes there.
    EXPECT_EQ(file->getPath(), "/autosaveddata/MVG_ThemeEditor");

    // A second object on the same path sees what reached the disk, not what the shared store holds
    // in memory.
    ConfigFile reread(getConfigFilePath(1));
    EXPECT_EQ(reread.read("/autosaveddata/MVG_ThemeEditor/floatonparent", ""), "1");
    EXPECT_EQ(reread.read("/autosaveddata/MVG_ThemeEditor/stayontop", ""), "0");
    EXPECT_EQ(reread.read("/autosaveddata/MVG_ThemeEditor/splitter", ""), "240");
    EXPECT_EQ(reread.read("/autosaveddata/MVG_ThemeEditor/zoom", ""), "2.5");
    EXPECT_EQ(reread.read("/autosaveddata/MVG_ThemeEditor/title", ""), "Theme A");

    // The type of each value passed in chooses how the stored text is converted: "240" comes back
    // as a long because splitter holds 1L. The starting values differ from the stored ones, so a
    // load that did nothing would show.
    wxVariantHash back;
    back["floatonparent"] = false;
    back["stayontop"] = true;
    back["splitter"] = 1L;
    back["zoom"] = 1.0;
    back["title"] = wxString("none");
    loadAutosavedData("MVG_ThemeEditor", back, &reread);
    EXPECT_EQ(back["floatonparent"].GetType(), "bool");
    EXPECT_TRUE(back["floatonparent"].GetBool());
    EXPECT_FALSE(back["stayontop"].GetBool());
    EXPECT_EQ(back["splitter"].GetType(), "long");
    EXPECT_EQ(back["splitter"].GetLong(), 240);
    EXPECT_EQ(back["zoom"].GetType(), "double");
    EXPECT_DOUBLE_EQ(back["zoom"].GetDouble(), 2.5);
    EXPECT_EQ(back["title"].GetString(), "Theme A");
    EXPECT_EQ(back.size(), 5u);
    EXPECT_EQ(reread.getPath(), "/autosaveddata/MVG_ThemeEditor");
}

TEST_F(ConfigBaseTest, FrameThatNeverSavedKeepsItsValues)
{
    wxVariantHash values;
    values["isToggleSymbols"] = true;
    values["count"] = 3L;
    // Nothing was saved for this frame, so the values passed in act as the defaults and no name is
    // added or dropped.
    loadAutosavedData("MVG_DescEditor", values, SettingsDir::windowState());
    EXPECT_TRUE(values["isToggleSymbols"].GetBool());
    EXPECT_EQ(values["count"].GetLong(), 3);
    EXPECT_EQ(values.size(), 2u);
}

TEST_F(ConfigBaseTest, ValueOfAnotherTypeComesBackAsText)
{
    SettingsDir::writeFile(1, "[autosaveddata/MVG_DescEditor]\nmarker=hello\n");
    wxVariantHash values;
    // A character variant is none of bool, long, double or string, so the load has no conversion
    // for it and puts in the plain text, changing the type.
    values["marker"] = wxVariant(wxUniChar('x'));
    loadAutosavedData("MVG_DescEditor", values, SettingsDir::windowState());
    EXPECT_EQ(values["marker"].GetType(), "string");
    EXPECT_EQ(values["marker"].GetString(), "hello");
}

TEST_F(ConfigBaseTest, FrameFormsUseTheRunTimeClassName)
{
    MainGuiConfig frame;
    wxVariantHash values;
    values["stayontop"] = true;
    ConfigFile* file = SettingsDir::windowState();
    EXPECT_TRUE(saveAutosavedDataOfFrame(&frame, values, file));
    EXPECT_EQ(file->read("/autosaveddata/MainGuiConfig/stayontop", ""), "1");

    // Set to the opposite of the saved value, so that the load has to bring true back.
    values["stayontop"] = false;
    loadAutosavedDataOfFrame(&frame, values, file);
    EXPECT_TRUE(values["stayontop"].GetBool());
    EXPECT_FALSE(saveAutosavedData("x", values, nullptr));
}

TEST_F(ConfigBaseTest, GroupArrayAddsEntriesLogsThemAndRestoresTheGroup)
{
    SettingsDir::writeFile(0, "[defaultTorqueConfig]\nratio=3.9\nwheel=0.31\n[defaultTorqueConfig/drivetrain]\nloss=12\n");
    ConfigFile* file = SettingsDir::settings();
    // A current group other than the one asked for shows whether the call puts it back.
    file->setPath("/sessions");
    wxStringToStringHashMap entries;
    // "ratio" is also in the file and gets replaced by 3.9, "kept" is not and stays, and "wheel"
    // is added, which makes three.
    entries["ratio"] = "old";
    entries["kept"] = "yes";
    LogCapture log;
    ConfigBase::getGroupArray("/defaultTorqueConfig/", entries);

    EXPECT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries["ratio"], "3.9");
    EXPECT_EQ(entries["wheel"], "0.31");
    EXPECT_EQ(entries["kept"], "yes");
    EXPECT_EQ(entries.count("loss"), 0u) << "subgroups are not entries";
    EXPECT_EQ(file->getPath(), "/sessions");
    EXPECT_TRUE(log.contains("-------------Helper::getEntryHash-------------------/defaultTorqueConfig/"));
    EXPECT_TRUE(log.contains("dummy1=1"));
    // The log numbers the entries from 1 in the order they are read.
    EXPECT_TRUE(log.contains("ConfigBase::getGroupArray() group: ratio, value: 3.9, 1"));
    EXPECT_TRUE(log.contains("ConfigBase::getGroupArray() group: wheel, value: 0.31, 2"));
    EXPECT_TRUE(log.contains("dummy2=2"));
}

TEST_F(ConfigBaseTest, GroupArrayOfAnEmptyGroupAddsNothing)
{
    ConfigFile* file = SettingsDir::settings();
    file->setPath("/sessions/params");
    wxStringToStringHashMap entries;
    LogCapture log;
    ConfigBase::getGroupArray("/nothing/here", entries);
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(file->getPath(), "/sessions/params");
    EXPECT_TRUE(log.contains("dummy1=0"));
    EXPECT_TRUE(log.contains("dummy2=0"));
}

TEST_F(ConfigBaseTest, GroupArrayKeepsPasswordsOutOfTheLog)
{
    SettingsDir::writeFile(0, "[webservice/proxy_settings]\nhost=proxy.local\nPassword=s3cret\n");
    wxStringToStringHashMap entries;
    LogCapture log;
    ConfigBase::getGroupArray("/webservice/proxy_settings", entries);
    EXPECT_EQ(entries["Password"], "s3cret");
    // The name and position are logged but the value is masked, while the map handed back still
    // holds the real one.
    EXPECT_TRUE(log.contains("ConfigBase::getGroupArray() group: Password, value: ****, 2"));
    for (const LogCapture::Line& line : log.lines())
        EXPECT_FALSE(line.text.Contains("s3cret")) << line.text;
}

TEST_F(ConfigBaseTest, HistoryLoadsInnerEmptyItemsButNoEmptyLastOne)
{
    // The separator ends an item, and text after the last one makes one more. "rpm;;map;" gives
    // rpm, an empty item and map, with nothing after the final sign; ";" gives one empty item and
    // "" gives none.
    const struct
    {
        const char* stored;
        std::vector<wxString> items;
    } rows[] = {
        {"rpm;;map;", {"rpm", "", "map"}},
        {"rpm", {"rpm"}},
        {";", {""}},
        {"a;b;c", {"a", "b", "c"}},
        {"", {}},
    };
    ConfigFile* file = SettingsDir::settings();
    for (const auto& row : rows)
    {
        file->write("/MultiGraph/history", row.stored);
        wxArrayString items;
        // An item already in the list must be gone after the load, also for the empty row, where
        // the load returns false and still clears the list.
        items.push_back("before");
        EXPECT_EQ(loadHistory("/MultiGraph", items, file), !row.items.empty()) << row.stored;
        EXPECT_EQ(std::vector<wxString>(items.begin(), items.end()), row.items) << row.stored;
        EXPECT_EQ(file->getPath(), "/MultiGraph");
    }
}

TEST_F(ConfigBaseTest, HistoryWithoutAFileGivesFalseAndLeavesTheList)
{
    wxArrayString items;
    items.push_back("kept");
    // Without a file the list is not touched, unlike with an empty history, so false alone does
    // not tell a caller whether the list was cleared.
    EXPECT_FALSE(loadHistory("/MultiGraph", items, nullptr));
    EXPECT_EQ(items.size(), 1u);
    EXPECT_FALSE(saveHistory("/MultiGraph", items, nullptr));
}

TEST_F(ConfigBaseTest, HistorySaveJoinsTheItemsAndWritesTheFileAtOnce)
{
    wxArrayString items;
    items.push_back("rpm*2");
    items.push_back("");
    items.push_back("map");
    EXPECT_TRUE(saveHistory("/MultiGraph", items, SettingsDir::settings()));
    ConfigFile reread(getConfigFilePath(0));
    // The separator stands between the items and not after the last, so the empty middle item
    // shows as two signs in a row.
    EXPECT_EQ(reread.read("/MultiGraph/history", ""), "rpm*2;;map");

    wxArrayString back;
    EXPECT_TRUE(loadHistory("/MultiGraph", back, &reread));
    EXPECT_EQ(back, items);
}

TEST_F(ConfigBaseTest, HistoryOfOnlyAnEmptyItemWritesNothing)
{
    wxArrayString items;
    items.push_back("");
    ConfigFile* file = SettingsDir::settings();
    // One empty item joins to the same empty text as no items at all, so neither is stored and the
    // key is not even made.
    EXPECT_FALSE(saveHistory("/MultiGraph", items, file));
    EXPECT_FALSE(saveHistory("/MultiGraph", wxArrayString(), file));
    EXPECT_FALSE(file->hasEntry("/MultiGraph/history"));
    EXPECT_EQ(SettingsDir::fileText(0), "");
}
