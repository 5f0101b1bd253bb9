#include "foundation/common/DoubleHash.h"
#include "foundation/common/DoubleHashSlot.h"

#include <gtest/gtest.h>

#include <wx/hashmap.h>

#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace
{
WX_DECLARE_STRING_HASH_MAP(double, PlainTable);

DoubleHash twoEntries()
{
    DoubleHash map;
    map["rpm"] = 1.0;
    map["map"] = 2.0;
    return map;
}
} // namespace

// Whoever keeps a pointer into the map relies on the stamp moving whenever an entry may be
// gone or a name may have gained one, and on nothing else moving it (a live frame writes
// every value).
TEST(DoubleHashTest, TheStampMovesExactlyWhenTheSetOfKeysChanges)
{
    const struct
    {
        const char* what;
        std::function<void(DoubleHash&)> change;
        bool moves;
    } cases[] = {
        {"a value written by name", [](DoubleHash& m) { m["rpm"] = 5.0; }, false},
        {"a value written through the found entry", [](DoubleHash& m) { m.find("map")->second = 6.0; }, false},
        {"values written in a walk", [](DoubleHash& m) { for (auto& e : m) e.second += 1.0; }, false},
        {"an existing key inserted", [](DoubleHash& m) { m.insert(DoubleHash::value_type("rpm", 9.0)); }, false},
        {"a missing key erased", [](DoubleHash& m) { EXPECT_EQ(m.erase("clt"), 0u); }, false},
        {"a lookup", [](DoubleHash& m) { EXPECT_EQ(m.count("clt"), 0u); }, false},
        {"a new key written", [](DoubleHash& m) { m["clt"] = 3.0; }, true},
        {"a new key inserted", [](DoubleHash& m) { m.insert(DoubleHash::value_type("clt", 3.0)); }, true},
        {"a key erased", [](DoubleHash& m) { EXPECT_EQ(m.erase("rpm"), 1u); }, true},
        {"a key erased at its place", [](DoubleHash& m) { m.erase(m.find("rpm")); }, true},
        {"a key erased and put back", [](DoubleHash& m) { m.erase("rpm"); m["rpm"] = 1.0; }, true},
        {"the map emptied", [](DoubleHash& m) { m.clear(); }, true},
        {"another map copied over", [](DoubleHash& m) { m = twoEntries(); }, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        DoubleHash map = twoEntries();
        const uint64_t before = map.stamp();
        c.change(map);
        EXPECT_EQ(map.stamp() != before, c.moves);
    }
    // Values and insert's answers are those of the plain table.
    DoubleHash map = twoEntries();
    const DoubleHash::Insert_Result kept = map.insert(DoubleHash::value_type("rpm", 9.0));
    EXPECT_FALSE(kept.second);
    EXPECT_EQ(kept.first->second, 1.0);
    EXPECT_TRUE(map.insert(DoubleHash::value_type("tps", 4.0)).second);
    EXPECT_EQ(map["clt"], 0.0);
    EXPECT_EQ(map.size(), 4u);
}

// Two maps never share a stamp, so a map made where another one was is not taken for it.
TEST(DoubleHashTest, EveryMapStampsApartFromEveryOther)
{
    std::set<uint64_t> seen;
    DoubleHash first = twoEntries();
    EXPECT_TRUE(seen.insert(first.stamp()).second);
    DoubleHash copy(first);
    EXPECT_TRUE(seen.insert(copy.stamp()).second);
    EXPECT_EQ(copy.size(), 2u);
    for (int i = 0; i < 4; ++i)
    {
        auto made = std::make_unique<DoubleHash>();
        (*made)["rpm"] = 1.0;
        EXPECT_TRUE(seen.insert(made->stamp()).second) << i;
    }
}

// Files, logs and lists walk the map: the order stays the one wx's own table walks in.
TEST(DoubleHashTest, WalksInTheOrderOfThePlainTable)
{
    DoubleHash map;
    PlainTable plain;
    for (int i = 0; i < 300; ++i)
    {
        const wxString name = wxString::Format("ch%d", i * 7 % 300);
        map[name] = i;
        plain[name] = i;
        if (i % 5 == 0)
        {
            const wxString gone = wxString::Format("ch%d", i * 3 % 300);
            map.erase(gone);
            plain.erase(gone);
        }
    }
    std::vector<std::pair<wxString, double>> walked;
    for (const auto& entry : map)
        walked.emplace_back(entry.first, entry.second);
    std::vector<std::pair<wxString, double>> expected;
    for (const auto& entry : plain)
        expected.emplace_back(entry.first, entry.second);
    EXPECT_EQ(walked, expected);
}

// The fault a hold guards against: an entry freed and its memory taken by another name, or
// the name put back elsewhere, must never be read through the old pointer.
TEST(DoubleHashSlotTest, AHoldFollowsTheMapsKeysAndTheNameAskedFor)
{
    DoubleHash map = twoEntries();
    DoubleHashSlot hold;
    ASSERT_EQ(hold.find(map, "rpm"), &map.find("rpm")->second);
    map["rpm"] = 7.0;
    EXPECT_EQ(*hold.find(map, "rpm"), 7.0);

    map.erase("rpm");
    for (int i = 0; i < 50; ++i)
        map[wxString::Format("cfg%d", i)] = -1.0;
    EXPECT_EQ(hold.find(map, "rpm"), nullptr);
    map["rpm"] = 8.0;
    ASSERT_NE(hold.find(map, "rpm"), nullptr);
    EXPECT_EQ(hold.find(map, "rpm"), &map.find("rpm")->second);
    EXPECT_EQ(*hold.find(map, "rpm"), 8.0);

    // Another name of the same length, then the name again.
    EXPECT_EQ(*hold.find(map, "map"), 2.0);
    EXPECT_EQ(*hold.find(map, "rpm"), 8.0);
    EXPECT_EQ(hold.find(map, "rp"), nullptr);

    DoubleHash other;
    other["rpm"] = 9.0;
    EXPECT_EQ(*hold.find(other, "rpm"), 9.0);
    EXPECT_EQ(*hold.find(map, "rpm"), 8.0);

    map.clear();
    EXPECT_EQ(hold.find(map, "rpm"), nullptr);
    map = other;
    EXPECT_EQ(*hold.find(map, "rpm"), 9.0);
    hold.forget();
    EXPECT_EQ(*hold.find(map, "rpm"), 9.0);
}
