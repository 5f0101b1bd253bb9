#include "foundation/config/FirmwareConfigItem.h"

#include "foundation/common/DirHelper.h"

#include "support/LogCapture.h"
#include "support/SettingsDir.h"

#include <gtest/gtest.h>

namespace
{
FirmwareConfigItem line(const wxString& value, FirmwareConfigItem* parent = nullptr)
{
    FirmwareConfigItem item;
    item.value = value;
    item.parent = parent;
    return item;
}

class FirmwareConfigItemTest : public ::testing::Test
{
protected:
    static wxString programDir() { return DirHelper::getDir(DirHelper::DIR_PROGRAM, true); }

    SettingsDir settings;
};

struct JoinRow
{
    const char* base;
    const char* child;
    const char* expected;
};
}

TEST_F(FirmwareConfigItemTest, NewLineIsLoadedAndEmpty)
{
    const FirmwareConfigItem item;
    EXPECT_EQ(item.status, FirmwareConfigItem::STATUS_LOADED);
    EXPECT_EQ(item.status, 1);
    EXPECT_EQ(item.parent, nullptr);
    EXPECT_FALSE(item.closesGroup);
    EXPECT_TRUE(item.name.empty() && item.value.empty() && item.type.empty() && item.parentName.empty() &&
                item.group.empty());
}

TEST_F(FirmwareConfigItemTest, RelativeChildJoinsItsBaseWithOneSeparator)
{
    const JoinRow rows[] = {
        {"/fw/base", "hex/main.hex", "/fw/base/hex/main.hex"},
        {"/fw/base/", "hex/main.hex", "/fw/base/hex/main.hex"},
        {"/", "main.hex", "/main.hex"},
        {"/fw/base", "/opt/other.hex", "/opt/other.hex"},
        // Written on another system.
        {"C:\\fw\\base\\", "hex\\main.hex", "/fw/base/hex/main.hex"},
        {"/fw/base", "D:\\opt\\other.hex", "/opt/other.hex"},
        {"", "main.hex", "main.hex"},
    };
    for (const JoinRow& row : rows)
    {
        FirmwareConfigItem base = line(row.base);
        const FirmwareConfigItem child = line(row.child, &base);
        EXPECT_EQ(child.getPath(), row.expected) << row.base << " + " << row.child;
        EXPECT_EQ(child.getAbsolutePath(), wxString(row.expected).StartsWith("/") ? wxString(row.expected)
                                                                                  : programDir() + row.expected)
            << row.base << " + " << row.child;
    }
}

TEST_F(FirmwareConfigItemTest, LineWithoutParentIsTakenAgainstTheProgramDirectory)
{
    ASSERT_TRUE(programDir().EndsWith("/"));
    const FirmwareConfigItem item = line("fw/global.h");
    EXPECT_EQ(item.getPath(), "fw/global.h");
    EXPECT_TRUE(item.isRelative());
    EXPECT_EQ(item.getAbsolutePath(), programDir() + "fw/global.h");
    EXPECT_EQ(item.getBaseDir(), programDir());
    EXPECT_EQ(item.getAbsoluteDir(), programDir() + "fw");

    const FirmwareConfigItem absolute = line("/opt/fw/global.h");
    EXPECT_FALSE(absolute.isRelative());
    EXPECT_EQ(absolute.getAbsolutePath(), "/opt/fw/global.h");
}

TEST_F(FirmwareConfigItemTest, ThreeLevelChainResolvesThroughBothAncestors)
{
    FirmwareConfigItem base = line("/work/firmware/");
    FirmwareConfigItem folder = line("k5/1.4.0", &base);
    const FirmwareConfigItem file = line("main.hex", &folder);
    EXPECT_EQ(file.getPath(), "/work/firmware/k5/1.4.0/main.hex");
    EXPECT_FALSE(file.isRelative());
    EXPECT_EQ(file.getBaseDir(), "/work/firmware/k5/1.4.0");
    EXPECT_EQ(file.getAbsoluteDir(), "/work/firmware/k5/1.4.0");

    // A relative base makes the whole chain relative to the program directory.
    base.value = "projects";
    EXPECT_TRUE(file.isRelative());
    EXPECT_EQ(file.getAbsolutePath(), programDir() + "projects/k5/1.4.0/main.hex");
    EXPECT_EQ(file.getAbsoluteDir(), programDir() + "projects/k5/1.4.0");
}

TEST_F(FirmwareConfigItemTest, ParentChainThatLoopsStillEnds)
{
    FirmwareConfigItem a = line("a");
    FirmwareConfigItem b = line("b", &a);
    a.parent = &b;
    EXPECT_EQ(b.getPath(), "a/b");
    EXPECT_EQ(a.getPath(), "b/a");
}

TEST_F(FirmwareConfigItemTest, DumpWritesOneLineWithNumericFlags)
{
    FirmwareConfigItem item = line("main.hex");
    item.name = "Hex file";
    item.type = "firmware";
    item.mandatory = true;
    item.active = false;
    item.isFile = true;
    LogCapture log;
    item.dump();
    EXPECT_TRUE(log.contains(" name: Hex file value: main.hex type: firmware mandatory: 1: active: 0: isFile: 1:"));
}
