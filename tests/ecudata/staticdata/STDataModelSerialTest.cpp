/*
 * Exercises the byte store behind the static data: pages of raw bytes with a change mark per byte,
 * filled by ECU packets, written by the user and sent through an STDataIOSIPR. The first half
 * covers bytes, marks, packets, copies and sending. The second half goes through symbols, which
 * give a value its page, offset, size and scale, and checks the way from value to bytes and back.
 * Bytes poked in through getPage() carry no mark, so tests use that to prepare a state.
 */
#include "StaticDataTestSupport.h"

#include "formats/description/VORUDescriptor.h"
#include "ecudata/staticdata/STDataIOSIPR.h"
#include "ecudata/staticdata/STDataModelSerial.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace
{
// Builds a model over a small page layout. The model is handed a pointer to the descriptor, and
// members are destroyed in reverse order, so the model is declared last and goes first. The log
// capture comes first and therefore also catches what construction logs.
class STDataModelSerialTest : public ::testing::Test
{
protected:
    STDataModelSerialTest()
    {
        // Configuration blocks of kind 13 land in pages 2 and 3; the VE table sits at
        // offset 16 of page 4; the rpm table is listed without an offset.
        descriptor.addPage(2, "r2", "w2", "VORU_GET_CONFIG_1");
        descriptor.addPage(3, "r3", "w3", "VORU_GET_CONFIG_1");
        descriptor.addPage(4, "r4", "w4", "VORU_GET_TABLEDATA");
        descriptor.addVORUTableToPage(4, "VORU_TABLE_VE");
        descriptor.setVORUTableInfo("VORU_TABLE_VE", 16, 64, "ve");
        descriptor.addVORUTableToPage(4, "VORU_TABLE_RPM");
        model = std::make_unique<STDataModelSerial>(symbols.table(), &descriptor);
    }

    uint8_t at(int page, int offset) { return model->getRawData(page, offset); }

    LogCapture log;
    TestSymbols symbols;
    VORUDescriptor descriptor;
    std::unique_ptr<STDataModelSerial> model;
};
}

TEST_F(STDataModelSerialTest, StartsWithThirtyTwoZeroPagesAndNoMarks)
{
    EXPECT_EQ(model->getPageCount(), 32);
    EXPECT_EQ(model->getPageSize(7), 512);
    for (int page = 0; page < 32; ++page)
    {
        ASSERT_NE(model->getPage(page), nullptr);
        EXPECT_FALSE(model->isPageChanged(page));
        for (int offset = 0; offset < 512; ++offset)
            ASSERT_EQ(model->getPage(page)[offset], 0);
    }
    // Valid pages run from 0 to 31; on either side of that range the answer is null.
    EXPECT_EQ(model->getPage(32), nullptr);
    EXPECT_EQ(model->getPage(-1), nullptr);
    EXPECT_FALSE(model->isValidPage(32));
    EXPECT_FALSE(model->isValidPage(-1));
    EXPECT_TRUE(model->isValidPage(31));
    EXPECT_EQ(model->countChangedBytes(), 0);
}

// A user write marks a byte only when it changes it, a forced write marks it in either case, and
// an ECU write stores the byte without leaving a mark.
TEST_F(STDataModelSerialTest, WriteSourcesDecideWhatIsWrittenAndMarked)
{
    struct Row
    {
        const char* what;
        uint8_t stored;
        int source;
        uint8_t written;
        uint8_t expected;
        bool marked;
    };
    const Row rows[] = {
        {"user, same byte", 0x10, STDataModelBase::USER, 0x10, 0x10, false},
        {"user, new byte", 0x10, STDataModelBase::USER, 0x11, 0x11, true},
        {"forced, same byte", 0x10, STDataModelBase::USER_FORCE_WRITE, 0x10, 0x10, true},
        {"forced, new byte", 0x10, STDataModelBase::USER_FORCE_WRITE, 0x12, 0x12, true},
        {"ecu, new byte", 0x10, STDataModelBase::ECU, 0x13, 0x13, false},
    };
    for (const Row& row : rows)
    {
        // Each row starts without marks; otherwise a mark from the row before could pass for this
        // one's.
        model->reset();
        model->getPage(5)[40] = row.stored;
        model->setByte(row.written, 5, 40, row.source);
        EXPECT_EQ(at(5, 40), row.expected) << row.what;
        EXPECT_EQ(model->isOffsetChanged(5, 40), row.marked) << row.what;
        EXPECT_EQ(model->isPageChanged(5), row.marked) << row.what;
    }
}

TEST_F(STDataModelSerialTest, AnEcuAnswerClearsTheMarkAndThePageWithItsLastMark)
{
    model->setByte(7, 3, 400, STDataModelBase::USER);
    model->setByte(8, 3, 401, STDataModelBase::USER);
    model->setByte(7, 3, 400, STDataModelBase::ECU);
    EXPECT_FALSE(model->isOffsetChanged(3, 400));
    // Offset 401 is still marked, so the page stays changed until that byte is answered too.
    EXPECT_TRUE(model->isPageChanged(3));
    model->setByte(9, 3, 401, STDataModelBase::ECU);
    EXPECT_EQ(at(3, 401), 9);
    EXPECT_FALSE(model->isPageChanged(3));

    // An answer where nobody wrote leaves the other marks alone.
    model->setByte(1, 6, 0, STDataModelBase::USER);
    model->setByte(5, 6, 1, STDataModelBase::ECU);
    EXPECT_TRUE(model->isOffsetChanged(6, 0));
    EXPECT_FALSE(model->isOffsetChanged(6, 1));
}

TEST_F(STDataModelSerialTest, OutOfRangeWritesDoNothingAndReadsLogAndGiveZero)
{
    // Forced writes would mark even an unchanged byte, so a count of zero shows that each of them
    // was turned away.
    model->setByte(1, 32, 0, STDataModelBase::USER_FORCE_WRITE);
    model->setByte(1, 0, 512, STDataModelBase::USER_FORCE_WRITE);
    model->setByte(1, -1, 0, STDataModelBase::USER_FORCE_WRITE);
    model->setByte(1, 0, -1, STDataModelBase::USER_FORCE_WRITE);
    EXPECT_EQ(model->countChangedBytes(), 0);
    EXPECT_FALSE(model->isPageChanged(0));
    EXPECT_FALSE(model->isOffsetChanged(40, 0));

    EXPECT_EQ(model->getRawData(40, 0), 0);
    EXPECT_GE(log.countContaining("-----STDataModelSerial::getRawData() - invalid page ( 40 )"), 1u);
    EXPECT_EQ(model->getRawData(0, 512), 0);
    EXPECT_GE(log.countContaining("-----STDataModelSerial::getRawData() - invalid offset ( 512 )"), 1u);
}

TEST_F(STDataModelSerialTest, TablePacketsWriteFromTheTableOffset)
{
    // The first payload byte selects the table and is not stored. The data after it starts at the
    // table's offset, so 0xA1 lands at 16 and 0xA3 at 18.
    model->processPacket(packetOf(5, {5, 0xA1, 0xA2, 0xA3}));
    EXPECT_EQ(at(4, 15), 0);
    EXPECT_EQ(at(4, 16), 0xA1);
    EXPECT_EQ(at(4, 18), 0xA3);
    EXPECT_EQ(at(4, 19), 0);

    model->reset();
    // Only the table byte and no data, so there is nothing to write. The next packet carries data,
    // but its table byte leads to no place in the page.
    model->processPacket(packetOf(5, {5}));
    model->processPacket(packetOf(5, {1, 0xB1, 0xB2}));
    for (int offset = 0; offset < 512; ++offset)
        ASSERT_EQ(at(4, offset), 0) << offset;
}

TEST_F(STDataModelSerialTest, ConfigurationPacketsFillEveryPageTheDescriptorLists)
{
    // The whole payload is data here: it goes from offset 0 into both pages listed for this kind,
    // without a leading byte to skip.
    model->processPacket(packetOf(13, {1, 2, 3}));
    for (int page : {2, 3})
    {
        EXPECT_EQ(at(page, 0), 1);
        EXPECT_EQ(at(page, 2), 3);
    }
    EXPECT_EQ(at(4, 0), 0);
    // Kind 14 has no pages here.
    model->processPacket(packetOf(14, {9}));
    EXPECT_EQ(at(2, 0), 1);
}

TEST_F(STDataModelSerialTest, Type63SkipsTwoBytesAndFillsPageOne)
{
    // Payload byte i + 2 lands at offset i, so ten bytes fill eight. The descriptor above lists no
    // page 1; this type has its target fixed.
    model->processPacket(packetOf(63, {0xEE, 0xEE, 10, 11, 12, 13, 14, 15, 16, 17}));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(at(1, i), 10 + i);
    EXPECT_EQ(at(1, 8), 0);

    // Shorter than its two leading bytes: nothing read, one line logged.
    model->reset();
    model->processPacket(packetOf(63, {0x55}));
    model->processPacket(packetOf(63, {}));
    // Exactly the two leading bytes is long enough: nothing is stored and nothing logged, so the
    // count below stays at two.
    model->processPacket(packetOf(63, {0x55, 0x66}));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(at(1, i), 0);
    EXPECT_EQ(log.countContaining("packet of type 63 too short"), 2u);
}

TEST_F(STDataModelSerialTest, ProtectedBytesSurviveAPagePacket)
{
    model->setByte(0x44, 4, 17, STDataModelBase::USER);
    // Maps a page to the offsets a packet must leave alone.
    const STDataPageOffsets protectedBytes = {{4, {17}}};
    model->processPacket(packetOf(5, {5, 0xA1, 0xA2, 0xA3}), &protectedBytes);
    EXPECT_EQ(at(4, 16), 0xA1);
    // 0xA2 is dropped, not moved on: the byte after it still lands in its own place. The skipped
    // byte also keeps its mark, since no ECU write reached it.
    EXPECT_EQ(at(4, 17), 0x44);
    EXPECT_EQ(at(4, 18), 0xA3);
    EXPECT_TRUE(model->isOffsetChanged(4, 17));
}

TEST_F(STDataModelSerialTest, PacketsClearTheMarksOfWhatTheyWriteAndOtherTypesAreIgnored)
{
    // The packet brings another value than the user's; the ECU's byte wins and takes the mark with
    // it.
    model->setByte(0x44, 2, 1, STDataModelBase::USER);
    model->processPacket(packetOf(13, {0, 0x45}));
    EXPECT_EQ(at(2, 1), 0x45);
    EXPECT_FALSE(model->isPageChanged(2));

    model->processPacket(packetOf(7, {0, 0, 1, 9, 9, 9}));
    model->processPacket(packetOf(146, {2}));
    EXPECT_EQ(at(1, 0), 0);
}

TEST_F(STDataModelSerialTest, WithoutADescriptorPacketsAreIgnored)
{
    STDataModelSerial bare(symbols.table(), nullptr);
    // This type needs no page from the descriptor, as seen above, and is still ignored without
    // one.
    bare.processPacket(packetOf(63, {0, 0, 1, 2, 3}));
    bare.processPacket(packetOf(13, {1, 2, 3}));
    EXPECT_EQ(bare.getRawData(1, 0), 0);
    EXPECT_EQ(bare.getRawData(2, 0), 0);
}

TEST_F(STDataModelSerialTest, CountChangedBytesLeavesPageZeroOut)
{
    model->setByte(1, 0, 0, STDataModelBase::USER);
    model->setByte(1, 0, 1, STDataModelBase::USER);
    EXPECT_EQ(model->countChangedBytes(), 0);
    model->setByte(1, 1, 0, STDataModelBase::USER);
    // The very last byte of the model, together with the first byte of page 1, spans the range
    // that is counted.
    model->setByte(1, 31, 511, STDataModelBase::USER);
    EXPECT_EQ(model->countChangedBytes(), 2);
}

TEST_F(STDataModelSerialTest, ResetCopyAndDirectPageWrites)
{
    model->setByte(5, 7, 7, STDataModelBase::USER);
    model->getPage(8)[3] = 9;
    EXPECT_FALSE(model->isPageChanged(8));

    STDataModelSerial other(symbols.table(), &descriptor);
    other.setByte(1, 9, 0, STDataModelBase::USER);
    model->copyTo(other);
    EXPECT_EQ(other.getRawData(7, 7), 5);
    EXPECT_EQ(other.getRawData(8, 3), 9);
    // The user's 1 was overwritten because copyTo() covers every page, also those unchanged in the
    // source. The mark on it stays, as checked below.
    EXPECT_EQ(other.getRawData(9, 0), 0);
    // Copies move bytes, never marks.
    EXPECT_FALSE(other.isPageChanged(7));
    EXPECT_TRUE(other.isPageChanged(9));

    other.reset();
    EXPECT_EQ(other.getRawData(7, 7), 0);
    EXPECT_FALSE(other.isPageChanged(9));
    model->copyPageTo(7, other);
    EXPECT_EQ(other.getRawData(7, 7), 5);
    // Only page 7 was copied; page 8 keeps the zero from the reset.
    EXPECT_EQ(other.getRawData(8, 3), 0);
    // A page outside the range is ignored.
    model->copyPageTo(32, other);
}

TEST_F(STDataModelSerialTest, ChangedBytesGoOutOneWriteEachAndKeepTheirMarks)
{
    RecordingReceiver receiver;
    STDataIOSIPR io(receiver);
    model->setByte(0x11, 2, 5, STDataModelBase::USER);
    model->setByte(0x22, 2, 6, STDataModelBase::USER);
    model->setByte(0x33, 9, 0, STDataModelBase::USER);
    EXPECT_TRUE(model->writeChangedBytes(io));
    // Writes go out by ascending page and offset, one command per byte, even for neighbours.
    const std::vector<SentCommand> writes = {writeOf(2, 5, 0x11), writeOf(2, 6, 0x22), writeOf(9, 0, 0x33)};
    EXPECT_EQ(receiver.taken, writes);
    // Being sent is not enough to clear a mark. It falls when the ECU's answer is written, which
    // is what requesting the changed pages is for.
    EXPECT_TRUE(model->isOffsetChanged(2, 5));

    receiver.taken.clear();
    model->requestChangedPages(io);
    // One read per page, though page 2 has two marked bytes.
    const std::vector<SentCommand> reads = {{"read", 2, -1, -1}, {"read", 9, -1, -1}};
    EXPECT_EQ(receiver.taken, reads);

    receiver.refuse = [](const SentCommand& c) { return c.page == 9; };
    // A single refused write makes the whole result false.
    EXPECT_FALSE(model->writeChangedBytes(io));
}

TEST_F(STDataModelSerialTest, CommitCellSendsEveryByteOfTheValue)
{
    RecordingReceiver receiver;
    STDataIOSIPR io(receiver);
    // On page 6: a value of two bytes at offset 10, a table of four columns and three rows at 100,
    // and bits 2 to 4 of the byte at 20. The calculated symbol has no bytes, and page 40 does not
    // exist.
    const Symbol& wide = symbols.scalar("wide", 6, 10, 2);
    const Symbol& table = symbols.array("table", 6, 100, 4, 3);
    const Symbol& flag = symbols.bits("flag", 6, 20, 2, 4);
    const Symbol& calc = symbols.calculated("calc", "wide + 1");
    const Symbol& nowhere = symbols.scalar("nowhere", 40, 0);
    model->getPage(6)[10] = 0x12;
    model->getPage(6)[11] = 0x34;
    model->getPage(6)[100 + 2 + 1 * 4] = 0x56;
    model->getPage(6)[20] = 0x78;

    EXPECT_TRUE(model->commitCell(wide, io, 0, 0));
    EXPECT_TRUE(model->commitCell(table, io, 1, 2));
    EXPECT_TRUE(model->commitCell(flag, io, 0, 0));
    // Nothing to send counts as success, while a symbol outside the pages gives false.
    EXPECT_TRUE(model->commitCell(calc, io, 0, 0));
    EXPECT_FALSE(model->commitCell(nowhere, io, 0, 0));
    // Row 1, column 2 lies at 100 + 2 + 1 * 4 = 106. The bit field sends its whole byte, 0x78,
    // because a write cannot carry less.
    const std::vector<SentCommand> expected = {writeOf(6, 10, 0x12), writeOf(6, 11, 0x34), writeOf(6, 106, 0x56),
                                               writeOf(6, 20, 0x78)};
    EXPECT_EQ(receiver.taken, expected);
    // The bytes were poked in without marks and still went out: commitCell() sends the cell
    // whether it is marked or not, and adds no mark.
    EXPECT_FALSE(model->isPageChanged(6));

    // Only the low byte is refused, which is enough to make the commit fail.
    receiver.refuse = [](const SentCommand& c) { return c.offset == 11; };
    EXPECT_FALSE(model->commitCell(wide, io, 0, 0));
}

// ---- values by symbol name

TEST_F(STDataModelSerialTest, ScalarWritesScaleRoundHalvesUpAndClamp)
{
    const Symbol& wide = symbols.scalar("wide", 6, 10, 2, 0.5);
    struct Row
    {
        double value;
        uint8_t high;
        uint8_t low;
    };
    // With scale 0.5, 100.25 becomes 200.5, rounded up to 201 = 0xC9. -5 stops at 0. 40000 would
    // need 80000 and stops at 65535. 0.24 becomes 0.48 and rounds down to 0.
    const Row rows[] = {{100.25, 0x00, 0xC9}, {-5, 0x00, 0x00}, {40000, 0xFF, 0xFF}, {0.24, 0x00, 0x00}};
    for (const Row& row : rows)
    {
        model->setCellValue(wide, 0, 0, row.value);
        EXPECT_EQ(at(6, 10), row.high) << row.value;
        EXPECT_EQ(at(6, 11), row.low) << row.value;
    }
    model->setCellValue(wide, 0, 0, 100.25);
    // Reads back the stored 201 * 0.5, so rounding has moved the value by a quarter.
    EXPECT_DOUBLE_EQ(model->getCellValue(wide, 0, 0), 100.5);
    // A scalar has a single cell, so row and column are ignored.
    EXPECT_DOUBLE_EQ(model->getCellValue("wide", 5, 5), 100.5);
    double looked = 0;
    EXPECT_TRUE(model->getValue("wide", looked));
    EXPECT_DOUBLE_EQ(looked, 100.5);
    EXPECT_TRUE(model->isOffsetChanged(6, 11));
}

TEST_F(STDataModelSerialTest, ScalarReadsAreBigEndianUnsignedWithTranslate)
{
    const Symbol& four = symbols.scalar("four", 6, 0, 4, 1.0, -1.0);
    const uint8_t bytes[] = {0xFF, 0x00, 0x00, 0x01};
    std::copy(bytes, bytes + 4, model->getPage(6));
    // 0xFF000001 is 4278190081, and the translate of -1 takes one off. Read as signed, the leading
    // 0xFF would make it negative.
    EXPECT_DOUBLE_EQ(model->getValue(four, 0), 4278190080.0);
    // Starts one byte later, at 00 00 01. A size of three is read like any other.
    const Symbol& three = symbols.scalar("three", 6, 1, 3);
    EXPECT_DOUBLE_EQ(model->getValue(three, 0), 1.0);
}

TEST_F(STDataModelSerialTest, ArrayCellWritesClampToOneByte)
{
    const Symbol& table = symbols.array("table", 6, 100, 4, 3);
    struct Row
    {
        double value;
        uint8_t stored;
    };
    // Values are rounded and then held within 0 to 255: 254.6 and 300 both end at 255, and the
    // half in 12.5 goes up.
    const Row rows[] = {{300, 255}, {-0.4, 0}, {254.6, 255}, {12.5, 13}, {12.4, 12}};
    for (const Row& row : rows)
    {
        model->setCellValue(table, 2, 1, row.value);
        EXPECT_EQ(at(6, 100 + 1 + 2 * 4), row.stored) << row.value;
    }
    // 12.4 was the last row written. Index 9 below is the same cell: 2 * 4 + 1.
    EXPECT_DOUBLE_EQ(model->getCellValue(table, 2, 1), 12.0);
    EXPECT_DOUBLE_EQ(model->getValue(table, 9), 12.0);
}

TEST_F(STDataModelSerialTest, WideArraysStillHoldOneBytePerCell)
{
    const Symbol& table = symbols.array("wideTable", 6, 200, 3, 2, 2);
    model->setCellValue(table, 1, 2, 77);
    // Cells are one byte apart despite the symbol's size of 2: row 1, column 2 is at 205. Two
    // bytes per cell would put it at 210, which must stay 0.
    EXPECT_EQ(at(6, 200 + 2 + 1 * 3), 77);
    EXPECT_EQ(at(6, 200 + 2 * (2 + 1 * 3)), 0);
    EXPECT_DOUBLE_EQ(model->getCellValue(table, 1, 2), 77);
}

TEST_F(STDataModelSerialTest, BitWritesKeepTheOtherBitsAndClampToTheField)
{
    // Bits 2 to 4, mask 0x1C, so the field holds 0 to 7.
    const Symbol& field = symbols.bits("field", 6, 30, 2, 4);
    struct Row
    {
        double value;
        uint8_t stored;
    };
    // Writing 2 into 0xFF clears the field to 0xE3 and adds 2 << 2, giving 0xEB. 9 is held at 7,
    // which fills the field again.
    const Row rows[] = {{2, 0xEB}, {9, 0xFF}, {-2, 0xFF}, {-1, 0xE3}, {1e30, 0xFF}};
    for (const Row& row : rows)
    {
        // All bits are set first, so a write that touched a neighbouring bit would show.
        model->getPage(6)[30] = 0xFF;
        model->setCellValue(field, 0, 0, row.value);
        EXPECT_EQ(at(6, 30), row.stored) << row.value;
    }
    // 0x5C is 0101 1100: bits 2 to 4 are all set, which reads as 7.
    model->getPage(6)[30] = 0x5C;
    EXPECT_DOUBLE_EQ(model->getValue(field, 0), 7);
    double looked = 0;
    EXPECT_TRUE(model->getValue("field", looked));
    EXPECT_DOUBLE_EQ(looked, 7);

    // Bit numbers count across both bytes with the high byte first, so bits 12 to 15 are the upper
    // half of the byte at offset 40.
    const Symbol& high = symbols.bits("high", 6, 40, 12, 15, 2);
    model->setCellValue(high, 0, 0, 0xA);
    EXPECT_EQ(at(6, 40), 0xA0);
    EXPECT_EQ(at(6, 41), 0x00);
}

TEST_F(STDataModelSerialTest, ConversionExpressionsReplaceScaleForCellsButNotForTheEvaluator)
{
    Symbol& converted = symbols.scalar("converted", 6, 50, 1, 1.0, 0.0);
    // The first expression turns the raw byte into the shown value, the second turns it back.
    converted.setRawConversion("x * 2", "x / 2");
    model->getPage(6)[50] = 10;
    EXPECT_DOUBLE_EQ(model->getCellValue(converted, 0, 0), 20);
    double looked = 0;
    EXPECT_TRUE(model->getValue("converted", looked));
    // Looked up by name for an expression, the value uses scale and translate only: the raw 10
    // stays 10, while the cell shows 20.
    EXPECT_DOUBLE_EQ(looked, 10);
    model->setCellValue(converted, 0, 0, 30);
    // The write goes through the second expression: 30 / 2.
    EXPECT_EQ(at(6, 50), 15);
}

TEST_F(STDataModelSerialTest, CalculatedValuesAndTheirWriteBack)
{
    symbols.scalar("base", 6, 60);
    symbols.scalar("target", 6, 61, 1, 0.5);
    Symbol& plusOne = symbols.calculated("plusOne", "base + 1");
    model->getPage(6)[60] = 41;
    EXPECT_DOUBLE_EQ(model->getCellValue(plusOne, 3, 3), 42);
    double looked = 0;
    EXPECT_TRUE(model->getValue("plusOne", looked));
    EXPECT_DOUBLE_EQ(looked, 42);

    // An expression without a target ignores the write.
    plusOne.m_extra1 = "plusOne - 1";
    // m_extra1 is set but m_extra2 names no target yet.
    model->setCellValue(plusOne, 0, 0, 10);
    EXPECT_EQ(at(6, 60), 41);

    // Own name = the value entered, other names = their current values; the target takes
    // the result by its scale, whatever conversion it has.
    Symbol& twice = symbols.calculated("twice", "target * 2");
    twice.m_extra1 = "twice + base";
    twice.m_extra2 = "target";
    model->setCellValue(twice, 0, 0, 9);
    EXPECT_EQ(at(6, 61), 100); // (9 + 41) / 0.5

    // A target that does not exist is treated like none: the byte keeps its earlier 100.
    twice.m_extra2 = "missing";
    model->setCellValue(twice, 0, 0, 1);
    EXPECT_EQ(at(6, 61), 100);
}

TEST_F(STDataModelSerialTest, CalculatedValuesInACircleEndWithALogLine)
{
    symbols.calculated("ping", "pong + 1");
    symbols.calculated("pong", "ping + 1");
    double looked = -1;
    // The lookup has to return at all instead of recursing without end. It still reports success,
    // so the log line is the sign that the value means nothing.
    EXPECT_TRUE(model->getValue("ping", looked));
    EXPECT_GE(log.countContaining("refer to each other in a circle"), 1u);
}

TEST_F(STDataModelSerialTest, UnknownNamesReadAsNothingAndWriteNothing)
{
    // The cell getter answers an unknown name with -1e8, the indexed one with 0.
    EXPECT_DOUBLE_EQ(model->getCellValue("missing", 0, 0), -1e8);
    EXPECT_DOUBLE_EQ(model->getValue(wxString("missing"), 0), 0);
    double looked = 5;
    EXPECT_FALSE(model->getValue("missing", looked));
    // A failed lookup leaves the caller's variable as it was.
    EXPECT_DOUBLE_EQ(looked, 5);
    QuorMatrix<double> table(2, 2, 3.0);
    EXPECT_FALSE(model->getValue("missing", table));
    EXPECT_EQ(model->getRawByName("missing"), 0);
    model->setRawByName("missing", 4);
    EXPECT_EQ(model->countChangedBytes(), 0);

    symbols.scalar("known", 6, 70);
    model->setRawByName("known", 4);
    EXPECT_EQ(model->getRawByName("known"), 4);
    EXPECT_TRUE(model->isOffsetChanged(6, 70));
}

TEST_F(STDataModelSerialTest, TablesByNameFillAMatrixOfAtMostThirtyTwoColumns)
{
    // 40 columns by 2 rows, filled so that each byte equals its index.
    const Symbol& big = symbols.array("big", 7, 0, 40, 2);
    for (int i = 0; i < 80; ++i)
        model->getPage(7)[i] = static_cast<uint8_t>(i);
    QuorMatrix<double> table(0.0);
    ASSERT_TRUE(model->getValue("big", table));
    EXPECT_EQ(table.getRows(), 2u);
    EXPECT_EQ(table.getColumns(), 32u);
    // The columns are cut at 32, but rows still start 40 bytes apart: cell [1, 31] is byte 71.
    // Packing the rows at 32 would give 63.
    EXPECT_DOUBLE_EQ(table.getValue(1, 31), 40 + 31);
    EXPECT_DOUBLE_EQ(table.getValue(0, 5), 5);
    (void)big;

    symbols.scalar("single", 7, 100);
    QuorMatrix<double> untouched(2, 2, 3.0);
    // A scalar asked for as a table reports success but leaves the matrix alone, so true does not
    // mean it was filled. The reverse, a table asked for as a single number, is false.
    EXPECT_TRUE(model->getValue("single", untouched));
    EXPECT_EQ(untouched.getRows(), 2u);
    EXPECT_DOUBLE_EQ(untouched.getValue(1, 1), 3.0);
    double looked = 0;
    EXPECT_FALSE(model->getValue("big", looked));
}

TEST_F(STDataModelSerialTest, RawCellAccessIsForOneByteSymbolsOnly)
{
    const Symbol& table = symbols.array("bytes", 6, 300, 4, 2);
    const Symbol& one = symbols.scalar("one", 6, 310);
    const Symbol& wide = symbols.scalar("100%s%n", 6, 320, 2);
    model->setRawModelData(table, 1, 3, 0x99);
    // 300 + 3 + 1 * 4. The raw byte goes in without scaling.
    EXPECT_EQ(at(6, 307), 0x99);
    EXPECT_EQ(model->getRawModelData(table, 1, 3), 0x99);
    // Row and column are ignored for a scalar, so the value written at [4, 4] is read back at [0,
    // 0].
    model->setRawModelData(one, 4, 4, 0x42);
    EXPECT_EQ(model->getRawModelData(one, 0, 0), 0x42);

    model->setRawModelData(wide, 0, 0, 1);
    // The read is turned away as well, so this 0 alone would not show that the write failed; the
    // byte check below does.
    EXPECT_EQ(model->getRawModelData(wide, 0, 0), 0);
    EXPECT_EQ(at(6, 320), 0);
    // The name goes in as text, so its percent signs are no directives.
    EXPECT_GE(log.countContaining("STDataModelSerial::setRawModelData() - 100%s%n size != 1 (2)"), 1u);
    EXPECT_GE(log.countContaining("STDataModelSerial::getRawModelData() - 100%s%n size != 1 (2)"), 1u);
}

TEST_F(STDataModelSerialTest, ByteBlocksLoadForcedFromTheSymbolOffset)
{
    // Six bytes from offset 508, of which only four fit before the page ends at 511.
    const Symbol& block = symbols.array("block", 8, 508, 3, 2);
    QuorMatrix<unsigned char> bytes(2, 3, 0);
    for (unsigned i = 0; i < 6; ++i)
        bytes.setValue(i, static_cast<unsigned char>(i + 1));
    // Equal to the first byte of the block. An ordinary user write would leave it unmarked, so the
    // mark below shows that the load is forced.
    model->getPage(8)[508] = 1;
    model->setBytes(block, bytes);
    EXPECT_EQ(at(8, 508), 1);
    EXPECT_TRUE(model->isOffsetChanged(8, 508));
    EXPECT_EQ(at(8, 511), 4);
    // Bytes 5 and 6 fall past the end of the page and are dropped, not carried into the next one.
    EXPECT_EQ(model->countChangedBytes(), 4);
}
