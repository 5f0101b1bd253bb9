#include "foundation/common/HashCompare.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace
{
std::vector<wxString> listOf(const wxArrayString& keys)
{
    return std::vector<wxString>(keys.begin(), keys.end());
}
} // namespace

TEST(HashCompareTest, TextValuesAreEqualIgnoringCaseAndCloseUnderJByTheirFirstTwoCharacters)
{
    const struct
    {
        const char* key;
        const char* first;
        const char* second;
        bool different;
    } cases[] = {
        {"jx", "AB1", "AB2", false},
        {"kx", "AB1", "AB2", true},
        {"kx", "abc", "ABC", false},
        {"jx", "abc", "ABC", false},
        {"jx", "AB1", "Ab1x", true},   // the first two characters must agree exactly
        {"jx", "AB1", "aB2", true},
        {"jx", "A", "B", true},
        {"jx", "A", "A", false},
        {"Jx", "AB1", "AB2", true},    // only a lower-case j
        {"j", "", "x", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.key) + ": " + c.first + " / " + c.second);
        std::unique_ptr<HashCompareResult> result(HashCompare::compare(std::map<wxString, wxString>{{c.key, c.first}},
                                                                       std::map<wxString, wxString>{{c.key, c.second}}));
        EXPECT_EQ(result->count, 1u);
        EXPECT_TRUE(result->notFound.IsEmpty());
        EXPECT_EQ(result->different.GetCount(), c.different ? 1u : 0u);
    }
}

TEST(HashCompareTest, NumbersUnderJCompareTheirHighBytesWithinTwo)
{
    const struct
    {
        const char* key;
        unsigned first;
        unsigned second;
        bool different;
    } cases[] = {
        {"jn", 0x1200, 0x1300, false},
        {"jn", 0x1200, 0x1500, true},
        {"jn", 0x1200, 0x14FF, false},
        {"jn", 5, 7, false},
        {"jn", 7, 5, false},
        {"jn", 5, 8, true},
        {"jn", 0x1200, 0x12, false},   // the high byte against a small number
        {"jn", 0x101200, 0x1200, false}, // bits above 15 are dropped
        {"kn", 5, 7, true},
        {"kn", 9, 9, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.key) + ": " + std::to_string(c.first) + " / " + std::to_string(c.second));
        std::unique_ptr<HashCompareResult> result(HashCompare::compare(std::map<wxString, unsigned>{{c.key, c.first}},
                                                                       std::map<wxString, unsigned>{{c.key, c.second}}));
        EXPECT_EQ(result->different.GetCount(), c.different ? 1u : 0u);
    }
}

TEST(HashCompareTest, KeysOfTheSecondMapAreCountedMissingOnesListedAndBothLogged)
{
    const std::map<wxString, wxString> equal{{"a", "1"}, {"b", "2"}, {"c", "3"}};
    std::unique_ptr<HashCompareResult> same(HashCompare::compare(equal, equal));
    EXPECT_EQ(same->count, 3u);
    EXPECT_TRUE(same->notFound.IsEmpty());
    EXPECT_TRUE(same->different.IsEmpty());

    LogCapture log;
    const std::map<wxString, wxString> first{{"a", "1"}, {"b", "2"}, {"only_first", "x"}};
    const std::map<wxString, wxString> second{{"a", "1"}, {"b", "3"}, {"c", "4"}, {"d", "5"}};
    std::unique_ptr<HashCompareResult> result(HashCompare::compare(first, second));
    EXPECT_EQ(result->count, 4u);
    EXPECT_EQ(listOf(result->notFound), (std::vector<wxString>{"c", "d"}));
    EXPECT_EQ(listOf(result->different), (std::vector<wxString>{"b"}));
    EXPECT_EQ(log.countContaining("HashCompare::compare() Key not found: c"), 1u);
    EXPECT_EQ(log.countContaining("HashCompare::compare() Key not found: d"), 1u);
    EXPECT_EQ(log.countContaining("HashCompare::compare() Value is different in key: b"), 1u);
    EXPECT_EQ(log.countContaining("only_first"), 0u);

    std::unique_ptr<HashCompareResult> empty(HashCompare::compare(first, std::map<wxString, wxString>()));
    EXPECT_EQ(empty->count, 0u);
    EXPECT_TRUE(empty->notFound.IsEmpty());
}
