/*
 * Writes a configuration image as text with STDataIOQuorCfg and checks it against a golden file
 * and by reading it back with FirmwareConfigParser. The fixture keeps scalars and tables in the
 * image at known offsets, and text gives the written form without a file. The same image also goes
 * through fillConfigData, and file and in-memory record have to agree. Lambda conversion and the
 * rewriting of scalar names are tested directly, apart from the image.
 */
#include "ecudata/staticdata/STDataIOQuorCfg.h"

#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/RawLogHelper.h"
#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"
#include "formats/filereaders/FirmwareConfigParser.h"
#include "formats/filereaders/FirmwareConfigData.h"
#include "ecudata/staticdata/STDataModelSerial.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/mstream.h>

#include <string>
#include <vector>

namespace
{
const char* const kHeader = "# Version: K5 2.31.4\n";

// Scalars of the firmware header on page 5, the tables on page 4: f 3 x 2 with its axes,
// a one-column table, a family row h5 and the lambda table.
class STDataIOQuorCfgTest : public ::testing::Test
{
protected:
    // Fills the image and the symbol index together. Each scalar symbol goes into the index by
    // name and into headerScalars, which keeps the order for the file. The tables lie back to back
    // at 0 to 17, so an offset changed here must not overlap the next table.
    STDataIOQuorCfgTest()
    {
        const struct
        {
            const char* name;
            uint8_t value;
        } scalars[] = {{"idle", 0x2A}, {"trim[F]", 0x0F}, {"trim[1A]", 0x1A}, {"trim[24]", 0x24}};
        int offset = 0;
        for (const auto& s : scalars)
        {
            Symbol* symbol = Symbol::newConstant(s.name, 5, offset);
            symbols.m_headerSymbols[s.name] = symbol;
            headerScalars.push_back(symbol);
            bytes(5, offset++, {s.value});
        }
        table("f", 2, 3, 0, {1, 2, 3, 4, 5, 6});
        table("f_r", 2, 1, 6, {0x10, 0x11});
        table("f_k", 3, 1, 8, {0x20, 0x21, 0x22});
        table("c", 1, 2, 11, {7, 8});
        table("h5", 2, 1, 13, {0xAA, 0xBB});
        table("l", 3, 1, 15, {100, 0, 255});
    }

    // Takes columns before rows, so f with 2, 3 is three rows of two. The values are stored row by
    // row: the cells 1, 2 are row 0 and 3, 4 are row 1.
    void table(const char* name, int columns, int rows, int offset, const std::vector<uint8_t>& values)
    {
        symbols.addSymbol(Symbol::newArray(name, columns, rows, 4, offset));
        bytes(4, offset, values);
    }

    void bytes(int page, int offset, const std::vector<uint8_t>& values)
    {
        for (uint8_t value : values)
            model.getPage(page)[offset++] = value;
    }

    // Uses a new writer for each call, so the text depends on the image, the symbols and the flag
    // alone. With rawLambda false the lambda table is converted.
    std::string text(bool rawLambda = false)
    {
        STDataIOQuorCfg writer(model);
        return writer.getText(kHeader, headerScalars, symbols, rawLambda);
    }

    LogCapture log;
    // Comes before the model, whose initializer reads the symbols from it.
    SymbolMgr symbols;
    SymbolArray headerScalars;
    STDataModelSerial model{symbols.getSymbols(), nullptr};
    TempDir dir;
};

// Flattens a table row by row into numbers, the same order in which the fixture stores them, so
// both can be compared with one list.
std::vector<int> cellsOf(const FirmwareConfigData::ByteTable& table)
{
    std::vector<int> cells;
    for (unsigned r = 0; r < table.getRows(); ++r)
        for (unsigned c = 0; c < table.getColumns(); ++c)
            cells.push_back(table.getValue(r, c));
    return cells;
}
}

TEST_F(STDataIOQuorCfgTest, FileMatchesTheGoldenFile)
{
    const wxString path = dir.file("out.quorcfg");
    STDataIOQuorCfg writer(model);
    ASSERT_TRUE(writer.saveTo(kHeader, headerScalars, symbols, path, false));
    EXPECT_EQ(TempDir::readText(path), TempDir::readText(TestPaths::data("/staticdata/config_tables.quorcfg")));
    EXPECT_TRUE(log.countContaining("STDataIOQuorCfg::saveTo") >= 1);
}

TEST_F(STDataIOQuorCfgTest, StreamFormWritesTheSameText)
{
    wxMemoryOutputStream out;
    STDataIOQuorCfg writer(model);
    ASSERT_TRUE(writer.saveTo(kHeader, headerScalars, symbols, out, false));
    // The string gets its full size first, because CopyTo writes into the given buffer and does
    // not enlarge it.
    std::string written(out.GetLength(), '\0');
    out.CopyTo(&written[0], written.size());
    EXPECT_EQ(written, text());
}

TEST_F(STDataIOQuorCfgTest, RawLambdaTableIsWrittenAsStored)
{
    // The stored bytes 100, 0 and 255 appear as plain hex. Converted, the same row would read B2
    // FF 00.
    EXPECT_NE(text(true).find("l[0]=64 00 FF\n"), std::string::npos);
}

TEST(STDataIOQuorCfgLambdaTest, ConvertedBytesHoldAtFFWhereTheQuotientIsAboveAByte)
{
    const struct
    {
        int stored;
        int written;
    } cases[] = {{100, 0xB2}, {0, 0xFF}, {70, 0xFF}, {71, 0xFF}, {72, 0xFB}, {255, 0x00}, {254, 0x00}, {200, 0x28}};
    // The written value falls as the stored one rises: 72 is the first below the limit with FB,
    // while 71, 70 and 0 are held at FF. At the other end 254 and 255 both give 0.
    for (const auto& c : cases)
        EXPECT_EQ(STDataIOQuorCfg::convertLambda(static_cast<uint8_t>(c.stored)), c.written) << c.stored;
}

TEST(STDataIOQuorCfgNameTest, IndicesFrom16To35BecomeLettersOthersStay)
{
    const struct
    {
        const char* name;
        const char* written;
    } cases[] = {{"a[1A]", "a[Q]"}, {"a[10]", "a[G]"}, {"a[23]", "a[Z]"}, {"a[F]", "a[F]"},  {"a[24]", "a[24]"},
                 {"a[30]", "a[30]"}, {"a[zz]", "a[zz]"}, {"plain", "plain"}, {"a[]", "a[]"}, {"a]1A[", "a]1A["}};
    // The index is read as hex: 1A is 26 and becomes Q, 10 is 16 and becomes G, 23 is 35 and
    // becomes Z. F (15) and 24 (36) lie just outside the range and stay, as do names whose
    // brackets hold no number or stand the wrong way round.
    for (const auto& c : cases)
        EXPECT_EQ(STDataIOQuorCfg::rewriteScalarName(c.name), c.written) << c.name;
}

// Compares three views of one image: the file as parsed, the record filled in memory and the raw
// bytes. Both ways have to apply the same lambda conversion, so l is B2, FF, 00 in each and not
// the stored 100, 0, 255.
TEST_F(STDataIOQuorCfgTest, ReadBackByTheParserItEqualsTheImageAndTheInMemoryRecord)
{
    const wxString path = dir.file("round.quorcfg");
    STDataIOQuorCfg writer(model);
    ASSERT_TRUE(writer.saveTo(kHeader, headerScalars, symbols, path, false));
    FirmwareConfigData parsed;
    FirmwareConfigParser parser(parsed);
    ASSERT_EQ(parser.parseFile(path, true), 0);

    FirmwareConfigData filled;
    writer.fillConfigData(filled, symbols, false);

    for (const auto& entry : symbols.m_headerSymbols)
    {
        // No byte of the image can be -1, so a value that was never filled in does not pass for a
        // real one.
        int32_t fromFile = -1;
        int32_t fromMemory = -1;
        ASSERT_TRUE(parsed.getScalar(entry.first, fromFile)) << entry.first;
        ASSERT_TRUE(filled.getScalar(entry.first, fromMemory)) << entry.first;
        EXPECT_EQ(fromFile, model.getRaw(*entry.second)) << entry.first;
        EXPECT_EQ(fromFile, fromMemory) << entry.first;
    }
    const struct
    {
        const char* name;
        std::vector<int> cells;
    } tables[] = {{"f", {1, 2, 3, 4, 5, 6}}, {"f_r", {0x10, 0x11}}, {"f_k", {0x20, 0x21, 0x22}},
                  {"c", {7, 8}},            {"h5", {0xAA, 0xBB}},  {"l", {0xB2, 0xFF, 0x00}}};
    for (const auto& t : tables)
    {
        const FirmwareConfigData::ByteTable* fromFile = parsed.getTable(t.name);
        const FirmwareConfigData::ByteTable* fromMemory = filled.getTable(t.name);
        ASSERT_NE(fromFile, nullptr) << t.name;
        ASSERT_NE(fromMemory, nullptr) << t.name;
        EXPECT_EQ(cellsOf(*fromFile), t.cells) << t.name;
        EXPECT_EQ(cellsOf(*fromMemory), t.cells) << t.name;
    }
}

// What the writer writes, with tables of other sizes than the sample firmware's, is a file the
// check before opening takes whole.
TEST_F(STDataIOQuorCfgTest, WrittenFileIsTakenWholeByTheCheckBeforeOpening)
{
    // Both forms of the lambda table have to be accepted, as the flag changes the bytes of its
    // row.
    for (const bool rawLambda : {false, true})
    {
        wxString problem;
        EXPECT_TRUE(FirmwareConfigParser::checkText(text(rawLambda), problem)) << problem;
    }
}

TEST_F(STDataIOQuorCfgTest, HeaderHasNoCompileOptionsLineWithoutAMask)
{
    FirmwareInfo info;
    // The version text carries a line break followed by what looks like a scalar. If the break
    // survived, the file would hold a second idle line with FF beside the real 2A.
    info.setVersionString("K5 2.31.4\nidle=FF");
    const std::string header = RawLogHelper::getAsFileString(info).ToStdString();
    EXPECT_EQ(header.find("CompileOptions"), std::string::npos);
    // An identity text cannot start a scalar line of its own.
    EXPECT_EQ(header.find("\nidle=FF"), std::string::npos);
    EXPECT_NE(header.find("# Creator: "), std::string::npos);
    STDataIOQuorCfg writer(model);
    const std::string written = writer.getText(wxString::FromUTF8(header), headerScalars, symbols, false);
    // The 9 extra characters are the text "\nidle=2A\n": the first scalar follows the header
    // directly, with the value from the image.
    EXPECT_EQ(written.substr(0, header.size() + 9), header + "\nidle=2A\n");
}

TEST_F(STDataIOQuorCfgTest, AFailedSaveKeepsTheOldFileAndTellsTheCaller)
{
    // A save that cannot be renamed into place: the target is a directory with content.
    const wxString path = dir.file("kept.quorcfg");
    ASSERT_TRUE(wxMkdir(path));
    TempDir::writeText(path + "/inside", "old\n");
    STDataIOQuorCfg writer(model);
    EXPECT_FALSE(writer.saveTo(kHeader, headerScalars, symbols, path, false));
    EXPECT_EQ(TempDir::readText(path + "/inside"), "old\n");
    EXPECT_TRUE(log.countContaining("cannot write the config file") >= 1);
    // Here the folder itself does not exist, so the save fails without any target to keep.
    EXPECT_FALSE(writer.saveTo(kHeader, headerScalars, symbols, dir.file("missing/x.quorcfg"), false));
}

// The description loader files a nameless symbol for every byte of each configuration array
// into the header index, beside the header's scalars. Neither the file nor the in-memory
// record may carry them: their bytes are the table rows, and a line "=05" names nothing.
TEST_F(STDataIOQuorCfgTest, ArrayElementsOfTheHeaderIndexGiveNoLineAndNoScalar)
{
    // Taken before the expansion, as the text that the longer symbol list has to reproduce.
    const std::string named = text();
    symbols.expandConfigArrays(symbols.m_headerSymbols);
    // f, f_r, f_k, c, h5 and l: 6 + 2 + 3 + 2 + 2 + 3 bytes.
    SymbolArray everyEntry;
    for (const auto& entry : symbols.m_headerSymbols)
        if (entry.second->m_name.empty())
            everyEntry.push_back(entry.second);
    // Confirms that the nameless entries are really there; without them the comparisons below
    // would prove nothing.
    ASSERT_EQ(everyEntry.size(), 18u);
    // Ahead of the named ones, as the ECU's byte order puts the table pages first.
    everyEntry.insert(everyEntry.end(), headerScalars.begin(), headerScalars.end());

    STDataIOQuorCfg writer(model);
    EXPECT_EQ(writer.getText(kHeader, everyEntry, symbols, false), named);

    FirmwareConfigData filled;
    writer.fillConfigData(filled, symbols, false);
    std::vector<wxString> scalars;
    for (const auto& entry : filled.scalarValueH)
        scalars.push_back(entry.first);
    // Four named scalars and no empty name. The order is that of the sorted keys, not that of the
    // file.
    EXPECT_EQ(scalars, (std::vector<wxString>{"idle", "trim[1A]", "trim[24]", "trim[F]"}));
    const FirmwareConfigData::ByteTable* f = filled.getTable("f");
    ASSERT_NE(f, nullptr);
    // The table still holds its six cells, so dropping the nameless entries loses no table bytes.
    EXPECT_EQ(cellsOf(*f), (std::vector<int>{1, 2, 3, 4, 5, 6}));
}
