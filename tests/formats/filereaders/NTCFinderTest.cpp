/*
 * Checks how NTCFinder links calibration files to the firmware pages they fill and to the check
 * sums of those pages. The fixture writes small HEX files below a temporary root, find() scans the
 * files of one kind, and the lookups then go by file name or by check sum. Results of successive
 * find() calls add up.
 */
#include "formats/filereaders/NTCFinder.h"

#include "foundation/common/DirHelper.h"
#include "formats/filereaders/FirmwareData.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/utils.h>

#include <string>
#include <vector>

namespace
{
// 16 bytes of 0x5A at the address, as one Intel HEX data record.
std::string record(unsigned int address)
{
    unsigned int sum = 0x10 + (address >> 8) + (address & 0xFF) + 16 * 0x5A;
    char text[64];
    snprintf(text, sizeof text, ":10%04X00", address);
    std::string line = text;
    for (int i = 0; i < 16; ++i)
        line += "5A";
    snprintf(text, sizeof text, "%02X\n", (0x100 - (sum & 0xFF)) & 0xFF);
    return line + text;
}

class NTCFinderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Cleared before init() so that a value from the tester's environment cannot reach the
        // test.
        wxUnsetEnv("QUORDIR_RW");
        DirHelper::init(m_root.path());
    }

    void write(const wxString& folder, const wxString& name, const std::string& text)
    {
        // The folder is appended without a slash, so the directory returned must end with one.
        const wxString dir = DirHelper::getDir(6, true) + folder;
        DirHelper::makePath(dir);
        TempDir::writeText(dir + "/" + name, text);
    }

    TempDir m_root;
};

using Pages = std::set<unsigned int>;
} // namespace

TEST_F(NTCFinderTest, FilesOfTheKindMapToTheirPagesAndChecksums)
{
    write("coolantfactor", "a.clt", record(0x300) + record(0x400));
    write("coolantfactor", "A.CLT", record(0x500));
    write("coolantfactor", "old.clt.bak", record(0x600));
    write("coolantfactor", "notes.txt", record(0x700));
    write("matfactor", "m.uair", record(0x800));

    NTCFinder finder;
    finder.find(0);
    // Pages are 256 bytes, so 0x300 and 0x400 are pages 3 and 4. Only the last extension is cut
    // from a name, which leaves old.clt, and upper-case CLT does not match.
    EXPECT_EQ(finder.getPagesOfFile("a"), (Pages{3, 4}));
    EXPECT_EQ(finder.getPagesOfFile("old.clt"), (Pages{6}));
    EXPECT_TRUE(finder.getPagesOfFile("A").empty());
    EXPECT_TRUE(finder.getPagesOfFile("notes").empty());
    EXPECT_TRUE(finder.getPagesOfFile("m").empty());

    finder.find(1);
    EXPECT_EQ(finder.getPagesOfFile("m"), (Pages{8}));
    EXPECT_EQ(finder.getPagesOfFile("a"), (Pages{3, 4}));
    EXPECT_TRUE(finder.getFileForCheckSum(0x12345678).empty());
}

TEST_F(NTCFinderTest, EqualPagesOfTwoFilesGiveTheChecksumToOneOfThem)
{
    write("coolantfactor", "a.clt", record(0x300) + record(0x400));
    write("coolantfactor", "b.uclt", record(0x300));
    write("ntc", "t.hex", record(0x900));

    NTCFinder finder;
    finder.find(0);
    finder.find(2);
    EXPECT_EQ(finder.getPagesOfFile("b"), (Pages{3}));
    EXPECT_EQ(finder.getPagesOfFile("t"), (Pages{9}));

    // Page 3 of both files holds the same bytes, so the same checksum: the later file keeps it.
    FirmwareData page3(1);
    const std::vector<unsigned char> bytes(16, 0x5A);
    page3.setPageData(3, 0, bytes.data(), 16);
    const wxString owner = finder.getFileForCheckSum(page3.getPageCheckSum(3));
    // Either owner is accepted, since the order in which the files are read is not fixed here.
    EXPECT_TRUE(owner == "a" || owner == "b") << owner;
    FirmwareData page4(1);
    // The bytes equal those of page 3, but the page number enters the check sum, so this one
    // belongs to a alone.
    page4.setPageData(4, 0, bytes.data(), 16);
    EXPECT_EQ(finder.getFileForCheckSum(page4.getPageCheckSum(4)), "a");
}
