/*
 * Runs two wxDir traversers over a small folder tree in a temporary directory and compares what
 * they collect. DT fills a wxArrayString with directory paths, and DirLoader fills a
 * wxFileNamePtrArray with the files that match a pattern. The tree is built afresh for each
 * fixture test, and results are made relative to it and sorted, so neither the place of the
 * temporary folder nor the order of the walk matters.
 */
#include "foundation/common/DT.h"
#include "foundation/common/DirLoader.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filename.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
// root: x.csv, notes.txt, a/y.csv, a/b/z.csv, a/b/w.log, c/, .hidden/
class DirTraversersTest : public testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* dir : {"a", "a/b", "c", ".hidden"})
            ASSERT_TRUE(wxFileName::Mkdir(tree.file(dir), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
        for (const char* file : {"x.csv", "notes.txt", "a/y.csv", "a/b/z.csv", "a/b/w.log"})
            TempDir::writeText(tree.file(file), "1;2\n");
    }

    // Paths below the tree, sorted, with '/' between the parts.
    std::vector<std::string> relative(const wxArrayString& paths) const
    {
        std::vector<std::string> result;
        for (const wxString& path : paths)
        {
            wxFileName name(path);
            name.MakeRelativeTo(tree.path());
            result.push_back(name.GetFullPath(wxPATH_UNIX).ToStdString());
        }
        std::sort(result.begin(), result.end());
        return result;
    }

    // The loader leaves heap-allocated names in the array. Each is deleted once its path is
    // copied, so the pointers must not be used after this loop.
    wxArrayString loadFiles(const wxString& pattern, int flags)
    {
        wxFileNamePtrArray files;
        DirLoader loader(&files);
        wxDir dir(tree.path());
        dir.Traverse(loader, pattern, flags);
        wxArrayString paths;
        for (wxFileName* name : files)
        {
            EXPECT_TRUE(name->IsAbsolute());
            paths.Add(name->GetFullPath());
            delete name;
        }
        return paths;
    }

    TempDir tree;
};
}

TEST_F(DirTraversersTest, DTListsDirectoriesAndDescendsOnlyWhenRecursive)
{
    const struct
    {
        bool recursive;
        std::vector<std::string> expected;
    } cases[] = {
        {false, {".hidden", "a", "c"}},
        {true, {".hidden", "a", "a/b", "c"}},
    };
    for (const auto& c : cases)
    {
        wxArrayString dirs;
        DT traverser(&dirs, c.recursive);
        // The flags are the same for both cases, so the missing a/b in the first one comes from
        // what DT answers for a directory.
        wxDir(tree.path()).Traverse(traverser, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
        EXPECT_EQ(relative(dirs), c.expected) << c.recursive;
    }
}

TEST_F(DirTraversersTest, DirLoaderCollectsMatchingFilesAsFileNames)
{
    const std::vector<std::string> top{"x.csv"};
    // Without wxDIR_DIRS the walk stays in the top folder, so the files below a are not seen.
    EXPECT_EQ(relative(loadFiles("*.csv", wxDIR_FILES)), top);
    const std::vector<std::string> all{"a/b/z.csv", "a/y.csv", "x.csv"};
    EXPECT_EQ(relative(loadFiles("*.csv", wxDIR_FILES | wxDIR_DIRS)), all);
    EXPECT_TRUE(loadFiles("*.mdb", wxDIR_FILES | wxDIR_DIRS).IsEmpty());
}

TEST(DirLoaderTest, FolderWithoutMatchesLeavesTheArrayEmpty)
{
    TempDir empty;
    TempDir::writeText(empty.file("run.log"), "x");
    wxFileNamePtrArray files;
    DirLoader loader(&files);
    wxDir(empty.path()).Traverse(loader, "*.csv", wxDIR_FILES);
    EXPECT_TRUE(files.IsEmpty());
}
