/*
 * Tests two text helpers, one for placeholders such as ${rpm} and one for hex colour numbers.
 * Placeholder work runs in two steps: a scan collects the names of a text into a set, then the
 * substitution takes that set and a table of values and rewrites the text in place. Most checks
 * are tables of cases run through parameterised tests.
 */
#include "foundation/common/HexColourText.h"
#include "viewers/grids/SymbolPlaceholderText.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
// Copying into an ordered set makes the comparison with the expected names independent of the
// order in which the name set is iterated.
std::set<wxString> sorted(const PlaceholderNameSet& names)
{
    std::set<wxString> result;
    for (PlaceholderNameSet::const_iterator it = names.begin(); it != names.end(); ++it)
        result.insert(*it);
    return result;
}

struct CollectCase
{
    const char* text;
    // Counts occurrences, not distinct names: "${rpm} and ${rpm}" gives 2 although the set holds
    // one name.
    int count;
    std::set<wxString> names;
};

class CollectPlaceholders : public ::testing::TestWithParam<CollectCase>
{
};

TEST_P(CollectPlaceholders, CountsClosedPlaceholdersAndKeepsEachNameOnce)
{
    PlaceholderNameSet names;
    EXPECT_EQ(SymbolPlaceholderText::collectSymbolPlaceholders(wxString::FromUTF8(GetParam().text), names),
              GetParam().count);
    EXPECT_EQ(sorted(names), GetParam().names);
}

// A name runs from the opening brace to the first closing one, so "${a${b}" is one placeholder
// named "a${b". An unclosed one counts nothing, an empty one counts with an empty name, and a
// character between the dollar sign and the brace does no harm.
INSTANTIATE_TEST_SUITE_P(
    Texts, CollectPlaceholders,
    ::testing::Values(CollectCase{"${rpm} / ${map}", 2, {"rpm", "map"}}, CollectCase{"${rpm} and ${rpm}", 2, {"rpm"}},
                      CollectCase{"${rpm", 0, {}}, CollectCase{"$x{rpm}", 1, {"rpm"}}, CollectCase{"${}", 1, {""}},
                      CollectCase{"no placeholder {rpm}", 0, {}}, CollectCase{"${a${b}", 1, {"a${b"}},
                      CollectCase{"100% ${tps}%", 1, {"tps"}}, CollectCase{"", 0, {}}));

TEST(SymbolPlaceholderText, AddsToTheNamesAlreadyThere)
{
    PlaceholderNameSet names;
    names.insert("clt");
    // The result is 1 although the set ends with two names: only what this text holds is counted.
    EXPECT_EQ(SymbolPlaceholderText::collectSymbolPlaceholders("${rpm}", names), 1);
    EXPECT_EQ(sorted(names), (std::set<wxString>{"clt", "rpm"}));
}

struct SubstituteCase
{
    double value;
    int digits;
    const char* expected;
};

class SubstituteValues : public ::testing::TestWithParam<SubstituteCase>
{
};

TEST_P(SubstituteValues, FormatsTheValueOrNAForEveryOccurrence)
{
    DoubleHash values;
    values["rpm"] = GetParam().value;
    PlaceholderNameSet names;
    wxString text = "${rpm}|${rpm}";
    SymbolPlaceholderText::collectSymbolPlaceholders(text, names);
    SymbolPlaceholderText::substituteSymbolValues(values, names, text, GetParam().digits);
    const wxString one = wxString::FromUTF8(GetParam().expected);
    EXPECT_EQ(text, one + "|" + one);
}

// The border for NA lies just below -999999, which still prints as a number, while -999999.5 does
// not.
INSTANTIATE_TEST_SUITE_P(Values, SubstituteValues,
                         ::testing::Values(SubstituteCase{2500.46, 1, "2500.5"}, SubstituteCase{2500.46, 0, "2500"},
                                           SubstituteCase{-999999, 1, "-999999.0"},
                                           SubstituteCase{-999999.5, 1, "NA"}, SubstituteCase{-1e6, 0, "NA"},
                                           SubstituteCase{0.25, 3, "0.250"},
                                           // Fewer than no decimals print none.
                                           SubstituteCase{12.7, -2, "13"}));

TEST(SymbolPlaceholderText, ANameWithoutAValueStaysAsWritten)
{
    DoubleHash values;
    values["rpm"] = 850;
    PlaceholderNameSet names;
    // The lone percent sign must survive, as must the placeholders for which the table has no
    // value.
    wxString text = "${rpm} rpm, ${map} kPa, 50% ${clt}";
    SymbolPlaceholderText::collectSymbolPlaceholders(text, names);
    SymbolPlaceholderText::substituteSymbolValues(values, names, text, 1);
    EXPECT_EQ(text, "850.0 rpm, ${map} kPa, 50% ${clt}");

    double found = 0;
    EXPECT_TRUE(SymbolPlaceholderText::findSymbolValue(values, "rpm", found));
    EXPECT_DOUBLE_EQ(found, 850);
    EXPECT_FALSE(SymbolPlaceholderText::findSymbolValue(values, "map", found));
}

TEST(SymbolPlaceholderText, OnlyNamesOfTheSetAreReplaced)
{
    DoubleHash values;
    values["rpm"] = 1;
    values["map"] = 2;
    PlaceholderNameSet names;
    // Both names have a value, but only this one is in the set, so ${rpm} must stay: the set
    // decides what is replaced.
    names.insert("map");
    wxString text = "${rpm} ${map}";
    SymbolPlaceholderText::substituteSymbolValues(values, names, text, 0);
    EXPECT_EQ(text, "${rpm} 2");
}

struct ColourCase
{
    const char* text;
    bool parsed;
    uint32_t rgb;
};

class HexColour : public ::testing::TestWithParam<ColourCase>
{
};

TEST_P(HexColour, TakesOnlyCompleteLongHexNumbers)
{
    // A start value that no case expects, so that a failed parse is seen to leave the output
    // untouched.
    uint32_t rgb = 0xABCDEF;
    EXPECT_EQ(HexColourText::parse(GetParam().text, rgb), GetParam().parsed);
    EXPECT_EQ(rgb, GetParam().parsed ? GetParam().rgb : 0xABCDEFu);
}

// Six or eight digits are taken, and of eight only the low 24 bits are kept: 0x12345678 gives
// 0x345678. "0x -1234" has six characters after the prefix, but a blank and a sign are not digits,
// and "00x00FF00" holds a valid number that does not begin at the start.
INSTANTIATE_TEST_SUITE_P(Texts, HexColour,
                         ::testing::Values(ColourCase{"0x00FF00", true, 0x00FF00}, ColourCase{"0XFF0000", true, 0xFF0000},
                                           ColourCase{"0x12345678", true, 0x345678},
                                           ColourCase{"#00FF00", false, 0}, ColourCase{"0xFF00", false, 0},
                                           ColourCase{"0x00FF0G", false, 0}, ColourCase{"0x -1234", false, 0},
                                           ColourCase{"00x00FF00", false, 0}, ColourCase{"red", false, 0},
                                           ColourCase{"0x1234567890123456789", false, 0}, ColourCase{"", false, 0}));
} // namespace
