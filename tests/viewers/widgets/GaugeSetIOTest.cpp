/*
 * Checks the static tables of gauge types and default properties, and the filling of a new gauge's
 * record. Default values are looked up by key and then by type, with the entry under -1 serving
 * types that have none of their own. The fixture registers both tables before each test. The
 * tables outlive a single test, so a test that adds an entry has to remove it again.
 */
#include "viewers/widgets/GaugeSetIO.h"

#include "foundation/geometry/GeometryVariants.h"
#include "viewers/widgets/GaugeProperties.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class GaugeSetIOTest : public ::testing::Test
{
protected:
    // Runs before each test on tables that may already be filled, so registering has to be
    // repeatable.
    void SetUp() override
    {
        GaugeSetIO::registerDefaultProperties();
        GaugeSetIO::registerGaugeTypes();
    }
};

struct TypeRow
{
    int id;
    const char* name;
};

// Written out here and not taken from the code under test. A new type needs a row, as the size of
// the table is compared too. The ids are not continuous: after 15 comes 50.
const TypeRow kTypes[] = {
    {0, "QuorGauge"},       {1, "Digital"},      {2, "Text"},         {3, "Graph"},         {4, "Flag"},
    {5, "ArcBar"},          {6, "table"},        {7, "MultiGraph"},   {8, "Differ"},        {9, "table3d"},
    {10, "ExpressionGrid"}, {11, "Compass"},     {12, "GPS route"},   {13, "ColumnsGauge"}, {14, "UserConfigGauge"},
    {15, "CustomValue"},    {50, "GraphHWA"},    {51, "table3dhwa"},
};
} // namespace

TEST_F(GaugeSetIOTest, TheTypeTableHoldsExactlyTheEighteenTypesBothWays)
{
    // Catches a type that is registered but not listed here, which the loop below would not
    // notice.
    EXPECT_EQ(GaugeSetIO::gaugeTypeTable.size(), std::size(kTypes));
    for (const TypeRow& row : kTypes)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(GaugeSetIO::typeName(row.id), row.name);
        EXPECT_EQ(GaugeSetIO::typeIdFromName(row.name), row.id);
    }
    // Registering again changes nothing.
    GaugeSetIO::registerGaugeTypes();
    EXPECT_EQ(GaugeSetIO::gaugeTypeTable.size(), std::size(kTypes));
}

TEST_F(GaugeSetIOTest, NamesAreMatchedExactlyAndUnknownIdsHaveNoName)
{
    // Neither case nor spaces are evened out, and an id written as digits is not a name.
    for (const char* name : {"Table", "", "TABLE", "quorgauge", "Digital ", " Digital", "GPS  route", "table3dHWA", "6"})
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(GaugeSetIO::typeIdFromName(name), -1);
    }
    // 16 and 49 are the two ends of the gap, and 52 lies just past the last id. -1 is what a
    // failed name lookup returns, so it must have no name.
    for (int id : {16, 49, -1, 52, 100})
    {
        SCOPED_TRACE(id);
        EXPECT_EQ(GaugeSetIO::typeName(id), "");
    }
}

TEST_F(GaugeSetIOTest, DefaultsFollowTheTableRowByRow)
{
    // Types 0 and 51 have no symbol of their own and get the same "rpm" as -1, the general entry.
    const struct
    {
        const char* key;
        int type;
        const char* text;
    } texts[] = {
        {"symbol", 4, "isRunning"},   {"symbol", 8, "lambda"},    {"symbol", 10, "BoostTarget"},
        {"symbol", 11, "course"},     {"symbol", 12, "latitudeDec"}, {"symbol", 0, "rpm"},
        {"symbol", 51, "rpm"},        {"symbol", -1, "rpm"},      {"descriptor", 7, "1"},
        {"descriptor", 8, "1"},       {"descriptor", 13, "1"},    {"descriptor", 0, "defaultdesc"},
        {"descriptor", 4, "defaultdesc"},
    };
    for (const auto& row : texts)
    {
        SCOPED_TRACE(wxString::Format("%s %d", row.key, row.type));
        const wxVariant value = GaugeSetIO::getDefaultProperty(row.key, row.type);
        // The stored type is checked as well, because GetString() would also turn other kinds of
        // value into text.
        EXPECT_EQ(value.GetType(), "string");
        EXPECT_EQ(value.GetString(), row.text);
    }
    const struct
    {
        int type;
        int width;
        int height;
    } sizes[] = {{5, 300, 100}, {7, 700, 550}, {13, 50, 400}, {0, 200, 200}, {4, 200, 200}, {99, 200, 200}};
    // Type 4 is a square 200 by 200 in this table; its flat shape comes from the side ratio, which
    // is a separate key.
    for (const auto& row : sizes)
    {
        SCOPED_TRACE(row.type);
        const wxVariant value = GaugeSetIO::getDefaultProperty("size", row.type);
        EXPECT_EQ(value.GetType(), "wxSizeEx");
        EXPECT_EQ(wxSizeExFromVariant(value), wxSizeEx(row.width, row.height));
    }
    const struct
    {
        int type;
        double ratio;
    } ratios[] = {{4, 0.25}, {8, 0.25}, {5, 1.0}, {0, 1.0}};
    for (const auto& row : ratios)
    {
        SCOPED_TRACE(row.type);
        const wxVariant value = GaugeSetIO::getDefaultProperty("sideratio", row.type);
        EXPECT_EQ(value.GetType(), "double");
        EXPECT_DOUBLE_EQ(value.GetDouble(), row.ratio);
    }
    EXPECT_TRUE(GaugeSetIO::getDefaultProperty("colour", 0).IsNull());
    EXPECT_TRUE(GaugeSetIO::getDefaultProperty("Symbol", 0).IsNull());
    // The keys are symbol, descriptor, size and sideratio. The count also shows that the two
    // failed lookups above added no key.
    EXPECT_EQ(GaugeSetIO::defaultPropertyTable.size(), 4u);
}

TEST_F(GaugeSetIOTest, AKeyWithoutACatchAllEntryGetsAnEmptyOne)
{
    GaugeSetIO::defaultPropertyTable["probe"][3] = 7L;
    EXPECT_EQ(GaugeSetIO::getDefaultProperty("probe", 3).GetLong(), 7);
    EXPECT_TRUE(GaugeSetIO::getDefaultProperty("probe", 4).IsNull());
    // Type 4 has no entry, so the lookup falls back to -1; that is missing too and is created
    // empty by the lookup itself.
    EXPECT_EQ(GaugeSetIO::defaultPropertyTable["probe"].count(-1), 1u);
    // Left in place, the extra key would break the count of four in the test of the defaults.
    GaugeSetIO::defaultPropertyTable.erase("probe");
}

TEST_F(GaugeSetIOTest, ANewGaugeTakesTheSymbolDescriptorAndSizeOfItsType)
{
    // "rpm", an empty descriptor and -1 count as unset, being what a default record holds. The
    // height follows the side ratio: type 4 is 200 wide with a ratio of 0.25, giving 50, while
    // type 5 has a ratio of 1.0 and keeps its 300 by 100.
    const struct
    {
        int type;
        const char* name;
        const char* descriptor;
        int width;
        int height;
        const char* wantName;
        const char* wantDescriptor;
        int wantWidth;
        int wantHeight;
    } cases[] = {
        {4, "rpm", "", -1, -1, "isRunning", "defaultdesc", 200, 50},
        {8, "rpm", "", -1, -1, "lambda", "1", 200, 50},
        {5, "rpm", "", -1, -1, "rpm", "defaultdesc", 300, 100},
        {13, "rpm", "", -1, -1, "rpm", "1", 50, 400},
        {7, "rpm", "", -1, -1, "rpm", "1", 700, 550},
        {0, "rpm", "", -1, -1, "rpm", "defaultdesc", 200, 200},
        // An id no type has finds the defaults of every other type.
        {33, "rpm", "", -1, -1, "rpm", "defaultdesc", 200, 200},
        // What the record already says stays; only both sizes unset take the default.
        {11, "speed", "mine", 10, -1, "speed", "mine", 10, -1},
        {11, "rpm", "", -1, 20, "course", "defaultdesc", -1, 20},
        // The expression grid always shows its own symbol.
        {10, "speed", "", -1, -1, "BoostTarget", "defaultdesc", 200, 200},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        GaugeProperties record;
        record.type = c.type;
        record.name = c.name;
        record.descriptor = c.descriptor;
        record.width = c.width;
        record.height = c.height;
        GaugeSetIO::applyNewGaugeDefaults(record);
        EXPECT_EQ(record.name, c.wantName);
        EXPECT_EQ(record.descriptor, c.wantDescriptor);
        EXPECT_EQ(record.width, c.wantWidth);
        EXPECT_EQ(record.height, c.wantHeight);
    }
}
