#include "formats/filereaders/FirmwareData.h"
#include "formats/filereaders/IHexParser.h"

#include "foundation/config/ConfigFile.h"
#include "support/LogCapture.h"
#include "support/SettingsDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filename.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
const wxString kDir = wxString(TestPaths::dataDir()) + "/parsers/firmware/";

using Bytes = std::vector<unsigned char>;

std::unique_ptr<FirmwareData> parse(const wxString& path, int deviceType)
{
    IHexParser parser(deviceType);
    parser.parseFile(path, true);
    return std::unique_ptr<FirmwareData>(parser.getFirmwareData());
}

std::string readFile(const wxString& path)
{
    wxFFile file(path, "rb");
    std::string text(static_cast<size_t>(file.Length()), '\0');
    file.Read(&text[0], text.size());
    return text;
}

bool haveSrecCmp()
{
    return std::system("command -v srec_cmp >/dev/null 2>&1") == 0;
}

// The dump file of a test, removed with it.
struct Dump
{
    explicit Dump(const FirmwareData& image) : path(image.writeVerificationFile()) {}
    ~Dump()
    {
        if (!path.empty())
            wxRemoveFile(path);
    }
    wxString path;
};
} // namespace

TEST(FirmwareDataTest, PageWritesFillAndWarn)
{
    struct Case
    {
        const char* name;
        unsigned offset;
        unsigned length;
        unsigned copied;
        const char* warning;
    };
    const Case cases[] = {
        {"fits", 0, 16, 16, nullptr},
        {"ends at the page end", 240, 16, 16, nullptr},
        {"runs past the end", 250, 16, 6,
         "FirmwareData::setPageData() Warning: using len= 6 Out of Bounds (256 < 250 + 16)!"},
        {"starts at the end", 256, 4, 0,
         "FirmwareData::setPageData() Warning: using len= 0 Out of Bounds (256 < 256 + 4)!"},
    };
    const Bytes data(16, 0x11);
    for (const Case& c : cases)
    {
        FirmwareData image(1);
        LogCapture log;
        image.setPageData(7, c.offset, data.data(), c.length);
        bool found = false;
        const unsigned char* page = image.getPageData(7, found);
        ASSERT_TRUE(found) << c.name;
        unsigned written = 0;
        for (unsigned i = 0; i < 256; ++i)
        {
            const bool inside = i >= c.offset && i < c.offset + c.copied;
            EXPECT_EQ(page[i], inside ? 0x11 : 0xFF) << c.name << " byte " << i;
            written += page[i] == 0x11 ? 1 : 0;
        }
        EXPECT_EQ(written, c.copied) << c.name;
        EXPECT_EQ(image.getPage(7)->size(), 256u) << c.name;
        EXPECT_EQ(log.countContaining("Out of Bounds"), c.warning ? 1u : 0u) << c.name;
        if (c.warning)
        {
            EXPECT_TRUE(log.contains(c.warning)) << c.name;
        }
    }

    FirmwareData image(1);
    bool found = true;
    EXPECT_EQ(image.getPageData(3, found), nullptr);
    EXPECT_FALSE(found);
    EXPECT_EQ(image.getPageCount(), 0u) << "reading a missing page creates none";
}

TEST(FirmwareDataTest, PageSizesRangesAndTypeNames)
{
    struct Case
    {
        int device;
        unsigned pageSize;
        int first;
        int last;
    };
    for (const Case& c : {Case{1, 256, 0, 503}, Case{2, 128, -1, -1}, Case{3, 256, -1, -1}, Case{7, 256, -1, -1}})
    {
        FirmwareData image(c.device);
        EXPECT_EQ(image.getPageSize(), c.pageSize) << c.device;
        EXPECT_EQ(image.getFirstPage(), c.first) << c.device;
        EXPECT_EQ(image.getLastPage(), c.last) << c.device;
        EXPECT_TRUE(image.isAscending());
        EXPECT_TRUE(image.hasErasePreamble());
    }

    FirmwareData k5(1);
    EXPECT_TRUE(k5.isPageInRange(0));
    EXPECT_TRUE(k5.isPageInRange(503));
    EXPECT_TRUE(k5.getErrorText().empty());
    EXPECT_FALSE(k5.isPageInRange(504));
    EXPECT_EQ(k5.getErrorText(), "Page out of bounds error(0,503), idx:504");
    k5.setPageRange(FirmwareData::kBootLoaderFirstPage, FirmwareData::kBootLoaderLastPage);
    EXPECT_TRUE(k5.isPageInRange(511));
    EXPECT_FALSE(k5.isPageInRange(512)) << "page 512 would be word address 65536";
    EXPECT_FALSE(k5.isPageInRange(503));

    FirmwareData open(2);
    EXPECT_TRUE(open.isPageInRange(100000));
    EXPECT_TRUE(open.isPageInRange(-5));

    const struct
    {
        int kind;
        const char* name;
    } names[] = {{0, "Unknown"}, {1, "Intel HEX"}, {2, "Crypto CHEX"}, {3, "Unknown"}};
    for (const auto& n : names)
    {
        k5.setFormatKind(n.kind);
        EXPECT_EQ(k5.getTypeName(), n.name);
    }
}

TEST(FirmwareDataTest, TheLowestPageInRangeBeyondTheSixteenBitAddressIsFound)
{
    struct Row
    {
        const char* name;
        int device;
        int format;
        int first;
        int last;
        std::vector<unsigned> pages;
        int expected;
    };
    // Word addresses: page x page size / 2; a K5 Crypto CHEX image addresses by page number.
    const Row rows[] = {
        {"boot loader pages just fitting", 1, FirmwareData::FORMAT_INTEL_HEX, 504, 512, {511, 504, 510}, -1},
        {"boot loader image with page 512", 1, FirmwareData::FORMAT_INTEL_HEX, 504, 512, {512, 511, 504}, 512},
        {"lowest of several", 1, FirmwareData::FORMAT_INTEL_HEX, -1, -1, {600, 513, 20}, 513},
        {"page 512 outside the range", 1, FirmwareData::FORMAT_INTEL_HEX, 504, 511, {511, 512}, -1},
        {"crypto image by page number", 1, FirmwareData::FORMAT_CRYPTO_CHEX, 504, 512, {512}, -1},
        {"128-byte pages up to 1023", 2, FirmwareData::FORMAT_INTEL_HEX, -1, -1, {1023}, -1},
        {"128-byte page 1024", 2, FirmwareData::FORMAT_INTEL_HEX, -1, -1, {1023, 1024}, 1024},
        {"no pages", 1, FirmwareData::FORMAT_INTEL_HEX, 504, 512, {}, -1},
    };
    const unsigned char byte = 0x5A;
    for (const Row& row : rows)
    {
        FirmwareData image(row.device);
        image.setFormatKind(row.format);
        image.setPageRange(row.first, row.last);
        for (unsigned page : row.pages)
            image.setPageData(page, 0, &byte, 1);
        EXPECT_EQ(image.firstPageBeyondBootReach(), row.expected) << row.name;
    }
}

TEST(FirmwareDataTest, PageChecksums)
{
    struct Case
    {
        const char* name;
        int device;
        unsigned page;
        uint32_t expected;
        bool invalidDevice;
    };
    const Case cases[] = {
        // 128 words of 0xFFFF: the sum wraps to 0xFF80, an even count of equal words XORs to 0.
        {"K5 page 0", 1, 0, 0xFF800000u, false},
        {"K5 page 2 has seed 256", 1, 2, 0x00800100u, false},
        // The Brane seeds with the page number.
        {"Brane page 3 has seed 3", 3, 3, ((0xFF80u + 3) & 0xFFFF) << 16 | 3u, false},
        {"Orbel has no seed", 2, 5, 0xFFC00000u, true},
    };
    for (const Case& c : cases)
    {
        FirmwareData image(c.device);
        const Bytes erased(image.getPageSize(), 0xFF);
        image.setPageData(c.page, 0, erased.data(), image.getPageSize());
        LogCapture log;
        EXPECT_EQ(image.getPageCheckSum(c.page), c.expected) << c.name;
        EXPECT_EQ(log.count("FirmwareData::getPageCheckSum() INVALID DEVICE"), c.invalidDevice ? 1u : 0u) << c.name;
        EXPECT_TRUE(image.checkPageCheckSum(c.page, c.expected)) << c.name;
    }

    // The Orbel compares only the sum; every other kind all 32 bits.
    FirmwareData orbel(2);
    FirmwareData k5(1);
    const Bytes erased(256, 0xFF);
    orbel.setPageData(0, 0, erased.data(), 128);
    k5.setPageData(0, 0, erased.data(), 256);
    EXPECT_TRUE(orbel.checkPageCheckSum(0, 0xFFC01234u));
    EXPECT_FALSE(orbel.checkPageCheckSum(0, 0xFFC10000u));
    EXPECT_FALSE(k5.checkPageCheckSum(0, 0xFF800001u));

    // One changed word moves both halves.
    Bytes bytes = erased;
    bytes[0] = 0x00;
    k5.setPageData(1, 0, bytes.data(), 256);
    EXPECT_EQ(k5.getPageCheckSum(1), ((0x80u + 0xFF00u + 0xFF81u) & 0xFFFF) << 16 | (0x80u ^ 0xFF00u ^ 0xFFFFu));
}

TEST(FirmwareDataTest, CryptoChecksumsAreStoredAndReadingRecordsNone)
{
    FirmwareData image(1);
    image.setFormatKind(FirmwareData::FORMAT_CRYPTO_CHEX);
    const Bytes bytes(256, 0x42);
    image.setPageData(4, 0, bytes.data(), 256);
    image.setPageData(5, 0, bytes.data(), 256);
    image.setPageCheckSum(4, 0xDEADBEEFu);
    EXPECT_EQ(image.getPageCheckSum(4), 0xDEADBEEFu);
    const Bytes other(256, 0x00);
    image.setPageData(4, 0, other.data(), 256);
    EXPECT_EQ(image.getPageCheckSum(4), 0xDEADBEEFu) << "the page bytes do not matter";
    EXPECT_EQ(image.getPageCheckSum(5), 0u);

    // A patch brings its checksum; had the read of page 5 recorded its 0, nothing would show,
    // so look at the table through a copy made by patching.
    FirmwareData target(1);
    target.setFormatKind(FirmwareData::FORMAT_CRYPTO_CHEX);
    target.addPatch(image);
    EXPECT_EQ(target.getPageCheckSum(4), 0xDEADBEEFu);
    EXPECT_EQ(target.getPageCheckSum(5), 0u);
}

TEST(FirmwareDataTest, PatchesReplaceOrAppendWholePages)
{
    FirmwareData image(1);
    image.setFormatKind(FirmwareData::FORMAT_INTEL_HEX);
    const Bytes low(256, 0x01);
    for (unsigned page : {0u, 1u, 2u})
        image.setPageData(page, 0, low.data(), 256);

    FirmwareData patch(1);
    const Bytes part(16, 0x77);
    patch.setPageData(9, 0, part.data(), 16);
    patch.setPageData(1, 32, part.data(), 16);

    LogCapture log;
    image.addPatch(patch);
    EXPECT_EQ(image.getPageNumbers(), (std::vector<unsigned>{0, 1, 2, 9})) << "a missing page is appended";
    EXPECT_EQ(image.getPageSet().size(), 4u);
    EXPECT_TRUE(log.contains("FirmwareData::addPatch(): patch page No: 9"));
    EXPECT_TRUE(log.contains("FirmwareData::addPatch(): patch page No: 1"));
    // The patch's page replaces the image's whole, its 0xFF bytes included.
    const std::vector<unsigned char>& page1 = *image.getPage(1);
    EXPECT_EQ(page1[0], 0xFF);
    EXPECT_EQ(page1[32], 0x77);
    EXPECT_EQ((*image.getPage(9))[15], 0x77);
    EXPECT_EQ((*image.getPage(9))[16], 0xFF);
    EXPECT_EQ((*image.getPage(0))[0], 0x01);
}

TEST(FirmwareDataTest, LogPagesShowsSixteenBytesALine)
{
    FirmwareData image(2);
    Bytes bytes(128);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i);
    image.setPageData(3, 0, bytes.data(), 128);
    LogCapture log;
    image.logPages();
    EXPECT_EQ(log.countContaining(" 0x0"), 8u);
    EXPECT_TRUE(log.contains("3 0x0180 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F "));
    EXPECT_TRUE(log.contains("3 0x01F0 70 71 72 73 74 75 76 77 78 79 7A 7B 7C 7D 7E 7F "));
}

TEST(FirmwareDataTest, MarkerWordGoesIntoTheMarkerPage)
{
    SettingsDir settings;
    SettingsDir::writeFile(0, "");
    FirmwareData without(1);
    without.setK5MarkerWord();
    EXPECT_EQ(without.getPageCount(), 0u);

    FirmwareData image(1);
    const Bytes bytes(256, 0x00);
    image.setPageData(503, 0, bytes.data(), 256);
    LogCapture log;
    image.setK5MarkerWord();
    EXPECT_TRUE(log.contains("FirmwareData::setK5MarkerWord() at page 503 !!!"));
    const uint16_t marker = FirmwareData::readMarkerWord(nullptr);
    EXPECT_EQ((*image.getPage(503))[254], marker >> 8);
    EXPECT_EQ((*image.getPage(503))[255], marker & 0xFF);
    EXPECT_EQ((*image.getPage(503))[253], 0x00);
}

TEST(FirmwareDataTest, MarkerWordComesFromTheSettingsWhenWellFormed)
{
    SettingsDir settings;
    const uint16_t builtIn = FirmwareData::readMarkerWord(nullptr);
    const struct
    {
        const char* file;
        uint16_t expected;
    } rows[] = {
        {"[devices]\nmarkerWord=12aB\n", 0x12AB},
        {"[devices]\nmarkerWord=12a\n", builtIn},
        {"[devices]\nmarkerWord=12aBC\n", builtIn},
        {"[devices]\nmarkerWord=12xB\n", builtIn},
        {"[other]\nmarkerWord=1234\n", builtIn},
    };
    for (const auto& row : rows)
    {
        SettingsDir::writeFile(0, row.file);
        ConfigFile file(getConfigFilePath(0));
        LogCapture log;
        EXPECT_EQ(FirmwareData::readMarkerWord(&file), row.expected) << row.file;
        EXPECT_EQ(log.countContaining("using the built-in value"), row.expected == builtIn ? 1u : 0u) << row.file;
    }
}

TEST(FirmwareDataTest, VerificationDumpRecords)
{
    FirmwareData image(1);
    const Bytes erased(256, 0xFF);
    image.setPageData(3, 0, erased.data(), 256);
    Dump dump(image);
    ASSERT_FALSE(dump.path.empty());
    EXPECT_NE(dump.path, "/tmp/verification.phex");

    // A file of its own, readable by its owner only.
    struct stat info{};
    ASSERT_EQ(::stat(dump.path.fn_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_uid, ::getuid());

    const std::string text = readFile(dump.path);
    ASSERT_EQ(text.size(), 16u * 45u) << "16 records of 45 bytes, no extended address below 64 KB";
    const std::string first = ":10030000" + std::string(32, 'F') + "FD\r\n";
    EXPECT_EQ(text.substr(0, 45), first);
    EXPECT_EQ(text.substr(15 * 45, 45), ":1003F000" + std::string(32, 'F') + "0D\r\n");

    // Two dumps never share a file.
    Dump second(image);
    EXPECT_NE(second.path, dump.path);
}

TEST(FirmwareDataTest, VerificationDumpEqualsTheSourceImage)
{
    if (!haveSrecCmp())
        GTEST_SKIP() << "srec_cmp (srecord) is not installed";
    for (const char* name : {"low.hex", "high.hex"})
    {
        const wxString source = kDir + name;
        std::unique_ptr<FirmwareData> image = parse(source, 1);
        ASSERT_GT(image->getPageCount(), 0u) << name;
        Dump dump(*image);
        ASSERT_FALSE(dump.path.empty()) << name;
        const std::string command = "srec_cmp '" + dump.path.ToStdString() + "' -intel '" + source.ToStdString() +
                                    "' -intel >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << name << ": the dump differs from the image";
        const std::string text = readFile(dump.path);
        if (std::string(name) == "low.hex")
        {
            // Record for record what srec_cat wrote, without its leading base address and its
            // end record.
            std::string expected;
            const std::string source = readFile(kDir + name);
            size_t at = source.find('\n') + 1;
            const size_t end = source.rfind(":00000001FF");
            for (; at < end; at = source.find('\n', at) + 1)
                expected += source.substr(at, source.find('\n', at) - at) + "\r\n";
            EXPECT_EQ(text, expected);
        }
        // Above 64 KB the upper address bits come first, so no address wraps onto page 0.
        EXPECT_EQ(text.find(":020000040001F9\r\n") != std::string::npos, std::string(name) == "high.hex") << name;
    }
}
