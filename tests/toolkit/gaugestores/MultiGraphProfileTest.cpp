/*
 * Exercises lane profiles and themes purely in memory. Small builders turn id and name pairs into
 * symbol hashes, hashes into lanes and lanes into a profile, which the tests then search, copy and
 * edit. The theme tests push stored text through setValueFromString and read it back by kind,
 * through typed getters and as text. Both halves also check copying, where the data is taken over
 * but the modified flag is not.
 */
#include "toolkit/gaugestores/MultiGraphProfile.h"
#include "toolkit/gaugestores/MultiGraphTheme.h"

#include "toolkit/drawing/VariantToString.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace
{
// The id goes in as a long. findSymbol compares kinds as well as values, so a search by id has to
// pass a long too.
wxVariantHash entry(long id, const wxString& name)
{
    wxVariantHash symbol;
    symbol["id"] = id;
    symbol["name"] = name;
    return symbol;
}

MultiGraphNode lane(std::initializer_list<wxVariantHash> symbols)
{
    MultiGraphNode node;
    for (const wxVariantHash& symbol : symbols)
        node.symbols.Add(symbol);
    return node;
}

// s1, s2 in the first lane, nothing in the second, s3 in the third.
MultiGraphProfile threeLanes()
{
    MultiGraphProfile profile;
    profile.nodes.Add(lane({entry(1, "s1"), entry(2, "s2")}));
    profile.nodes.Add(lane({}));
    profile.nodes.Add(lane({entry(3, "s3")}));
    return profile;
}
} // namespace

TEST(MultiGraphProfileTest, FirstAndLastSymbolNamesSkipEmptyLanes)
{
    MultiGraphProfile profile = threeLanes();
    EXPECT_EQ(profile.getFirstSymbolName(), "s1");
    EXPECT_EQ(profile.getLastSymbolName(), "s3");
    wxArrayString names;
    profile.getSymbolNames(names);
    EXPECT_EQ(wxJoin(names, ','), "s1,s2,s3");

    // With the second and third lanes both empty, the search for the last name steps back over two
    // lanes and takes the end of the first, s2.
    profile.nodes[2].symbols.Clear();
    EXPECT_EQ(profile.getLastSymbolName(), "s2");

    MultiGraphProfile empty;
    empty.nodes.Add(lane({}));
    EXPECT_EQ(empty.getFirstSymbolName(), "");
    EXPECT_EQ(empty.getLastSymbolName(), "");
    wxArrayString none;
    empty.getSymbolNames(none);
    EXPECT_TRUE(none.IsEmpty());
}

TEST(MultiGraphProfileTest, FindSymbolHonoursTheSkipKey)
{
    // The name "rpm" occurs three times, with id 4, with no id and with id 9, so the id returned
    // tells which entries were passed over.
    MultiGraphProfile profile;
    wxVariantHash noId;
    noId["name"] = "rpm";
    profile.nodes.Add(lane({entry(4, "rpm")}));
    profile.nodes.Add(lane({noId, entry(9, "rpm"), entry(10, "map")}));

    // An empty skip key turns skipping off, and the first match in lane order wins.
    wxVariantHash* first = profile.findSymbol(wxVariant("rpm"), "name", wxVariant(), "");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ((*first)["id"].GetLong(), 4);

    // The duplicate test of the editor: another entry with the same name, never one without an id.
    wxVariantHash* other = profile.findSymbol(wxVariant("rpm"), "name", wxVariant(4L), "id");
    // Id 4 equals the skip value and the next "rpm" has no id, which leaves 9 as the first
    // candidate.
    ASSERT_NE(other, nullptr);
    EXPECT_EQ((*other)["id"].GetLong(), 9);
    // The only "map" is entry 10 itself, so a unique name yields no duplicate.
    EXPECT_EQ(profile.findSymbol(wxVariant("map"), "name", wxVariant(10L), "id"), nullptr);

    // Kinds must match: the long 4 is not the real 4.
    EXPECT_EQ(profile.findSymbol(wxVariant(4.0), "id", wxVariant(), ""), nullptr);
    EXPECT_EQ(profile.findSymbol(wxVariant("tps"), "name", wxVariant(), ""), nullptr);
}

TEST(MultiGraphProfileTest, TemporaryIdsCountDownAndCopiesContinue)
{
    MultiGraphProfile profile;
    EXPECT_EQ(profile.nextTempId(), -1);
    EXPECT_EQ(profile.nextTempId(), -2);
    MultiGraphProfile copy(profile);
    // The counter travels with the copy. After -1 and -2 it goes on at -3, so a new id cannot
    // clash with a temporary one already handed out before the copy.
    EXPECT_EQ(copy.nextTempId(), -3);
    MultiGraphProfile assigned;
    assigned = profile;
    EXPECT_EQ(assigned.nextTempId(), -3);
}

TEST(MultiGraphProfileTest, ACopyIsIndependentAndUnmodified)
{
    MultiGraphProfile source = threeLanes();
    source.id = 6;
    source.title = "Track";
    source.modified = true;
    source.deletedNodeIds = {5};
    source.deletedSymbolIds = {12};

    MultiGraphProfile copy(source);
    EXPECT_FALSE(copy.modified);
    EXPECT_EQ(copy.id, 6);
    EXPECT_EQ(copy.title, "Track");
    EXPECT_EQ(copy.deletedNodeIds, std::vector<int>{5});
    EXPECT_EQ(copy.deletedSymbolIds, std::vector<int>{12});

    // Neither a change inside a symbol nor the removal of a lane may reach the source, so the copy
    // has to be deep.
    copy.nodes[0].symbols[0]["name"] = "changed";
    copy.nodes.RemoveAt(2);
    EXPECT_EQ(source.nodes.GetCount(), 3u);
    EXPECT_EQ(source.getFirstSymbolName(), "s1");
    EXPECT_EQ(source.getLastSymbolName(), "s3");

    MultiGraphProfile assigned = threeLanes();
    // Both sides are flagged at this point, so the false below shows that assignment clears the
    // flag instead of copying or keeping it.
    assigned.modified = true;
    assigned = source;
    EXPECT_FALSE(assigned.modified);
    EXPECT_EQ(assigned.nodes.GetCount(), 3u);

    // The index equals the count, 2, which is one past the last lane. Such a removal is ignored.
    copy.nodes.RemoveAt(copy.nodes.GetCount());
    EXPECT_EQ(copy.nodes.GetCount(), 2u);
}

// Stored text, the kind it is held as, and the text written back.
struct ThemeTextCase
{
    const char* key;
    const char* text;
    const char* kind;
    const char* written;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ThemeTextCase. A failing case is then printed as key=text.
void PrintTo(const ThemeTextCase& c, std::ostream* out)
{
    *out << c.key << "=" << c.text;
}

class MultiGraphThemeTextTest : public testing::TestWithParam<ThemeTextCase>
{
};

TEST_P(MultiGraphThemeTextTest, ValueTextRoundTrip)
{
    const ThemeTextCase& c = GetParam();
    MultiGraphTheme theme;
    theme.setValueFromString(c.key, c.text);
    // The kind needs its own check, because "24" held as a string would also be written back as
    // "24".
    EXPECT_EQ(theme.values[c.key].GetType(), c.kind);
    EXPECT_EQ(theme.getValueString(c.key), c.written);
    EXPECT_FALSE(theme.modified);
}

// Alpha 255 selects the hex form, so 10,20,30 becomes 0A 14 1E, while alpha 40 keeps rgba. The
// long number comes back rounded to 13 decimals. Cases are named by index because texts such as
// "50%" hold characters that a test name may not contain.
INSTANTIATE_TEST_SUITE_P(
    Cases, MultiGraphThemeTextTest,
    testing::Values(ThemeTextCase{"bgcolor", "rgba(10,20,30,40)", "wxColour", "rgba(10,20,30,40)"},
                    ThemeTextCase{"bgcolor", "rgba(10,20,30,255)", "wxColour", "#0A141E"},
                    ThemeTextCase{"linewidth", "2.5", "double", "2.5"},
                    ThemeTextCase{"linewidth", "abc", "string", "abc"},
                    ThemeTextCase{"linewidth", "0.1", "double", "0.1"},
                    ThemeTextCase{"captionsize", "24", "double", "24"},
                    ThemeTextCase{"linewidth", "3.14159265358979", "double", "3.1415926535898"},
                    ThemeTextCase{"verticallines_height", "50%", "string", "50%"},
                    // The name decides first: a number under a colour name is no colour.
                    ThemeTextCase{"mycolorx", "2.5", "wxColour", ""}),
    [](const testing::TestParamInfo<ThemeTextCase>& info) { return "Case" + std::to_string(info.index); });

TEST(MultiGraphThemeTest, TypedReadsFallBackWithoutAddingKeys)
{
    MultiGraphTheme theme;
    theme.setValueFromString("linewidth", "2.7");
    theme.setValueFromString("bgcolor", "#102030");
    theme.setValueFromString("verticallines_height", "50%");
    theme.setValueFromString("mincolor", "2.5");

    EXPECT_EQ(theme.getLong("captionsize", -1), -1);
    // The getters must look keys up without operator[] on the map, which would insert an empty
    // entry for each key asked for.
    EXPECT_EQ(theme.values.count("captionsize"), 0u);
    // Reading a real as a long cuts off the fraction, so 2.7 gives 2 and not 3.
    EXPECT_EQ(theme.getLong("linewidth", -1), 2);
    EXPECT_DOUBLE_EQ(theme.getDouble("linewidth", -1), 2.7);
    EXPECT_DOUBLE_EQ(theme.getDouble("verticallines_height", -1), -1);
    EXPECT_EQ(theme.getString("verticallines_height", "10"), "50%");
    EXPECT_EQ(theme.getString("missing", "10"), "10");
    EXPECT_EQ(theme.getColour("bgcolor", *wxRED), wxColour(0x10, 0x20, 0x30));
    EXPECT_EQ(theme.getColour("linewidth", *wxRED), *wxRED);
    // The text "2.5" is held as an invalid colour. The kind still matches, so the fallback red is
    // not used and a caller has to test IsOk itself.
    EXPECT_FALSE(theme.getColour("mincolor", *wxRED).IsOk());
    EXPECT_EQ(theme.getValueString("missing"), "");
    EXPECT_EQ(theme.values.count("missing"), 0u);

    theme.modified = true;
    MultiGraphTheme copy(theme);
    EXPECT_FALSE(copy.modified);
    copy.setValueFromString("linewidth", "9");
    EXPECT_DOUBLE_EQ(theme.getDouble("linewidth", -1), 2.7);
}
