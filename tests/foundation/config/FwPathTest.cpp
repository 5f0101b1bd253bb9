/*
 * Checks how the name of a project folder is turned into a firmware record with device, version,
 * folder and image file. Names are matched against a process-wide device table that
 * initFwDeviceTable fills for one kind of image, so the table has to be filled before
 * AddFirmwareDir is called. The fixture makes real folders below the projects directory and offers
 * a hash in which matching records are listed by device. The last tests cover the table's holder
 * count and the freeing of records.
 */
#include "foundation/config/FwPath.h"

#include "foundation/common/DirHelper.h"
#include "foundation/config/BootFileType.h"
#include "foundation/config/FwDeviceTable.h"

#include "support/SettingsDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/filename.h>

#include <ostream>

namespace
{
// The smallest Intel HEX image: the end-of-file record alone.
const char* const kHexImage = ":00000001FF\n";

class FwPathTest : public ::testing::Test
{
protected:
    // The table outlives a single test, so entries left by another one would make names match
    // here.
    void SetUp() override { FwDeviceTable::table().clear(); }
    void TearDown() override { FwDeviceTable::table().clear(); }

    static wxString projects() { return DirHelper::getDir(DirHelper::DIR_PROJECTS, true); }
    static void makeFolder(const wxString& relative)
    {
        // The full flag creates missing parent folders too, so nested names need one call. A
        // failed assertion leaves this helper only, not the calling test.
        ASSERT_TRUE(wxFileName::Mkdir(projects() + relative, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    }
    static void writeImage(const wxString& relative) { TempDir::writeText(projects() + relative, kHexImage); }

    SettingsDir tree;
    // Holds plain pointers to records that are local variables of the tests; it must not go
    // through clearFwPathHash here, as that deletes them.
    FwPathHash hash;
};

struct ImageRow
{
    int kind;
    const char* k5File;
    const char* orbelFile;
};

void PrintTo(const ImageRow& row, std::ostream* out)
{
    *out << "kind " << row.kind;
}

// FwPathTest already brings testing::Test, so just the parameter interface is added; TestWithParam
// would bring a second copy of that base.
class FwPathImageKind : public FwPathTest, public ::testing::WithParamInterface<ImageRow>
{
};
}

TEST_P(FwPathImageKind, FirmwareFolderGivesDeviceVersionFolderAndImageOfTheKind)
{
    const ImageRow row = GetParam();
    initFwDeviceTable(row.kind);
    makeFolder("firmware_1.2.3");
    makeFolder("orbel_1.4.0");

    FwPath k5;
    ASSERT_TRUE(k5.AddFirmwareDir("firmware_1.2.3", &hash));
    EXPECT_EQ(k5.m_device, "k5");
    EXPECT_EQ(k5.m_versionText, "1.2.3");
    EXPECT_EQ(k5.m_version, FirmwareVersion(1, 2, 3));
    EXPECT_EQ(k5.m_fileName, row.k5File);
    EXPECT_EQ(k5.m_folder, projects() + "firmware_1.2.3" + DirHelper::getSeparator());
    // A value of 0 says that a k5 folder has no 16x14 build; orbel below reports -1 instead.
    EXPECT_EQ(k5.m_has16x14, 0);
    EXPECT_TRUE(k5.m_folder16x14.empty());

    FwPath orbel;
    ASSERT_TRUE(orbel.AddFirmwareDir("orbel_1.4.0", &hash));
    EXPECT_EQ(orbel.m_device, "orbel");
    EXPECT_EQ(orbel.m_versionText, "1.4.0");
    EXPECT_EQ(orbel.m_version, FirmwareVersion(1, 4, 0));
    EXPECT_EQ(orbel.m_has16x14, -1);
    EXPECT_TRUE(orbel.m_folder16x14.empty());
    EXPECT_EQ(orbel.m_fileName, row.orbelFile);

    ASSERT_EQ(hash["k5"].size(), 1u);
    EXPECT_EQ(hash["k5"][0], &k5);
    ASSERT_EQ(hash["orbel"].size(), 1u);
    EXPECT_EQ(hash["orbel"][0], &orbel);
}

// Each device maps the kinds in its own way. For k5, BOOT_VHEX shares quor.uhex with BOOT_UHEX,
// and BOOT_LHEX falls to quor.hex; for orbel, BOOT_CHEX2 alone changes the name.
INSTANTIATE_TEST_SUITE_P(Kinds, FwPathImageKind,
                         ::testing::Values(ImageRow{BOOT_HEX, "quor.hex", "orbel.chex"},
                                           ImageRow{BOOT_CHEX, "quor.hex", "orbel.chex"},
                                           ImageRow{BOOT_CHEX2, "quor.hex", "orbel.chex2"},
                                           ImageRow{BOOT_UHEX, "quor.uhex", "orbel.chex"},
                                           ImageRow{BOOT_SHEX, "quor.shex", "orbel.chex"},
                                           ImageRow{BOOT_LHEX, "quor.hex", "orbel.chex"},
                                           ImageRow{BOOT_VHEX, "quor.uhex", "orbel.chex"}));

TEST_F(FwPathTest, SecondBuildCountsOnlyWhenItsFolderHoldsTheImage)
{
    initFwDeviceTable(BOOT_HEX);
    makeFolder("firmware_1.1.49/my_make.16x14");
    makeFolder("firmware_1.1.50/my_make.16x14");
    makeFolder("firmware_1.1.51/my_make.16x14");
    writeImage("firmware_1.1.49/my_make.16x14/quor.hex");
    // Another kind's image, and a name that differs only in case.
    writeImage("firmware_1.1.50/my_make.16x14/quor.uhex");
    writeImage("firmware_1.1.51/my_make.16x14/QUOR.HEX");

    // A null hash is accepted: the record is filled but listed nowhere.
    FwPath both;
    ASSERT_TRUE(both.AddFirmwareDir("firmware_1.1.49", nullptr));
    EXPECT_EQ(both.m_has16x14, 1);
    const wxString sep = DirHelper::getSeparator();
    EXPECT_EQ(both.m_folder16x14, projects() + "firmware_1.1.49" + sep + "my_make.16x14" + sep);
    EXPECT_EQ(both.m_folder, projects() + "firmware_1.1.49" + sep);

    for (const char* name : {"firmware_1.1.50", "firmware_1.1.51"})
    {
        FwPath one;
        ASSERT_TRUE(one.AddFirmwareDir(name, nullptr)) << name;
        EXPECT_EQ(one.m_has16x14, 0) << name;
        EXPECT_TRUE(one.m_folder16x14.empty()) << name;
    }
}

TEST_F(FwPathTest, OtherNamesAreNotRegistered)
{
    initFwDeviceTable(BOOT_HEX);
    // The prefix must stand at the very start and in the right case. A name with a path separator
    // is refused even behind a valid prefix, which keeps firmware_1/../../x from leading out of
    // the projects folder.
    for (const char* name : {"unrelated", "old_firmware_1.2.3", "my_orbel_1.4.0", "Firmware_1.2.3", "..", ".",
                             "firmware_1/../../x", "firmware_1\\x", ""})
    {
        FwPath entry;
        EXPECT_FALSE(entry.AddFirmwareDir(name, &hash)) << name;
        EXPECT_TRUE(entry.m_device.empty()) << name;
        EXPECT_TRUE(entry.m_folder.empty()) << name;
    }
    EXPECT_TRUE(hash.empty());
}

TEST_F(FwPathTest, EmptyTableRegistersNothing)
{
    FwPath entry;
    EXPECT_FALSE(entry.AddFirmwareDir("firmware_1.2.3", &hash));
    EXPECT_FALSE(entry.AddFirmwareDir("anything", &hash));
    EXPECT_TRUE(hash.empty());
}

TEST_F(FwPathTest, BothPrefixesAndOddVersions)
{
    initFwDeviceTable(BOOT_HEX);
    FwPath both;
    // Only the prefix at the start counts, so orbel_ is left in the version text.
    ASSERT_TRUE(both.AddFirmwareDir("firmware_orbel_1.2", &hash));
    EXPECT_EQ(both.m_device, "k5");
    EXPECT_EQ(both.m_versionText, "orbel_1.2");

    FwPath unversioned;
    ASSERT_TRUE(unversioned.AddFirmwareDir("firmware_", &hash));
    EXPECT_TRUE(unversioned.m_versionText.empty());
    EXPECT_EQ(unversioned.m_version, FirmwareVersion(0, 0, 0));

    FwPath text;
    ASSERT_TRUE(text.AddFirmwareDir("firmware_beta", &hash));
    EXPECT_EQ(text.m_version, FirmwareVersion(0, 0, 0));
    // Registration order is kept.
    ASSERT_EQ(hash["k5"].size(), 3u);
    EXPECT_EQ(hash["k5"][0], &both);
    EXPECT_EQ(hash["k5"][2], &text);
}

TEST(FwDeviceTableTest, LastHolderEmptiesTheTable)
{
    FwDeviceTable::table().clear();
    initFwDeviceTable(BOOT_SHEX);
    // Two holders: the first release must leave the table filled, the second empties it, and reads
    // then give false rather than failing.
    FwDeviceTable::hold();
    FwDeviceTable::hold();
    EXPECT_EQ(FwDeviceTable::getString("k5", "filename"), "quor.shex");
    EXPECT_TRUE(FwDeviceTable::getBool("k5", "ispatch"));
    EXPECT_FALSE(FwDeviceTable::getBool("orbel", "ispatch"));
    EXPECT_EQ(FwDeviceTable::getString("orbel", "devstr"), "orbel");

    FwDeviceTable::release();
    EXPECT_EQ(FwDeviceTable::getString("k5", "dir_prefix"), "firmware_");
    FwDeviceTable::release();
    EXPECT_TRUE(FwDeviceTable::table().empty());
    EXPECT_FALSE(FwDeviceTable::getBool("k5", "ispatch"));
    // An extra release does not go below nobody.
    FwDeviceTable::release();
    EXPECT_EQ(FwDeviceTable::holders(), 0);

    // A new fill overwrites, for the new kind.
    initFwDeviceTable(BOOT_UHEX);
    initFwDeviceTable(BOOT_HEX);
    EXPECT_EQ(FwDeviceTable::getString("k5", "filename"), "quor.hex");
    FwDeviceTable::table().clear();
}

TEST(FwPathHashTest, ClearFreesEveryRecord)
{
    FwPathHash hash;
    // Made with new because clearing the hash deletes the records it lists.
    hash["k5"].push_back(new FwPath);
    hash["k5"].push_back(new FwPath);
    hash["orbel"].push_back(new FwPath);
    clearFwPathHash(hash);
    EXPECT_TRUE(hash.empty());
}
