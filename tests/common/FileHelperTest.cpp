#include "common/FileHelper.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filefn.h>

#include <sys/stat.h>

TEST(FileHelperTest, ReadFileDecodesTheWholeFileOrGivesEmptyText)
{
    TempDir dir;
    TempDir::writeText(dir.file("a.txt"), "gr\xc3\xbc\xc3\x9f\nzwei");
    EXPECT_EQ(FileHelper::readFile(dir.file("a.txt"), wxConvUTF8), wxString::FromUTF8("gr\xc3\xbc\xc3\x9f\nzwei"));
    EXPECT_EQ(FileHelper::readFile(dir.file("missing.txt"), wxConvUTF8), "");
    EXPECT_EQ(FileHelper::readFile(dir.path(), wxConvUTF8), "");
}

TEST(FileHelperTest, WriteFileReplacesTheFileAndStopsAtAZeroByte)
{
    TempDir dir;
    const wxString path = dir.file("out.txt");
    TempDir::writeText(path, "old content that is longer");
    EXPECT_TRUE(FileHelper::writeFile(path, "new", wxConvUTF8));
    EXPECT_EQ(TempDir::readText(path), "new");

    wxString withZero("ab");
    withZero += wxUniChar(0);
    withZero += "cd";
    EXPECT_TRUE(FileHelper::writeFile(path, withZero, wxConvUTF8));
    EXPECT_EQ(TempDir::readText(path), "ab");
}

TEST(FileHelperTest, FailedWriteLeavesTheOldFileAndNoLeftovers)
{
    TempDir dir;
    EXPECT_FALSE(FileHelper::writeFile(dir.file("no/such/dir/out.txt"), "x", wxConvUTF8));

    // A read-only directory: the temporary file cannot be made, the old file stays.
    if (geteuid() != 0)
    {
        const wxString sub = dir.file("ro");
        ASSERT_TRUE(wxMkdir(sub));
        TempDir::writeText(sub + "/keep.txt", "precious");
        chmod(sub.utf8_str(), 0555);
        EXPECT_FALSE(FileHelper::writeFile(sub + "/keep.txt", "lost?", wxConvUTF8));
        EXPECT_EQ(TempDir::readText(sub + "/keep.txt"), "precious");
        chmod(sub.utf8_str(), 0755);
    }
    wxArrayString all;
    wxDir::GetAllFiles(dir.path(), &all);
    for (const wxString& f : all)
        EXPECT_FALSE(f.Contains(".tmp-")) << f;
}

TEST(FileHelperTest, WriteKeepsThePermissionsOfTheReplacedFile)
{
    TempDir dir;
    const wxString path = dir.file("mode.txt");
    TempDir::writeText(path, "x");
    chmod(path.utf8_str(), 0600);
    ASSERT_TRUE(FileHelper::writeFile(path, "y", wxConvUTF8));
    struct stat st;
    ASSERT_EQ(stat(path.utf8_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

class ListDirTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* name : {"c.log", "a.log", "e.log", "b.log", "d.log", "notes.txt", ".hidden.log"})
            TempDir::writeText(dir.file(name), "x");
        wxMkdir(dir.file("sub.log"));
    }
    TempDir dir;
};

TEST_F(ListDirTest, SortModesAndPattern)
{
    wxArrayString asc, desc;
    EXPECT_EQ(FileHelper::listDirSorted(dir.path(), asc, "\\.log$", 0, FileHelper::SORT_ASCENDING), 5);
    ASSERT_EQ(asc.size(), 5u);
    EXPECT_EQ(asc[0], dir.file("a.log"));
    EXPECT_EQ(asc[4], dir.file("e.log"));
    EXPECT_EQ(FileHelper::listDirSorted(dir.path(), desc, "\\.log$", 0, FileHelper::SORT_DESCENDING), 5);
    EXPECT_EQ(desc[0], dir.file("e.log"));

    wxArrayString unsorted;
    EXPECT_EQ(FileHelper::listDirSorted(dir.path(), unsorted, "log", 0, FileHelper::SORT_NONE), 5);
}

TEST_F(ListDirTest, MaximumCountsEntriesAlreadyInTheOutput)
{
    wxArrayString out;
    EXPECT_EQ(FileHelper::listDirSorted(dir.path(), out, "\\.log$", 2, FileHelper::SORT_ASCENDING), 2);
    EXPECT_EQ(out[1], dir.file("b.log"));

    wxArrayString prefilled;
    prefilled.push_back("already");
    EXPECT_EQ(FileHelper::listDirSorted(dir.path(), prefilled, "\\.log$", 3, FileHelper::SORT_ASCENDING), 3);
    EXPECT_EQ(prefilled.size(), 3u);
}

TEST_F(ListDirTest, NoFilesOrBadExpressionGiveZero)
{
    TempDir empty;
    wxArrayString out;
    out.push_back("kept");
    EXPECT_EQ(FileHelper::listDirSorted(empty.path(), out, ".*", 0, 1), 0);
    EXPECT_EQ(out.size(), 1u);
    EXPECT_EQ(FileHelper::listDirSorted(dir.path(), out, "([unclosed", 0, 1), 0);
    EXPECT_EQ(FileHelper::listDirSorted(dir.file("missing"), out, ".*", 0, 1), 0);
}

struct SizeCase
{
    const char* text;
    double bytes;
};

std::ostream& operator<<(std::ostream& os, const SizeCase& c)
{
    return os << '"' << c.text << '"';
}

class ParseSizeTest : public ::testing::TestWithParam<SizeCase>
{
};

TEST_P(ParseSizeTest, ReadsNumberAndUnit)
{
    EXPECT_DOUBLE_EQ(FileHelper::parseSize(GetParam().text), GetParam().bytes) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Units, ParseSizeTest,
                         ::testing::Values(SizeCase{"1.5 MB", 1.5 * 1048576}, SizeCase{"10kb", 1280},
                                           SizeCase{"2T", 4294967294.0}, SizeCase{"1,5k", 1024},
                                           SizeCase{"512", 512}, SizeCase{"no digits", 0},
                                           SizeCase{"", 0}, SizeCase{"3 g", 3 * 1073741824.0},
                                           SizeCase{"1P", 2147483647.0}, SizeCase{"size: 4K", 4096},
                                           SizeCase{"8b", 1}, SizeCase{"1.2.3", 1.2}));
