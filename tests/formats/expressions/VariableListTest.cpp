/*
 * Exercises a list of named numbers that starts out with four constants. set(), get() and
 * contains() strip white space around the name first, while the index operator takes it as given,
 * and names keep their case.
 */
#include "formats/expressions/VariableList.h"

#include <gtest/gtest.h>

namespace
{
void expectConstants(VariableList& list)
{
    EXPECT_EQ(list["e"], 2.718281828459045);
    EXPECT_EQ(list["pi"], 3.141592653589793);
    EXPECT_EQ(list["true"], 1.0);
    EXPECT_EQ(list["false"], 0.0);
}
}

TEST(VariableListTest, StartsWithTheFourConstants)
{
    VariableList list;
    EXPECT_EQ(list.size(), 4u);
    expectConstants(list);
}

TEST(VariableListTest, CopiedValuesLoseTheirEntriesNamedLikeConstants)
{
    DoubleHash values;
    values["pi"] = 3;
    values["e"] = 2;
    values["true"] = 7;
    values["false"] = 9;
    values["rpm"] = 4500;
    // Five entries go in and five come out: the constants overwrite the four that share their
    // names, and rpm keeps its copied value.
    VariableList list(values);
    EXPECT_EQ(list.size(), 5u);
    expectConstants(list);
    EXPECT_EQ(list["rpm"], 4500.0);
}

TEST(VariableListTest, NamesAreStrippedExceptThroughTheIndexOperator)
{
    VariableList list;
    EXPECT_TRUE(list.set(" rpm ", 5));
    double value = 0;
    EXPECT_TRUE(list.get("rpm", value));
    EXPECT_EQ(value, 5.0);
    EXPECT_TRUE(list.contains(wxString("rpm\t")));
    EXPECT_TRUE(list.contains("\n\r\v\f rpm"));
    EXPECT_FALSE(list.contains("RPM"));

    // The unstripped name makes an entry of its own: four constants, "rpm" and " rpm " are six.
    // get() strips its argument, so it still finds the 5 and cannot reach this one.
    list[wxString(" rpm ")] = 6;
    EXPECT_EQ(list.size(), 6u);
    EXPECT_TRUE(list.get(wxString(" rpm "), value));
    EXPECT_EQ(value, 5.0);
}

TEST(VariableListTest, GetLeavesTheValueAloneForAnAbsentName)
{
    VariableList list;
    double value = 42;
    EXPECT_FALSE(list.get("missing", value));
    EXPECT_FALSE(list.get(wxString("missing"), value));
    EXPECT_EQ(value, 42.0);
}

TEST(VariableListTest, RemovedConstantComesBackWithAddConstants)
{
    VariableList list;
    EXPECT_TRUE(list.remove("e"));
    EXPECT_FALSE(list.contains("e"));
    EXPECT_FALSE(list.remove(wxString("e")));
    list.set("pi", 3);
    // Restores the missing e and also overwrites the 3 just given to pi.
    list.addConstants();
    EXPECT_TRUE(list.contains("e"));
    EXPECT_EQ(list["pi"], 3.141592653589793);
}

TEST(VariableListTest, NarrowNamesAreReadAsLatin1)
{
    VariableList list;
    list.set(wxString(wxUniChar(0xE9)), 3);
    double value = 0;
    // The single byte 0xE9 stands for the code point of the same number; read as UTF-8 it would be
    // invalid.
    EXPECT_TRUE(list.get("\xE9", value));
    EXPECT_EQ(value, 3.0);
    EXPECT_TRUE(list.contains(" \xE9 "));
    EXPECT_TRUE(list.remove("\xE9"));
    EXPECT_FALSE(list.contains(wxString(wxUniChar(0xE9))));
}
