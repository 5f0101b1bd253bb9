/*
 * Reads descriptor items from files and from XML text and compares them with expected rows,
 * covering inherited pages, default values and refused input. Items come from a store, which reads
 * its file on first use, or from the static parser, which fills a list that the test has to free.
 * Log lines are captured where a bad value must be reported as well as replaced. The last two
 * tests cover the ids of colored areas and the fixture files themselves.
 */
#include "widgets/GaugeDescManager.h"

#include "widgets/ColoredArea.h"
#include "widgets/DescriptorItem.h"

#include "support/LogCapture.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/filename.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Ends in a slash so that tests can append a bare file name.
const wxString kData = wxString(TB_TEST_DATA_DIR) + "/widgets/";

struct Expected
{
    const char* key;
    const char* title;
    int min;
    int max;
    int factor;
    const char* page;
    const char* kind;
    std::vector<int> valid;
};

// Copies the types in the order of the item's own container, so they compare with a plain list.
std::vector<int> typesOf(const DescriptorItem& item)
{
    return std::vector<int>(item.validTypes.begin(), item.validTypes.end());
}

// The parser fills the list with heap items that the caller must delete. The destructor does so
// even when a failed ASSERT leaves the test early.
class Items
{
public:
    ~Items()
    {
        for (DescriptorItem* item : list)
            delete item;
    }
    std::vector<DescriptorItem*> list;
};
} // namespace

TEST(GaugeDescManagerItemsTest, ItemsTakeTheirPageTheDefaultsAndThePagesValidTypes)
{
    GaugeDescManager store;
    ASSERT_TRUE(store.loadDescriptorItems(kData + "GDDescPages.xml"));
    const Expected expected[] = {
        {"Lo", "Low end", 0, 0, 1, "A", "numeric", {}},
        {"Hi", "High end", 0, 0, 1, "A", "numeric", {}},
        {"MajorDiv", "Major divisions", 0, 50, 1, "B", "slider", {}},
        {"StartAngle", "Start angle", 0, 360, 1, "B", "slider", {1, 2}},
        {"unit", "Unit", 0, 0, 1, "A", "string", {}},
        {"VD", "Value decimals", 0, 5, 1, "C", "slider", {1, 2}},
        {"LD", "Unknown kind", 0, 0, 1, "D", "dial", {}},
    };
    const std::vector<DescriptorItem*>& items = store.getDescriptorItems();
    // Must stop the test on a mismatch, since the loop uses the item index in the expected rows
    // too. Comparing by index also fixes the order: "unit" of page A stays behind the items of
    // page B.
    ASSERT_EQ(items.size(), std::size(expected));
    for (size_t i = 0; i < items.size(); ++i)
    {
        SCOPED_TRACE(expected[i].key);
        EXPECT_EQ(items[i]->key, expected[i].key);
        EXPECT_EQ(items[i]->title, expected[i].title);
        EXPECT_EQ(items[i]->min, expected[i].min);
        EXPECT_EQ(items[i]->max, expected[i].max);
        EXPECT_EQ(items[i]->factor, expected[i].factor);
        EXPECT_EQ(items[i]->page, expected[i].page);
        EXPECT_EQ(items[i]->kind, expected[i].kind);
        EXPECT_EQ(typesOf(*items[i]), expected[i].valid);
    }
}

TEST(GaugeDescManagerItemsTest, BrokenAttributesAreLoggedAndTakeTheirDefaults)
{
    // A value that is no whole number in range takes its default: "five", "2.5" and 99999999999,
    // too big for a 32-bit int, give 0, and an empty factor gives 1. In "3;x;;4 " the x and the
    // empty piece drop out and the blank after 4 does no harm, which leaves 3 and 4.
    const struct
    {
        const char* item;
        int min;
        int max;
        int factor;
        std::vector<int> valid;
        bool logged;
    } cases[] = {
        {R"(min="-5" max="20" factor="10")", -5, 20, 10, {9}, false},
        {R"(min="five" max="2.5" factor="")", 0, 0, 1, {9}, true},
        // Factor 0 is kept as written; the editor reads it as 1.
        {R"(max="99999999999" factor="0")", 0, 0, 0, {9}, true},
        {R"(valid="3;x;;4 ")", 0, 0, 1, {3, 4}, true},
        // An empty list of its own takes the page's.
        {R"(valid="")", 0, 0, 1, {9}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.item);
        LogCapture log;
        Items items;
        // The page allows type 9, so a result of 9 shows that the item took over the page's list.
        const std::string xml = std::string("<GDDs><Page name=\"P\" valid=\"9\"><DescriptorItem name=\"k\" ") + c.item +
                                "/></Page></GDDs>";
        ASSERT_TRUE(GaugeDescManager::parseDescriptorItems(xml, items.list));
        ASSERT_EQ(items.list.size(), 1u);
        EXPECT_EQ(items.list[0]->min, c.min);
        EXPECT_EQ(items.list[0]->max, c.max);
        EXPECT_EQ(items.list[0]->factor, c.factor);
        EXPECT_EQ(typesOf(*items.list[0]), c.valid);
        EXPECT_EQ((log.countContaining("parseDescriptorItems") > 0), c.logged);
    }
}

TEST(GaugeDescManagerItemsTest, OnlyItemsInsidePagesOfAnItemFileCount)
{
    // Of the three items in the second row one counts: the loose one and the one under Other are
    // passed over, while a page needs no name. A wrong root element or an unclosed tag refuses the
    // whole text.
    const struct
    {
        const char* xml;
        bool accepted;
        size_t items;
    } cases[] = {
        {"<GDDs/>", true, 0},
        {"<GDDs><DescriptorItem name=\"loose\"/><Other><DescriptorItem name=\"x\"/></Other>"
         "<Page><DescriptorItem name=\"unnamed page\"/><Note/></Page></GDDs>",
         true, 1},
        {"<WidgetThemes><Page><DescriptorItem name=\"x\"/></Page></WidgetThemes>", false, 0},
        {"<GDDs><Page><DescriptorItem name=\"x\"></Page></GDDs>", false, 0},
        {"", false, 0},
        // Not UTF-8: refused by the parser, not re-encoded on the way.
        {"<GDDs><Page name=\"\xf4\xb7\x8b\x9a\"><DescriptorItem/></Page></GDDs>", false, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.xml);
        Items items;
        EXPECT_EQ(GaugeDescManager::parseDescriptorItems(c.xml, items.list), c.accepted);
        EXPECT_EQ(items.list.size(), c.items);
    }
}

TEST(GaugeDescManagerItemsTest, TheItemFileOfTheConfigDirectoryIsReadOnFirstUse)
{
    SettingsDir settings;
    LogCapture log;
    {
        GaugeDescManager store;
        // The config directory has no item file yet, so the first access logs the failed read and
        // gives an empty list.
        EXPECT_TRUE(store.getDescriptorItems().empty());
        EXPECT_TRUE(log.countContaining("cannot read") > 0);
    }
    ASSERT_TRUE(wxCopyFile(kData + "GDDescRows.xml", SettingsDir::configDir() + GaugeDescManager::s_descriptorItemsFileName));
    // A new store, so that its first access comes after the file was copied.
    GaugeDescManager store;
    EXPECT_EQ(store.getDescriptorItems().size(), 8u);
    // A file that is no item file leaves none, not the old ones.
    EXPECT_FALSE(store.loadDescriptorItems(kData + "DescDialogThemes.xml"));
    // The good file still lies in the config directory, so an empty list also shows that the
    // getter does not read it again after a refused load.
    EXPECT_TRUE(store.getDescriptorItems().empty());
}

TEST(GaugeDescManagerItemsTest, TheInMemoryStoreGivesAddedAreasIdsOfTheirOwn)
{
    GaugeDescManager store;
    ColoredArea first(0, 0, "", -1);
    ColoredArea second(0, 0, "", -1);
    EXPECT_EQ(store.ManageColoredArea(wxID_ADD, &first, 3), 0);
    EXPECT_EQ(store.ManageColoredArea(wxID_ADD, &second, 3), 0);
    EXPECT_NE(first.id, -1);
    EXPECT_NE(second.id, -1);
    EXPECT_NE(first.id, second.id);
    EXPECT_EQ(store.ManageColoredArea(wxID_DELETE, &first, -1), 0);
    // A null area is answered with 0 like a successful call, so the result does not tell whether
    // an area was added.
    EXPECT_EQ(store.ManageColoredArea(wxID_ADD, nullptr, 3), 0);
}

// The fixtures are well-formed, so their cases test the reader and not the XML parser.
TEST(GaugeDescManagerItemsTest, ItemFixturesAreWellFormed)
{
    // Asks the shell whether the tool exists and skips the test if not, instead of failing on a
    // machine without it.
    if (std::system("command -v xmllint > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "xmllint is not installed";
    for (const char* name : {"GDDescPages.xml", "GDDescRows.xml", "GDDescLateAreas.xml", "DescDialogThemes.xml"})
    {
        // The single quotes keep a path with blanks in one piece for the shell.
        const std::string command = "xmllint --noout '" + (kData + name).ToStdString() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << name;
    }
}
