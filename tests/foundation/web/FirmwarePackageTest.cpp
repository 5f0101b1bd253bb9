#include "foundation/web/FirmwareInstallService.h"
#include "foundation/web/FirmwarePackChecker.h"
#include "foundation/web/PackageListReader.h"
#include "foundation/web/UnpackBudget.h"
#include "foundation/web/WebPanelDesc.h"

#include "PackageZip.h"
#include "foundation/common/DirHelper.h"
#include "support/LogCapture.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
const char* const kFirmwarePattern = "(orbel|k5)_firmware_[0-9]{1}\\.[0-9]{1,3}\\.[0-9]{1,3}\\.zip$";

WebPanelDesc firmwareDesc()
{
    WebPanelDesc desc("packages");
    desc.baseServer = "http://127.0.0.1";
    desc.handler = "list.php";
    desc.localFolder = "fw";
    desc.categories["k5"] = "k5firmware";
    desc.filePattern = kFirmwarePattern;
    return desc;
}

wxString projects()
{
    return DirHelper::getDir(DirHelper::DIR_PROJECTS, true);
}

// The files below the folder, hidden ones too, relative, sorted.
std::vector<std::string> treeBelow(const wxString& folder)
{
    wxArrayString found;
    if (wxDirExists(folder))
        wxDir::GetAllFiles(folder, &found, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    std::vector<std::string> names;
    for (const wxString& path : found)
        names.push_back(path.Mid(folder.length()).utf8_string());
    std::sort(names.begin(), names.end());
    return names;
}

const std::vector<PackageZip::Entry> kPackage = {
    {"k5_firmware_1.1.87/", ""},
    {"k5_firmware_1.1.87/quor.hex", ":10000000hex"},
    {"k5_firmware_1.1.87/my_make.16x14/", ""},
    {"k5_firmware_1.1.87/my_make.16x14/quor.hex", ":10000000other"},
};

class FirmwarePackageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_desc.isValid());
        DirHelper::makePath(projects());
    }
    void put(const char* name, const std::string& bytes) { PackageZip::write(m_desc.packagePath(name), bytes); }

    SettingsDir m_settings;
    WebPanelDesc m_desc = firmwareDesc();
    FirmwarePackChecker m_checker;
    FirmwareInstallService m_installer;
};
}

TEST(WebPanelDescTest, ValidNeedsALongServerAFolderAndACategory)
{
    SettingsDir settings;
    struct Case
    {
        const char* base;
        const char* folder;
        bool withCategory;
        bool valid;
    } cases[] = {
        {"12345", "fw", true, true},
        {"1234", "fw", true, false},
        {"", "fw", true, false},
        {"http://server", "fw", false, false},
        {"http://server", "", true, false},
    };
    for (const Case& c : cases)
    {
        WebPanelDesc desc("t");
        desc.baseServer = c.base;
        desc.localFolder = c.folder;
        if (c.withCategory)
            desc.categories["k5"] = "k5firmware";
        EXPECT_EQ(desc.isValid(), c.valid) << c.base << " / " << c.folder;
    }
}

TEST(WebPanelDescTest, CheckCreatesTheLocalFolderButNothingWithoutAName)
{
    SettingsDir settings;
    const wxString cache = DirHelper::getDir(DirHelper::DIR_WEBCACHE, true);
    const std::vector<std::string> before = treeBelow(cache);
    WebPanelDesc unnamed("t");
    unnamed.baseServer = "http://server";
    unnamed.categories["k5"] = "k5firmware";
    EXPECT_FALSE(unnamed.isValid());
    EXPECT_EQ(treeBelow(cache), before);

    WebPanelDesc shortServer = unnamed;
    shortServer.baseServer = "1234";
    shortServer.localFolder = "pkg";
    EXPECT_FALSE(shortServer.isValid());
    // The folder is made even for a descriptor rejected for its server.
    EXPECT_TRUE(wxDirExists(cache + "pkg"));
}

TEST_F(FirmwarePackageTest, InstallTurnsNotInstalledIntoInstalledBelowTheProjects)
{
    put("k5_firmware_1.1.87.zip", PackageZip::bytesOf(kPackage));
    const wxString before = m_checker.getStatus("k5_firmware_1.1.87.zip", m_desc);
    EXPECT_EQ(before, "Not installed");
    EXPECT_EQ(m_checker.getStatusCode(before), 0);

    EXPECT_EQ(m_installer.install("k5_firmware_1.1.87.zip", m_desc), 1);
    EXPECT_EQ(TempDir::readText(projects() + "k5_firmware_1.1.87/quor.hex"), ":10000000hex");
    EXPECT_EQ(TempDir::readText(projects() + "k5_firmware_1.1.87/my_make.16x14/quor.hex"), ":10000000other");
    const wxString after = m_checker.getStatus("k5_firmware_1.1.87.zip", m_desc);
    EXPECT_EQ(after, "Installed");
    EXPECT_EQ(m_checker.getStatusCode(after), 1);
    // Nothing else, the unpacking folder included, stays behind.
    EXPECT_EQ(treeBelow(projects()), (std::vector<std::string>{"k5_firmware_1.1.87/my_make.16x14/quor.hex",
                                                             "k5_firmware_1.1.87/quor.hex"}));
}

TEST_F(FirmwarePackageTest, SecondInstallOverwritesFilesAndKeepsFolders)
{
    put("k5_firmware_1.1.87.zip", PackageZip::bytesOf(kPackage));
    ASSERT_EQ(m_installer.install("k5_firmware_1.1.87.zip", m_desc), 1);
    TempDir::writeText(projects() + "k5_firmware_1.1.87/quor.hex", "edited by hand");
    TempDir::writeText(projects() + "k5_firmware_1.1.87/notes.txt", "mine");

    EXPECT_EQ(m_installer.install("k5_firmware_1.1.87.zip", m_desc), 1);
    EXPECT_EQ(TempDir::readText(projects() + "k5_firmware_1.1.87/quor.hex"), ":10000000hex");
    EXPECT_EQ(TempDir::readText(projects() + "k5_firmware_1.1.87/notes.txt"), "mine");
    EXPECT_EQ(m_checker.getStatus("k5_firmware_1.1.87.zip", m_desc), "Installed");
}

TEST_F(FirmwarePackageTest, PackageWhoseFirstEntryIsAFileNeverReadsInstalled)
{
    put("k5_firmware_1.1.2.zip", PackageZip::bytesOf({{"readme.txt", "read me"}, {"k5_firmware_1.1.2/", ""}}));
    EXPECT_EQ(m_installer.install("k5_firmware_1.1.2.zip", m_desc), 1);
    EXPECT_TRUE(wxFileExists(projects() + "readme.txt"));
    EXPECT_TRUE(wxDirExists(projects() + "k5_firmware_1.1.2"));
    EXPECT_EQ(m_checker.getStatus("k5_firmware_1.1.2.zip", m_desc), "Not installed");
}

TEST_F(FirmwarePackageTest, EntriesLeadingOutsideTheProjectsAreWrittenNowhere)
{
    // The zip writer would drop a leading "/"; the names are put into the bytes afterwards.
    std::string bytes = PackageZip::bytesOf(
        {{"k5_firmware_1.1.3/", ""}, {"Zq9x", "escaped"}, {"Zq7s", "absolute"}, {"k5_firmware_1.1.3/a", "kept"}});
    bytes = PackageZip::renamed(PackageZip::renamed(bytes, "Zq9x", "../x"), "Zq7s", "/abs");
    put("k5_firmware_1.1.3.zip", bytes);
    wxFileName parent = wxFileName::DirName(projects());
    parent.RemoveLastDir();

    EXPECT_EQ(m_installer.install("k5_firmware_1.1.3.zip", m_desc), 1);
    EXPECT_EQ(TempDir::readText(projects() + "k5_firmware_1.1.3/a"), "kept");
    EXPECT_FALSE(wxFileExists(parent.GetPath(wxPATH_GET_SEPARATOR) + "x"));
    EXPECT_FALSE(wxFileExists(projects() + "abs"));
    EXPECT_FALSE(wxFileExists("/abs"));
    EXPECT_EQ(treeBelow(projects()), std::vector<std::string>{"k5_firmware_1.1.3/a"});
}

// The unpacking folder's name is the installer's own: an entry under it would be written into
// that folder, or moved onto it and removed with it, while the install reads as done.
TEST_F(FirmwarePackageTest, EntriesUnderTheUnpackingFoldersNameAreLeftOut)
{
    put("k5_firmware_1.1.4.zip", PackageZip::bytesOf({{"k5_firmware_1.1.4/", ""},
                                                      {".installing-k5_firmware_1.1.4.zip/", ""},
                                                      {".installing-k5_firmware_1.1.4.zip/x", "lost"},
                                                      {".installing-other", "stray"},
                                                      {"k5_firmware_1.1.4/a", "kept"}}));
    EXPECT_EQ(m_installer.install("k5_firmware_1.1.4.zip", m_desc), 1);
    EXPECT_EQ(treeBelow(projects()), std::vector<std::string>{"k5_firmware_1.1.4/a"});
    EXPECT_EQ(m_checker.getStatus("k5_firmware_1.1.4.zip", m_desc), "Installed");
}

TEST_F(FirmwarePackageTest, DamagedPackageInstallsNothingAndSaysSo)
{
    std::string bytes = PackageZip::bytesOf({{"k5_firmware_1.1.4/", ""}, {"k5_firmware_1.1.4/quor.hex", "PAYLOAD-DATA"}},
                                            true);
    const size_t at = bytes.find("PAYLOAD-DATA");
    ASSERT_NE(at, std::string::npos);
    bytes[at] = 'X';
    put("k5_firmware_1.1.4.zip", bytes);

    EXPECT_EQ(m_installer.install("k5_firmware_1.1.4.zip", m_desc), -1);
    EXPECT_EQ(treeBelow(projects()), std::vector<std::string>{});
    EXPECT_EQ(m_checker.getStatus("k5_firmware_1.1.4.zip", m_desc), "Not installed");
}

TEST_F(FirmwarePackageTest, FileOutsideItsFolderFailsTheWholePackage)
{
    put("k5_firmware_1.1.5.zip", PackageZip::bytesOf({{"k5_firmware_1.1.5/", ""}, {"k5_firmware_1.1.5/sub/x", "x"}}));
    EXPECT_EQ(m_installer.install("k5_firmware_1.1.5.zip", m_desc), -1);
    EXPECT_EQ(treeBelow(projects()), std::vector<std::string>{});
}

TEST_F(FirmwarePackageTest, UnreadablePackagesHaveTheirOwnStatus)
{
    TempDir::writeText(m_desc.packagePath("k5_firmware_1.1.6.zip"), "this is no archive");
    put("k5_firmware_1.1.7.zip", PackageZip::bytesOf({}));
    struct Case
    {
        const char* name;
        const char* status;
    } cases[] = {
        {"k5_firmware_1.1.6.zip", "Zip archive error"},
        {"k5_firmware_1.1.7.zip", "Zip archive error"},
        {"k5_firmware_9.9.9.zip", "file not found"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(m_checker.getStatus(c.name, m_desc), c.status) << c.name;
        EXPECT_EQ(m_installer.install(c.name, m_desc), -1) << c.name;
    }
    EXPECT_EQ(treeBelow(projects()), std::vector<std::string>{});
}

TEST_F(FirmwarePackageTest, InvalidDescriptorReadsAndWritesNothing)
{
    put("k5_firmware_1.1.87.zip", PackageZip::bytesOf(kPackage));
    WebPanelDesc shortServer = m_desc;
    shortServer.baseServer = "1234";
    for (const char* name : {"k5_firmware_1.1.87.zip", "k5_firmware_9.9.9.zip"})
    {
        EXPECT_EQ(m_checker.getStatus(name, shortServer), "-error-");
        EXPECT_EQ(m_installer.install(name, shortServer), -1);
    }
    EXPECT_EQ(treeBelow(projects()), std::vector<std::string>{});
}

TEST(FirmwarePackCheckerTest, OnlyTheTwoInstallTextsHaveCodesOfTheirOwn)
{
    FirmwarePackChecker checker;
    const std::pair<const char*, int> cases[] = {
        {"Installed", 1},       {"Not installed", 0}, {"Zip archive error", -1}, {"file not found", -1},
        {"-error-", -1},        {"installed", -1},    {"", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(checker.getStatusCode(c.first), c.second) << c.first;
}

TEST(PackageListReaderTest, PackageLinesMakeRowsOrAreRefused)
{
    struct Case
    {
        const char* line;
        bool taken;
        long size;
        const char* date;
    } cases[] = {
        {"a.zip|1024|2011-05-27", true, 1024, "2011-05-27"},
        {"a.zip|1024", false, 0, ""},
        {"a.zip|1024|", false, 0, ""},
        {"a.zip|1024||", false, 0, ""},
        {"a.zip||2011-05-27", true, 0, "2011-05-27"},
        {"a.zip|abc|d", true, 0, "d"},
        {"a.zip|12kb|d", true, 12, "d"},
        {"a.zip|2147483647|d", true, 2147483647, "d"},
        {"a.zip|99999999999|d", true, 2147483647, "d"},
        {"a.zip|1|d|more|fields", true, 1, "d"},
        {"b.zip|1|d", false, 0, ""},
        {"../a.zip|1|d", false, 0, ""},
        {"x/a.zip|1|d", false, 0, ""},
    };
    for (const Case& c : cases)
    {
        PackageRow row;
        ASSERT_EQ(PackageListReader::readLine(c.line, "a\\.zip", row), c.taken) << c.line;
        if (!c.taken)
            continue;
        EXPECT_EQ(row.name, "a.zip") << c.line;
        EXPECT_EQ(row.size, c.size) << c.line;
        EXPECT_EQ(row.date, c.date) << c.line;
    }
}

TEST(PackageListReaderTest, FirmwarePatternTakesPlainPackageNamesOnly)
{
    const std::pair<const char*, bool> cases[] = {
        {"k5_firmware_1.2.3.zip", true},
        {"orbel_firmware_1.20.300.zip", true},
        {"k5_firmware_12.2.3.zip", false},
        {"k5_firmware_1.2.3.zip.bak", false},
        {"k5_firmware_1.2.3.ZIP", false},
        {"xk5_firmware_1.2.3.zip", false},
        {"../../x/k5_firmware_1.1.1.zip", false},
        {"sub\\k5_firmware_1.1.1.zip", false},
    };
    for (const auto& c : cases)
    {
        PackageRow row;
        EXPECT_EQ(PackageListReader::readLine(wxString(c.first) + "|1|d", kFirmwarePattern, row), c.second) << c.first;
    }
    EXPECT_FALSE(PackageListReader::matchesPattern("a.zip", "(unclosed")) << "an invalid pattern takes nothing";
}

TEST(PackageListReaderTest, SizesShowHumanReadable)
{
    const std::pair<long, const char*> cases[] = {
        {0, "Not available"}, {1024, "1.0 KB"}, {1536, "1.5 KB"}, {1258291, "1.2 MB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PackageListReader::formatSize(c.first), c.second) << c.first;
    EXPECT_EQ(PackageListReader::formatSizeText("1.2M"), "1258291");
    EXPECT_EQ(PackageListReader::formatSizeText("-"), "0");
}

TEST(PackageListReaderTest, HtmlIndexRowsBecomePackageLines)
{
    const char* const row =
        "<tr><td valign=\"top\"><img src=\"/icons/compressed.gif\" alt=\"[   ]\"></td><td><a "
        "href=\"k5_firmware_1.1.87.zip\">k5_firmware_1.1.87.zip</a></td><td align=\"right\">2011-05-27 10:20  "
        "</td><td align=\"right\">1.2M</td><td>&nbsp;</td></tr>";
    wxString line;
    ASSERT_TRUE(PackageListReader::readHtmlIndexLine(row, line));
    EXPECT_EQ(line, "k5_firmware_1.1.87.zip|1258291|2011-05-27 10:20:00");

    for (const char* other : {"<html><body>", "<tr><th>Name</th></tr>",
                              "<tr><td><a href=\"x\">x</a></td><td align=\"right\">not a date</td><td "
                              "align=\"right\">1K</td><td>&nbsp;</td></tr>"})
        EXPECT_FALSE(PackageListReader::readHtmlIndexLine(other, line)) << other;
}

TEST(PackageListReaderTest, BodiesSplitIntoNonEmptyLines)
{
    const wxArrayString lines = PackageListReader::splitBody("a|1|d\r\n\n\r\nb|2|e\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "a|1|d");
    EXPECT_EQ(lines[1], "b|2|e");
}

TEST_F(FirmwarePackageTest, ZipBombsInstallNothingAndSayWhy)
{
    // 3 MiB of zeros packs to a few KB: far past 100 times the archive and past the 1 MiB
    // every archive may take regardless.
    std::vector<PackageZip::Entry> manyEntries = {{"k5_firmware_1.2.2/", ""}};
    for (size_t i = 0; i < 4096; ++i)
        manyEntries.push_back({"k5_firmware_1.2.2/f" + std::to_string(i), "x"});
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* why;
    } cases[] = {
        {"k5_firmware_1.2.1.zip",
         PackageZip::bytesOf({{"k5_firmware_1.2.1/", ""}, {"k5_firmware_1.2.1/quor.hex", std::string(3 << 20, '\0')}}),
         "times its size"},
        {"k5_firmware_1.2.2.zip", PackageZip::bytesOf(manyEntries), "more than 4096 entries"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_LT(c.bytes.size(), 1u << 20);
        put(c.name, c.bytes);
        LogCapture log;
        EXPECT_EQ(m_installer.install(c.name, m_desc), -1);
        EXPECT_TRUE(m_installer.getLastRefusal().Contains(c.why)) << m_installer.getLastRefusal();
        EXPECT_EQ(log.countContaining(wxString(c.name) + " refused: "), 1u);
        EXPECT_EQ(treeBelow(projects()), std::vector<std::string>{});
        EXPECT_EQ(m_checker.getStatus(c.name, m_desc), "Not installed");
    }
    // A package within the bound still installs, and leaves no refusal behind.
    put("k5_firmware_1.1.87.zip", PackageZip::bytesOf(kPackage));
    EXPECT_EQ(m_installer.install("k5_firmware_1.1.87.zip", m_desc), 1);
    EXPECT_TRUE(m_installer.getLastRefusal().empty());
}

TEST(UnpackBudgetTest, TheBoundIsTheSmallerOfTheTotalAndTheRatioBeyondTheFreeMegabyte)
{
    const wxFileOffset mib = 1024 * 1024;
    struct Case
    {
        wxFileOffset archive;
        wxFileOffset limit;
    } cases[] = {
        {0, mib},                 // the free megabyte
        {1000, mib},              // 100 x 1000 is below it
        {20 * 1024, 100 * 20 * 1024},
        {612 * 1024, 32 * mib},   // 100 x 612 KB is past the total
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.archive);
        UnpackBudget budget(c.archive);
        EXPECT_EQ(budget.limitBytes(), c.limit);
        EXPECT_TRUE(budget.take(static_cast<size_t>(c.limit)));
        EXPECT_FALSE(budget.refused());
        EXPECT_FALSE(budget.take(1));
        EXPECT_EQ(budget.refusal(), c.limit == 32 * mib ? UnpackBudget::REFUSED_TOTAL : UnpackBudget::REFUSED_RATIO);
        EXPECT_FALSE(budget.describe().empty());
    }
    UnpackBudget entries(1000, 32 * mib, 2);
    EXPECT_TRUE(entries.admitEntry());
    EXPECT_TRUE(entries.admitEntry());
    EXPECT_FALSE(entries.admitEntry());
    EXPECT_EQ(entries.refusal(), UnpackBudget::REFUSED_ENTRIES);
    EXPECT_EQ(entries.describe(), "The archive holds more than 2 entries.");
}
