/*
 * Builds menu lists from scripted lines and checks which titles share a menu, in which order the
 * menus stand and what lookups answer when nothing fits. Each case is replayed by build() into a
 * new list, then compared by position and by title.
 */
#include "formats/description/UserMenuList.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct Line
{
    // True calls addMenu with the title alone and leaves item unused; false calls addItem, with
    // item as both name and label.
    bool menu;
    const char* title;
    const char* item;
};

struct Case
{
    const char* what;
    std::vector<Line> lines;
    std::vector<const char*> titles;
    // Runs parallel to titles: entry i is the item count of menu i.
    std::vector<size_t> itemCounts;
};

UserMenuList build(const std::vector<Line>& lines)
{
    UserMenuList list;
    for (const Line& line : lines)
    {
        if (line.menu)
            list.addMenu(line.title);
        else
            list.addItem(line.title, line.item, line.item);
    }
    return list;
}
}

TEST(UserMenuListTest, TitlesMergeOnlyWhenEqualInCaseAndLength)
{
    const std::vector<Case> cases = {
        {"equal titles merge", {{true, "Tuning", ""}, {false, "Tuning", "ve"}, {true, "Tuning", ""},
                                {false, "Tuning", "ign"}}, {"Tuning"}, {2}},
        {"case differs", {{true, "Tuning", ""}, {false, "Tuning", "ve"}, {true, "tuning", ""},
                          {false, "tuning", "ign"}}, {"Tuning", "tuning"}, {1, 1}},
        {"length differs", {{true, "Tools", ""}, {true, "Tools ", ""}}, {"Tools", "Tools "}, {0, 0}},
        {"item before any menu", {{false, "default", "early"}, {true, "Tuning", ""}}, {"default", "Tuning"}, {1, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        UserMenuList list = build(c.lines);
        ASSERT_EQ(list.getCount(), c.titles.size());
        for (size_t i = 0; i < c.titles.size(); ++i)
        {
            ASSERT_NE(list.getMenu(i), nullptr);
            EXPECT_EQ(list.getMenu(i)->name, c.titles[i]);
            EXPECT_EQ(list.getMenu(i)->getItemCount(), c.itemCounts[i]);
            // The position comes back as a signed int, since -1 stands for not found.
            EXPECT_EQ(list.findMenu(c.titles[i]), int(i));
        }
    }
}

TEST(UserMenuListTest, OutOfRangeLookupsAnswerNoneAndClearEmptiesTheList)
{
    UserMenuList list;
    list.clear();
    EXPECT_EQ(list.getMenu(0), nullptr);
    EXPECT_EQ(list.findMenu("Tuning"), -1);

    // No addMenu came first: an item whose title is unknown creates its menu, here at position 0.
    list.addItem("Tuning", "veTable", "VE Table", 3, "mode == 1");
    const UserMenu* menu = list.getMenu(0);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(list.getMenu(1), nullptr);
    ASSERT_NE(menu->getItem(0), nullptr);
    EXPECT_EQ(menu->getItem(1), nullptr);
    const UserMenuItem copy(*menu->getItem(0));
    EXPECT_EQ(copy.name, "veTable");
    EXPECT_EQ(copy.label, "VE Table");
    EXPECT_EQ(copy.number, 3);
    EXPECT_EQ(copy.condition, "mode == 1");

    list.clear();
    EXPECT_EQ(list.getCount(), 0u);
    EXPECT_EQ(list.getMenu(0), nullptr);
}
