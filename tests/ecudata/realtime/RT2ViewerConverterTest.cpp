#include "ecudata/realtime/RT2ViewerConverter.h"
#include "foundation/common/LiveValue.h"
#include "ecudata/realtime/RTDataMgrBase.h"

#include "LiveDataTestSupport.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace LiveDataTestSupport;

namespace
{
const wxString kOutOfBounds = "RTDataRawInputBase::fillScalarValues() (OFFSET out of bounds)";

// The page-1 channels of a small description, with calculated values two levels deep, a
// bit field and the channels of the offset window and the single values.
class RT2ViewerConverterTest : public testing::Test
{
protected:
    RT2ViewerConverterTest() : converter(&table, &full)
    {
        addChannel(table, "rpm", 0, 2);
        addChannel(table, "map", 2, 1, 0.5, 10.0);
        addChannel(table, "clt", 3, 1, 1.0, 0.0, true);
        addChannel(table, "big", 4, 4);
        addChannel(table, "secl", 8, 1);
        addBitField(table, "engineState", 9, 2, 4, 1);
        addChannel(table, "time", 1, 1);
        addChannel(table, "win99", 99, 1, 1.0, 0.0, false, 65);
        addChannel(table, "win131", 131, 1, 1.0, 0.0, false, 65);
        addChannel(table, "win132", 132, 1, 1.0, 0.0, false, 65);
        addChannel(table, "aim5", 12, 2, 0.5, 10.0, false, 145)->m_offset = 5;
        addCalculated(table, "rpmPlus", "{rpm + 1}");
        addCalculated(table, "rpmTwice", "{rpmPlus * 2}");
        addCalculated(table, "rpmSum", "{rpmTwice + rpmPlus}");
        addCalculated(table, "withTime", "{time * 2}");
        dependencies(table);
    }

    // Page-1 frame bytes: rpm, map, clt, big (4), secl, the bit field's byte, one spare.
    static Bytes frame(uint16_t rpm, uint8_t map = 0, uint8_t clt = 0, uint8_t bits = 0)
    {
        return Bytes{uint8_t(rpm >> 8), uint8_t(rpm), map, clt, 0, 0, 0, 0, 0, bits, 0};
    }

    bool decode(const VORUPacket& packet)
    {
        converter.buildEvaluationOrder(&requested);
        return converter.decodePacket(packet, &requested);
    }

    SymbolMgr table;
    DoubleHash full;
    DoubleHash requested;
    RT2ViewerConverter converter;
};
}

TEST_F(RT2ViewerConverterTest, PageFrameFillsEveryChannelOfThePageIntoTheFullMap)
{
    ASSERT_TRUE(decode(realtimeFrame(1, frame(0x1234, 30, 0xFE))));
    EXPECT_DOUBLE_EQ(full["rpm"], 0x1234);
    EXPECT_DOUBLE_EQ(full["map"], (30 + 10.0) * 0.5) << "translate first, then scale";
    EXPECT_DOUBLE_EQ(full["clt"], -2.0) << "a signed byte keeps its sign";
    EXPECT_EQ(full.count("time"), 0u) << "the record time is never taken from the frame";
    EXPECT_EQ(full.count("win131"), 0u);
    EXPECT_TRUE(requested.empty()) << "nothing was requested";
}

TEST_F(RT2ViewerConverterTest, PagesTwoAndThreeUseTheChannelsOfPageOneAfterTheHeader)
{
    requested["rpm"] = 0.0;
    for (int page : {2, 3})
    {
        ASSERT_TRUE(decode(realtimeFrame(page, frame(uint16_t(500 + page)))));
        EXPECT_DOUBLE_EQ(requested["rpm"], 500 + page) << page;
    }
}

TEST_F(RT2ViewerConverterTest, FrameOfAnotherPageIsDecodedWholeWithThatPagesChannels)
{
    addChannel(table, "p9", 2, 1, 1.0, 0.0, false, 9);
    requested["p9"] = 0.0;
    requested["rpm"] = 0.0;
    // 0, 0, 9 belong to the block: p9 reads the page byte itself.
    ASSERT_TRUE(decode(realtimeFrame(9, Bytes{0x77})));
    EXPECT_DOUBLE_EQ(requested["p9"], 9);
    EXPECT_LE(requested["rpm"], LiveValue::kNone) << "page 1 never came: no value, not a 0";
}

TEST_F(RT2ViewerConverterTest, FourBytesAllSetAreMinusOneAndUnsignedBytesStayPositive)
{
    Bytes bytes = frame(0xFFFF, 0, 0xFF);
    std::fill(bytes.begin() + 4, bytes.begin() + 8, 0xFF);
    table.find("clt")->m_signed = false;
    ASSERT_TRUE(decode(realtimeFrame(1, bytes)));
    EXPECT_DOUBLE_EQ(full["big"], -1.0);
    EXPECT_DOUBLE_EQ(full["clt"], 255.0);
    EXPECT_DOUBLE_EQ(full["rpm"], 65535.0);
}

TEST_F(RT2ViewerConverterTest, SignedTwoByteChannelKeepsItsSign)
{
    table.find("rpm")->m_signed = true;
    ASSERT_TRUE(decode(realtimeFrame(1, frame(0xFF38))));
    EXPECT_DOUBLE_EQ(full["rpm"], -200.0);
}

// The frames' layout is kept between frames, but a channel's storage and scaling are read as
// they stand at each frame: changed in place after the first frame, the next one shows it.
TEST_F(RT2ViewerConverterTest, ChannelChangedInPlaceBetweenFramesDecodesAsItStandsNow)
{
    const struct
    {
        const char* change;
        void (*apply)(Symbol& rpm);
        double expected;
    } cases[] = {
        {"as described", [](Symbol&) {}, 0xFF38},
        {"made signed", [](Symbol& s) { s.m_signed = true; }, -200.0},
        {"rescaled", [](Symbol& s) { s.setScaling(0.5, 10.0, 0, 0, 0); }, (-200.0 + 10.0) * 0.5},
        {"three bytes", [](Symbol& s) { s.setStorage(false, 3); }, (0xFF3830 + 10.0) * 0.5},
        {"one byte", [](Symbol& s) { s.setStorage(false, 1); }, (0xFF + 10.0) * 0.5},
        {"moved", [](Symbol& s) { s.m_offset = 2; }, (0x30 + 10.0) * 0.5},
        {"made a bit field", [](Symbol& s) {
             s.m_bitLo = 4;
             s.m_bitHi = 5;
         }, 3.0},
    };
    requested["rpm"] = 0.0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.change);
        c.apply(*table.find("rpm"));
        ASSERT_TRUE(decode(realtimeFrame(1, frame(0xFF38, 0x30))));
        EXPECT_DOUBLE_EQ(requested["rpm"], c.expected);
        EXPECT_DOUBLE_EQ(full["rpm"], c.expected);
    }
}

TEST_F(RT2ViewerConverterTest, OffsetWindowReadsChannelsWithinItsThirtyTwoBytes)
{
    requested["win131"] = 0.0;
    requested["win132"] = 5.0;
    requested["win99"] = 6.0;
    // Base 100, then more bytes than the window has: byte 32 is there but not the window's.
    Bytes payload{0, 0, 0, 100};
    for (int i = 0; i < 40; ++i)
        payload.push_back(uint8_t(0x50 + i));
    payload[4 + 31] = 42;
    LogCapture log;
    ASSERT_TRUE(decode(packet(65, payload)));
    EXPECT_DOUBLE_EQ(requested["win131"], 42.0) << "offset 131 is data byte 31";
    EXPECT_DOUBLE_EQ(requested["win132"], 0.0) << "not decoded: a plain name without a value reads 0";
    EXPECT_DOUBLE_EQ(requested["win99"], 0.0);
    EXPECT_EQ(log.countContaining(kOutOfBounds), 0u) << "outside the window is no fault";

    payload[3] = 101;
    ASSERT_TRUE(decode(packet(65, payload)));
    EXPECT_DOUBLE_EQ(requested["win132"], 42.0) << "the window moved by one";
    EXPECT_DOUBLE_EQ(requested["win131"], 0x50 + 30);
}

TEST_F(RT2ViewerConverterTest, ChannelOutsideTheBlockIsSkippedAndReportedOnceARun)
{
    addChannel(table, "tooFar", 10, 2);
    full["tooFar"] = 3.0;
    LogCapture log;
    ASSERT_TRUE(decode(realtimeFrame(1, frame(1))));
    ASSERT_TRUE(decode(realtimeFrame(1, frame(2))));
    EXPECT_DOUBLE_EQ(full["tooFar"], 3.0);
    EXPECT_DOUBLE_EQ(full["rpm"], 2.0);
    EXPECT_EQ(log.countContaining(kOutOfBounds), 1u);
    EXPECT_TRUE(log.contains(kOutOfBounds + " o:10 (11) name:tooFar"));
}

TEST_F(RT2ViewerConverterTest, SingleValueGoesOnlyToTheAimChannelsAtItsChannelId)
{
    // Another AiM channel of the same id, and symbols of other records at offset 5.
    addChannel(table, "aim5b", 20, 2, 1.0, 0.0, false, 145)->m_offset = 5;
    addChannel(table, "page5", 5, 1);
    addChannel(table, "constant5", 5, 2, 1.0, 0.0, false, 5);
    addChannel(table, "gps5", 5, 2, 1.0, 0.0, false, 32);
    dependencies(table);
    for (const char* name : {"aim5", "aim5b", "page5", "constant5", "gps5"})
        requested[name] = -7.0;
    ASSERT_TRUE(decode(packet(145, Bytes{5, 1, 2})));
    EXPECT_DOUBLE_EQ(requested["aim5"], 134.0) << "(258 + 10) x 0.5, as in the page frames";
    EXPECT_DOUBLE_EQ(requested["aim5b"], 258.0);
    for (const char* name : {"page5", "constant5", "gps5"})
    {
        SCOPED_TRACE(name);
        EXPECT_LE(requested[name], LiveValue::kNone) << "a channel id is no offset of another record: "
                                                                "never decoded, so without a value";
    }
    EXPECT_EQ(full.count("rpm"), 0u);
}

TEST_F(RT2ViewerConverterTest, CalculatedValuesAreEvaluatedAfterTheirInputsOfTheSameFrame)
{
    requested["rpmSum"] = 0.0;
    for (uint16_t rpm : {100, 200, 300})
    {
        ASSERT_TRUE(decode(realtimeFrame(1, frame(rpm))));
        const double plus = rpm + 1;
        EXPECT_DOUBLE_EQ(full["rpmPlus"], plus) << rpm;
        EXPECT_DOUBLE_EQ(full["rpmTwice"], plus * 2) << rpm;
        EXPECT_DOUBLE_EQ(requested["rpmSum"], plus * 3) << rpm;
    }
    ASSERT_EQ(converter.getEvaluationLevels().size(), 3u);
}

TEST_F(RT2ViewerConverterTest, AGuardedDivisionGivesTheGuardsValueWhereItsDivisorIsZero)
{
    // Once both branches were evaluated, so the engine standing still failed the channel (0).
    addCalculated(table, "period", "{rpm ? 60000 / rpm : -1}");
    dependencies(table);
    requested["period"] = 5.0;
    LogCapture log;
    const struct
    {
        uint16_t rpm;
        double period;
    } frames[] = {{0, -1}, {3000, 20}, {0, -1}, {1500, 40}};
    for (const auto& f : frames)
    {
        ASSERT_TRUE(decode(realtimeFrame(1, frame(f.rpm))));
        EXPECT_DOUBLE_EQ(requested["period"], f.period) << f.rpm;
    }
    EXPECT_EQ(log.countContaining("divide by zero"), 0u);
}

TEST_F(RT2ViewerConverterTest, ElementNamesAndTheTimeAreCopiedInForExpressions)
{
    addCalculated(table, "timeTwice", "{withTime + 0}");
    dependencies(table);
    requested["timeTwice"] = 0.0;
    requested["time"] = 12.5;
    requested["tbl[3]"] = 7.5;
    ASSERT_TRUE(decode(realtimeFrame(1, frame(1))));
    EXPECT_DOUBLE_EQ(full["time"], 12.5);
    EXPECT_DOUBLE_EQ(full["tbl[3]"], 7.5);
    EXPECT_DOUBLE_EQ(requested["timeTwice"], 25.0);
    EXPECT_DOUBLE_EQ(requested["time"], 12.5) << "the time is the log's, never decoded";
    EXPECT_DOUBLE_EQ(requested["tbl[3]"], 7.5);
}

TEST_F(RT2ViewerConverterTest, RequestedBitFieldGetsTheValueOfItsBits)
{
    requested["engineState"] = 0.0;
    ASSERT_TRUE(decode(realtimeFrame(1, frame(1, 0, 0, 0x5C))));
    EXPECT_DOUBLE_EQ(requested["engineState"], 8.0) << "bits 2 to 4 of 0x5C are 7, plus the offset 1";
    ASSERT_TRUE(decode(packet(145, Bytes{5, 0, 1})));
    EXPECT_DOUBLE_EQ(requested["engineState"], 8.0) << "kept while its page does not come";
}

TEST_F(RT2ViewerConverterTest, FramesShorterThanTheirLayoutAreRefusedAndChangeNothing)
{
    requested["rpm"] = 4.0;
    requested["aim5"] = 5.0;
    const struct
    {
        int type;
        Bytes payload;
    } cases[] = {
        {7, {}}, {7, {0, 0}}, {65, {}}, {65, {0, 0, 100}}, {145, {}}, {145, {5, 1}},
    };
    for (const auto& row : cases)
    {
        LogCapture log;
        EXPECT_FALSE(decode(packet(uint8_t(row.type), row.payload))) << row.type << " " << row.payload.size();
        EXPECT_EQ(log.countContaining("refused"), 1u) << row.type << " " << row.payload.size();
        EXPECT_DOUBLE_EQ(requested["rpm"], 4.0);
        EXPECT_DOUBLE_EQ(requested["aim5"], 5.0);
        EXPECT_TRUE(full.empty());
    }
    EXPECT_TRUE(decode(packet(145, Bytes{5, 1, 2})));
    EXPECT_TRUE(decode(packet(65, Bytes{0, 0, 0, 100})));
    EXPECT_TRUE(decode(realtimeFrame(1, Bytes{})));
}

TEST_F(RT2ViewerConverterTest, OtherPacketTypesAreNotFrames)
{
    requested["rpm"] = 4.0;
    for (int type : {1, 5, 13, 63, 144, 146})
        EXPECT_FALSE(decode(packet(uint8_t(type), Bytes{0, 0, 1, 9, 9, 9}))) << type;
    EXPECT_TRUE(full.empty());
    EXPECT_DOUBLE_EQ(requested["rpm"], 4.0);
}

TEST_F(RT2ViewerConverterTest, NamesTheDescriptionLacksKeepWhatOthersWrote)
{
    requested["lapTime"] = 61.5;
    ASSERT_TRUE(decode(realtimeFrame(1, frame(1))));
    EXPECT_DOUBLE_EQ(requested["lapTime"], 61.5);
}

TEST_F(RT2ViewerConverterTest, ResetForgetsEveryDecodedValue)
{
    requested["rpmSum"] = 0.0;
    ASSERT_TRUE(decode(realtimeFrame(1, frame(10))));
    ASSERT_FALSE(full.empty());
    converter.reset();
    EXPECT_TRUE(full.empty());
    ASSERT_TRUE(decode(realtimeFrame(1, frame(20))));
    EXPECT_DOUBLE_EQ(requested["rpmSum"], 63.0) << "the evaluator works after its caches went";
}

TEST(RT2ViewerConverterOwnMapTest, WithoutAFullMapTheConverterKeepsItsOwn)
{
    SymbolMgr table;
    addChannel(table, "rpm", 0, 1);
    RT2ViewerConverter converter(&table);
    DoubleHash requested;
    requested["rpm"] = 0.0;
    ASSERT_TRUE(converter.decodePacket(realtimeFrame(1, Bytes{9}), &requested));
    EXPECT_DOUBLE_EQ((*converter.getFullMap())["rpm"], 9.0);
    EXPECT_DOUBLE_EQ(requested["rpm"], 9.0);

    LogCapture log;
    converter.printViewerModell();
    EXPECT_TRUE(log.contains("RT2ViewerConverter::printViewerModell() size: 1"));
    EXPECT_TRUE(log.contains("RT2ViewerConverter::printViewerModell(): rpm=9.000000"));
}

TEST(RT2ViewerConverterOwnMapTest, WithoutASymbolTableNothingIsDecoded)
{
    RT2ViewerConverter converter(nullptr);
    DoubleHash requested;
    requested["rpm"] = 2.0;
    EXPECT_TRUE(converter.decodePacket(realtimeFrame(1, Bytes{9}), &requested));
    EXPECT_DOUBLE_EQ(requested["rpm"], 2.0);
    EXPECT_TRUE(converter.getFullMap()->empty());
}

// What the decoder keeps between frames must follow every change made between them.
TEST_F(RT2ViewerConverterTest, DescriptionChangedBetweenFramesIsDecodedWithTheNewSymbols)
{
    requested["rpm"] = 0.0;
    requested["rpmTwice"] = 0.0;
    ASSERT_TRUE(decode(realtimeFrame(1, frame(0x0102, 30, 40))));
    ASSERT_DOUBLE_EQ(requested["rpm"], 0x0102);

    // The old symbol is destroyed: reading it again would be a use after free.
    auto* moved = new Symbol;
    moved->setDefinition("rpm", "", false, 0, 3);
    moved->setScaling(2.0, 0.0, 0, 0, 0);
    moved->setStorage(false, 1);
    moved->m_recordId = 1;
    table.replaceSymbol(moved);
    dependencies(table);
    ASSERT_TRUE(decode(realtimeFrame(1, frame(0x0102, 30, 40))));
    EXPECT_DOUBLE_EQ(requested["rpm"], 80.0) << "byte 3 times 2";
    EXPECT_DOUBLE_EQ(requested["rpmTwice"], 162.0);

    addChannel(table, "late", 8, 1);
    requested["late"] = 0.0;
    Bytes bytes = frame(1);
    bytes[8] = 9;
    ASSERT_TRUE(decode(realtimeFrame(1, bytes)));
    EXPECT_DOUBLE_EQ(requested["late"], 9.0) << "a channel added to the page";
}

TEST_F(RT2ViewerConverterTest, ReloadedDescriptionIsDecodedAndItsLostSymbolsAreNeverRead)
{
    requested["rpm"] = 0.0;
    requested["map"] = 0.0;
    requested["rpmSum"] = 0.0;
    requested["engineState"] = 0.0;
    ASSERT_TRUE(decode(realtimeFrame(1, frame(100, 30, 0, 0x5C))));
    ASSERT_DOUBLE_EQ(requested["rpmSum"], 303.0);

    // A new description in which map, the bit field and the calculated values are gone.
    table.clear();
    addChannel(table, "rpm", 2, 1);
    dependencies(table);
    requested["map"] = 1.5;
    requested["rpmSum"] = 2.5;
    requested["engineState"] = 3.5;
    ASSERT_TRUE(decode(realtimeFrame(1, frame(100, 30, 0, 0x5C))));
    EXPECT_DOUBLE_EQ(requested["rpm"], 30.0) << "rpm now at offset 2";
    EXPECT_DOUBLE_EQ(requested["map"], 1.5) << "names without a symbol keep what they hold";
    EXPECT_DOUBLE_EQ(requested["rpmSum"], 2.5);
    EXPECT_DOUBLE_EQ(requested["engineState"], 3.5);
    EXPECT_TRUE(converter.getEvaluationLevels().empty());
}

TEST_F(RT2ViewerConverterTest, LevelsOfAChangedDescriptionAreRebuiltWithoutANewOrder)
{
    // The log history orders the calculated values only when its filters change, then
    // decodes many packets.
    requested["rpmTwice"] = 0.0;
    converter.buildEvaluationOrder(&requested);
    ASSERT_TRUE(converter.decodePacket(realtimeFrame(1, frame(10)), &requested));
    ASSERT_DOUBLE_EQ(requested["rpmTwice"], 22.0);

    auto* replaced = new Symbol;
    replaced->setExpression("rpmPlus", "{rpm + 5}");
    table.replaceSymbol(replaced);
    dependencies(table);
    ASSERT_TRUE(converter.decodePacket(realtimeFrame(1, frame(10)), &requested));
    EXPECT_DOUBLE_EQ(full["rpmPlus"], 15.0) << "the new expression, of the new symbol";
    EXPECT_DOUBLE_EQ(requested["rpmTwice"], 30.0);
    ASSERT_EQ(converter.getEvaluationLevels().size(), 2u);
    EXPECT_EQ(converter.getEvaluationLevels()[0].count(replaced), 1u);
}

TEST_F(RT2ViewerConverterTest, RebuiltDependenciesReachTheNextFrame)
{
    addCalculated(table, "lateSum", "{rpmPlus * 3}");
    requested["lateSum"] = 0.0;
    LogCapture log;
    ASSERT_TRUE(decode(realtimeFrame(1, frame(10))));
    EXPECT_TRUE(converter.getEvaluationLevels().empty()) << "no dependencies known yet";

    dependencies(table);
    ASSERT_TRUE(decode(realtimeFrame(1, frame(10))));
    ASSERT_EQ(converter.getEvaluationLevels().size(), 2u);
    EXPECT_DOUBLE_EQ(full["rpmPlus"], 11.0);
    EXPECT_DOUBLE_EQ(requested["lateSum"], 33.0);
}

TEST_F(RT2ViewerConverterTest, RequestsAddedAndReleasedBetweenFramesCountFromTheNextFrame)
{
    requested["rpm"] = 0.0;
    requested["rpmTwice"] = 0.0;
    ASSERT_TRUE(decode(realtimeFrame(1, frame(10, 30, 5))));
    ASSERT_EQ(converter.getEvaluationLevels().size(), 2u);

    // One name out and another in: the same number of entries, likely in the freed memory.
    requested.erase("rpm");
    requested["clt"] = 0.0;
    ASSERT_TRUE(decode(realtimeFrame(1, frame(11, 30, 6))));
    EXPECT_EQ(requested.count("rpm"), 0u) << "a released name is not written back";
    EXPECT_DOUBLE_EQ(requested["clt"], 6.0);
    EXPECT_DOUBLE_EQ(requested["rpmTwice"], 24.0);

    requested.erase("rpmTwice");
    requested["rpmSum"] = 0.0;
    requested["map"] = 0.0;
    ASSERT_TRUE(decode(realtimeFrame(1, frame(12, 30, 7))));
    EXPECT_EQ(requested.count("rpmTwice"), 0u);
    EXPECT_DOUBLE_EQ(requested["rpmSum"], 39.0);
    EXPECT_DOUBLE_EQ(requested["map"], 20.0);
    EXPECT_EQ(converter.getEvaluationLevels().size(), 3u);

    requested.clear();
    ASSERT_TRUE(decode(realtimeFrame(1, frame(13))));
    EXPECT_TRUE(requested.empty());
    EXPECT_TRUE(converter.getEvaluationLevels().empty());

    // Another map altogether, as the log history's filters use.
    DoubleHash other;
    other["rpm"] = 0.0;
    converter.buildEvaluationOrder(&other);
    ASSERT_TRUE(converter.decodePacket(realtimeFrame(1, frame(14)), &other));
    EXPECT_DOUBLE_EQ(other["rpm"], 14.0);
}

TEST_F(RT2ViewerConverterTest, FullMapEmptiedOrRefilledByOthersBetweenFramesIsFoundAgain)
{
    requested["rpm"] = 0.0;
    requested["rpmTwice"] = 0.0;
    ASSERT_TRUE(decode(realtimeFrame(1, frame(10))));
    const size_t entries = full.size();

    // As many other names as there were entries, in the memory the old ones left.
    full.clear();
    for (size_t i = 0; i < entries; ++i)
        full[wxString::Format("cfg%d", int(i))] = -1.0;
    ASSERT_TRUE(decode(realtimeFrame(1, frame(20))));
    EXPECT_DOUBLE_EQ(full["rpm"], 20.0);
    EXPECT_DOUBLE_EQ(requested["rpm"], 20.0);
    EXPECT_DOUBLE_EQ(requested["rpmTwice"], 42.0);
    for (size_t i = 0; i < entries; ++i)
        EXPECT_DOUBLE_EQ(full[wxString::Format("cfg%d", int(i))], -1.0) << i;

    // A map holding every configuration value as well is looked up by name.
    for (int i = 0; i < 3000; ++i)
        full[wxString::Format("big%d", i)] = 1.0;
    for (uint16_t rpm : {30, 40})
    {
        ASSERT_TRUE(decode(realtimeFrame(1, frame(rpm))));
        EXPECT_DOUBLE_EQ(requested["rpm"], rpm);
        EXPECT_DOUBLE_EQ(requested["rpmTwice"], (rpm + 1) * 2.0);
    }
    full.clear();
    for (uint16_t rpm : {50, 60})
    {
        ASSERT_TRUE(decode(realtimeFrame(1, frame(rpm))));
        EXPECT_DOUBLE_EQ(full["rpm"], rpm);
        EXPECT_DOUBLE_EQ(requested["rpmTwice"], (rpm + 1) * 2.0);
    }

    converter.reset();
    ASSERT_TRUE(decode(realtimeFrame(1, frame(70))));
    EXPECT_DOUBLE_EQ(full["rpm"], 70.0);
}

TEST(RT2ViewerConverterOwnMapTest, EntryFreedAndTakenByAnotherNameBelongsToThatName)
{
    // With one entry per map, a name erased and another added most likely get the same
    // memory at the same place in the map.
    SymbolMgr table;
    addChannel(table, "rpm", 0, 1);
    addChannel(table, "map", 1, 1, 1.0, 0.0, false, 9);
    DoubleHash full;
    RT2ViewerConverter converter(&table, &full);
    DoubleHash requested;
    requested["rpm"] = 0.0;
    ASSERT_TRUE(converter.decodePacket(realtimeFrame(1, Bytes{9, 4}), &requested));
    ASSERT_EQ(full.size(), 1u);

    full.erase("rpm");
    full["other"] = -1.0;
    requested.erase("rpm");
    requested["map"] = 3.0;
    ASSERT_TRUE(converter.decodePacket(realtimeFrame(1, Bytes{8, 4}), &requested));
    EXPECT_DOUBLE_EQ(full["other"], -1.0);
    EXPECT_DOUBLE_EQ(full["rpm"], 8.0);
    EXPECT_EQ(requested.count("rpm"), 0u);
    EXPECT_LE(requested["map"], LiveValue::kNone) << "map is on another page, never decoded: no value";
}

// A channel computed from a setting of the configuration pages (lambda = afr / stoichAfr) has
// no value while the setting is not read: the inputs' "no value", never one made with 0 for the
// setting. Once the setting is there it is computed from the same frame's inputs.
TEST(RT2ViewerConverterSettingTest, AChannelComputedFromASettingWaitsForTheSettingToBeRead)
{
    SymbolMgr table;
    addChannel(table, "afr", 0, 1, 0.1);
    addConstant(table, "stoichAfr", 14);
    addCalculated(table, "lambda", "{afr / stoichAfr}");
    addCalculated(table, "afrPlus", "{afr + 1}");
    dependencies(table);
    DoubleHash full;
    DoubleHash requested;
    requested["lambda"] = 0.0;
    requested["afrPlus"] = 0.0;
    RT2ViewerConverter converter(&table, &full);
    const auto decode = [&](uint8_t afr) {
        converter.buildEvaluationOrder(&requested);
        return converter.decodePacket(realtimeFrame(1, Bytes{afr, 0, 0, 0}), &requested);
    };

    ASSERT_TRUE(decode(147));
    EXPECT_LE(requested["lambda"], LiveValue::kNone) << "no value before the pages are read";
    EXPECT_NEAR(requested["afrPlus"], 15.7, 1e-9) << "a channel of the frame alone is computed";

    // The configuration viewers put the setting into the full map once its page is read.
    full["stoichAfr"] = 14.7;
    ASSERT_TRUE(decode(147));
    EXPECT_NEAR(requested["lambda"], 1.0, 1e-9);
    ASSERT_TRUE(decode(132));
    EXPECT_NEAR(requested["lambda"], 13.2 / 14.7, 1e-9);
}

// A setting asked for itself (a gauge of the stoichiometric ratio) has no value either until it
// is read, and asking for it does not enter a 0 that a computed channel would take for it.
TEST(RT2ViewerConverterSettingTest, ASettingAskedForBeforeItIsReadHasNoValueAndIsNotMadeUp)
{
    SymbolMgr table;
    addChannel(table, "afr", 0, 1, 0.1);
    addConstant(table, "stoichAfr", 14);
    addCalculated(table, "lambda", "{afr / stoichAfr}");
    dependencies(table);
    DoubleHash full;
    DoubleHash requested;
    requested["stoichAfr"] = 0.0;
    requested["lambda"] = 0.0;
    RT2ViewerConverter converter(&table, &full);
    for (int frame = 0; frame < 2; ++frame)
    {
        converter.buildEvaluationOrder(&requested);
        ASSERT_TRUE(converter.decodePacket(realtimeFrame(1, Bytes{147, 0, 0, 0}), &requested));
        EXPECT_LE(requested["stoichAfr"], LiveValue::kNone) << frame;
        EXPECT_LE(requested["lambda"], LiveValue::kNone) << frame;
        EXPECT_EQ(full.count("stoichAfr"), 0u) << frame;
    }
    full["stoichAfr"] = 14.7;
    converter.buildEvaluationOrder(&requested);
    ASSERT_TRUE(converter.decodePacket(realtimeFrame(1, Bytes{147, 0, 0, 0}), &requested));
    EXPECT_DOUBLE_EQ(requested["stoichAfr"], 14.7);
    EXPECT_NEAR(requested["lambda"], 1.0, 1e-9);
}

namespace
{
// The sample description's mix: ECU channels of page 1 with values calculated from them and
// from a setting, the GPS receiver's position channels of page 32 with one calculated from
// them, and one value that reads both.
class RT2ViewerConverterSourcesTest : public testing::Test
{
protected:
    RT2ViewerConverterSourcesTest() : converter(&table, &full)
    {
        full["stoichAfr"] = 14.7;
        addChannel(table, "rpm", 0, 2);
        addChannel(table, "clt", 2, 1, 1.0, -40.0);
        addChannel(table, "afr", 3, 1, 0.1);
        addBitField(table, "engineState", 4, 0, 1, 0);
        addConstant(table, "stoichAfr", 14);
        addCalculated(table, "lambda", "{afr / stoichAfr}");
        addCalculated(table, "rpmPlus", "{rpm + 1}");
        addCalculated(table, "rpmTwice", "{rpmPlus * 2}");
        addChannel(table, "gpsLatitude", 3, 4, 0.000001, 0.0, true, 32);
        addChannel(table, "gpsLongitude", 7, 4, 0.000001, 0.0, true, 32);
        addCalculated(table, "gpsLatTwice", "{gpsLatitude * 2}");
        addCalculated(table, "latTwicePlus", "{gpsLatTwice + 0}");
        addCalculated(table, "rpmAndLat", "{rpm + gpsLatitude}");
        dependencies(table);
        for (const char* name : kEcuNames)
            requested[name] = LiveValue::kNone;
        for (const char* name : kGpsNames)
            requested[name] = LiveValue::kNone;
    }

    // rpm 3000, coolant 90, AFR 14.7, engine state 2.
    void ecuFrame(uint16_t rpm = 3000)
    {
        converter.buildEvaluationOrder(&requested);
        ASSERT_TRUE(converter.decodePacket(realtimeFrame(1, Bytes{uint8_t(rpm >> 8), uint8_t(rpm), 130, 147, 2}),
                                           &requested));
    }
    // A GPS position packet: the position from byte 3 of the payload, after 0, 0, 32.
    void gpsFrame(int32_t latitude = 47285725)
    {
        const auto u = static_cast<uint32_t>(latitude);
        converter.buildEvaluationOrder(&requested);
        ASSERT_TRUE(converter.decodePacket(
            realtimeFrame(32, Bytes{uint8_t(u >> 24), uint8_t(u >> 16), uint8_t(u >> 8), uint8_t(u), 0x01, 0x24, 0x0E,
                                    0x86, 0x80, 0x27, 0x10, 0, 0, 0xFF}),
            &requested));
    }
    std::string liveNames(const std::vector<const char*>& names)
    {
        std::string live;
        for (const char* name : names)
            if (requested[name] > LiveValue::kNone)
                live += std::string(" ") + name + "=" + std::to_string(requested[name]);
        return live;
    }
    std::string deadNames(const std::vector<const char*>& names)
    {
        std::string dead;
        for (const char* name : names)
            if (!(requested[name] > LiveValue::kNone))
                dead += std::string(" ") + name;
        return dead;
    }

    const std::vector<const char*> kEcuNames{"rpm",      "clt",        "afr",      "engineState",
                                             "lambda",   "rpmPlus",    "rpmTwice", "rpmAndLat"};
    const std::vector<const char*> kGpsNames{"gpsLatitude", "gpsLongitude", "gpsLatTwice", "latTwicePlus"};
    SymbolMgr table;
    DoubleHash full;
    DoubleHash requested;
    RT2ViewerConverter converter;
};
} // namespace

// The GPS receiver's packets are frames of the ECU's kind: one of them must not bring the
// ECU's channels back as readings, neither as 0 for a channel never decoded (through their
// formulas: coolant -40, lambda 0) nor as the last reading of a link that went.
TEST_F(RT2ViewerConverterSourcesTest, AGpsFrameGivesNoEcuChannelAValueNeverDecodedOrWithdrawn)
{
    const struct
    {
        const char* road;
        bool ecuBefore;
    } roads[] = {{"no ECU frame yet", false}, {"the ECU's link went", true}};
    for (const auto& road : roads)
    {
        SCOPED_TRACE(road.road);
        // The configuration viewers' setting, read with the pages.
        full["stoichAfr"] = 14.7;
        if (road.ecuBefore)
        {
            ecuFrame();
            gpsFrame();
            ASSERT_EQ(deadNames(kEcuNames), "");
            converter.withdraw(RTDataMgrBase::SOURCE_ECU, &requested);
            EXPECT_EQ(liveNames(kEcuNames), "") << "taken at once, before any frame";
            EXPECT_EQ(deadNames(kGpsNames), "") << "the receiver still streams";
        }
        for (int frame = 0; frame < 3; ++frame)
        {
            gpsFrame(47285725 + frame);
            EXPECT_EQ(liveNames(kEcuNames), "") << frame;
            EXPECT_NEAR(requested["gpsLatitude"], 47.285725 + frame * 1e-6, 1e-9);
            EXPECT_NEAR(requested["latTwicePlus"], 2 * (47.285725 + frame * 1e-6), 1e-9);
            EXPECT_NEAR(requested["gpsLongitude"], 19.140230, 1e-9);
        }
        for (const char* name : {"rpm", "clt", "lambda", "rpmTwice"})
            EXPECT_FALSE(full.count(name) != 0 && full[name] > LiveValue::kNone)
                << name << " " << full[name] << ": the full map holds no reading either";

        // The ECU back: its own frame's values.
        ecuFrame(2500);
        EXPECT_EQ(deadNames(kEcuNames), "");
        EXPECT_DOUBLE_EQ(requested["rpm"], 2500);
        EXPECT_DOUBLE_EQ(requested["clt"], 90);
        EXPECT_NEAR(requested["lambda"], 1.0, 1e-9);
        EXPECT_DOUBLE_EQ(requested["rpmTwice"], 5002);
        EXPECT_DOUBLE_EQ(requested["engineState"], 2);
        EXPECT_NEAR(requested["rpmAndLat"], 2500 + 47.285727, 1e-6);
        converter.withdraw(RTDataMgrBase::SOURCE_ECU | RTDataMgrBase::SOURCE_GPS, &requested);
        EXPECT_EQ(liveNames(kEcuNames) + liveNames(kGpsNames), "");
        converter.reset();
    }
}

// The receiver falls silent while the ECU runs: its values and those read from them go, the
// ECU's stay live frame after frame, and the receiver's next packet brings its own back.
TEST_F(RT2ViewerConverterSourcesTest, TheGpsReceiverLostTakesOnlyItsOwnValues)
{
    ecuFrame();
    gpsFrame();
    converter.withdraw(RTDataMgrBase::SOURCE_GPS, &requested);
    EXPECT_EQ(liveNames(kGpsNames), "");
    EXPECT_LE(full["gpsLatitude"], LiveValue::kNone);
    EXPECT_DOUBLE_EQ(requested["rpm"], 3000) << "left as it was";
    for (uint16_t rpm : {3100, 3200})
    {
        ecuFrame(rpm);
        EXPECT_EQ(liveNames(kGpsNames), "") << rpm;
        EXPECT_DOUBLE_EQ(requested["rpm"], rpm);
        EXPECT_DOUBLE_EQ(requested["rpmTwice"], 2 * (rpm + 1));
        EXPECT_LE(requested["rpmAndLat"], LiveValue::kNone) << "read from the lost receiver";
    }
    gpsFrame(47000000);
    EXPECT_EQ(deadNames(kEcuNames) + deadNames(kGpsNames), "");
    EXPECT_NEAR(requested["rpmAndLat"], 3200 + 47.0, 1e-9);
}

// The receiver's packets come before the description is read (the GPS link starts with the
// program, the ECU's description with its connection): no channel of the GPS page was decoded
// then, so once the description is there the receiver's values and those read from them have
// none until its next packet, rather than 0 read as a position (and a course from it).
TEST(RT2ViewerConverterLateDescriptionTest, PacketsBeforeTheDescriptionMakeNoValueOfTheirRecordLive)
{
    SymbolMgr table;
    DoubleHash full;
    DoubleHash requested;
    RT2ViewerConverter converter(&table, &full);
    const Bytes gps{0x02, 0xD1, 0x8B, 0xDD, 0x01, 0x24, 0x0E, 0x86, 0x80, 0x27, 0x10, 0, 0, 0xFF};
    for (int packet = 0; packet < 2; ++packet)
    {
        converter.buildEvaluationOrder(&requested);
        converter.decodePacket(realtimeFrame(32, gps), &requested);
    }
    addChannel(table, "rpm", 0, 2);
    addChannel(table, "gpsLatitude", 3, 4, 0.000001, 0.0, true, 32);
    addCalculated(table, "gpsLatTwice", "{gpsLatitude * 2}");
    dependencies(table);
    for (const char* name : {"rpm", "gpsLatitude", "gpsLatTwice"})
        requested[name] = LiveValue::kNone;

    converter.buildEvaluationOrder(&requested);
    ASSERT_TRUE(converter.decodePacket(realtimeFrame(1, Bytes{0x0B, 0xB8, 0, 0, 0}), &requested));
    EXPECT_DOUBLE_EQ(requested["rpm"], 3000);
    EXPECT_LE(requested["gpsLatitude"], LiveValue::kNone);
    EXPECT_LE(requested["gpsLatTwice"], LiveValue::kNone) << "computed from a position never decoded";

    converter.buildEvaluationOrder(&requested);
    ASSERT_TRUE(converter.decodePacket(realtimeFrame(32, gps), &requested));
    // 0x02D18BDD is 47287261.
    EXPECT_NEAR(requested["gpsLatitude"], 47.287261, 1e-9);
    EXPECT_NEAR(requested["gpsLatTwice"], 94.574522, 1e-9);
    EXPECT_DOUBLE_EQ(requested["rpm"], 3000);
}
