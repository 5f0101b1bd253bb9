/*
 * Checks the gauge record as a plain value: its default contents, copying, assignment and the
 * behaviour of its property map. filled() gives the fields values that differ from the defaults
 * and expectFilled() checks the same values, so the two must be changed together. The copy and
 * assignment tests change one record and then examine the other, which shows that the two share no
 * state.
 */
#include "viewers/widgets/GaugeProperties.h"

#include "foundation/geometry/GeometryVariants.h"

#include <gtest/gtest.h>

namespace
{
// Uses find() because subscripting would insert a missing key, which a const map does not allow.
// The string "absent" tells a missing key from an empty value stored under it.
wxVariant valueOf(const wxVariantHash& map, const char* key)
{
    const auto found = map.find(key);
    return found == map.end() ? wxVariant(wxString("absent")) : found->second;
}

GaugeProperties filled()
{
    GaugeProperties record;
    record.id = 3;
    record.windowId = 4;
    record.x = 5;
    record.y = 6;
    record.width = 7;
    record.height = 8;
    record.name = "map";
    record.descriptor = "boost";
    record.type = 1;
    record.groupName = "Engine";
    record.extra = 9;
    record.theme = "Dark";
    record.hotkey = "Ctrl+E";
    // A bool, a long and a size object, so that copying is checked for simple and for object
    // values.
    record.properties["showBorder"] = false;
    record.properties["windowStyle"] = 16L;
    record.properties["size"] = wxSizeExToVariant(wxSizeEx(10, 20));
    return record;
}

void expectFilled(const GaugeProperties& record)
{
    EXPECT_EQ(record.id, 3);
    EXPECT_EQ(record.windowId, 4);
    EXPECT_EQ(record.x, 5);
    EXPECT_EQ(record.y, 6);
    EXPECT_EQ(record.width, 7);
    EXPECT_EQ(record.height, 8);
    EXPECT_EQ(record.name, "map");
    EXPECT_EQ(record.descriptor, "boost");
    EXPECT_EQ(record.type, 1);
    EXPECT_EQ(record.groupName, "Engine");
    EXPECT_EQ(record.extra, 9);
    EXPECT_EQ(record.theme, "Dark");
    EXPECT_EQ(record.hotkey, "Ctrl+E");
    // Stops this helper before it reads entries that may be absent; the calling test itself goes
    // on.
    ASSERT_EQ(record.properties.size(), 3u);
    EXPECT_FALSE(valueOf(record.properties, "showBorder").GetBool());
    EXPECT_EQ(valueOf(record.properties, "windowStyle").GetLong(), 16);
    EXPECT_EQ(wxSizeExFromVariant(valueOf(record.properties, "size")), wxSizeEx(10, 20));
}
} // namespace

TEST(GaugePropertiesTest, TheDefaultRecordHasNoNumbersTheSymbolRpmAndNothingElse)
{
    for (const GaugeProperties* record : {static_cast<const GaugeProperties*>(&defaultGaugeProperties),
                                          static_cast<const GaugeProperties*>(new GaugeProperties)})
    {
        for (int value : {record->id, record->windowId, record->x, record->y, record->width, record->height, record->type,
                          record->extra})
            EXPECT_EQ(value, -1);
        EXPECT_EQ(record->name, "rpm");
        EXPECT_EQ(record->descriptor, "");
        EXPECT_EQ(record->groupName, "");
        EXPECT_EQ(record->theme, "");
        EXPECT_EQ(record->hotkey, "");
        EXPECT_TRUE(record->properties.empty());
        // Just the record made with new belongs to this loop; defaultGaugeProperties is shared and
        // must not be deleted.
        if (record != &defaultGaugeProperties)
            delete record;
    }
}

TEST(GaugePropertiesTest, ACopySharesNothingWithItsSource)
{
    const GaugeProperties source = filled();
    GaugeProperties copy(source);
    expectFilled(copy);
    // Overwriting, erasing and adding cover the ways a shared map would show: a changed value, or
    // a count other than 3 in expectFilled(source).
    copy.properties["showBorder"] = true;
    copy.properties["windowStyle"] = 32L;
    copy.properties["size"] = wxSizeExToVariant(wxSizeEx(1, 2));
    copy.properties.erase("windowStyle");
    copy.properties["added"] = 1L;
    copy.name = "changed";
    copy.extra = 0;
    expectFilled(source);
    // Through a base pointer the copy is destroyed as a whole.
    GaugeProperties* owned = new GaugeProperties(source);
    delete owned;
}

TEST(GaugePropertiesTest, AssignmentEmptiesTheTargetsMapFirst)
{
    GaugeProperties target;
    target.properties["hasTitleBar"] = true;
    target.properties["showBorder"] = true;
    const GaugeProperties source = filled();
    target = source;
    expectFilled(target);
    // The target alone had this key, so merging the maps instead of replacing would leave four
    // entries, not three.
    EXPECT_EQ(target.properties.count("hasTitleBar"), 0u);
    target.properties["showBorder"] = true;
    EXPECT_FALSE(valueOf(source.properties, "showBorder").GetBool());
    // Through a reference, as self-assignment reaches the operator in real code.
    const GaugeProperties& same = target;
    // An operator that emptied its own map before copying would lose the entries here.
    target = same;
    EXPECT_EQ(target.properties.size(), 3u);
}

TEST(GaugePropertiesTest, SubscriptingAMissingKeyAddsAnEmptyValueThatReadsFalse)
{
    GaugeProperties record;
    wxVariant& border = record.properties["showBorder"];
    EXPECT_TRUE(border.IsNull());
    EXPECT_EQ(record.properties.count("showBorder"), 1u);
    // Starts as true so that a conversion that fails without writing is still read as false,
    // through the && below.
    bool value = true;
    EXPECT_FALSE(border.Convert(&value) && value);
}
