#include "foundation/common/wxArrayHelper.h"

#include <gtest/gtest.h>

namespace
{
wxArrayString strings(std::initializer_list<const char*> items)
{
    wxArrayString a;
    for (const char* s : items)
        a.push_back(s);
    return a;
}

wxArrayInt ints(std::initializer_list<int> items)
{
    wxArrayInt a;
    for (int i : items)
        a.push_back(i);
    return a;
}
}

TEST(wxArrayHelperTest, RemoveStringsRemovesOneEqualEntryPerListedString)
{
    struct Case
    {
        wxArrayString from;
        wxArrayString remove;
        wxArrayString expected;
    };
    const Case cases[] = {
        {strings({"a", "b", "a", "c"}), strings({"a", "a"}), strings({"b", "c"})},
        {strings({"a", "b", "c"}), strings({"a", "a"}), strings({"b", "c"})},
        {strings({"a", "B"}), strings({"b", "x"}), strings({"a", "B"})},
        {strings({"x", "y"}), strings({}), strings({"x", "y"})},
    };
    for (const Case& c : cases)
    {
        wxArrayString values = c.from;
        wxArrayHelper::RemoveStrings(values, c.remove);
        EXPECT_EQ(values, c.expected);
    }
}

TEST(wxArrayHelperTest, SwapItemsOnEqualIndexesReportsFalseAndChangesNothing)
{
    wxArrayInt values = ints({10, 11, 12, 13});
    EXPECT_FALSE(wxArrayHelper::SwapItems(values, 2, 2));
    EXPECT_EQ(values, ints({10, 11, 12, 13}));
}

TEST(wxArrayHelperTest, SwapItemsExchangesTheTwoValuesInEitherOrder)
{
    wxArrayInt values = ints({10, 11, 12, 13});
    EXPECT_TRUE(wxArrayHelper::SwapItems(values, 3, 1));
    EXPECT_EQ(values, ints({10, 13, 12, 11}));
    EXPECT_TRUE(wxArrayHelper::SwapItems(values, 0, 1));
    EXPECT_EQ(values, ints({13, 10, 12, 11}));
    EXPECT_TRUE(wxArrayHelper::SwapItems(values, 2, 3));
    EXPECT_EQ(values, ints({13, 10, 11, 12}));
}
