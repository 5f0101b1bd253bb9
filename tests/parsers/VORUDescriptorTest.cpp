#include "parsers/VORUDescriptor.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

TEST(VORUDescriptorTest, TableNamesMatchInAnyCaseAndUnknownNamesHaveNoId)
{
    const std::pair<const char*, int> cases[] = {
        {"VORU_TABLE_RPM", 1},           {"voru_table_kpa", 2},        {"VORU_TABLE_VE", 5},
        {"VORU_TABLE_H", 10},            {"VORU_TABLE_CONFIG_SHARED", 21}, {"VORU_TABLE_NINE", -1},
        {"", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VORUDescriptor::getVORUTableId(c.first), c.second) << c.first;
}

TEST(VORUDescriptorTest, PageDeclaredAgainStartsOverAtItsOldPlace)
{
    VORUDescriptor voru;
    voru.addPage(3, "r3", "w3", "VORU_GET_TABLEDATA");
    voru.addPage(4, "r4", "w4", "VORU_GET_TABLEDATA");
    voru.addVORUTableToPage(3, "VORU_TABLE_VE");
    voru.addVORUTableToPage(3, "VORU_TABLE_VE");
    voru.addQt2EcuId(3, 8);
    ASSERT_EQ(voru.getPage(3)->tables, (std::vector<int>{5, 5}));
    voru.addPage(3, "again", "w", "other");
    EXPECT_EQ(voru.getPageList(), (std::vector<int>{3, 4}));
    EXPECT_TRUE(voru.getPage(3)->tables.empty());
    EXPECT_EQ(voru.getPage(3)->ecuPageId, -1);
    EXPECT_EQ(voru.getPage(3)->packetType, 0);
    EXPECT_EQ(voru.getPage(3)->readCommand, "again");
}

TEST(VORUDescriptorTest, UnknownPagesAndNamesChangeNothing)
{
    LogCapture log;
    VORUDescriptor voru;
    voru.addQt2EcuId(5, 1);
    EXPECT_TRUE(log.contains("Page not found! ( id = 5 )"));
    voru.addVORUTableToPage(5, "VORU_TABLE_VE");
    EXPECT_EQ(voru.getTable(5), nullptr) << "a table of an undeclared page is ignored";
    voru.addVORUTable("VORU_TABLE_NINE", 1, 2, "x");
    EXPECT_EQ(voru.getTable(-1), nullptr);
    voru.addRealTimePage("cmd", "voru_rt_mt_normal");
    EXPECT_TRUE(voru.getRealTimeCommands().empty()) << "sensor-type names match exactly";
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines().back().level, wxLOG_Error);
}

TEST(VORUDescriptorTest, ConfigurationPagesJoinTheirKind)
{
    VORUDescriptor voru;
    voru.addPage(7, "r", "w", "VORU_GET_CONFIG_2");
    voru.addPage(8, "r", "w", "voru_get_config_2");
    voru.addVORUConfig("VORU_GET_CONFIG_2", 0, 120, "second");
    voru.addVORUConfig("SOMETHING_ELSE", 1, 2, "unknown");
    EXPECT_EQ(voru.getPage(8)->packetType, VORUDescriptor::VORU_GET_CONFIG_2);
    ASSERT_NE(voru.getConfig(14), nullptr);
    EXPECT_EQ(voru.getConfig(14)->pages, (std::vector<int>{7, 8}));
    EXPECT_EQ(voru.getConfig(14)->size, 120);
    ASSERT_NE(voru.getConfig(VORUDescriptor::VORU_CONFIG_UNKNOWN), nullptr);
    EXPECT_EQ(voru.getConfig(VORUDescriptor::VORU_CONFIG_UNKNOWN)->text, "unknown");
}
