#include "foundation/web/FirmwarePackageUnpacker.h"

#include "PackageZip.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <string>
#include <vector>

namespace
{
class FirmwarePackageUnpackerTest : public ::testing::Test
{
protected:
    FirmwarePackageUnpackerTest()
    {
        root = files.path() + "/";
        target = root + "webcache/pkg/";
        wxFileName::Mkdir(target, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    }
    wxString put(const std::string& bytes)
    {
        const wxString path = root + "pkg.zip";
        PackageZip::write(path, bytes);
        return path;
    }
    // Every file below the temporary root, relative to it.
    std::vector<wxString> filesBelowRoot() const
    {
        wxArrayString found;
        wxDir::GetAllFiles(root, &found);
        std::vector<wxString> names;
        for (const wxString& path : found)
            if (!path.EndsWith("pkg.zip"))
                names.push_back(path.Mid(root.length()));
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir files;
    wxString root;
    wxString target;
};
}

TEST_F(FirmwarePackageUnpackerTest, EntriesThatClimbOutOfTheFolderAreNotWritten)
{
    // The zip writer would refuse these names: placeholders of the same length are renamed.
    const wxString absolute = root + "abs";
    const std::string absolutePlaceholder(absolute.length(), 'Q');
    const std::vector<std::pair<std::string, std::string>> names = {
        {"Zq1xZ", "../xa"},         {"Zq2xZ", "..\\xb"},         {"Zq3xZq4xZq", "a/../../xc"},
        {"Zq5xZq6xZq", "a\\..\\..\\xd"}, {"Zq7", "/ab"},          {"Zq8", "\\ab"}};
    std::vector<PackageZip::Entry> entries = {{"quor.hex", "#session\n"}, {"sub/inner.txt", "inner"}};
    for (const auto& name : names)
        entries.push_back({name.first, "escaped"});
    entries.push_back({absolutePlaceholder, "escaped"});
    std::string bytes = PackageZip::bytesOf(entries);
    for (const auto& name : names)
        bytes = PackageZip::renamed(bytes, name.first, name.second);
    bytes = PackageZip::renamed(bytes, absolutePlaceholder, absolute.ToStdString());

    EXPECT_EQ(FirmwarePackageUnpacker::unpack(put(bytes), target), 2);
    EXPECT_EQ(filesBelowRoot(), (std::vector<wxString>{"webcache/pkg/quor.hex", "webcache/pkg/sub/inner.txt"}));
    EXPECT_FALSE(wxFileExists(absolute));
}

TEST_F(FirmwarePackageUnpackerTest, AnArchiveBeyondTheBoundIsRefusedAndLeavesNothing)
{
    const std::string bytes =
        PackageZip::bytesOf({{"quor.hex", std::string(600, 'a')}, {"big.bin", std::string(600, 'b')}});
    EXPECT_EQ(FirmwarePackageUnpacker::unpack(put(bytes), target, 1000), -1);
    EXPECT_TRUE(filesBelowRoot().empty());
    // Within the bound the same archive unpacks whole.
    EXPECT_EQ(FirmwarePackageUnpacker::unpack(put(bytes), target, 1200), 2);
}

TEST_F(FirmwarePackageUnpackerTest, AZipBombIsRefusedByTheSharedBudgetAndSaysWhy)
{
    // 3 MiB of zeros in an archive of a few KB: far more than 100 times its size.
    const std::string bytes =
        PackageZip::bytesOf({{"sub/first.txt", "first"}, {"quor.hex", std::string(3 << 20, '\0')}});
    ASSERT_LT(bytes.size(), 64u * 1024);
    wxString why;
    EXPECT_EQ(FirmwarePackageUnpacker::unpack(put(bytes), target, FirmwarePackageUnpacker::kMaxTotalBytes, &why), -1);
    EXPECT_TRUE(why.Contains("times its size")) << why;
    EXPECT_TRUE(filesBelowRoot().empty());
}

TEST_F(FirmwarePackageUnpackerTest, AFileThatIsNoArchiveYieldsNothing)
{
    EXPECT_EQ(FirmwarePackageUnpacker::unpack(put("this is no archive"), target), 0);
    EXPECT_EQ(FirmwarePackageUnpacker::unpack(root + "missing.zip", target), 0);
    EXPECT_TRUE(filesBelowRoot().empty());
}

TEST(FirmwarePackageFolderTest, TheFolderIsOnePathComponentAndNeverDotsOnly)
{
    struct Row
    {
        const char* path;
        const char* folder;
    };
    for (const Row& row : {Row{"/w/k5_fw_1.1.55.zip", "k5_fw_1.1.55"}, Row{"/w/pkg", "pkg"}, Row{"/w/..zip", ""},
                           Row{"/w/...zip", ""}, Row{"/w/..", ""}, Row{"/w/.", ""}, Row{"/w/", ""}, Row{"", ""}})
        EXPECT_EQ(FirmwarePackageUnpacker::folderNameOf(row.path), row.folder) << row.path;
}

TEST(FirmwareImageSessionTest, TheFirstLineCarriesTheSessionAfterItsFirstMark)
{
    TempDir files;
    const std::string session = "v1.2ab123456L00000Q9z-7Kp";
    struct Row
    {
        const char* name;
        std::string content;
        bool carries;
    };
    const std::vector<Row> rows = {
        {"mark and session", "#" + session + "\n:00000001FF\n", true},
        {"text before the mark", "xyz#" + session + "\n", true},
        {"no line break", "#" + session, true},
        {"crlf line end", "#" + session + "\r\n:00\r\n", true},
        {"no mark", session + "\n", false},
        {"one character more", "#" + session + "x\n", false},
        {"one character less", "#" + session.substr(1) + "\n", false},
        {"a second mark first", "a#b#" + session + "\n", false},
        {"session on the second line", ":00000001FF\n#" + session + "\n", false},
        {"empty file", "", false},
    };
    for (const Row& row : rows)
    {
        const wxString path = files.path() + "/quor.hex";
        PackageZip::write(path, row.content);
        EXPECT_EQ(FirmwarePackageUnpacker::imageCarriesSession(path, session), row.carries) << row.name;
    }
    EXPECT_FALSE(FirmwarePackageUnpacker::imageCarriesSession(files.path() + "/none.hex", session));
    PackageZip::write(files.path() + "/empty-session.hex", "#\n");
    EXPECT_FALSE(FirmwarePackageUnpacker::imageCarriesSession(files.path() + "/empty-session.hex", ""));
    EXPECT_EQ(FirmwarePackageUnpacker::sessionOfLine("a#b#c"), "b#c");
    EXPECT_EQ(FirmwarePackageUnpacker::sessionOfLine("abc"), "");
}
