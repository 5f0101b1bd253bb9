/*
 * Checks that SimpleMapParser picks symbol addresses out of a linker map and enters them in the
 * caller's hash as offsets from 0x810000. Short texts cover the line format, and maps linked
 * during the build are compared with what nm lists for the same program. The hash is filled
 * through a pointer, so it has to outlive the parser.
 */
#include "formats/filereaders/SimpleMapParser.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/textfile.h>
#include <wx/tokenzr.h>

#include <map>
#include <string>

namespace
{
// Copies the hash into an ordered map, so that results can be compared with a literal and print in
// a stable order on failure.
std::map<wxString, long> sorted(const SymbolOffsetHash& offsets)
{
    std::map<wxString, long> out;
    for (const auto& entry : offsets)
        out[entry.first] = entry.second;
    return out;
}

std::map<wxString, long> parseText(const std::string& text)
{
    TempDir dir;
    TempDir::writeText(dir.file("firmware.map"), text);
    SymbolOffsetHash offsets;
    SimpleMapParser parser(&offsets);
    EXPECT_EQ(parser.parseFile(dir.file("firmware.map"), true), 0);
    return sorted(offsets);
}

// The symbols of the window as nm lists them: "address type name" lines.
std::map<wxString, long> windowSymbolsFromNm(const wxString& path)
{
    std::map<wxString, long> symbols;
    wxTextFile file;
    EXPECT_TRUE(file.Open(path)) << path;
    for (wxString line = file.GetFirstLine(); !file.Eof(); line = file.GetNextLine())
    {
        wxStringTokenizer tokens(line, " ");
        // Lines without exactly an address, a type and a name are passed over, such as undefined
        // symbols, for which nm prints no address.
        if (tokens.CountTokens() != 3)
            continue;
        unsigned long long address = 0;
        tokens.GetNextToken().ToULongLong(&address, 16);
        tokens.GetNextToken();
        const wxString name = tokens.GetNextToken();
        // The window is 64 KiB from 0x810000, and the offset is the distance from its start:
        // 0x810002 becomes 2. An address that could not be read stays 0 and falls outside.
        if (address >= 0x810000 && address <= 0x81FFFF && name.StartsWith("config_"))
            symbols[name] = static_cast<long>(address - 0x810000);
    }
    return symbols;
}

// The parser also enters names that are no config symbols, even section sizes, so its result is
// narrowed before it is compared with the nm listing.
std::map<wxString, long> configSymbols(const std::map<wxString, long>& all)
{
    std::map<wxString, long> out;
    for (const auto& entry : all)
    {
        if (entry.first.StartsWith("config_"))
            out.insert(entry);
    }
    return out;
}

// The map the build linked for a data/parsers/mapfile program ("host64"), against nm's listing of it.
void expectMapMatchesNm(const std::string& program)
{
    const wxString map = TestPaths::generated("/formats/filereaders/maps/" + program + ".map");
    const wxString nm = TestPaths::generated("/formats/filereaders/maps/" + program + ".nm");
    SymbolOffsetHash offsets;
    {
        SimpleMapParser parser(&offsets);
        ASSERT_EQ(parser.parseFile(map, true), 0) << map;
    }
    const std::map<wxString, long> parsed = sorted(offsets);
    const std::map<wxString, long> expected = windowSymbolsFromNm(nm);
    // Guards the comparison below: if both listings came out empty they would be equal and prove
    // nothing.
    EXPECT_EQ(expected.size(), 4u);
    EXPECT_EQ(configSymbols(parsed), expected);
    EXPECT_EQ(parsed.count("cfg_complement_dummy"), 0u);
}
}

TEST(SimpleMapParserTest, TakesWindowAddressesOfBothWidthsAfterWhiteSpace)
{
    // An address needs eight or sixteen digits, in either case, with white space before it and a
    // name after it. The name ends at the next blank, so the trailing words are dropped.
    // 0x00800100 lies below the window and 0x00820000 just past its end.
    const std::map<wxString, long> expected = {{"config_rpm", 2}, {"config_x", 16}, {"config_T", 0xABCD}};
    EXPECT_EQ(parseText("                0x00810002                config_rpm\n"
                        "0x00810003 not_taken\n"
                        "                0x0000000000810010                config_x\n"
                        "\t0x0081aBcD\tconfig_T trailing words\n"
                        "                0x00800100                in_ram\n"
                        "                0x0000000000800100                in_ram_long\n"
                        "                0x00820000                beyond\n"
                        "                0x0081000                too_short\n"
                        "                0x00810004\n"),
              expected);
}

TEST(SimpleMapParserTest, SectionLinesEnterTheirSizeAsAName)
{
    // The word after the address is taken as the name whatever it is; here that is the section's
    // size, at offset 0x810000 - 0x810000 = 0.
    const std::map<wxString, long> expected = {{"0x24", 0}};
    EXPECT_EQ(parseText(" .eeprom        0x00810000       0x24 main.o\n"), expected);
}

TEST(SimpleMapParserTest, SkipsComplementDummiesAndKeepsTheLastOffsetOfAName)
{
    // The second config_a replaces offset 2 with 8. The dummy is recognised anywhere inside a
    // name, not just at its end.
    const std::map<wxString, long> expected = {{"config_a", 8}};
    EXPECT_EQ(parseText("  0x00810001  cfg_complement_dummy\n"
                        "  0x00810002  config_a\n"
                        "  0x0000000000810003  x_complement_dummy_y\n"
                        "  0x00810008  config_a\n"),
              expected);
}

TEST(SimpleMapParserTest, LogsStartAndEndAndLeavesTheMapAloneForAMissingFile)
{
    LogCapture log;
    SymbolOffsetHash offsets;
    // An entry from before shows that a failed parse neither clears nor changes the hash.
    offsets["kept"] = 7;
    {
        // The parser's scope ends before the log is read, so whatever its destructor logs is
        // included.
        SimpleMapParser parser(&offsets);
        EXPECT_EQ(parser.parseFile("/nonexistent/firmware.map", true), -2);
        EXPECT_EQ(parser.parseFile("", true), -1);
    }
    EXPECT_EQ(offsets.size(), 1u);
    EXPECT_EQ(offsets["kept"], 7);
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].text, "Parsing map file...");
    EXPECT_EQ(log.lines()[1].text, "Parsing map file...finished");
}

TEST(SimpleMapParserTest, ANameOutsideUnicodeInAUtf32MapIsStillTaken)
{
    // "\t0x00810007\tc<U+110000>\n" in UTF-32LE with its byte-order mark.
    std::u32string text = U"\t0x00810007\tc";
    // Appended as a number because a string literal cannot name a code point above 10FFFF.
    text += static_cast<char32_t>(0x110000);
    text += U"\n";
    std::string bytes = "\xFF\xFE";
    // The two zero bytes of the byte-order mark are added separately, since a string built from a
    // plain literal would end at the first zero.
    bytes += std::string(2, '\0');
    for (char32_t c : text)
    {
        // Lowest byte first, to match the little-endian mark.
        for (int shift = 0; shift < 32; shift += 8)
            bytes += static_cast<char>((c >> shift) & 0xFF);
    }
    LogCapture log;
    // The value that is no character is read as the replacement character.
    const std::map<wxString, long> expected = {{wxString("c") + wxUniChar(0xFFFD), 7}};
    EXPECT_EQ(parseText(bytes), expected);
    // The odd character must not make the pattern matching complain either.
    EXPECT_EQ(log.count("regular expression"), 0u);
}

// Maps the linkers of this machine wrote for the data/parsers/mapfile programs at build time.
TEST(SimpleMapParserTest, ReadsTheOffsetsOfAMapFromThe64BitHostLinker)
{
    expectMapMatchesNm("host64");
}

TEST(SimpleMapParserTest, ReadsTheOffsetsOfAMapFromThe32BitHostLinker)
{
    expectMapMatchesNm("host32");
}

#ifdef TB_HAVE_AVR_MAP
// Built only where the build provides an AVR map to read.
TEST(SimpleMapParserTest, ReadsTheEepromOffsetsOfAnAvrFirmwareMap)
{
    expectMapMatchesNm("avr");
}
#endif
