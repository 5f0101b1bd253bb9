#include "foundation/config/FirmwareInfo.h"

#include "foundation/common/DirHelper.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <initializer_list>

namespace
{
// A program tree in a temporary directory, so the lookups see only the files a test makes.
class FirmwareFileLookup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        wxUnsetEnv("QUORDIR_RW");
        DirHelper::init(m_root.path());
    }

    void touch(unsigned dirId, const wxString& relative)
    {
        const wxString path = DirHelper::getDir(dirId, true) + relative;
        DirHelper::makePath(wxFileName(path).GetPath());
        TempDir::writeText(path, "x");
    }

    void touchAll(unsigned dirId, std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            touch(dirId, name);
    }

    static FirmwareInfo identity(int device, const wxString& version)
    {
        FirmwareInfo info;
        info.setDevice(device);
        info.setVersionString(version);
        return info;
    }

    wxString defaults(const wxString& name) const
    {
        return DirHelper::getDir(DirHelper::DIR_DEFAULT_FW_CONFIGS, true) + name;
    }

    TempDir m_root;
};
}

TEST_F(FirmwareFileLookup, DefaultConfigPrefersTheExactVersionElseTheNewestOlderBuild)
{
    touchAll(DirHelper::DIR_DEFAULT_FW_CONFIGS, {"config_1.2.20.quorcfg", "config_1.2.25.quorcfg"});
    const FirmwareInfo k5 = identity(1, "1.2.31");
    EXPECT_EQ(k5.getDefaultConfigFile(), defaults("config_1.2.25.quorcfg"));
    touch(DirHelper::DIR_DEFAULT_FW_CONFIGS, "config_1.2.31.quorcfg");
    EXPECT_EQ(k5.getDefaultConfigFile(), defaults("config_1.2.31.quorcfg"));
}

TEST_F(FirmwareFileLookup, NewerVersionsAndOtherMinorsAreNoFallback)
{
    touchAll(DirHelper::DIR_DEFAULT_FW_CONFIGS, {"config_1.2.40.quorcfg", "config_1.1.99.quorcfg"});
    EXPECT_EQ(identity(1, "1.2.31").getDefaultConfigFile(), "");
}

TEST_F(FirmwareFileLookup, AnotherMajorNumberIsNeverAFallback)
{
    touch(DirHelper::DIR_DEFAULT_FW_CONFIGS, "config_0.2.40.quorcfg");
    EXPECT_EQ(identity(1, "1.2.31").getDefaultConfigFile(), "");
    touch(DirHelper::DIR_DEFAULT_FW_CONFIGS, "config_1.2.20.quorcfg");
    EXPECT_EQ(identity(1, "1.2.31").getDefaultConfigFile(), defaults("config_1.2.20.quorcfg"));

    touch(DirHelper::DIR_DEFAULT_FW_CONFIGS, "config_1.2.9.quorcfg");
    EXPECT_EQ(identity(1, "2.2.5").getDefaultConfigFile(), "");
    touch(DirHelper::DIR_CONFIG, "quorTune-k5-1.2.9.ini");
    EXPECT_EQ(identity(1, "2.2.5").getIniFile(), "");
}

TEST_F(FirmwareFileLookup, EmptyVersionMatchesANameWithoutNumbers)
{
    touch(DirHelper::DIR_DEFAULT_FW_CONFIGS, "config_default.quorcfg");
    EXPECT_EQ(identity(1, "").getDefaultConfigFile(), defaults("config_default.quorcfg"));
}

TEST_F(FirmwareFileLookup, DevicesUseTheirOwnNamePatterns)
{
    touchAll(DirHelper::DIR_DEFAULT_FW_CONFIGS,
             {"config_2.0.7.quorcfg", "orbel_2.0.7.quorcfg", "brane_2.0.7.quorcfg"});
    touchAll(DirHelper::DIR_CONFIG, {"quorTune-k5-2.0.7.ini", "quorTune-orbel-2.0.7.ini", "quorTune-Brane-2.0.7.ini"});
    EXPECT_EQ(identity(1, "2.0.7").getDefaultConfigFile(), defaults("config_2.0.7.quorcfg"));
    EXPECT_EQ(identity(-1, "2.0.7").getDefaultConfigFile(), defaults("config_2.0.7.quorcfg"));
    EXPECT_EQ(identity(2, "2.0.7").getDefaultConfigFile(), defaults("orbel_2.0.7.quorcfg"));
    EXPECT_EQ(identity(3, "2.0.7").getDefaultConfigFile(), defaults("brane_2.0.7.quorcfg"));
    EXPECT_EQ(identity(1, "2.0.7").getIniFile(), "quorTune-k5-2.0.7.ini");
    EXPECT_EQ(identity(2, "2.0.7").getIniFile(), "quorTune-orbel-2.0.7.ini");
    EXPECT_EQ(identity(3, "2.0.7").getIniFile(), "quorTune-Brane-2.0.7.ini");
    EXPECT_EQ(FirmwareInfo::getDeviceName(0), "k5");
    EXPECT_EQ(FirmwareInfo::getIniPrefix(), "quorTune-");
}

TEST_F(FirmwareFileLookup, DescriptionIsGivenAsANameAndItsOlderBuildIsTheFallback)
{
    touchAll(DirHelper::DIR_CONFIG, {"quorTune-k5-1.2.31.ini", "quorTune-k5-1.2.30.ini", "quorTune-k5-1.3.0.ini"});
    EXPECT_EQ(identity(1, "1.2.31").getIniFile(), "quorTune-k5-1.2.31.ini");
    EXPECT_EQ(identity(1, "1.2.35").getIniFile(), "quorTune-k5-1.2.31.ini");
    EXPECT_EQ(identity(1, "1.3.5").getIniFile(), "quorTune-k5-1.3.0.ini");
    EXPECT_EQ(identity(1, "1.2.1").getIniFile(), "");
    EXPECT_EQ(identity(1, "1.4.0").getIniFile(), "");
}

TEST_F(FirmwareFileLookup, MissingFolderGivesNothing)
{
    ASSERT_TRUE(wxRmdir(DirHelper::getDir(DirHelper::DIR_DEFAULT_FW_CONFIGS)));
    EXPECT_EQ(identity(1, "1.2.31").getDefaultConfigFile(), "");
}

TEST_F(FirmwareFileLookup, AllDescriptionsOfADeviceIncludingSubfolders)
{
    touchAll(DirHelper::DIR_CONFIG,
             {"quorTune-k5-1.2.31.ini", "old/quorTune-k5-1.0.0.ini", "quorTune-orbel-2.0.7.ini", "k5.ini"});
    wxArrayString files;
    FirmwareInfo::getIniFiles(1, files);
    files.Sort();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0], DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "old/quorTune-k5-1.0.0.ini");
    EXPECT_EQ(files[1], DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "quorTune-k5-1.2.31.ini");
}

TEST_F(FirmwareFileLookup, HeaderComesFromTheProjectsFolderFirst)
{
    const FirmwareInfo k5 = identity(1, "1.2.31");
    {
        LogCapture log;
        EXPECT_EQ(k5.getHeaderFile(), "");
        EXPECT_TRUE(log.contains("FirmwareInfo::getHeaderFile() header NOT FOUND: " +
                                 DirHelper::getDir(DirHelper::DIR_FW_DESC, true) + "firmware_1.2.31/global.h"));
    }
    touch(DirHelper::DIR_FW_DESC, "firmware_1.2.31/global.h");
    EXPECT_EQ(k5.getHeaderFile(), DirHelper::getDir(DirHelper::DIR_FW_DESC, true) + "firmware_1.2.31/global.h");
    touch(DirHelper::DIR_PROJECTS, "firmware_1.2.31/global.h");
    EXPECT_EQ(k5.getHeaderFile(), DirHelper::getDir(DirHelper::DIR_PROJECTS, true) + "firmware_1.2.31/global.h");

    touchAll(DirHelper::DIR_PROJECTS, {"orbel_2.0.7/global.h", "firmware_3.0.1/global.h"});
    EXPECT_EQ(identity(2, "2.0.7").getHeaderFile(), DirHelper::getDir(DirHelper::DIR_PROJECTS, true) + "orbel_2.0.7/global.h");
    EXPECT_EQ(identity(3, "3.0.1").getHeaderFile(), DirHelper::getDir(DirHelper::DIR_PROJECTS, true) + "firmware_3.0.1/global.h");
}

TEST_F(FirmwareFileLookup, HeaderOfTheSameVersionNumbersIsFoundWhateverItsSpelling)
{
    // The K5 sends its build with two digits; the header folder may spell it with one.
    touchAll(DirHelper::DIR_FW_DESC, {"firmware_1.4.0/global.h", "firmware_2.1.07/global.h", "firmware_abc/global.h",
                                      "firmware_3.0.1/global.h", "firmware_3.0.01/global.h"});
    const wxString folder = DirHelper::getDir(DirHelper::DIR_FW_DESC, true);
    struct Case
    {
        const char* version;
        const char* found;
    } cases[] = {
        {"1.4.00", "firmware_1.4.0/global.h"},
        {"1.4.0", "firmware_1.4.0/global.h"},
        {"2.1.7", "firmware_2.1.07/global.h"},
        // The exact spelling wins over another folder of the same numbers.
        {"3.0.01", "firmware_3.0.01/global.h"},
        {"1.4.1", ""},
        {"abc", "firmware_abc/global.h"},
        // Text that is no version matches no folder by numbers: not even "abc", read as 0.0.0.
        {"xyz", ""},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        const wxString expected = *c.found ? folder + c.found : wxString();
        EXPECT_EQ(identity(1, c.version).getHeaderFile(), expected) << c.version;
    }
}

TEST_F(FirmwareFileLookup, VersionTextCannotLeadTheHeaderPathIntoAnotherFolder)
{
    // A header planted outside the projects tree, reachable only by climbing out of it.
    TempDir::writeText(m_root.file("global.h"), "x");
    touch(DirHelper::DIR_PROJECTS, "firmware_x/keep");
    EXPECT_EQ(identity(1, "x/..").getHeaderFile(), "");
    EXPECT_EQ(identity(1, "1/../../..").getHeaderFile(), "");
    EXPECT_EQ(identity(1, "1\\..").getHeaderFile(), "");
}

namespace
{
// A program tree and a writable tree apart from it, as QUORDIR_RW makes them.
class ShippedFirmwareFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        wxSetEnv("QUORDIR_RW", m_writable.path());
        DirHelper::init(m_program.path());
    }
    void TearDown() override { wxUnsetEnv("QUORDIR_RW"); }

    wxString shipped(const wxString& relative) const { return m_program.file("config/" + relative); }
    static wxString own(unsigned dirId, const wxString& relative) { return DirHelper::getDir(dirId, true) + relative; }

    static void put(const wxString& path)
    {
        DirHelper::makePath(wxFileName(path).GetPath());
        TempDir::writeText(path, "x");
    }

    static FirmwareInfo k5(const wxString& version)
    {
        FirmwareInfo info;
        info.setDevice(1);
        info.setVersionString(version);
        return info;
    }

    TempDir m_program;
    TempDir m_writable;
};
}

TEST_F(ShippedFirmwareFiles, TheProgramsCopiesServeWhileTheWritableTreeHasNone)
{
    ASSERT_NE(DirHelper::getDir(DirHelper::DIR_CONFIG), m_program.file("config"));
    EXPECT_EQ(k5("1.4.0").getIniPath(), "");
    EXPECT_EQ(k5("1.4.0").getHeaderFile(), "");

    put(shipped("quorTune-k5-1.4.0.ini"));
    put(shipped("fw_desc/firmware_1.4.0/global.h"));
    EXPECT_EQ(k5("1.4.0").getIniFile(), "");
    EXPECT_EQ(k5("1.4.0").getIniPath(), shipped("quorTune-k5-1.4.0.ini"));
    EXPECT_EQ(k5("1.4.2").getIniPath(), shipped("quorTune-k5-1.4.0.ini"));
    EXPECT_EQ(k5("1.4.0").getHeaderFile(), shipped("fw_desc/firmware_1.4.0/global.h"));
    EXPECT_EQ(k5("1.5.0").getIniPath(), "");
    EXPECT_EQ(k5("1.5.0").getHeaderFile(), "");
}

TEST_F(ShippedFirmwareFiles, AUsersOwnFileAlwaysWins)
{
    put(shipped("quorTune-k5-1.4.0.ini"));
    put(shipped("fw_desc/firmware_1.4.0/global.h"));
    put(own(DirHelper::DIR_CONFIG, "quorTune-k5-1.4.0.ini"));
    put(own(DirHelper::DIR_FW_DESC, "firmware_1.4.0/global.h"));
    EXPECT_EQ(k5("1.4.0").getIniPath(), own(DirHelper::DIR_CONFIG, "quorTune-k5-1.4.0.ini"));
    EXPECT_EQ(k5("1.4.0").getHeaderFile(), own(DirHelper::DIR_FW_DESC, "firmware_1.4.0/global.h"));

    // Even an older build of the user's beats the shipped exact version.
    put(own(DirHelper::DIR_CONFIG, "quorTune-k5-1.4.1.ini"));
    put(shipped("quorTune-k5-1.4.3.ini"));
    EXPECT_EQ(k5("1.4.3").getIniPath(), own(DirHelper::DIR_CONFIG, "quorTune-k5-1.4.1.ini"));
}

TEST_F(ShippedFirmwareFiles, AProjectsFirmwareFolderServesWhenNoConfigFolderHasTheDescription)
{
    put(m_program.file("quorprojects/firmware_1.4.0/quorTune-k5-1.4.0.ini"));
    EXPECT_EQ(k5("1.4.0").getIniPath(), m_program.file("quorprojects/firmware_1.4.0/quorTune-k5-1.4.0.ini"));
    // The folder's own spelling of the version need not be the identity's.
    EXPECT_EQ(k5("1.4.00").getIniPath(), m_program.file("quorprojects/firmware_1.4.0/quorTune-k5-1.4.0.ini"));
    EXPECT_EQ(k5("1.5.0").getIniPath(), "") << "another version's folder is no stand-in";

    put(own(DirHelper::DIR_PROJECTS, "firmware_1.4.0/quorTune-k5-1.4.0.ini"));
    EXPECT_EQ(k5("1.4.0").getIniPath(), own(DirHelper::DIR_PROJECTS, "firmware_1.4.0/quorTune-k5-1.4.0.ini"))
        << "the user's projects before the shipped ones";
    put(shipped("quorTune-k5-1.4.0.ini"));
    EXPECT_EQ(k5("1.4.0").getIniPath(), shipped("quorTune-k5-1.4.0.ini")) << "a config folder before any project";

    // A version that is no plain name never leads the lookup out of the projects.
    put(m_program.file("quorprojects/quorTune-k5-9.9.9.ini"));
    EXPECT_EQ(k5("../quorprojects").getIniPath(), "");

    const wxArrayString places = k5("2.0.1").getIniSearchPlaces();
    ASSERT_EQ(places.size(), 4u);
    EXPECT_EQ(places[0], DirHelper::getDir(DirHelper::DIR_CONFIG, true));
    EXPECT_EQ(places[1], shipped(""));
    EXPECT_EQ(places[2], own(DirHelper::DIR_PROJECTS, "firmware_2.0.1/"));
    EXPECT_EQ(places[3], m_program.file("quorprojects/firmware_2.0.1/"));
}

// The support-file updater leaves the program folder as installed and puts its copies in the
// writable tree's updates folder: a shipped description or default configuration is read from
// its updated copy once there is one. The user's own description still comes first.
TEST_F(FirmwareFileLookup, AnUpdatedCopyOfAShippedFileIsReadInItsPlace)
{
    TempDir writable;
    wxSetEnv("QUORDIR_RW", writable.path());
    DirHelper::init(m_root.path());
    const wxString program = m_root.path() + "/";
    const wxString updates = DirHelper::getUpdatesDir(true);
    const auto write = [](const wxString& path) {
        DirHelper::makePath(wxFileName(path).GetPath());
        TempDir::writeText(path, "x");
    };
    write(program + "defaultfirmwareconfigs/config_1.4.0.quorcfg");
    write(program + "config/quorTune-k5-1.4.0.ini");
    write(program + "quorprojects/firmware_1.5.0/quorTune-k5-1.5.0.ini");
    const FirmwareInfo k5 = identity(1, "1.4.0");
    const FirmwareInfo packaged = identity(1, "1.5.0");
    EXPECT_EQ(k5.getDefaultConfigFile(), program + "defaultfirmwareconfigs/config_1.4.0.quorcfg");
    EXPECT_EQ(k5.getIniPath(), program + "config/quorTune-k5-1.4.0.ini");
    EXPECT_EQ(packaged.getIniPath(), program + "quorprojects/firmware_1.5.0/quorTune-k5-1.5.0.ini");

    write(updates + "defaultfirmwareconfigs/config_1.4.0.quorcfg");
    write(updates + "config/quorTune-k5-1.4.0.ini");
    write(updates + "quorprojects/firmware_1.5.0/quorTune-k5-1.5.0.ini");
    EXPECT_EQ(k5.getDefaultConfigFile(), updates + "defaultfirmwareconfigs/config_1.4.0.quorcfg");
    EXPECT_EQ(k5.getIniPath(), updates + "config/quorTune-k5-1.4.0.ini");
    EXPECT_EQ(packaged.getIniPath(), updates + "quorprojects/firmware_1.5.0/quorTune-k5-1.5.0.ini");

    write(writable.file("config/quorTune-k5-1.4.0.ini"));
    EXPECT_EQ(k5.getIniPath(), writable.file("config/quorTune-k5-1.4.0.ini"));
    wxUnsetEnv("QUORDIR_RW");
    DirHelper::init(m_root.path());
}
