/*
 * Checks the descriptor that files pages, their tables and configuration blocks, ECU ids and
 * real-time commands, and answers queries about them. The first tests call the add and set methods
 * directly; VORUDescriptorIniTest reads voru.ini anew for each test and then only queries. A page
 * must be declared before tables or an ECU id can be attached to it; what names an undeclared page
 * is dropped.
 */
#include "formats/description/VORUDescriptor.h"

#include "IniFixture.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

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
    // A table listed twice is kept twice, and it counts twice in the page size as well.
    ASSERT_EQ(voru.getPage(3)->tables, (std::vector<int>{5, 5}));
    // Declaring page 3 again builds its record anew: tables and ECU id 8 are gone and the type is
    // 0, while its place before page 4 stays.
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
    voru.setVORUTableInfo("VORU_TABLE_NINE", 1, 2, "x");
    // An unknown name has the id -1, so a record made for it would turn up here.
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
    // Spelled in lower case, yet it joins page 7 under kind 14: the case of this name does not
    // matter, unlike that of the sensor types.
    voru.addPage(8, "r", "w", "voru_get_config_2");
    // The pages are already listed when size and text arrive; setting these must not empty that
    // list.
    voru.setVORUConfigInfo("VORU_GET_CONFIG_2", 0, 120, "second");
    voru.setVORUConfigInfo("SOMETHING_ELSE", 1, 2, "unknown");
    EXPECT_EQ(voru.getPage(8)->packetType, VORUDescriptor::VORU_GET_CONFIG_2);
    ASSERT_NE(voru.getConfig(14), nullptr);
    EXPECT_EQ(voru.getConfig(14)->pages, (std::vector<int>{7, 8}));
    EXPECT_EQ(voru.getConfig(14)->size, 120);
    EXPECT_EQ(voru.getConfig(255), nullptr) << "an unknown configuration name is ignored";
    EXPECT_EQ(voru.getConfig(14)->text, "second");
}

namespace
{
class VORUDescriptorIniTest : public IniFixture
{
protected:
    void SetUp() override
    {
        IniFixture::SetUp();
        // Lives only until SetUp ends, so m_log holds the messages from reading the file, and a
        // test can open its own capture for those of its queries.
        LogCapture log;
        // A fatal failure in SetUp makes GoogleTest skip the test body.
        ASSERT_EQ(read("voru.ini"), 0);
        m_log = log.lines();
    }

    // Counts log lines, so a line with the part in it twice still counts once.
    size_t logged(const wxString& part) const
    {
        size_t count = 0;
        for (const LogCapture::Line& line : m_log)
            count += line.text.Contains(part) ? 1 : 0;
        return count;
    }

    const VORUDescriptor& voru() const { return m_data.m_voruDescriptor; }

    std::vector<LogCapture::Line> m_log;
};
}

TEST_F(VORUDescriptorIniTest, QueriesAnswerAsTheDescriptionDeclares)
{
    const VORUDescriptor& v = voru();
    // Table queries take the page type first and the id second: type 5 goes with a table id, a
    // configuration kind with itself, as in 14, 14. Page 1 lists tables 1, 2 and 3, of which 3 has
    // no entry, so 4 + 3 = 7 remains. Page 5 lists table 5 twice at 64 each, so its size is 128.
    const struct
    {
        const char* what;
        int actual;
        int expected;
    } cases[] = {
        {"a VORU_GET_CONFIG_2 page has type 14", v.getPageType(2), 14},
        {"its size is that of its voru_config entry", v.getPageSize(2), 120},
        {"a configuration page without voru_config entry has size 0", v.getPageSize(4), 0},
        {"and its kind no block size", v.getTableSize(13, 13), -1},
        {"table data pages have type 5", v.getPageType(1), 5},
        {"a page sums its tables, one without size left out", v.getPageSize(1), 4 + 3},
        {"a table listed twice counts twice", v.getPageSize(5), 2 * 64},
        {"the table sizes alone", v.getTablesSize(5), 2 * 64},
        {"a table page has no configuration size", v.getConfigSize(5), 0},
        {"a page without tables", v.getPageSize(6), 0},
        {"an undeclared page has no type", v.getPageType(99), -1},
        {"nor size", v.getPageSize(99), 0},
        {"a page declared again loses its ECU id", v.getEcuPageId(3), -1},
        {"and nobody has that id any more", v.getPageIdByEcuId(8), -1},
        {"an ECU id given before its page has no effect", v.getEcuPageId(6), -1},
        {"nor is it found", v.getPageIdByEcuId(4), -1},
        {"an ECU id of a declared page", v.getEcuPageId(1), 9},
        {"found the other way round", v.getPageIdByEcuId(9), 1},
        {"pages in the order of their first declaration", v.getPageCount(), 6},
        {"a page declared again keeps its place", v.getPageIdAt(2), 3},
        {"the last position", v.getPageIdAt(5), 6},
        {"position -1", v.getPageIdAt(-1), -1},
        {"position getPageCount()", v.getPageIdAt(v.getPageCount()), -1},
        {"lower-case table name", v.getTableOffset(5, 1), 0},
        {"lower-case table name in a page", v.getTableSize(5, 2), 3},
        {"table offsets", v.getTableOffset(5, 5), 20},
        {"a listed table without entry has no offset", v.getTableOffset(5, 3), -1},
        {"nor size", v.getTableSize(5, 3), -1},
        {"configuration block offset", v.getTableOffset(14, 14), 0},
        {"a kind that is neither", v.getTableSize(7, 5), -1},
        {"table records: RPM, KPA, IGN, LAMBDA, VE", v.getTableCount(), 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.what;

    EXPECT_EQ(v.getTablePages(14, 14), (std::vector<int>{2}));
    EXPECT_EQ(v.getTablePages(13, 13), (std::vector<int>{4}));
    EXPECT_TRUE(v.getTablePages(14, 2).empty()) << "a configuration kind is asked for with its kind as id";
    // Two different answers that happen to look alike: first the pages holding table 5, with page
    // 5 named once per listing, then the tables of page 5.
    EXPECT_EQ(v.getTablePages(5, 5), (std::vector<int>{5, 5}));
    EXPECT_EQ(v.getPageTables(5), (std::vector<int>{5, 5}));
    EXPECT_EQ(v.getPageTables(1), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(v.getPageTables(3).empty()) << "a page declared again starts without tables";
    EXPECT_TRUE(v.getPageTables(99).empty());
    EXPECT_EQ(v.getPageReadCommand(3), "again");
    EXPECT_EQ(v.getPageWriteCommand(1), "w1");
    EXPECT_EQ(v.getPageReadCommand(99), "");
    EXPECT_EQ(v.getTableText(14, 14), "second");
    EXPECT_EQ(v.getTableText(5, 5), "ve");
    EXPECT_EQ(v.getTableText(13, 13), "") << "the entry of an unknown kind does not land anywhere";
    EXPECT_EQ(v.getConfig(255), nullptr);
    EXPECT_EQ(v.getBurnCommand(), "b");
    EXPECT_TRUE(v.hasPage(6));
    EXPECT_FALSE(v.hasPage(7));
}

TEST_F(VORUDescriptorIniTest, LogsWhatItCannotPlace)
{
    EXPECT_EQ(logged("Page not found! ( id = 6 )"), 1u);
    EXPECT_EQ(logged("VORUDescriptor::addRealTimePage() - VoruSensorType not found for ->voru_rt_mt_ext<-"), 1u)
        << "sensor-type names match exactly";
    EXPECT_EQ(logged("void VORUDescriptor::addVORUTableToPage() in line:"), 6u);
    EXPECT_EQ(logged("pageNo: 1, table: voru_table_kpa"), 1u);

    // A second capture, for what the queries themselves log.
    LogCapture log;
    EXPECT_EQ(voru().getPageSize(99), 0);
    // Both parts stand in the same line: each is found once, and the total is still one after the
    // valid page 2 was asked.
    EXPECT_EQ(log.countContaining("int VORUDescriptor::getPageSize() in line:"), 1u);
    EXPECT_EQ(log.countContaining(" INVALID PAGETYPE - pageNo: 99"), 1u);
    EXPECT_EQ(voru().getPageSize(2), 120);
    EXPECT_EQ(log.lines().size(), 1u) << "a declared page logs nothing";
}

TEST_F(VORUDescriptorIniTest, RealTimeCommandsByNameAndType)
{
    LogCapture log;
    // Both ways in, by name and by enum value, must give the same command.
    EXPECT_EQ(voru().getMTReadRealTimeCommand("VORU_RT_MT_NORMAL"), "q");
    EXPECT_EQ(voru().getRealTimeCommand(VORU_RT_MT_NORMAL), "q");
    EXPECT_EQ(voru().getMTReadRealTimeCommand("VORU_RT_MT_EXT"), "");
    EXPECT_EQ(voru().getRealTimeCommand(VORU_RT_MT_EXT), "");
    // Checked before the wrong spelling is tried, since that call does log.
    EXPECT_TRUE(log.lines().empty()) << "a known type without command is no error";
    EXPECT_EQ(voru().getMTReadRealTimeCommand("voru_rt_mt_normal"), "");
    EXPECT_EQ(log.count("VORUDescriptor::getMTReadRealTimeCommand() - VoruSensorType not found for ->voru_rt_mt_normal<-"),
              1u);
}
