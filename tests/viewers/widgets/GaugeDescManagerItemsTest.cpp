/*
 * Checks how GaugeDescManager turns item files into GDDescItem records: defaults, numbers, lists
 * of valid gauge types, which elements count, and when the file is read. Short XML texts go
 * through parseGDDesc into a list the test owns, while whole files go through loadGDDesc into a
 * store. Type names become ids by way of GetGaugeTypesFromStr, whose log lines serve as evidence
 * too. The gauge types are registered before each test, ahead of any parsing.
 */
#include "viewers/widgets/GaugeDescManager.h"

#include "viewers/widgets/ColoredArea.h"
#include "viewers/widgets/GDDescItem.h"
#include "viewers/widgets/GaugeSetIO.h"
#include "viewers/widgets/QUORGaugeDesc.h"

#include "support/LogCapture.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/filename.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
// Ends in a slash, so file names can be appended directly.
const wxString kData = wxString(TestPaths::dataDir()) + "/widgets/";

struct Expected
{
    const char* name;
    const char* title;
    int min;
    int max;
    int factor;
    const char* page;
    const char* type;
    // Type ids in the order the file lists them; empty means that no list limits the item.
    std::vector<int> valid;
};

std::vector<int> typesOf(const GDDescItem& item)
{
    // Copied into a standard vector, which the test macros can compare and print.
    return std::vector<int>(item.valid.begin(), item.valid.end());
}

// Owns the records that parseGDDesc adds as raw pointers and frees them also when a check ends the
// test early. A copy would free them twice, so it is passed by reference.
class Items
{
public:
    ~Items()
    {
        for (GDDescItem* item : list)
            delete item;
    }
    std::vector<GDDescItem*> list;
};

class GaugeDescManagerItemsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GaugeSetIO::registerDefaultProperties();
        GaugeSetIO::registerGaugeTypes();
    }

    // The one item of a page with these attributes holding an item with these.
    static void parseOne(const std::string& page, const std::string& item, Items& items)
    {
        // Both arguments are raw attribute text. With valid="Flag" for the page and min="2" for
        // the item, the document has one page P that lists Flag and one item whose min is 2.
        const std::string xml = "<GDDs><Page name=\"P\" " + page + "><DescriptorItem " + item + "/></Page></GDDs>";
        ASSERT_TRUE(GaugeDescManager::parseGDDesc(xml, items.list));
        ASSERT_EQ(items.list.size(), 1u);
    }
};
} // namespace

TEST_F(GaugeDescManagerItemsTest, ItemsTakeTheirPageTheDefaultsAndThePagesValidTypes)
{
    GaugeDescManager store;
    ASSERT_TRUE(store.loadGDDesc(kData + "GDDescPages.xml"));
    // The rows stand in file order. The type of the last one, "dial", is kept as written: the
    // reader does not check it against the known kinds.
    const Expected expected[] = {
        {"Lo", "Low end", 0, 0, 1, "A", "numeric", {}},
        {"Hi", "High end", 0, 0, 1, "A", "numeric", {}},
        {"MajorDiv", "Major divisions", 0, 50, 1, "B", "slider", {}},
        {"StartAngle", "Start angle", 0, 360, 1, "B", "slider", {1, 2}},
        {"unit", "Unit", 0, 0, 1, "A", "string", {}},
        {"VD", "Value decimals", 0, 5, 1, "C", "slider", {1, 2}},
        {"LD", "Unknown kind", 0, 0, 1, "D", "dial", {}},
    };
    const std::vector<GDDescItem*>& items = store.getGDDescItems();
    // The sizes must agree before the loop, which uses one index for both lists.
    ASSERT_EQ(items.size(), std::size(expected));
    for (size_t i = 0; i < items.size(); ++i)
    {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(items[i]->name, expected[i].name);
        EXPECT_EQ(items[i]->title, expected[i].title);
        EXPECT_EQ(items[i]->min, expected[i].min);
        EXPECT_EQ(items[i]->max, expected[i].max);
        EXPECT_EQ(items[i]->factor, expected[i].factor);
        EXPECT_EQ(items[i]->page, expected[i].page);
        EXPECT_EQ(items[i]->type, expected[i].type);
        EXPECT_EQ(typesOf(*items[i]), expected[i].valid);
    }
}

TEST_F(GaugeDescManagerItemsTest, TypeListsHoldExactTypeNamesOfThePageOrOfTheItemAlone)
{
    // The text is cut at each semicolon and every piece is looked up by its exact name. Pieces
    // without a type are dropped and the rest keep their written order, so "Digital;QuorGauge"
    // gives 1, 0.
    const struct
    {
        const char* page;
        const char* item;
        std::vector<int> valid;
    } cases[] = {
        {R"(valid="QuorGauge;Digital")", "", {0, 1}},
        {R"(valid="Digital;QuorGauge")", "", {1, 0}},
        // A blank belongs to the next name, which then is no type name.
        {R"(valid="QuorGauge; Digital")", "", {0}},
        {R"(valid="QuorGauge;;Digital")", "", {0, 1}},
        {R"(valid="QuorGauge;")", "", {0}},
        {R"(valid="GPS route;table3dhwa;GraphHWA")", "", {12, 51, 50}},
        // Duplicates are kept.
        {R"(valid="Flag;Flag")", "", {4, 4}},
        // Numbers, other letter cases and menu labels are no type names.
        {R"(valid="0;1;quorgauge;Table;DIGITAL")", "", {}},
        // Present but empty: every gauge type, not the page's list.
        {R"(valid="QuorGauge")", R"(valid="")", {}},
        // The item's own list never merges with the page's.
        {R"(valid="QuorGauge")", R"(valid="Digital")", {1}},
        {"", R"(valid="Text;Graph")", {2, 3}},
        {"", "", {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.page) + " / " + c.item);
        Items items;
        parseOne(c.page, c.item, items);
        EXPECT_EQ(typesOf(*items.list[0]), c.valid);
    }
}

TEST_F(GaugeDescManagerItemsTest, EveryTokenIsLoggedWithItsIdAndATrailingSeparatorAddsNone)
{
    // ";;" holds two empty pieces and not three, since the end of the text after a separator adds
    // no piece. For the same reason "Flag;" logs one line and an empty text none.
    const struct
    {
        const char* text;
        std::vector<const char*> lines;
    } cases[] = {
        {"QuorGauge;;Digital", {"GetGaugeTypesFromStr QuorGauge id=0", "GetGaugeTypesFromStr  id=-1",
                                "GetGaugeTypesFromStr Digital id=1"}},
        {";;", {"GetGaugeTypesFromStr  id=-1", "GetGaugeTypesFromStr  id=-1"}},
        {"Flag;", {"GetGaugeTypesFromStr Flag id=4"}},
        {"", {}},
        // Text of the file is an argument of the log line, never its format.
        {"%s%n;%d", {"GetGaugeTypesFromStr %s%n id=-1", "GetGaugeTypesFromStr %d id=-1"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        LogCapture log;
        wxArrayInt types;
        // A marker put in beforehand: it must still be first afterwards, which shows that the
        // function adds to the array.
        types.Add(99);
        GaugeDescManager::GetGaugeTypesFromStr(c.text, types, ";");
        std::vector<wxString> lines;
        // Other log lines are left out, so the comparison covers the lookups alone.
        for (const LogCapture::Line& line : log.lines())
            if (line.text.StartsWith("GetGaugeTypesFromStr"))
                lines.push_back(line.text);
        EXPECT_EQ(lines, std::vector<wxString>(c.lines.begin(), c.lines.end()));
        // Appended to, never cleared.
        EXPECT_EQ(types[0], 99);
    }
    // A separator of several characters splits only where all of them stand.
    wxArrayInt types;
    GaugeDescManager::GetGaugeTypesFromStr("QuorGauge, Digital, Text,Flag", types, ", ");
    // The pieces are "QuorGauge", "Digital" and "Text,Flag". The last has a comma without a blank,
    // stays whole and matches no type.
    EXPECT_EQ(std::vector<int>(types.begin(), types.end()), (std::vector<int>{0, 1}));
}

TEST_F(GaugeDescManagerItemsTest, NumbersAreTheirLeadingDigitsAndAbsentAttributesTakeTheirDefaults)
{
    // Leading blanks and a sign are allowed and reading stops at the first character that is no
    // digit: "12a" gives 12, "2.5" gives 2, and "x" or "- 4" gives 0. An empty factor counts as
    // present and gives 0, while an absent one gives the default 1.
    const struct
    {
        const char* item;
        int min;
        int max;
        int factor;
    } cases[] = {
        {R"(min="-5" max="20" factor="10")", -5, 20, 10},
        {R"(min="12a" max="x" factor="")", 12, 0, 0},
        {R"(min=" 7" max="+3" factor=" -2 ")", 7, 3, -2},
        {R"(min="2.5" max="- 4" factor="0")", 2, 0, 0},
        // Held to the integer range.
        {R"(min="99999999999" max="-99999999999")", INT_MAX, INT_MIN, 1},
        {"", 0, 0, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.item);
        LogCapture log;
        Items items;
        parseOne(R"(valid="Flag")", c.item, items);
        EXPECT_EQ(items.list[0]->min, c.min);
        EXPECT_EQ(items.list[0]->max, c.max);
        EXPECT_EQ(items.list[0]->factor, c.factor);
    }
}

TEST_F(GaugeDescManagerItemsTest, AnItemWithoutAttributesTakesEveryDefaultAndThePagesList)
{
    Items items;
    parseOne(R"(valid="Flag;Differ")", "", items);
    const GDDescItem& item = *items.list[0];
    EXPECT_EQ(item.name, "");
    EXPECT_EQ(item.title, "");
    EXPECT_EQ(item.type, "slider");
    EXPECT_EQ(item.min, 0);
    EXPECT_EQ(item.max, 0);
    EXPECT_EQ(item.factor, 1);
    EXPECT_EQ(item.page, "P");
    // Flag is 4 and Differ is 8, taken from the page because the item has no list of its own.
    EXPECT_EQ(typesOf(item), (std::vector<int>{4, 8}));
    // Attribute values stand as written.
    Items spaced;
    parseOne("", R"(name=" Lo " title=" x " type=" numeric")", spaced);
    // Blanks stay in texts, although the number attributes read past them.
    EXPECT_EQ(spaced.list[0]->name, " Lo ");
    EXPECT_EQ(spaced.list[0]->title, " x ");
    EXPECT_EQ(spaced.list[0]->type, " numeric");
}

TEST_F(GaugeDescManagerItemsTest, OnlyItemsInsidePagesOfAnItemFileCount)
{
    // An item counts when it sits directly in a page that sits directly in the GDDs root. Of the
    // four items in the second text, "loose" has no page, "x" has its page inside another element,
    // and "y" is one level too deep. The root name must match in letter case, and a root without
    // pages is accepted with no items.
    const struct
    {
        const char* xml;
        bool accepted;
        std::vector<const char*> names;
    } cases[] = {
        {"<GDDs/>", true, {}},
        {"<GDDs><DescriptorItem name=\"loose\"/><Other><Page><DescriptorItem name=\"x\"/></Page></Other>"
         "<Page><DescriptorItem name=\"unnamed page\"/><Note><DescriptorItem name=\"y\"/></Note></Page></GDDs>",
         true,
         {"unnamed page"}},
        {"<WidgetThemes><Page><DescriptorItem name=\"x\"/></Page></WidgetThemes>", false, {}},
        {"<gdds><Page><DescriptorItem name=\"x\"/></Page></gdds>", false, {}},
        {"<GDDs><Page><DescriptorItem name=\"x\"></Page></GDDs>", false, {}},
        {"", false, {}},
        // Not UTF-8: refused by the parser, not re-encoded on the way.
        {"<GDDs><Page name=\"\xf4\xb7\x8b\x9a\"><DescriptorItem/></Page></GDDs>", false, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.xml);
        Items items;
        EXPECT_EQ(GaugeDescManager::parseGDDesc(c.xml, items.list), c.accepted);
        std::vector<wxString> names;
        for (const GDDescItem* item : items.list)
            names.push_back(item->name);
        // Covers refused texts as well: these must leave the list empty and not half filled.
        EXPECT_EQ(names, std::vector<wxString>(c.names.begin(), c.names.end()));
    }
}

TEST_F(GaugeDescManagerItemsTest, TheItemFileOfTheConfigDirectoryIsReadOnFirstUseAndKeptOnABadOne)
{
    // Gives the test a config directory that holds no item file at first.
    SettingsDir settings;
    LogCapture log;
    {
        GaugeDescManager store;
        // Asking for the items is what triggers the reading; with no file there the result is an
        // empty list and a log line, not a failure.
        EXPECT_TRUE(store.getGDDescItems().empty());
        EXPECT_TRUE(log.countContaining("cannot read") > 0);
    }
    ASSERT_TRUE(wxCopyFile(kData + "GDDescRows.xml", SettingsDir::configDir() + GaugeDescManager::s_gdDescFileName));
    // A new store, as the one above had already tried to read before the file was copied in.
    GaugeDescManager store;
    // No load call comes before this, so the eight items show that the first request reads the
    // file.
    EXPECT_EQ(store.getGDDescItems().size(), 8u);
    // Neither a file that is no item file nor a missing one takes what was read.
    EXPECT_FALSE(store.loadGDDesc(kData + "DescDialogThemes.xml"));
    EXPECT_FALSE(store.loadGDDesc(kData + "no such file.xml"));
    // Still 8: the two refused loads neither cleared nor added anything.
    EXPECT_EQ(store.getGDDescItems().size(), 8u);
    // Loading appends.
    EXPECT_TRUE(store.loadGDDesc(kData + "GDDescLateAreas.xml"));
    // 8 + 2 = 10, so the items of a later file stand beside the earlier ones.
    EXPECT_EQ(store.getGDDescItems().size(), 10u);
}

TEST_F(GaugeDescManagerItemsTest, TheShippedItemFileCoversTheDescriptorKeysAndNamesOnlyTypes)
{
    LogCapture log;
    GaugeDescManager store;
    ASSERT_TRUE(store.loadGDDesc(TestPaths::source("/resources/tree/config/") + GaugeDescManager::s_gdDescFileName));
    // A type name that is not registered would be logged with id=-1, so a misspelt name in the
    // shipped file fails here.
    EXPECT_EQ(log.countContaining("id=-1"), 0u);
    // Guards the check above, which would also pass if no type list had been looked up at all.
    EXPECT_GT(log.countContaining("GetGaugeTypesFromStr"), 0u);
    std::set<wxString> names;
    std::vector<wxString> pages;
    for (const GDDescItem* item : store.getGDDescItems())
    {
        names.insert(item->name);
        // A page is noted when it differs from the one before. Items on pages A, B, A would give
        // three entries but two distinct names, and the size comparison after the loop would fail.
        if (pages.empty() || pages.back() != item->page)
            pages.push_back(item->page);
        EXPECT_TRUE(item->type == "slider" || item->type == "numeric" || item->type == "string" ||
                    item->type == "coloredareas")
            << item->name;
    }
    // Each page once: the items of a page stand together.
    EXPECT_EQ(std::set<wxString>(pages.begin(), pages.end()).size(), pages.size());
    // The keys a default descriptor carries, apart from its own name and type.
    QUORGaugeDesc defaults;
    for (const auto& entry : defaults.m_properties)
    {
        // These two identify the descriptor itself and are not looked for among the items.
        if (entry.first != "name" && entry.first != "type")
        {
            EXPECT_EQ(names.count(entry.first), 1u) << entry.first;
        }
    }
    // Checked by name, apart from the loop over the default properties.
    EXPECT_EQ(names.count("areas"), 1u);
    EXPECT_LE(store.getGDDescItems().size(), 255u);
}

TEST_F(GaugeDescManagerItemsTest, TheInMemoryStoreGivesAddedAreasIdsOfTheirOwn)
{
    GaugeDescManager store;
    // -1 marks an area that has no id yet; adding it to a store must replace that.
    ColoredArea first(0, 0, "", -1);
    ColoredArea second(0, 0, "", -1);
    EXPECT_EQ(store.ManageColoredArea(wxID_ADD, &first, 3), 0);
    EXPECT_EQ(store.ManageColoredArea(wxID_ADD, &second, 3), 0);
    EXPECT_NE(first.id, -1);
    EXPECT_NE(second.id, -1);
    // Both areas go to the same descriptor, so equal ids would make them impossible to tell apart
    // later.
    EXPECT_NE(first.id, second.id);
    EXPECT_EQ(store.ManageColoredArea(wxID_DELETE, &first, -1), 0);
    // A null area is accepted and reported with the same 0 as a successful call.
    EXPECT_EQ(store.ManageColoredArea(wxID_ADD, nullptr, 3), 0);
}

// The fixtures are well-formed, so their cases test the reader and not the XML parser.
TEST_F(GaugeDescManagerItemsTest, ItemFixturesAreWellFormed)
{
    // The shell's own lookup returns a nonzero status when the tool is absent, and the test is
    // then skipped, not failed.
    if (std::system("command -v xmllint > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "xmllint is not installed";
    std::vector<wxString> paths;
    for (const char* name : {"GDDescPages.xml", "GDDescRows.xml", "GDDescLateAreas.xml", "DescDialogThemes.xml"})
        paths.push_back(kData + name);
    // The shipped item file is held to the same rule as the fixtures.
    paths.push_back(TestPaths::source("/resources/tree/config/GDDesc.xml"));
    for (const wxString& path : paths)
    {
        // The quotes keep a path with blanks in one piece for the shell. With --noout the tool
        // prints no document, and its exit status tells whether the file is well-formed.
        const std::string command = "xmllint --noout '" + path.ToStdString() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << path;
    }
}
