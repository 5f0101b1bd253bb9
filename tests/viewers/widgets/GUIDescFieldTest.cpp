/*
 * Checks that a field description falls back to its key for a missing label, and that the array
 * keeps its own copies through adding, inserting, removing, copying, assigning and emptying.
 */
#include "toolkit/gaugestores/GUIDescField.h"
#include "toolkit/gaugestores/GUIDescFieldArray.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::vector<wxString> keysOf(const GUIDescFieldArray& fields)
{
    std::vector<wxString> keys;
    for (size_t i = 0; i < fields.GetCount(); ++i)
        keys.push_back(fields[i].key);
    return keys;
}
} // namespace

TEST(GUIDescFieldTest, AFieldWithoutALabelShowsItsKey)
{
    const GUIDescField bare("limit_min", FieldNumber, true, false, "");
    EXPECT_EQ(bare.label, "limit_min");
    const GUIDescField named("color", FieldColour, false, true, "Colour", "The line's colour");
    EXPECT_EQ(named.key, "color");
    EXPECT_EQ(named.type, FieldColour);
    EXPECT_EQ(named.label, "Colour");
    EXPECT_EQ(named.help, "The line's colour");
    EXPECT_FALSE(named.shown);
    EXPECT_TRUE(named.nullable);
    // The numeric values are pinned as well as the names, so inserting or reordering enumerators
    // shows up here.
    EXPECT_EQ(static_cast<int>(FieldSymbolName), 0);
    EXPECT_EQ(static_cast<int>(FieldSymbolDesc), 1);
    EXPECT_EQ(static_cast<int>(FieldText), 4);
}

TEST(GUIDescFieldTest, TheArrayOwnsDeepCopiesAndIgnoresRemovalsAtTheEnd)
{
    GUIDescFieldArray fields;
    fields.Add(GUIDescField("a", FieldText, true, false));
    fields.Add(GUIDescField("b", FieldText, true, false), 2);
    // One copy goes in ahead of index 1: a, b, b becomes a, c, b, b.
    fields.Insert(GUIDescField("c", FieldNumber, true, false), 1, 1);
    EXPECT_EQ(keysOf(fields), (std::vector<wxString>{"a", "c", "b", "b"}));

    // An index equal to the count lies one past the last element; the call has to leave all four
    // in place.
    fields.RemoveAt(fields.GetCount(), 1);
    EXPECT_EQ(fields.GetCount(), 4u);
    fields.RemoveAt(1, 2);
    EXPECT_EQ(keysOf(fields), (std::vector<wxString>{"a", "b"}));

    GUIDescFieldArray copy(fields);
    copy[0].label = "changed";
    EXPECT_EQ(fields[0].label, "a");
    GUIDescFieldArray assigned;
    assigned.Add(GUIDescField("old", FieldText, true, false));
    // The target already holds "old", so assignment must replace its content, not append to it.
    assigned = fields;
    EXPECT_EQ(keysOf(assigned), (std::vector<wxString>{"a", "b"}));
    assigned[1].key = "x";
    EXPECT_EQ(fields[1].key, "b");

    fields.DoEmpty();
    EXPECT_EQ(fields.GetCount(), 0u);
    EXPECT_EQ(copy.GetCount(), 2u);
}
