/*
 * Feeds Intel HEX and crypto text to IHexParser and checks the FirmwareData image that results:
 * its pages, bytes and page check sums, along with the error count, the error description and the
 * log. Helpers build records with valid check digits, write them to a temporary file, run the
 * parser and pass the image on in a unique_ptr, so the test owns it and it outlives the parser.
 * Damage inside a file does not make parseFile fail: it still returns 0, and the tests ask the
 * parser itself about bad lines. Device type 1 works with 256-byte pages and type 2 with 128-byte
 * ones, so expected page numbers depend on the device.
 */
#include "formats/filereaders/FirmwareData.h"
#include "formats/filereaders/IHexParser.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <wx/ffile.h>
#include <wx/utils.h>

#include <cstdio>

#include <memory>
#include <string>
#include <vector>

namespace
{
const wxString kHexDir = wxString(TestPaths::dataDir()) + "/parsers/hex/";

std::vector<unsigned char> imageBytes()
{
    wxFFile file(kHexDir + "image.bin", "rb");
    std::vector<unsigned char> bytes(static_cast<size_t>(file.Length()));
    file.Read(bytes.data(), bytes.size());
    return bytes;
}

// Parses a file that is expected to be accepted. The parser is gone once this returns, while the
// image lives on in the returned pointer.
std::unique_ptr<FirmwareData> parsePath(const wxString& path, int deviceType)
{
    IHexParser parser(deviceType);
    EXPECT_EQ(parser.parseFile(path, true), 0) << path;
    return std::unique_ptr<FirmwareData>(parser.getFirmwareData());
}

// Writes the text to a temporary file, since the parser reads from a path. The error count and
// description have to be copied out here, because the parser holding them ends with this call. A
// return of 0 from parseFile says nothing about bad lines, so a caller that cares passes the two
// pointers.
std::unique_ptr<FirmwareData> parseText(const std::string& text, int deviceType,
                                        unsigned int* errors = nullptr, wxString* described = nullptr)
{
    TempDir dir;
    TempDir::writeText(dir.file("image.hex"), text);
    IHexParser parser(deviceType);
    EXPECT_EQ(parser.parseFile(dir.file("image.hex"), true), 0);
    if (errors != nullptr)
        *errors = parser.getErrorCount();
    if (described != nullptr)
        *described = parser.describeErrors();
    return std::unique_ptr<FirmwareData>(parser.getFirmwareData());
}

// Splits the address into page and offset by the image's own page size: 0xF8 is page 0, offset 248
// with 256-byte pages, but page 1, offset 120 with 128-byte ones. A page that is absent reads as
// 0xFF, just like an unwritten byte of a present page, so a test that cares about the difference
// must look at getPageNumbers().
unsigned char byteAt(const FirmwareData& image, unsigned int address)
{
    const auto* page = image.getPage(address / image.getPageSize());
    return page == nullptr ? 0xFF : (*page)[address % image.getPageSize()];
}

// One data record of 16 bytes 0x00..0x0F at a 16-bit address.
std::string record16(unsigned int address)
{
    // The sum covers the length 0x10 and both address bytes; the type 00 adds nothing. The address
    // must fit 16 bits, as %04X would print a fifth digit for a larger one and shift the fields
    // after it.
    unsigned int sum = 0x10 + (address >> 8) + (address & 0xFF);
    char buffer[64];
    std::string text = ":10";
    snprintf(buffer, sizeof buffer, "%04X00", address);
    text += buffer;
    for (unsigned int i = 0; i < 16; ++i)
    {
        snprintf(buffer, sizeof buffer, "%02X", i);
        text += buffer;
        sum += i;
    }
    // The check byte brings the record's sum to a multiple of 256. For address 0 the sum is 0x10 +
    // 0x78 = 0x88, which gives 0x78. The outer mask matters when the low byte of the sum is
    // already 0: 0x100 would otherwise print as three digits.
    snprintf(buffer, sizeof buffer, "%02X", (0x100 - (sum & 0xFF)) & 0xFF);
    return text + buffer;
}
} // namespace

TEST(IHexParserTest, SrecordImageFillsTwoPagesWithTheFileBytes)
{
    const auto image = parsePath(kHexDir + "small.hex", 1);
    const auto bytes = imageBytes();
    EXPECT_EQ(image->getFormatKind(), FirmwareData::FORMAT_INTEL_HEX);
    EXPECT_EQ(image->getTypeName(), "Intel HEX");
    ASSERT_EQ(image->getPageNumbers(), (std::vector<unsigned int>{0, 1}));
    for (unsigned int a = 0; a < bytes.size(); ++a)
        ASSERT_EQ(byteAt(*image, a), bytes[a]) << a;
    // Sum and xor of little-endian words, seeded with page * 256 / 2 on the K5.
    EXPECT_EQ(image->getPageCheckSum(0), 0xC0000000u);
    // The seed of page 1 is 1 * 256 / 2 = 0x80. The expected value differs from that of page 0 by
    // 0x00800080, which is 0x80 in each 16-bit half.
    EXPECT_EQ(image->getPageCheckSum(1), 0xC0800080u);
}

// The data straddles the 64 KiB boundary at 0x20000, so a base that is applied wrongly on either
// side shows up as a wrong byte or page. No address check is asked for here, so the parser keeps
// the bytes wherever the records put them.
TEST(IHexParserTest, ExtendedAddressRecordsPlaceDataAsTheFormatDefines)
{
    // linear.hex uses type 04 records, segment.hex type 02 ones; both put image.bin at 0x1FF80.
    const auto bytes = imageBytes();
    for (const char* name : {"linear.hex", "segment.hex"})
    {
        for (int deviceType : {1, 2})
        {
            const auto image = parsePath(kHexDir + name, deviceType);
            const unsigned int size = image->getPageSize();
            // The data covers 0x1FF80 to 0x2017F. With 256-byte pages that is 0x1FF to 0x201,
            // three pages; with 128-byte pages it is 0x3FF to 0x402, four pages.
            const unsigned int first = 0x1FF80 / size;
            const unsigned int last = (0x1FF80 + 0x200 - 1) / size;
            ASSERT_EQ(image->getPageNumbers().size(), last - first + 1) << name;
            EXPECT_EQ(image->getPageNumbers().front(), first) << name;
            for (unsigned int a = 0; a < bytes.size(); ++a)
                ASSERT_EQ(byteAt(*image, 0x1FF80 + a), bytes[a]) << name << " " << a;
        }
    }
}

TEST(IHexParserTest, RecordCrossingAPageIsSplitAndLogged)
{
    struct Case
    {
        int deviceType;
        unsigned int page;
        unsigned int offset;
        unsigned int headLength;
    };
    // The record starts at 0xF8 and has 16 bytes. On device 1 that is page 0, offset 248, and 256
    // - 248 leaves room for 8; on device 2 it is page 1, offset 120, and 128 - 120 leaves 8 as
    // well. The other 8 bytes belong at the start of the following page.
    for (const Case& c : {Case{1, 0, 248, 8}, Case{2, 1, 120, 8}})
    {
        LogCapture log;
        const auto image = parsePath(kHexDir + "cross.hex", c.deviceType);
        // The following page is expected first, so the list is not sorted by page number and a
        // comparison has to respect its order.
        ASSERT_EQ(image->getPageNumbers(), (std::vector<unsigned int>{c.page + 1, c.page}));
        for (unsigned int i = 0; i < 16; ++i)
            EXPECT_EQ(byteAt(*image, 0xF8 + i), static_cast<unsigned char>(i * 7 + 3));
        // The byte just before the record must still be 0xFF, which shows that the split did not
        // shift the head backwards.
        EXPECT_EQ((*image->getPage(c.page))[c.offset - 1], 0xFF);
        EXPECT_TRUE(log.contains(wxString::Format(
            "IHexParser::fillFirmwareData() offset out of bounds: page: %u, offset%u, len: 16",
            c.page, c.offset)));
        EXPECT_TRUE(log.contains("IHexParser::fillFirmwareData() address: 00F8"));
        EXPECT_TRUE(log.contains(wxString::Format(
            "IHexParser::fillFirmwareData() nextPageOffset: 0, nextPageDataLength: %u",
            16 - c.headLength)));
    }
}

TEST(IHexParserTest, BadLinesAreRefusedWithAnErrorAndChangeNothing)
{
    struct Case
    {
        std::string line;
        const char* reason;
    };
    std::string badSum = record16(0);
    // Changes the last check digit to one that surely differs: a 0 becomes 1, anything else
    // becomes 0. The record at address 0 ends in 78 and so turns into 70.
    badSum.back() = badSum.back() == '0' ? '1' : '0';
    // Lines are bad in one intended way where possible, so the reason is unambiguous. The type 04
    // record has a valid check byte (3 + 4 + 1 = 8, then F8) but carries three bytes instead of
    // two, and the type 06 one sums to 0x100. The line that declares FF bytes is 609 characters
    // long, beyond the 521 that the longest record takes.
    const Case cases[] = {
        {badSum, "checksum error"},
        {record16(0).substr(0, 20), "truncated"},
        {":1000", "truncated"},
        {":10000000000102030405060708090A0B0C0D0E0G00", "not a hexa digit: G"},
        {":FF000000" + std::string(600, '0'), "length"},
        {":0300000400000100F8", "length"},
        {":00000006FA", "type=06"},
        {record16(0).substr(1), "not a record"},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        unsigned int errors = 0;
        wxString parserFirstError;
        // The bad line comes first and a good record for page 1 follows. Finding page 1 alone
        // proves both that the bad line stored nothing in page 0 and that reading went on after
        // it. The closing end record keeps a missing end from adding a second error.
        const auto image =
            parseText(c.line + "\n" + record16(0x100) + "\n:00000001FF\n", 1, &errors, &parserFirstError);
        EXPECT_EQ(errors, 1u) << c.line;
        EXPECT_EQ(parserFirstError, "line 1 (" + std::string(c.reason) + ")") << c.line;
        EXPECT_EQ(image->getPageNumbers(), (std::vector<unsigned int>{1})) << c.line;
        EXPECT_EQ(log.countContaining(wxString("neglected (") + c.reason + "): "), 1u)
            << c.line;
    }
}

TEST(IHexParserTest, TheFirstBadLineIsNamedAndEveryBadLineCounted)
{
    std::string badSum = record16(0x200);
    badSum.back() = badSum.back() == '0' ? '1' : '0';
    const std::string good = record16(0) + "\n# a comment\n\n" + record16(0x100) +
                             "\n:0400000300000000F9\n:0400000500000000F7\n:00000001FF\n";
    struct Case
    {
        const char* what;
        std::string text;
        unsigned int errors;
        unsigned int firstLine;
        const char* described;
    };
    const Case cases[] = {
        {"clean, with a comment, a blank line, start addresses and the end record", good, 0, 0, ""},
        {"one bad line", good + badSum + "\n", 1, 8, "line 8 (checksum error)"},
        {"two", ":10000000000102030405060708090A0B0C0D0E0Y00\n" + good + badSum + "\n", 2, 1,
         "line 1 (not a hexa digit: Y), and 1 more bad line"},
        {"three", good + "10" + record16(0x300).substr(3) + "\n:1000\n" + badSum + "\n", 3, 8,
         "line 8 (not a record), and 2 more bad lines"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TempDir dir;
        TempDir::writeText(dir.file("image.hex"), c.text);
        IHexParser parser(1);
        ASSERT_EQ(parser.parseFile(dir.file("image.hex"), true), 0);
        std::unique_ptr<FirmwareData> image(parser.getFirmwareData());
        EXPECT_EQ(parser.getErrorCount(), c.errors);
        EXPECT_EQ(parser.isDamaged(), c.errors > 0);
        // The first error line is 0 when there is no error, which cannot be mistaken for a real
        // line as those count from 1.
        EXPECT_EQ(parser.getFirstErrorLine(), c.firstLine);
        EXPECT_EQ(parser.describeErrors(), c.described);
        // The good records are read all the same.
        EXPECT_EQ(byteAt(*image, 0x10F), 0x0F);
    }
}

TEST(IHexParserTest, EndOfFileRecordIsLoggedAndReadingGoesOn)
{
    LogCapture log;
    // The leading blanks do not stop the first record from being read. The record behind the #
    // must not create page 2, and the one after the end-of-file record must still create page 1.
    const auto image = parseText("  " + record16(0) + "\n:00000001FF\n# " + record16(0x200) +
                                     "\nxyz\n" + record16(0x100) + "\n",
                                 1);
    EXPECT_EQ(image->getPageNumbers(), (std::vector<unsigned int>{0, 1}));
    EXPECT_TRUE(log.contains("IHexParser() hexfile line neglected (type=01): line 2: :00000001FF"));
}

TEST(IHexParserTest, CryptoLinesCarryThePageCheckSum)
{
    // Here the page's check sum sits on the same line as the record, after a second colon. Eight
    // hexadecimal digits are taken as they are; seven or nine give 0, while the data bytes of that
    // line are still stored, as the byte at 0x20F shows.
    const auto image = parseText("C" + record16(0) + ":1234ABCD\n" + "C" + record16(0x100) +
                                     ":1234567\n" + "C" + record16(0x200) + ":123456789\n",
                                 1);
    EXPECT_EQ(image->getFormatKind(), FirmwareData::FORMAT_CRYPTO_CHEX);
    EXPECT_EQ(image->getTypeName(), "Crypto CHEX");
    EXPECT_EQ(image->getPageNumbers(), (std::vector<unsigned int>{0, 1, 2}));
    EXPECT_EQ(image->getPageCheckSum(0), 0x1234ABCDu);
    EXPECT_EQ(image->getPageCheckSum(1), 0u);
    EXPECT_EQ(image->getPageCheckSum(2), 0u);
    EXPECT_EQ(byteAt(*image, 0x20F), 0x0F);
}

TEST(FirmwareDataTest, PageSizeFollowsDeviceAndWritesAreCutAtThePageEnd)
{
    EXPECT_EQ(FirmwareData(1).getPageSize(), 256);
    EXPECT_EQ(FirmwareData(2).getPageSize(), 128);
    EXPECT_EQ(FirmwareData(3).getPageSize(), 256);

    LogCapture log;
    FirmwareData image(2);
    const unsigned char bytes[4] = {1, 2, 3, 4};
    // Page 5 has 128 bytes, so a write at offset 126 has room for 2 of the 4. The value 2 lands on
    // offset 127, and 3 and 4 are dropped: they neither wrap to offset 0 nor go on to page 6.
    image.setPageData(5, 126, bytes, 4);
    EXPECT_EQ((*image.getPage(5))[127], 2);
    EXPECT_EQ((*image.getPage(5))[0], 0xFF);
    EXPECT_TRUE(log.contains(
        "FirmwareData::setPageData() Warning: using len= 2 Out of Bounds (128 < 126 + 4)!"));
    // Called for its log message alone: this device type has no page check sum, and asking for one
    // is reported.
    image.getPageCheckSum(5);
    EXPECT_TRUE(log.contains("FirmwareData::getPageCheckSum() INVALID DEVICE"));
}

// A file far longer than any firmware image, as a sparse copy cut short leaves one: refused
// from its length, unread, and at once, whatever it would hold.
TEST(IHexParserTest, AFileLongerThanAnyImageIsRefusedUnread)
{
    TempDir dir;
    const wxString path = dir.file("cut.hex");
    TempDir::writeText(path, record16(0x0000) + "\n");
    // Extends the file to 8 GiB without writing the new part, so the test needs hardly any disk
    // space where the file system supports sparse files. The 64-bit type is needed because 8 << 30
    // does not fit a 32-bit int.
    ASSERT_EQ(::truncate(path.utf8_str(), int64_t{8} << 30), 0);
    IHexParser parser(1);
    // The image is taken over before parsing, so it is freed even though the parse is refused.
    const std::unique_ptr<FirmwareData> refused(parser.getFirmwareData());
    const wxLongLong start = wxGetLocalTimeMillis();
    EXPECT_NE(parser.parseFile(path, true), 0);
    EXPECT_LT(wxGetLocalTimeMillis() - start, 1000);
    // Just below the bound, a file is read as ever.
    const wxString fits = dir.file("fits.hex");
    TempDir::writeText(fits, record16(0x0000) + "\n" + std::string(4096, '\n'));
    IHexParser reading(1);
    const std::unique_ptr<FirmwareData> read(reading.getFirmwareData());
    EXPECT_EQ(reading.parseFile(fits, true), 0);
}

// A record line holds at most 1 + 2 + 4 + 2 + 255 * 2 + 2 characters: one of megabytes is
// refused at once naming its line, and megabytes of valid records are read in time of their
// count.
TEST(IHexParserTest, AMegabyteLineIsRefusedAtOnceAndMegabytesOfRecordsAreRead)
{
    std::string swollen = record16(0x0000) + "\n:";
    swollen.append(7 * 1024 * 1024, 'A');
    swollen += "\n" + record16(0x0010) + "\n:00000001FF\n";
    std::string records = ":020000040000FA\n";
    // One 16-bit address range holds 4096 records of 16 bytes, so a new base record is due at
    // every 4096th. A line takes 44 characters, which makes about 190,000 records under 47 bases.
    // Their addresses run far past the K5's flash, yet no errors are expected, because parseText
    // does not call checkAddresses().
    for (unsigned int i = 0; records.size() < 8u * 1024 * 1024; ++i)
    {
        if (i % 4096 == 0)
        {
            char extended[32];
            const unsigned int upper = i / 4096;
            std::snprintf(extended, sizeof extended, ":02000004%04X%02X\n", upper,
                          (0x100 - ((0x02 + 0x04 + (upper >> 8) + (upper & 0xFF)) & 0xFF)) & 0xFF);
            records += extended;
        }
        records += record16((i % 4096) * 16) + "\n";
    }
    records += ":00000001FF\n";
    struct Case
    {
        // The texts are held by pointer to avoid copying megabytes, so both strings must outlive
        // the table.
        const char* what;
        const std::string* text;
        unsigned int errors;
        const char* described;
    };
    const Case cases[] = {
        {"a 7 MB line", &swollen, 1, "line 2 (length)"},
        {"8 MB of records", &records, 0, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        unsigned int errors = 0;
        wxString described;
        // The measured time includes writing the temporary file, which parseText does before it
        // parses.
        const wxLongLong start = wxGetLocalTimeMillis();
        const auto image = parseText(*c.text, 1, &errors, &described);
        const wxLongLong took = wxGetLocalTimeMillis() - start;
        // The sanitizer's tree reads several times slower; the bound is the plain tree's.
#ifndef TUNEBENCH_SANITIZED
        EXPECT_LT(took, 1000);
#else
        (void)took;
#endif
        EXPECT_EQ(errors, c.errors);
        EXPECT_EQ(described.ToStdString(), c.described);
        EXPECT_EQ(byteAt(*image, 0x0F), 0x0F);
    }
}

namespace
{
// An extended linear address record: the upper 16 bits of the addresses after it.
std::string linearBase(unsigned int upper)
{
    const unsigned int sum = 2 + 4 + (upper >> 8) + (upper & 0xFF);
    char buffer[32];
    snprintf(buffer, sizeof buffer, ":02000004%04X%02X", upper, (0x100 - (sum & 0xFF)) & 0xFF);
    return buffer;
}
} // namespace

TEST(IHexParserTest, RecordsAtLyingAddressesAreRefusedByLineAndAddress)
{
    // Every line has a valid checksum; only the addresses lie.
    struct Case
    {
        const char* what;
        int deviceType;
        std::string text;
        const char* described;
    };
    const std::string good = record16(0) + "\n" + record16(0x10) + "\n";
    const Case cases[] = {
        {"a record over the second half of another", 1, good + record16(0x18) + "\n",
         "line 3 (address 0x00000018: over bytes line 2 gave already)"},
        {"a record given twice", 1, good + record16(0) + "\n",
         "line 3 (address 0x00000000: over bytes line 1 gave already)"},
        {"a record ending inside the one after it", 1, record16(0x108) + "\n" + record16(0x100) + "\n",
         "line 2 (address 0x00000100: over bytes line 1 gave already)"},
        {"a record over the same bytes through another base", 1,
         good + linearBase(1) + "\n" + record16(0) + "\n" + linearBase(0) + "\n" + record16(0) + "\n",
         "line 6 (address 0x00000000: over bytes line 1 gave already)"},
        {"a record running past its 64 KiB segment", 1, good + record16(0xFFF8) + "\n",
         "line 3 (address 0x0000FFF8: the record runs past the end of its 64 KiB segment)"},
        {"a record in the K5's boot loader pages", 1, good + linearBase(1) + "\n" + record16(0xF800) + "\n",
         "line 4 (address 0x0001F800: outside the flash the boot loader writes)"},
        {"a record past the K5's flash", 1, good + linearBase(2) + "\n" + record16(0) + "\n",
         "line 4 (address 0x00020000: outside the flash the boot loader writes)"},
        {"a record at 0xFFFFFFF0", 1, good + linearBase(0xFFFF) + "\n" + record16(0xFFF0) + "\n",
         "line 4 (address 0xFFFFFFF0: outside the flash the boot loader writes)"},
        {"a record beyond the Orbel's 16-bit page address", 2, good + linearBase(2) + "\n" + record16(0) + "\n",
         "line 4 (address 0x00020000: outside the flash the boot loader writes)"},
        {"the first of several lies is named", 1,
         good + linearBase(0xFFFF) + "\n" + record16(0xFFF0) + "\n" + linearBase(0) + "\n" + record16(8) + "\n",
         "line 4 (address 0xFFFFFFF0: outside the flash the boot loader writes), and 1 more bad line"},
        // What the flash does hold is read as ever.
        {"records side by side up to the K5's marker page", 1,
         good + linearBase(1) + "\n" + record16(0) + "\n" + record16(0xF7F0) + "\n", ""},
        {"the Orbel's last reachable bytes", 2, good + linearBase(1) + "\n" + record16(0xFFF0) + "\n", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TempDir dir;
        // Ended as every image is: the lies are the only damage.
        TempDir::writeText(dir.file("image.hex"), c.text + ":00000001FF\n");
        IHexParser parser(c.deviceType);
        ASSERT_EQ(parser.parseFile(dir.file("image.hex"), true), 0);
        std::unique_ptr<FirmwareData> image(parser.getFirmwareData());
        // Must run before the errors are read: records outside the flash are not counted by
        // parseFile, they become errors through this call. It returns false for those alone; an
        // overlap or a segment overrun leaves it true, though the image is damaged.
        const bool inFlash = parser.checkAddresses();
        EXPECT_EQ(inFlash, std::string(c.described).find("outside the flash") == std::string::npos);
        EXPECT_EQ(parser.isDamaged(), *c.described != '\0');
        EXPECT_EQ(parser.describeErrors(), c.described);
    }
}

// An Intel HEX image ends with its end-of-file record: one without it was cut short and is
// damaged at its last line, whatever else it holds. A Crypto CHEX image is read as ever.
TEST(IHexParserTest, AnImageWithoutItsEndRecordIsDamagedAtItsLastLine)
{
    const std::string two = record16(0) + "\n" + record16(0x10) + "\n";
    const struct
    {
        const char* what;
        std::string text;
        const char* described;
    } cases[] = {
        {"ended", two + ":00000001FF\n", ""},
        {"ended, blank lines after", two + ":00000001FF\n\n\n", ""},
        {"cut at a line end", two, "line 2 (the file ends here without its end-of-file record: it looks cut off)"},
        {"cut without its last line end", two.substr(0, two.size() - 1),
         "line 2 (the file ends here without its end-of-file record: it looks cut off)"},
        {"cut inside its last record", two.substr(0, two.size() - 9), "line 2 (truncated), and 1 more bad line"},
        {"a colon alone", ":", "line 1 (the file ends here without its end-of-file record: it looks cut off)"},
        {"comments only", "# nothing yet\n", ""},
        {"crypto records", "C" + record16(0) + "\nC" + record16(0x10) + "\n", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        wxString described;
        parseText(c.text, 1, nullptr, &described);
        EXPECT_EQ(described.ToStdString(), c.described);
    }
}
