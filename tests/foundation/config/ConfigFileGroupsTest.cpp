/*
 * Checks that listing the subgroups of a group names direct children, keeps the current group and
 * creates nothing.
 */
#include "foundation/config/ConfigFile.h"

#include "support/SettingsDir.h"

#include <gtest/gtest.h>

TEST(ConfigFileGroupsTest, DirectSubgroupsAreListedAndAMissingGroupStaysMissing)
{
    SettingsDir dir;
    // A has no section of its own and exists through its params subgroup; it must be listed all
    // the same.
    SettingsDir::writeFile(0, "[sessions/A/params]\nx=1\n[sessions/B]\ny=2\n[other]\nz=3\n");
    ConfigFile* file = dir.settings();
    file->setPath("/other");
    wxArrayString names = file->getGroupNames("/sessions");
    names.Sort();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "A");
    EXPECT_EQ(names[1], "B");
    EXPECT_EQ(file->getPath(), "/other");

    EXPECT_TRUE(file->getGroupNames("/nothing").empty());
    EXPECT_TRUE(file->getGroupNames("/sessions/B").empty());
    ASSERT_TRUE(file->save());
    EXPECT_EQ(SettingsDir::fileText(0).find("nothing"), std::string::npos);
}
