/*
 * Checks two plain data holders: the group record, whose getters read a map of column values and
 * fall back to defaults, and the array of gauge properties, which stores copies. The group tests
 * write columns straight into the public map, as if a row had been read, and then ask the getters.
 * The array test follows four records through insert, copy, removal and assignment to show that
 * two arrays share no element.
 */
#include "viewers/widgets/GaugeGroupDesc.h"
#include "viewers/widgets/GaugePropertiesArray.h"

#include <gtest/gtest.h>

#include <vector>

TEST(GaugeGroupDescTest, ARecordOfIdAndNameAnswersTheDefaultsForEverythingElse)
{
    const GaugeGroupDesc group(4, "Engine");
    EXPECT_EQ(group.getId(), 4);
    EXPECT_EQ(group.getName(), "Engine");
    EXPECT_EQ(group.getShortName(), "");
    EXPECT_EQ(group.getHotkey(), "");
    EXPECT_EQ(group.getTheme(), "");
    EXPECT_FALSE(group.isSticked());
    EXPECT_FALSE(group.isFloated());
    EXPECT_EQ(group.getSetToFocusGaugeId(), -1);
    EXPECT_EQ(group.getStartupMode(), 0);
    // The two entries are the id and the name; asking the getters above for absent columns has
    // added none.
    EXPECT_EQ(group.properties.size(), 2u);

    const GaugeGroupDesc empty;
    EXPECT_EQ(empty.getId(), -1);
    EXPECT_EQ(empty.getName(), "");
    EXPECT_TRUE(empty.properties.empty());
}

TEST(GaugeGroupDescTest, StoredColumnsAreReadAndCopiedWithTheRecord)
{
    GaugeGroupDesc group(2, "Dash");
    group.properties["short_name"] = "D";
    group.properties["hotkey"] = "Ctrl+D";
    group.properties["theme"] = "Night";
    group.properties["sticked"] = 1L;
    group.properties["floated"] = 2L;
    group.properties["settofocus_gaugeid"] = 17L;
    const GaugeGroupDesc copy(group);
    // Changed after the copy was made: the copy still answers "Ctrl+D", so it holds its own map.
    group.properties["hotkey"] = "changed";
    EXPECT_EQ(copy.getShortName(), "D");
    EXPECT_EQ(copy.getHotkey(), "Ctrl+D");
    EXPECT_EQ(copy.getTheme(), "Night");
    EXPECT_TRUE(copy.isSticked());
    // Any non-zero flag is set.
    EXPECT_TRUE(copy.isFloated());
    EXPECT_EQ(copy.getSetToFocusGaugeId(), 17);
    group.properties["sticked"] = 0L;
    EXPECT_FALSE(group.isSticked());
}

TEST(GaugeGroupDescTest, TheStartupModeGoesByTheFirstFlagSet)
{
    const struct
    {
        bool log;
        bool online;
        bool offlineCfg;
        int mode;
    } cases[] = {
        {true, true, false, 2}, {false, true, true, 1}, {false, false, true, 3}, {true, true, true, 2},
        {true, false, false, 2}, {false, true, false, 1}, {false, false, false, 0},
    };
    // The log flag is tested first, then online, then offline: log and online together give 2,
    // online and offline give 1, offline alone gives 3, no flag gives 0.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(wxString::Format("%d %d %d", c.log, c.online, c.offlineCfg));
        GaugeGroupDesc group(1, "g");
        group.properties["show_on_startup"] = static_cast<long>(c.log);
        group.properties["show_on_startup_online"] = static_cast<long>(c.online);
        group.properties["show_on_startup_offline_cfg"] = static_cast<long>(c.offlineCfg);
        EXPECT_EQ(group.getStartupMode(), c.mode);
    }
}

TEST(GaugeGroupDescTest, GetGivesTheDefaultForAnAbsentKeyWithoutAddingIt)
{
    GaugeGroupDesc group(4, "Engine");
    EXPECT_EQ(group.get("theme", wxString("fallback")).GetString(), "fallback");
    EXPECT_EQ(group.get("id", 0L).GetLong(), 4);
    EXPECT_EQ(group.properties.count("theme"), 0u);
    EXPECT_EQ(group.properties.size(), 2u);
}

TEST(GaugePropertiesArrayTest, RemovingTheLastRecordDeletesThatCopyOnly)
{
    GaugeProperties record;
    record.name = "first";
    GaugePropertiesArray array;
    array.Add(record);
    record.name = "second";
    array.Add(record, 2);
    record.name = "inserted";
    array.Insert(record, 1);
    // The order is now first, inserted, second, second; the count of 2 in Add() stored two
    // separate copies.
    ASSERT_EQ(array.GetCount(), 4u);
    EXPECT_EQ(array[1].name, "inserted");

    GaugePropertiesArray other(array);
    array.RemoveAt(3);
    ASSERT_EQ(array.GetCount(), 3u);
    EXPECT_EQ(array.Last().name, "second");
    ASSERT_EQ(other.GetCount(), 4u);
    EXPECT_EQ(other[3].name, "second");
    other[3].name = "kept";
    EXPECT_EQ(array[2].name, "second");

    // Not below the size: nothing happens.
    array.RemoveAt(3);
    EXPECT_EQ(array.GetCount(), 3u);
    GaugePropertiesArray assigned;
    assigned.Add(record);
    assigned = other;
    // Four and not five: the assignment replaces the record added before it.
    EXPECT_EQ(assigned.GetCount(), 4u);
    EXPECT_EQ(assigned[3].name, "kept");
    assigned.Clear();
    EXPECT_TRUE(assigned.IsEmpty());
    EXPECT_EQ(other.GetCount(), 4u);
}
