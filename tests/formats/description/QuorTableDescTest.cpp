/*
 * Checks table descriptors at three stages: a new one with its defaults and printed form, the list
 * that creates and fills them by name, and the ini reader that builds them from a [TableEditor]
 * section. The list's setters find their table by name, so add() has to come first. The reader
 * tests go through the same fields and also cover the paired 3D view.
 */
#include "formats/description/QuorTableDescList.h"

#include "IniFixture.h"
#include "TableDescDefaults.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

TEST(QuorTableDescTest, NewDescriptorHasDefaultsAndPrintsSevenLabels)
{
    const QuorTableDesc table;
    expectTableDescDefaults(table);
    // An unset field still prints its label and semicolon, so the text always has seven parts.
    EXPECT_EQ(table.toString(), "name: ;title: ;xSTSymbol: ;xRTSymbol: ;ySTSymbol: ;yRTSymbol: ;zSTSymbol: ;");
}

TEST(QuorTableDescTest, CreatedByClassNameWithTheDefaults)
{
    // Looks the class up by its registered name. An unknown name gives null, which the cast passes
    // on to the assertion.
    wxObject* created = wxCreateDynamicObject("QuorTableDesc");
    auto* table = dynamic_cast<QuorTableDesc*>(created);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->numberWidth, 3);
    delete created;
}

TEST(QuorTableDescTest, ToStringLeavesOutTheLiveZSymbolPairAndNumbers)
{
    QuorTableDesc table;
    table.name = "ve";
    table.title = "VE Table";
    table.xSTSymbol = "rpmBins";
    table.xRTSymbol = "rpm";
    table.ySTSymbol = "mapBins";
    table.yRTSymbol = "map";
    table.zSTSymbol = "veCells";
    // This name, the pair name and the width are set only to show that they are missing from the
    // text.
    table.zRTSymbol = "ve";
    table.pairName = "ve3d";
    table.numberWidth = 9;
    EXPECT_EQ(table.toString(), "name: ve;title: VE Table;xSTSymbol: rpmBins;xRTSymbol: rpm;ySTSymbol: mapBins;"
                                "yRTSymbol: map;zSTSymbol: veCells;");
}

TEST(QuorTableDescListTest, AddTwiceUnderOneNameKeepsOnlyTheSecond)
{
    QuorTableDescList list;
    list.add("ve", "First");
    // Width and x symbols are set on the first table, so their return to 3 and empty shows that
    // the second add() starts a fresh descriptor instead of just changing the title.
    list.setNumberWidth("ve", 7);
    list.setXSymbols("ve", "rpmBins", "rpm");
    list.add("ve", "Second");
    ASSERT_EQ(list.size(), 1u);
    const QuorTableDesc* table = list.get("ve");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->name, "ve");
    EXPECT_EQ(table->title, "Second");
    EXPECT_EQ(table->numberWidth, 3);
    EXPECT_EQ(table->xSTSymbol, "");
}

TEST(QuorTableDescListTest, SettersFillTheirFieldsOnly)
{
    QuorTableDescList list;
    list.add("ign", "Ignition");
    list.setXSymbols("ign", "rpmBins", "rpm");
    list.setZSTSymbol("ign", "advance");
    list.setNumberWidth("ign", 5);
    list.setNumberPrec("ign", 2);
    list.setSmallCellStep("ign", 0.1);
    list.setLargeCellStep("ign", 2.5);
    const QuorTableDesc& table = *list.get("ign");
    EXPECT_EQ(table.xSTSymbol, "rpmBins");
    EXPECT_EQ(table.xRTSymbol, "rpm");
    EXPECT_EQ(table.zSTSymbol, "advance");
    EXPECT_EQ(table.numberWidth, 5);
    EXPECT_EQ(table.numberPrec, 2);
    EXPECT_DOUBLE_EQ(table.smallCellStep, 0.1);
    EXPECT_DOUBLE_EQ(table.largeCellStep, 2.5);
    EXPECT_EQ(table.ySTSymbol, "");
    EXPECT_EQ(table.zRTSymbol, "");
    EXPECT_EQ(table.pairName, "");
    EXPECT_FALSE(table.is3D);
    EXPECT_FALSE(table.useTableMapper);
}

TEST(QuorTableDescListTest, SetterForANameNeverAddedChangesNothing)
{
    QuorTableDescList list;
    LogCapture log;
    // Each of the two setters logs one line, hence the count of 2, and neither may create the
    // missing table.
    list.setNumberWidth("missing", 4);
    list.setXSymbols("missing", "a", "b");
    EXPECT_EQ(list.get("missing"), nullptr);
    EXPECT_EQ(list.size(), 0u);
    EXPECT_EQ(log.countContaining("no table missing was added"), 2u);
}

namespace
{
class TableDescReaderTest : public IniFixture
{
protected:
    // Uses find(), since looking a name up with operator[] would insert it and spoil the later
    // checks for absence. Gives nullptr for an unknown name.
    const QuorTableDesc* table(const char* name) const
    {
        const auto found = m_data.m_tableDescs.find(name);
        return found == m_data.m_tableDescs.end() ? nullptr : found->second;
    }
};
} // namespace

TEST_F(TableDescReaderTest, TablesWithAndWithoutAViewAndAWidthWithoutValue)
{
    // The first table line names a view, so it yields two descriptors and the lines after it apply
    // to both. numberWidth has no value on purpose, and the second table line has an empty view
    // name.
    TempDir::writeText(configDir() + "tabledesc.ini", "[TableEditor]\n"
                                                      "table = boost, boost3d, \"Boost\"\n"
                                                      "xBins = rpmBins, rpm\n"
                                                      "zBins = boostCells\n"
                                                      "numberWidth\n"
                                                      "table = idle, \"\", \"Idle\"\n"
                                                      "numberPrec = 2\n");
    ASSERT_EQ(read("tabledesc.ini"), 0);

    const QuorTableDesc* boost = table("boost");
    const QuorTableDesc* view = table("boost3d");
    ASSERT_NE(boost, nullptr);
    ASSERT_NE(view, nullptr);
    // The table and its view name each other, and only the view is marked 3D.
    EXPECT_EQ(boost->pairName, "boost3d");
    EXPECT_EQ(view->pairName, "boost");
    EXPECT_FALSE(boost->is3D);
    EXPECT_TRUE(view->is3D);
    // A key without a value gives 0, not the default 3.
    EXPECT_EQ(boost->numberWidth, 0);
    EXPECT_EQ(view->numberWidth, 0);
    EXPECT_EQ(boost->toString(), "name: boost;title: Boost;xSTSymbol: rpmBins;xRTSymbol: rpm;ySTSymbol: ;yRTSymbol: ;"
                                 "zSTSymbol: boostCells;");
    EXPECT_EQ(view->toString(), "name: boost3d;title: Boost;xSTSymbol: rpmBins;xRTSymbol: rpm;ySTSymbol: ;yRTSymbol: ;"
                                "zSTSymbol: boostCells;");

    const QuorTableDesc* idle = table("idle");
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->pairName, "");
    EXPECT_FALSE(idle->is3D);
    // The width of 0 set for boost does not carry over: a new table line starts again from the
    // defaults.
    EXPECT_EQ(idle->numberWidth, 3);
    EXPECT_EQ(idle->numberPrec, 2);
    // An empty view name means no view; it must not leave a table stored under the empty name.
    EXPECT_EQ(m_data.m_tableDescs.count(""), 0u);
}
