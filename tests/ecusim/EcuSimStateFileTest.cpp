/*
 * Writes state files in a temporary folder, through save or as literal text, and loads them back
 * against a firmware of two small pages. The refusal tests run tables of bad texts and compare the
 * complete message, path and line number included. They fill the output arguments with known
 * values beforehand, because a load that wrongly touched them would otherwise go unseen.
 */
#include "ecusim/EcuSimStateFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filefn.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
// Page 1 has 3 bytes and page 5 has 2. The gap between them leaves 2 as a page number this
// firmware does not know.
const std::map<int, size_t> kSizes = {{1, 3}, {5, 2}};

// Must agree with kSizes. In the file these pages read 007FFF and 12AB, the digits used in the
// literal texts below.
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
    // Counts the files in the folder: a temporary file left behind would make it 2.
    wxArrayString files;
    EXPECT_EQ(wxDir::GetAllFiles(dir.path(), &files), 1u);
}

TEST(EcuSimStateFileTest, AMissingFileIsNoErrorAndAFileWithCarriageReturnsReads)
{
    TempDir dir;
    EcuSimStateFile file(dir.file("state.txt").ToStdString());
    EcuSimStateFile::Pages pages = samplePages();
    // The pages are filled before the call, so the next check shows that MISSING did not clear
    // them.
    EXPECT_EQ(file.load(kSizes, pages), EcuSimStateFile::MISSING);
    EXPECT_EQ(pages, samplePages());
    // Puts the pages out of order and adds a comment, a blank line, lower-case digits and a CR at
    // each line end; none of these may matter.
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
    // The folder does not exist, so there is nowhere to write.
    EcuSimStateFile missingFolder(dir.file("gone/state.txt").ToStdString());
    EXPECT_FALSE(missingFolder.save(samplePages()));
    EXPECT_FALSE(missingFolder.error().empty());
    // A failed save must not create the folder on its way.
    EXPECT_FALSE(wxDirExists(dir.file("gone")));
}

TEST(EcuSimStateFileTest, TheFlashAndAStayingLoaderLoadBackBesideThePages)
{
    EcuSimStateFile::Flash flash;
    // 256 bytes is the largest flash page allowed. Page 503 has both bytes and a checksum, which
    // must not be taken for a duplicate.
    flash.pages = {{0, EcuSimulator::Bytes(256, 0x5A)}, {503, {0x01, 0xFF}}};
    // The top bit is set, so a sign error in putting the bytes together would show.
    flash.checksums = {{503, 0x89ABCDEFu}};
    flash.loaderStays = true;
    TempDir dir;
    EcuSimStateFile file(dir.file("state.txt").ToStdString());
    ASSERT_TRUE(file.save(samplePages(), flash)) << file.error();
    EcuSimStateFile::Pages pages;
    EcuSimStateFile::Flash loaded;
    ASSERT_EQ(file.load(kSizes, pages, loaded), EcuSimStateFile::LOADED) << file.error();
    EXPECT_EQ(pages, samplePages());
    EXPECT_TRUE(loaded == flash);
    // The checksum is written as the 4 bytes the loader answers, most significant first.
    EXPECT_NE(TempDir::readText(dir.file("state.txt")).find("sum 503 89ABCDEF\n"), std::string::npos);

    // A file of the pages alone, as one written before a page reached the flash, has none.
    TempDir::writeText(dir.file("state.txt"), "page 1 3 007FFF\npage 5 2 12AB\n");
    // Filled beforehand, so the load has to empty the flash and not just leave it alone.
    loaded = flash;
    ASSERT_EQ(file.load(kSizes, pages, loaded), EcuSimStateFile::LOADED) << file.error();
    EXPECT_TRUE(loaded == EcuSimStateFile::Flash());
}

TEST(EcuSimStateFileTest, ABadFlashLineIsReportedWithItsNumberAndNothingIsTaken)
{
    struct Case
    {
        const char* text;
        const char* error;
    };
    const std::string pages = "page 1 3 007FFF\npage 5 2 12AB\n";
    // 512 is one past the last flash page. The three digits of "000" get the same message as a
    // wrong digit, since bytesOf refuses both. Where a page is given twice, the second line is the
    // one reported, hence 4.
    const Case cases[] = {
        {"flash 0\n", ":3: not a flash line"},
        {"flash 0 00 11\n", ":3: not a flash line"},
        {"flash -1 00\n", ":3: not a flash line"},
        {"flash 512 00\n", ":3: not a flash line"},
        {"flash 7 0G\n", ":3: flash page 7 holds a byte that is no hex number"},
        {"flash 7 000\n", ":3: flash page 7 holds a byte that is no hex number"},
        {"flash 7 00\nflash 7 01\n", ":4: flash page 7 given twice"},
        {"sum 7 0011\n", ":3: sum page 7 is no 4-byte checksum"},
        {"sum 7 00112233\nsum 7 00112233\n", ":4: sum page 7 given twice"},
        {"loader stays now\n", ":3: not a page line"},
    };
    // A flash page of 257 bytes is more than a page of the K5's flash.
    const std::string tooLong = "flash 7 " + std::string(2 * 257, 'A') + "\n";
    TempDir dir;
    const std::string path = dir.file("state.txt").ToStdString();
    // Holds strings of its own, because the overlong line is built at run time and does not fit a
    // table of literals.
    std::vector<std::pair<std::string, std::string>> all;
    for (const Case& c : cases)
        all.emplace_back(c.text, c.error);
    all.emplace_back(tooLong, ":3: flash page 7 does not hold 1 to 256 bytes");
    for (const auto& [text, error] : all)
    {
        // Cut to 40 characters, as the overlong line has 514 digits.
        SCOPED_TRACE(text.substr(0, 40));
        TempDir::writeText(path, pages + text);
        EcuSimStateFile file(path);
        EcuSimStateFile::Pages read = samplePages();
        EcuSimStateFile::Flash flash;
        // Serves as a marker: a load that stored its own flash in spite of the error would set it
        // back to false.
        flash.loaderStays = true;
        EXPECT_EQ(file.load(kSizes, read, flash), EcuSimStateFile::MALFORMED);
        EXPECT_EQ(file.error(), path + error);
        EXPECT_EQ(read, samplePages());
        EXPECT_TRUE(flash.loaderStays && flash.pages.empty()) << "the flash is left as it was";
    }
}
