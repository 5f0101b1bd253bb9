/*
 * Checks how QuorFlagStateDesc turns its loosely typed properties into values, colours and a flash
 * period, and how QuorFlagDesc is compared, listed and copied. Tests write raw variants into the
 * properties, as text or null, and then read them through the getters, which supply fallbacks and
 * may replace colour text with a parsed colour. The choice of a state for a numeric reading is
 * covered as well. No database is involved.
 */
#include "toolkit/drawing/VariantToString.h"
#include "toolkit/gaugestores/QuorFlagDesc.h"
#include "toolkit/gaugestores/QuorFlagStateDesc.h"

#include <gtest/gtest.h>

namespace
{
const wxColour kWhite(255, 255, 255, 255);
const wxColour kBlack(0, 0, 0, 255);

// Starts from a newly constructed state and overwrites one property, so the remaining ones keep
// the constructor's defaults.
QuorFlagStateDesc stateWith(const wxString& key, const wxVariant& value)
{
    QuorFlagStateDesc state;
    state.properties[key] = value;
    return state;
}
} // namespace

TEST(QuorFlagStateDesc, ANewStateIsZeroTextWhiteOnBlackSteadyAt500)
{
    QuorFlagStateDesc state;
    EXPECT_EQ(state.getValue(), 0);
    EXPECT_EQ(state.getText(), "text");
    EXPECT_EQ(state.getFgColour(), kWhite);
    EXPECT_EQ(state.getBgColour(), kBlack);
    EXPECT_FALSE(state.hasSecondColours());
    EXPECT_FALSE(state.getFgColour2().IsOk());
    EXPECT_FALSE(state.getBgColour2().IsOk());
    EXPECT_EQ(state.getFlashTime(), 500);
}

TEST(QuorFlagStateDesc, FlashTimeIsTheStoredPeriodOnlyWhenPositive)
{
    // Zero, negative and null periods all give 500, so a caller never gets an interval that is not
    // positive from these entries; 250 passes through unchanged.
    const struct
    {
        wxVariant stored;
        long expected;
    } cases[] = {{wxVariant(0L), 500}, {wxVariant(-5L), 500}, {wxVariant(), 500}, {wxVariant(250L), 250}};
    for (const auto& c : cases)
        EXPECT_EQ(stateWith("flash_time_ms", c.stored).getFlashTime(), c.expected) << c.stored.MakeString();
}

TEST(QuorFlagStateDesc, ColourTextIsParsedOnceAndThenHeldAsAColour)
{
    QuorFlagStateDesc state = stateWith("fgcolor", wxVariant("rgba(255, 0, 0, 128)"));
    state.properties["bgcolor"] = wxVariant("#808080");
    EXPECT_EQ(state.getFgColour(), wxColour(255, 0, 0, 128));
    // Reading has a side effect: the first call replaces the text in the property with the parsed
    // colour, and the second call reads that.
    EXPECT_EQ(state.properties["fgcolor"].GetType(), "wxColour");
    EXPECT_EQ(state.getFgColour(), wxColour(255, 0, 0, 128));
    EXPECT_EQ(state.getBgColour(), wxColour(128, 128, 128, 255));
}

TEST(QuorFlagStateDesc, UnparsableColourTextStaysAnInvalidColour)
{
    QuorFlagStateDesc state = stateWith("bgcolor", wxVariant("rgba(1,2"));
    EXPECT_FALSE(state.getBgColour().IsOk());
    // The failed parse is stored too. The entry becomes an invalid wxColour instead of staying
    // text, so the bad text is gone after one read.
    EXPECT_EQ(state.properties["bgcolor"].GetType(), "wxColour");
    EXPECT_FALSE(state.getBgColour().IsOk());
}

TEST(QuorFlagStateDesc, ResolveColoursTurnsEveryPresentEntryIntoAColour)
{
    QuorFlagStateDesc state = stateWith("fgcolor", wxVariant("#102030"));
    state.properties["bgcolor2"] = wxVariant("#405060");
    state.properties["fgcolor2"] = wxVariant();
    state.resolveColours();
    EXPECT_EQ(state.properties["fgcolor"].GetType(), "wxColour");
    EXPECT_EQ(state.properties["bgcolor2"].GetType(), "wxColour");
    // A null entry must stay null. Turning it into an invalid colour would make hasSecondColours
    // report a second colour that was never given.
    EXPECT_TRUE(state.properties["fgcolor2"].IsNull());
}

TEST(QuorFlagStateDesc, OnlyANullOrAbsentSecondColourMeansNoFlashing)
{
    // Empty text is a colour entry all the same, one that reads as invalid.
    QuorFlagStateDesc emptyText = stateWith("fgcolor2", wxVariant(wxString()));
    EXPECT_TRUE(emptyText.hasSecondColours());
    EXPECT_FALSE(emptyText.getFgColour2().IsOk());

    QuorFlagStateDesc fgOnly = stateWith("fgcolor2", wxVariant("#FF0000"));
    fgOnly.properties["bgcolor2"] = wxVariant();
    // One second colour is enough. The missing half reads as an invalid colour, so a caller has to
    // test each one with IsOk.
    EXPECT_TRUE(fgOnly.hasSecondColours());
    EXPECT_EQ(fgOnly.getFgColour2(), wxColour(255, 0, 0));
    EXPECT_FALSE(fgOnly.getBgColour2().IsOk());

    QuorFlagStateDesc nulls = stateWith("fgcolor2", wxVariant());
    nulls.properties["bgcolor2"] = wxVariant();
    EXPECT_FALSE(nulls.hasSecondColours());
}

TEST(QuorFlagStateDesc, SettersRefuseTextThatIsNoColourOrNumber)
{
    QuorFlagStateDesc state;
    EXPECT_TRUE(state.setFgColour("#00FF00"));
    EXPECT_FALSE(state.setFgColour("no colour"));
    // The refused text leaves the green set before it in place.
    EXPECT_EQ(state.getFgColour(), wxColour(0, 255, 0));
    EXPECT_TRUE(state.setBgColour("#0000FF"));
    EXPECT_EQ(state.getBgColour(), wxColour(0, 0, 255));

    EXPECT_TRUE(state.setValue(wxString("7")));
    // The text must be a number as a whole; "12a" is refused rather than read as 12, and the value
    // stays 7.
    EXPECT_FALSE(state.setValue(wxString("12a")));
    EXPECT_EQ(state.getValue(), 7);
    EXPECT_TRUE(state.setValue(wxString("-3")));
    EXPECT_EQ(state.getValue(), -3);
    EXPECT_TRUE(state.setText("on"));
    EXPECT_EQ(state.getText(), "on");
}

TEST(QuorFlagStateDesc, TheSharedStatesAreDefaultAndNotAvailable)
{
    QuorFlagStateDesc* fallback = QuorFlagStateDesc::getDefaultState();
    EXPECT_EQ(fallback->getValue(), -1);
    EXPECT_EQ(fallback->getText(), "default");
    EXPECT_EQ(fallback->getFgColour(), kWhite);
    EXPECT_EQ(fallback->getBgColour(), kBlack);
    EXPECT_EQ(QuorFlagStateDesc::getNotAvailableState()->getText(), "N/A");
    // Both shared states have the value -1, so the text or the colours tell them apart, not the
    // value.
    EXPECT_EQ(QuorFlagStateDesc::getNotAvailableState()->getValue(), -1);
}

TEST(QuorFlagStateDesc, AReadingSelectsTheStateOfItsTruncatedValue)
{
    QuorFlagStateDescHash states;
    states[0] = QuorFlagStateDesc(0, "off");
    states[2] = QuorFlagStateDesc(2, "two");
    states[-2] = QuorFlagStateDesc(-2, "minus two");
    // The fraction is cut towards zero: 2.9 selects 2 and -2.5 selects -2. A truncated -1 answers
    // with state 0, as -1.0 and -1.5 show, while 1 and 3 have no entry and give the default state.
    // 1e300 fits no integer type, and converting it unchecked would be undefined behaviour, so it
    // must end at the default state too.
    const struct
    {
        double reading;
        wxString text;
    } cases[] = {{2.9, "two"},      {-1.5, "off"},       {-1.0, "off"},       {-2.5, "minus two"},
                 {0.4, "off"},      {1.0, "default"},    {3.0, "default"},    {1e300, "default"},
                 {-1e300, "default"}};
    for (const auto& c : cases)
        EXPECT_EQ(flagStateForReading(states, c.reading)->getText(), c.text) << c.reading;

    QuorFlagStateDescHash none;
    // With no states at all, even the reading 0 gives the shared default state.
    EXPECT_EQ(flagStateForReading(none, 0.0), QuorFlagStateDesc::getDefaultState());
}

TEST(QuorFlagDesc, TitlesCompareWithoutCase)
{
    QuorFlagDesc lower;
    lower.properties["title"] = wxVariant("abc");
    QuorFlagDesc upper;
    upper.properties["title"] = wxVariant("ABC");
    QuorFlagDesc later;
    later.properties["title"] = wxVariant("b");
    // The comparison function takes pointers to pointers, as the sort of a wxWidgets object array
    // passes them, so named pointers are needed to take an address from.
    QuorFlagDesc* a = &lower;
    QuorFlagDesc* b = &upper;
    QuorFlagDesc* c = &later;
    EXPECT_EQ(compareFlagDescsByTitle(&a, &b), 0);
    EXPECT_LT(compareFlagDescsByTitle(&a, &c), 0);
    EXPECT_GT(compareFlagDescsByTitle(&c, &b), 0);

    QuorFlagDescArray list;
    list.Add(later);
    list.Add(upper);
    list.Sort(compareFlagDescsByTitle);
    EXPECT_EQ(list[0].properties["title"].GetString(), "ABC");
    // An index past the end is ignored, and both entries remain.
    list.RemoveAt(5);
    EXPECT_EQ(list.GetCount(), 2u);
    list.DoEmpty();
    EXPECT_EQ(list.GetCount(), 0u);
}

TEST(QuorFlagDesc, ACopySharesNothingWithItsSource)
{
    QuorFlagDesc source;
    source.properties["title"] = wxVariant("Fan");
    source.states[1] = QuorFlagStateDesc(1, "on");
    source.states[1].properties["fgcolor"] = wxVariant("#FF0000");

    QuorFlagDesc copy(source);
    copy.states[1].setText("changed");
    // Called for its side effect: it turns the copy's colour text into a wxColour. The source's
    // entry must still be a string afterwards, which would fail if the two shared their
    // properties.
    copy.states[1].getFgColour();
    copy.states[2] = QuorFlagStateDesc(2, "new");
    copy.properties["title"] = wxVariant("Pump");

    EXPECT_EQ(source.states[1].getText(), "on");
    EXPECT_EQ(source.states[1].properties["fgcolor"].GetType(), "string");
    EXPECT_EQ(source.states.count(2), 0u);
    EXPECT_EQ(source.properties["title"].GetString(), "Fan");
}
