/*
 * Checks how ParseHeader turns members of certain configuration structures into one symbol per
 * byte, each with a page number and an offset. The parse helper writes the text to a temporary
 * file, runs the parser and copies name, page and offset into a Parsed. The tests compare that
 * list, which is in parse order, and the table, which is indexed by name.
 */
#include "formats/lineparsers/ParseHeader.h"

#include "foundation/config/Symbol.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
struct Parsed
{
    SymbolTable table;
    std::vector<std::pair<wxString, std::pair<int, int>>> list;

    // The symbols in the table are deleted here, so a Parsed must be passed by reference: a copy
    // would delete the same symbols twice.
    ~Parsed()
    {
        for (auto& entry : table)
            delete entry.second;
    }
};

// Fills an out parameter because ASSERT_EQ needs a function that returns void. A failed assertion
// leaves this helper only; the calling test goes on with an empty list.
void parse(const std::string& text, Parsed& out)
{
    TempDir dir;
    TempDir::writeText(dir.file("config.h"), text);
    ParseHeader parser(out.table);
    ASSERT_EQ(parser.parseFile(dir.file("config.h"), true), 0);
    for (const Symbol* symbol : parser.getSymbols())
        out.list.push_back({symbol->m_name, {symbol->m_pageNo, symbol->getOffset()}});
}

using Entry = std::pair<wxString, std::pair<int, int>>;
} // namespace

TEST(ParseHeaderTest, MembersOfTheKnownStructuresBecomeByteSymbols)
{
    Parsed parsed;
    parse("uint8_t outside;\n"
          "struct config_t {\n"
          "  uint8_t a; // first\n"
          "  int16_t skipped;\n"
          "  float f;\n"
          "  struct inner_t s;\n"
          "  // uint8_t commented;\n"
          "  uint16_t b;\n"
          "  uint32_t c[2];\n"
          "};\n"
          "uint8_t between;\n"
          "struct config_ext_t {\n"
          "\tuint8_t one[1];\n"
          "\tuint8_t none[0];\n"
          "\tuint8_t t[12];\n"
          "};\n"
          "struct config_shared_t{\n"
          "  uint8_t unseen;\n"
          "};\n"
          "  struct config_shared_t {\n"
          "  uint8_t a;\n"
          "};\n",
          parsed);

    // The int16_t, float and struct members are skipped without moving the offset, so b follows a
    // at 1 and c[2] fills 3 to 10. Indices count bytes and are written in hexadecimal. An array of
    // one byte has no index, and one of zero gives no symbol. "config_shared_t{" without a blank
    // isn't recognised, the indented form with a blank is.
    std::vector<Entry> expected = {{"a", {5, 0}},     {"b[0]", {5, 1}},  {"b[1]", {5, 2}}};
    for (int i = 0; i < 8; ++i)
        expected.push_back({wxString::Format("c[%X]", i), {5, 3 + i}});
    expected.push_back({"one", {9, 0}});
    for (int i = 0; i < 12; ++i)
        expected.push_back({wxString::Format("t[%X]", i), {9, 1 + i}});
    expected.push_back({"a", {16, 0}});
    EXPECT_EQ(parsed.list, expected);

    // The later "a" wins the index; the list keeps both.
    EXPECT_EQ(parsed.table.size(), expected.size() - 1);
    EXPECT_EQ(parsed.table.at("a")->m_pageNo, 16);
    EXPECT_EQ(parsed.table.count("t[B]"), 1u);
    EXPECT_EQ(parsed.table.count("outside"), 0u);
}

TEST(ParseHeaderTest, EveryArrayDimensionCountsForTheFollowingOffsets)
{
    Parsed parsed;
    parse("struct config_t {\n  uint8_t m[2][3];\n  uint16_t w [2];\n  uint8_t after;\n};\n",
          parsed);
    // m takes 2 * 3 = 6 bytes and w 2 * 2 = 4, which puts after at offset 10.
    ASSERT_EQ(parsed.list.size(), 6u + 4u + 1u);
    EXPECT_EQ(parsed.list[5], (Entry{"m[5]", {5, 5}}));
    // A blank before the bracket stays with the name.
    EXPECT_EQ(parsed.list[6], (Entry{"w [0]", {5, 6}}));
    EXPECT_EQ(parsed.list.back(), (Entry{"after", {5, 10}}));
}

// Each byte becomes a symbol, so sizes that no configuration structure has must not make a
// small header cost gigabytes.
TEST(ParseHeaderTest, MembersBeyondWhatTheStructuresCanHoldAreSkipped)
{
    struct Case
    {
        const char* what;
        std::string text;
        size_t symbols;
        Entry last;
    };
    std::string repeated;
    for (int i = 0; i < 5; ++i)
        repeated += "struct config_t {\n  uint8_t m[65536];\n};\n";
    // A structure holds offsets up to 65535. A member that would pass the end is skipped whole and
    // leaves the offset alone: 65000 + 600 is too much, so z lands at 65000. Oversized dimension
    // products must be caught before they wrap to a small number. The total is limited too: of
    // five full structures, three give symbols.
    const std::vector<Case> cases = {
        {"a structure filled to its end", "struct config_t {\n uint8_t m[65535];\n uint8_t z;\n uint8_t y;\n};\n",
         65536, {"z", {5, 65535}}},
        {"a member past the end, then one that fits",
         "struct config_t {\n uint8_t m[65000];\n uint16_t w[300];\n uint8_t z;\n};\n", 65001, {"z", {5, 65000}}},
        {"dimensions that overflow", "struct config_t {\n uint32_t m[65536][65536][65536];\n uint8_t z;\n};\n", 1,
         {"z", {5, 0}}},
        {"a dimension as large as a long", "struct config_t {\n uint8_t m[2][9223372036854775807];\n uint8_t z;\n};\n",
         1, {"z", {5, 0}}},
        {"one structure over and over", repeated, 3 * 65536, {"m[FFFF]", {5, 65535}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Parsed parsed;
        parse(c.text, parsed);
        // Must be fatal, since back() on an empty list is undefined.
        ASSERT_EQ(parsed.list.size(), c.symbols);
        EXPECT_EQ(parsed.list.back(), c.last);
    }
}
