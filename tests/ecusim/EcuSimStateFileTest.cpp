#include "ecusim/EcuSimStateFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filefn.h>

namespace
{
const std::map<int, size_t> kSizes = {{1, 3}, {5, 2}};

EcuSimStateFile::Pages samplePages()
{
    return {{1, {0x00, 0x7F, 0xFF}}, {5, {0x12, 0xAB}}};
}
}

TEST(EcuSimStateFileTest, SavedPagesLoadBackAndNoTemporaryFileStays)
{
    TempDir dir;
    EcuSimStateFile file(dir.file("state.txt").ToStdString());
    ASSERT_TRUE(file.save(samplePages())) << file.error();
    EcuSimStateFile::Pages loaded;
    ASSERT_EQ(file.load(kSizes, loaded), EcuSimStateFile::LOADED) << file.error();
    EXPECT_EQ(loaded, samplePages());
    wxArrayString files;
    EXPECT_EQ(wxDir::GetAllFiles(dir.path(), &files), 1u);
}

TEST(EcuSimStateFileTest, AMissingFileIsNoErrorAndAFileWithCarriageReturnsReads)
{
    TempDir dir;
    EcuSimStateFile file(dir.file("state.txt").ToStdString());
    EcuSimStateFile::Pages pages = samplePages();
    EXPECT_EQ(file.load(kSizes, pages), EcuSimStateFile::MISSING);
    EXPECT_EQ(pages, samplePages());
    TempDir::writeText(dir.file("state.txt"), "# burned\r\npage 5 2 12ab\r\n\r\npage 1 3 007FFF\r\n");
    EcuSimStateFile::Pages loaded;
    ASSERT_EQ(file.load(kSizes, loaded), EcuSimStateFile::LOADED) << file.error();
    EXPECT_EQ(loaded, samplePages());
}

TEST(EcuSimStateFileTest, ABadLineIsReportedWithItsNumberAndNothingIsTaken)
{
    struct Case
    {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"page 1 3 007FFF\npage 5 2 12AB extra\n", ":2: not a page line"},
        {"page 1 3 007FFF\npages 5 2 12AB\n", ":2: not a page line"},
        {"page 1 3 007FFF\npage 5 3 12AB00\n", ":2: page 5 does not hold 2 bytes"},
        {"page 1 3 007FFF\npage 5 2 12A\n", ":2: page 5 does not hold 2 bytes"},
        {"page 1 3 007FFF\npage 5 2 12AG\n", ":2: page 5 holds a byte that is no hex number"},
        {"page 1 3 007FFF\npage 1 3 007FFF\n", ":2: page 1 given twice"},
        {"page 2 1 00\n", ":1: page 2 is not a page of this firmware"},
        {"page 1 3 007FFF\n", ":1: page 5 is missing"},
    };
    TempDir dir;
    const std::string path = dir.file("state.txt").ToStdString();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        TempDir::writeText(path, c.text);
        EcuSimStateFile file(path);
        EcuSimStateFile::Pages pages = samplePages();
        EXPECT_EQ(file.load(kSizes, pages), EcuSimStateFile::MALFORMED);
        EXPECT_EQ(file.error(), path + c.error);
        EXPECT_EQ(pages, samplePages());
    }
}

TEST(EcuSimStateFileTest, AFailedSaveSaysWhy)
{
    TempDir dir;
    EcuSimStateFile missingFolder(dir.file("gone/state.txt").ToStdString());
    EXPECT_FALSE(missingFolder.save(samplePages()));
    EXPECT_FALSE(missingFolder.error().empty());
    EXPECT_FALSE(wxDirExists(dir.file("gone")));
}
