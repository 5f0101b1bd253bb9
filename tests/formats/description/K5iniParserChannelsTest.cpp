#include "formats/description/K5iniParser.h"

#include "IniFixture.h"

#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolGroup.h"
#include "support/LogCapture.h"

#include <vector>

namespace
{
class K5iniParserChannelsTest : public IniFixture
{
protected:
    void SetUp() override
    {
        IniFixture::SetUp();
        LogCapture log;
        ASSERT_EQ(read("channels.ini"), 0);
        m_log = log.lines();
    }

    bool logged(const wxString& text) const
    {
        for (const LogCapture::Line& line : m_log)
        {
            if (line.text == text)
                return true;
        }
        return false;
    }

    std::vector<LogCapture::Line> m_log;
};
}

TEST_F(K5iniParserChannelsTest, ScalarChannelLiesOnTheCurrentPageOfTheLiveRecord)
{
    const Symbol& tps = symbol("tps");
    EXPECT_FALSE(tps.m_isConst);
    EXPECT_EQ(tps.m_pageNo, 4);
    EXPECT_EQ(tps.m_offset, 20);
    EXPECT_EQ(tps.m_sizeOf, 2);
    EXPECT_TRUE(tps.m_signed);
    EXPECT_EQ(tps.m_units, "%");
    EXPECT_DOUBLE_EQ(tps.m_scale, 0.5);
    EXPECT_DOUBLE_EQ(tps.m_lo, -10.0);
    EXPECT_DOUBLE_EQ(tps.m_hi, 110.0);
    EXPECT_EQ(tps.m_digits, 1);
    EXPECT_EQ(tps.m_recordId, 1);
    EXPECT_EQ(tps.m_loText, "-10");
    EXPECT_EQ(tps.m_hiText, "110");
    EXPECT_EQ(m_data.getSymbolMgr().findById(1)->count("tps"), 1u);
}

TEST_F(K5iniParserChannelsTest, QuotedLimitsBecomeAnnotationTextsAndZeroLimits)
{
    const Symbol& map = symbol("map");
    EXPECT_DOUBLE_EQ(map.m_lo, 0.0);
    EXPECT_DOUBLE_EQ(map.m_hi, 0.0);
    EXPECT_EQ(map.m_loText, "low");
    EXPECT_EQ(map.m_hiText, "high");
}

TEST_F(K5iniParserChannelsTest, CalculatedChannelHasNoPlaceAndNoSourceInOutputChannels)
{
    const Symbol& speed = symbol("speed");
    EXPECT_EQ(speed.m_expr, "rpm * 2");
    EXPECT_EQ(speed.m_loText, "fast");
    EXPECT_EQ(speed.m_hiText, "slow");
    EXPECT_EQ(speed.m_pageNo, 0);
    EXPECT_EQ(speed.m_offset, -1);
    EXPECT_EQ(speed.m_recordId, -1);
}

TEST_F(K5iniParserChannelsTest, DuplicatesAreReportedAndBadTypesDropTheChannel)
{
    EXPECT_EQ(std::vector<wxString>(m_messages.begin(), m_messages.end()),
              (std::vector<wxString>{
                  wxString::Format("Type field error! in line :%d",
                                   lineOf("channels.ini", "broken = scalar, X08, 30, \"\", 1, 0, 0, 1, 0")),
                  wxString::Format("Duplicate symbol! : rpm - line : %d",
                                   lineOf("channels.ini", "rpm = scalar, U08, 40, \"rpm\", 1, 0, 0, 255, 0")),
              }));
    EXPECT_EQ(m_data.getSymbol("broken"), nullptr);
    EXPECT_EQ(m_data.getSymbol("block"), nullptr) << "size is no class word";
    EXPECT_EQ(symbol("rpm").m_offset, 40);
}

TEST_F(K5iniParserChannelsTest, HighWaterMarkIsTheLastByteOfAnyLiveChannel)
{
    EXPECT_EQ(m_data.m_outputChannelHighWater, 100);
    MTConfigData fresh;
    EXPECT_EQ(fresh.m_outputChannelHighWater, -1);
}

TEST_F(K5iniParserChannelsTest, CompanionSectionsSetSourceGroupAndIndex)
{
    const Symbol& lat = symbol("lat");
    EXPECT_EQ(lat.m_recordId, 32);
    ASSERT_NE(lat.m_group, nullptr);
    EXPECT_EQ(lat.m_group, m_data.getSymbolGroup("GPSData"));
    EXPECT_EQ(lat.m_sizeOf, 4);
    EXPECT_EQ(symbol("heading").m_recordId, 32) << "calculated channels of the section too";

    const Symbol& aim = symbol("aimRpm");
    EXPECT_EQ(aim.m_recordId, 145);
    EXPECT_EQ(aim.m_groupParam, 7);
    EXPECT_EQ(aim.m_group, nullptr) << "the reader makes no AiM group";

    EXPECT_EQ(symbol("voruTemp").m_recordId, 0);
    EXPECT_DOUBLE_EQ(symbol("voruTemp").m_trans, -40.0);
}

TEST_F(K5iniParserChannelsTest, ReadCommandIsTheLastOneOutsideSizeLines)
{
    EXPECT_EQ(m_data.m_voruDescriptor.getOchGetCommand(), "B")
        << "a line of the GPS section whose second field is size never reaches the reader";
}

TEST_F(K5iniParserChannelsTest, VoruSectionFillsTheDescriptor)
{
    const VORUDescriptor& voru = m_data.m_voruDescriptor;
    EXPECT_EQ(voru.getBurnCommand(), "burn");
    EXPECT_EQ(voru.getMTReadRealTimeCommand("VORU_RT_MT_EXT"), "r");
    EXPECT_EQ(voru.getMTReadRealTimeCommand("VORU_RT_MT_NORMAL"), "q");
    EXPECT_TRUE(logged("VORUDescriptor::addRealTimePage() - VoruSensorType not found for ->voru_rt_mt_ext<-"));

    EXPECT_EQ(voru.getPageList(), (std::vector<int>{1, 2}));
    const VORUPageRecord* page1 = voru.getPage(1);
    ASSERT_NE(page1, nullptr);
    EXPECT_EQ(page1->readCommand, "r1");
    EXPECT_EQ(page1->writeCommand, "w1");
    EXPECT_EQ(page1->packetType, VORUDescriptor::VORU_GET_TABLEDATA);
    EXPECT_EQ(page1->tables, (std::vector<int>{1, 2, 5})) << "three table names give three assignments";
    EXPECT_EQ(page1->ecuPageId, 9);

    const VORUPageRecord* page2 = voru.getPage(2);
    ASSERT_NE(page2, nullptr);
    EXPECT_EQ(page2->packetType, VORUDescriptor::VORU_GET_CONFIG_1);
    const VORUTableRecord* config = voru.getConfig(VORUDescriptor::VORU_GET_CONFIG_1);
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->pages, (std::vector<int>{2}));
    EXPECT_EQ(config->size, 200);
    EXPECT_EQ(config->text, "config one");

    const VORUTableRecord* rpm = voru.getTable(1);
    ASSERT_NE(rpm, nullptr);
    EXPECT_EQ(rpm->offset, 0);
    EXPECT_EQ(rpm->size, 16);
    EXPECT_EQ(rpm->text, "rpm axis");
    EXPECT_EQ(rpm->pages, (std::vector<int>{1}));
    EXPECT_TRUE(logged("Page not found! ( id = 7 )"));
}

TEST_F(K5iniParserChannelsTest, DatalogEntriesKeepTheirFieldsInOrder)
{
    ASSERT_EQ(m_data.m_datalogEntries.size(), 2u);
    const DatalogEntry& rpm = m_data.m_datalogEntries[0];
    EXPECT_EQ(rpm.name, "rpm");
    EXPECT_EQ(rpm.label, "RPM");
    EXPECT_EQ(rpm.type, "int");
    EXPECT_EQ(rpm.format, "%d");
    const DatalogEntry& map = m_data.m_datalogEntries[1];
    EXPECT_EQ(map.name, "map");
    EXPECT_EQ(map.label, "MAP");
    EXPECT_EQ(map.type, "");
    EXPECT_EQ(map.format, "");
}

TEST_F(K5iniParserChannelsTest, ClearEmptiesTheLiveDescriptionButKeepsTheCommandOfTheChannels)
{
    m_data.clear();
    EXPECT_EQ(m_data.m_outputChannelHighWater, -1);
    EXPECT_TRUE(m_data.m_datalogEntries.empty());
    EXPECT_TRUE(m_data.m_voruDescriptor.getPageList().empty());
    EXPECT_EQ(m_data.m_voruDescriptor.getPage(1), nullptr);
    EXPECT_EQ(m_data.m_voruDescriptor.getTable(1), nullptr);
    EXPECT_TRUE(m_data.m_voruDescriptor.getRealTimeCommands().empty());
    EXPECT_EQ(m_data.m_voruDescriptor.getBurnCommand(), "");
    EXPECT_EQ(m_data.m_voruDescriptor.getOchGetCommand(), "B");
    EXPECT_EQ(m_data.m_voruDescriptor.getMTReadRealTimeCommand("VORU_RT_MT_EXT"), "");
    EXPECT_EQ(m_data.getSymbol("rpm"), nullptr);
    EXPECT_EQ(m_data.getSymbolGroup("GPSData"), nullptr);
}
